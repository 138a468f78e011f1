#pragma once
// What the LV2 plug-in and its UI share: the URIs, the ports, the atom message that carries each
// block's samples to a UI that runs apart from the plug-in, and the display interface through
// which a UI in the same process takes the plug-in's latest picture. Platform-free; the message
// functions touch only the memory they are given, so the audio thread may call them.

#include <cstdint>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include "abi/SettingRecords.h"
#include "effect/dsp/SignalPath.h"

#define LUMIVECTOR_SCOPE_URI "urn:lumivector:scope"
#define LUMIVECTOR_SCOPE_UI_URI LUMIVECTOR_SCOPE_URI "#ui"
// The object type of a block message and its one key.
#define LUMIVECTOR_SCOPE__Block LUMIVECTOR_SCOPE_URI "#Block"
#define LUMIVECTOR_SCOPE__frames LUMIVECTOR_SCOPE_URI "#frames"
// extension_data's answer for this URI is a ScopeDisplay; a UI reaches it through data-access.
#define LUMIVECTOR_SCOPE__display LUMIVECTOR_SCOPE_URI "#display"

// The binaries' names inside the bundle lumivector.lv2.
#define LUMIVECTOR_PLUGIN_BINARY "lumivector.so"
#define LUMIVECTOR_UI_BINARY "lumivector_ui.so"

// ---- Ports ----------------------------------------------------------------------------------

enum ScopePort : uint32_t {
    portInLeft = 0,
    portInRight = 1,
    portOutLeft = 2,
    portOutRight = 3,
    portSamples = 4, // the four settings, in the order of their records' indices
    portNormalize = 5,
    portSmoothing = 6,
    portChartType = 7,
    portNotify = 8, // atom:Sequence output of block messages; connection optional
    scopePortCount = 9,
};

constexpr uint32_t firstSettingPort = portSamples;
constexpr uint32_t settingPort(int settingIndex) {
    return firstSettingPort + static_cast<uint32_t>(settingIndex);
}
static_assert(settingPort(samplesProperty) == portSamples &&
                  settingPort(normalizeProperty) == portNormalize &&
                  settingPort(smoothProperty) == portSmoothing &&
                  settingPort(chartTypeProperty) == portChartType,
              "one control port per setting record, by index");

// The settings as control port values (floats) mean them. Each takes the port's value and the
// setting in force, and gives the setting to apply: a value the record does not accept keeps the
// setting in force, as the module keeps it for a host's bad value.
// Samples: rounded to the nearest whole count (halves away from zero); 1..32768, else kept.
int sampleCountFromPort(float value, int current);
// Normalize: on (1) above 0, off (0) otherwise, as lv2:toggled reads a value; NaN keeps it.
int normalizeFromPort(float value, int current);
// Smoothing: clamped to 0..1 as the module's clamp does; NaN keeps it.
double smoothingFromPort(float value, double current);
// Chart Type: rounded to the nearest choice 0..3, else kept.
int chartTypeFromPort(float value, int current);

// ---- Block messages: each block's samples to a UI that runs apart ---------------------------
//
// The plug-in writes, for every run() call, the block's input samples as they came (the floats
// the host passed, not yet scaled) into the notify port: one event per chunk of at most
// blockMessageFrames frames, at the frame where the chunk starts. Each event is an atom:Object of
// otype scope:Block with one property, scope:frames, an atom:Vector of atom:Float holding the
// chunk's frames interleaved: left 0, right 0, left 1, right 1, ... A missing input is zeros. What
// does not fit the port's buffer is left out (the UI's picture then skips those frames), so a
// block costs at most its own length in bytes written, whatever N is.

constexpr uint32_t blockMessageFrames = 2048;
// Bytes of one event of `frames` frames: the event with its atom header, the object's body, its
// property with the value's header, the vector's body, the samples; a multiple of 8, so no padding.
constexpr uint32_t blockEventBytes(uint32_t frames) {
    return 16 + 8 + 16 + 8 + 8 * frames;
}
// The notify buffer the port asks hosts for (rsz:minimumSize): a sequence holding a block of
// 8192 frames whole.
constexpr uint32_t notifyBufferBytes = 16 + 4 * blockEventBytes(blockMessageFrames);

struct ScopeUrids {
    LV2_URID atomObject = 0, atomVector = 0, atomFloat = 0, atomSequence = 0, atomFrameTime = 0;
    LV2_URID block = 0, frames = 0;
};

// Maps every URI above (not on the audio thread: a host's map may lock). False for a null map.
bool mapScopeUrids(const LV2_URID_Map* map, ScopeUrids& ids);

// Audio thread. Fills the notify port's sequence for one block: on entry sequence->atom.size is
// the capacity in bytes that the host gives; on return the sequence holds the block's events.
// left or right may be null (zeros). Returns the frames written; fewer than `frames` when the
// buffer is short. A null sequence, or a capacity below a sequence header, writes nothing.
uint32_t writeBlockMessages(LV2_Atom_Sequence* sequence, const ScopeUrids& ids, const float* left,
                            const float* right, uint32_t frames);

// One block message as a UI reads it: its frames, interleaved, inside the atom it came in.
struct BlockMessageView {
    const float* interleaved = nullptr;
    uint32_t frames = 0;
};

// UI side. True and the view when atom (of atom->size bytes of body) is a well-formed block
// message; false for any other atom, a vector of another type or size, or an odd float count.
bool readBlockMessage(const LV2_Atom* atom, const ScopeUrids& ids, BlockMessageView& view);

// ---- Instance access: a UI in the plug-in's process takes its pictures -----------------------
//
// The display side of the plug-in's SignalPath (taking and working pictures, and reallocating its
// buffers for a new sample count) runs on whatever thread holds the plug-in's display mutex: the
// host's worker thread when it reallocates, the UI's thread when it takes a picture. Never the
// audio thread: run() only collects, and a reallocation holds the path's try-lock only for a
// swap, so run() skips at most that block's collection and never waits.

// The picture as the plug-in's buffers hold it, valid only inside the `show` call it is given
// to. Arrays of `length` samples; those of stages above `stage` are not worked (left as they
// were). number counts the pictures since the last reallocation; 0 means none yet (zeros).
struct ScopePicture {
    uint32_t number;
    int32_t length;
    int32_t stage;      // a PictureStage: lissajousStage, midSideStage or polarStage
    bool fresh;         // the picture completed since the previous take
    const double* left; // Lissajous Left/Right: smoothed and normalized, full scale 1
    const double* right;
    const double* side; // midSideStage: (R - L) / 2 and (L + R) / 2 of the above
    const double* mid;
    const double* angle; // polarStage
    const double* radius;
};

struct ScopeDisplay {
    // Any thread but the audio thread; waits for a reallocation in progress. Takes the latest
    // complete picture, works it up to stage, and calls show(picture, context) while the
    // buffers stay put. A sample count the host set but no worker has applied yet is applied
    // here first. False, without calling show, when the plug-in has no buffers (an allocation
    // failed) or stage is not one of the three.
    bool (*withPicture)(LV2_Handle instance, int32_t stage,
                        void (*show)(const ScopePicture* picture, void* context), void* context);
};
