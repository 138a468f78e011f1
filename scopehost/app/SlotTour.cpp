/*
 * Walks the slots of a loaded effect in one straight pass and prints a line for each, with the
 * returned value where there is one. The order matters in places: processing falls between start
 * and stop, and the value read through slot 11 is the one slot 10 writes back. The arguments are
 * small fixed numbers and silent buffers. Answers are printed, not judged, so an error code does
 * not end the pass.
 */
#include "scopehost/app/SlotTour.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "scopehost/hostlib/SlotCall.h"

using hostlib::callSlot;

void runSlotTour(void* effect, std::FILE* out) {
    char name[12];
    std::memset(name, 0, sizeof(name));
    callSlot<void>(effect, hostlib::slotGetName, name);
    // The precision stops printing at the array's end, so a name that fills all 12 bytes needs no
    // terminating zero.
    std::fprintf(out, "  slot 1  getName           -> \"%.12s\"\n", name);

    std::vector<double> left(512, 0.0), right(512, 0.0), outLeft(512), outRight(512);
    double* inPtrs[2] = {left.data(), right.data()};
    double* outPtrs[2] = {outLeft.data(), outRight.data()};
    // One more level of indirection than plain channel pointers: inputs[1] points at inPtrs[1],
    // which points at the samples of right. All of it is local and lasts only as long as this
    // call.
    double** inputs[2] = {&inPtrs[0], &inPtrs[1]};
    double** outputs[2] = {&outPtrs[0], &outPtrs[1]};

    callSlot<void>(effect, hostlib::slotStart);
    std::fprintf(out, "  slot 2  start\n");
    int32_t r = callSlot<int32_t>(effect, hostlib::slotProcess, inputs, outputs, 0);
    std::fprintf(out, "  slot 3  process           -> %d\n", r);
    callSlot<void>(effect, hostlib::slotStop);
    std::fprintf(out, "  slot 4  stop\n");
    for (int32_t pin = 0; pin < 2; ++pin) {
        char pinName[64] = {0};
        uint8_t ok = callSlot<uint8_t>(effect, hostlib::slotGetPinName, pin, 0, pinName);
        std::fprintf(out, "  slot 5  getPinName(%d)     -> %s \"%s\"\n", pin, ok ? "true" : "false", pinName);
    }
    std::fprintf(out, "  slot 6  forward129        -> %d\n",
                 callSlot<int32_t>(effect, hostlib::slotForward129));
    std::fprintf(out, "  slot 7  forward130        -> %d\n",
                 callSlot<int32_t>(effect, hostlib::slotForward130));
    std::fprintf(out, "  slot 8  forward2(5, 6)    -> %d\n",
                 callSlot<int32_t>(effect, hostlib::slotForward2, 5, 6));
    std::fprintf(out, "  slot 9  forward3(7, 8)    -> %d\n",
                 callSlot<int32_t>(effect, hostlib::slotForward3, 7, 8));
    int32_t samples = 0;
    // Comes before slot 10 despite its higher number, so that on success the write below puts back
    // the value just read.
    r = callSlot<int32_t>(effect, hostlib::slotGetParameter, 0, static_cast<void*>(&samples));
    std::fprintf(out, "  slot 11 getParameter(0)   -> %d, value %d\n", r, samples);
    callSlot<void>(effect, hostlib::slotSetParameter, 0, static_cast<void*>(&samples), 0);
    std::fprintf(out, "  slot 10 setParameter(0, %d)\n", samples);
    uint8_t format[20];
    // The fill makes bytes the effect leaves alone recognisable: an untouched word reads as
    // -286331154 (0xEEEEEEEE). Both words are printed only for an answer of 1, and as 0 otherwise.
    std::memset(format, 0xEE, sizeof(format));
    r = callSlot<int32_t>(effect, hostlib::slotGetStreamFormat, 0, 0, static_cast<void*>(format));
    int32_t kindWord, len12;
    // Copied out, because a byte array need not be aligned for int32_t.
    std::memcpy(&kindWord, format + 4, 4);
    std::memcpy(&len12, format + 12, 4);
    std::fprintf(out, "  slot 12 getStreamFormat   -> %d (word4 %d, length %d)\n", r, r == 1 ? kindWord : 0,
                 r == 1 ? len12 : 0);
    HWND window = callSlot<HWND>(effect, hostlib::slotGetWindow);
    std::fprintf(out, "  slot 13 getWindow         -> %p\n", static_cast<void*>(window));
    std::fprintf(out, "  slot 14 reserved14        -> %d\n",
                 callSlot<int32_t>(effect, hostlib::slotReserved14, 0));
    std::fprintf(out, "  slot 15 reserved15        -> %d\n",
                 callSlot<int32_t>(effect, hostlib::slotReserved15, 0, 0, 0, 0, 0, 0, 0));
    std::fprintf(out, "  slot 16 reserved16        -> %d\n",
                 callSlot<int32_t>(effect, hostlib::slotReserved16, 0, 0));
    callSlot<void>(effect, hostlib::slotReserved17);
    std::fprintf(out, "  slot 17 reserved17\n");
    callSlot<void>(effect, hostlib::slotReserved18);
    std::fprintf(out, "  slot 18 reserved18\n");
    callSlot<void>(effect, hostlib::slotSetBlockLength1, 512, 1);
    std::fprintf(out, "  slot 19 setBlockLength1(512, 1)\n");
    callSlot<void>(effect, hostlib::slotSetBlockLength, 512, 1);
    std::fprintf(out, "  slot 20 setBlockLength(512, 1)\n");
    callSlot<void>(effect, hostlib::slotReserved21, 0, 0, 0);
    std::fprintf(out, "  slot 21 reserved21\n");
    std::fprintf(out, "  slot 22 reserved22        -> %d\n",
                 callSlot<int32_t>(effect, hostlib::slotReserved22, 0, 0, 0));
    std::fprintf(out, "  slot 23 reserved23        -> %d\n",
                 callSlot<int32_t>(effect, hostlib::slotReserved23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    // Passed by address: the line below prints 1.000 if the call writes nothing to it.
    double step = 1.0;
    r = callSlot<int32_t>(effect, hostlib::slotStepParameter, 2, 1, 2, &step);
    std::fprintf(out, "  slot 24 stepParameter(2)  -> %d, value %.3f\n", r, step);
    callSlot<void>(effect, hostlib::slotRegisterProperties);
    std::fprintf(out, "  slot 25 registerProperties\n");
    // Slot 0 is only named: a deleting destructor would free the object while the caller still
    // holds it.
    std::fprintf(out, "  slot 0  deleting destructor: through UnLoadEffect below\n");
}
