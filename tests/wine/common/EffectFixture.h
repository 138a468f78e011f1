// Tests of the real effect that also read its inside (fixtures named ...Inside): instances made
// by LoadEffect, driven by slot index, and read white-box through the effect's own class layout.
#pragma once

#include <vector>

#include "effect/PlugIn.h"
#include "tests/wine/common/ModuleFixture.h"
#include "tests/wine/common/Pixels.h"

// Two channels of host samples with the pointer layout process() takes.
struct HostBlock {
    explicit HostBlock(int n) : left(n, 0.0), right(n, 0.0), outLeft(n, 0.0), outRight(n, 0.0) { wire(); }
    void wire() {
        in[0] = left.data();
        in[1] = right.data();
        out[0] = outLeft.data();
        out[1] = outRight.data();
        inputs[0] = &in[0];
        inputs[1] = &in[1];
        outputs[0] = &out[0];
        outputs[1] = &out[1];
    }
    void fill(double l, double r) {
        for (auto& v : left)
            v = l;
        for (auto& v : right)
            v = r;
    }
    int32_t process(void* effect) {
        return hostlib::callSlot<int32_t>(effect, hostlib::slotProcess, inputs, outputs, 0);
    }
    std::vector<double> left, right, outLeft, outRight;
    double* in[2];
    double* out[2];
    double** inputs[2];
    double** outputs[2];
};

class EffectInsideTest : public ModuleTest {
  protected:
    // A fresh instance answering block length `block` and sample format `format`.
    void* make(int32_t block = 512, int32_t format = 1) {
        callbacks.blockLength = block;
        callbacks.blockLength1 = block;
        callbacks.sampleFormat = format;
        return load(callbacks);
    }
    // The same, with its window shown as a host shows it: only then do its graphs paint.
    void* shown(int32_t block = 512) {
        void* e = make(block);
        if (e) {
            ShowWindow(plug(e)->dialog, SW_SHOW);
            pumpMessages();
        }
        return e;
    }
    static PlugIn* plug(void* effect) { return static_cast<PlugIn*>(static_cast<ZREffect*>(effect)); }
    static void setInt(void* e, int32_t index, int32_t v) {
        hostlib::callSlot<void>(e, hostlib::slotSetParameter, index, static_cast<void*>(&v), 0);
    }
    static void setDouble(void* e, int32_t index, double v) {
        hostlib::callSlot<void>(e, hostlib::slotSetParameter, index, static_cast<void*>(&v), 0);
    }
    static void start(void* e) { hostlib::callSlot<void>(e, hostlib::slotStart); }
    static void stop(void* e) { hostlib::callSlot<void>(e, hostlib::slotStop); }

    hostlib::HostCallbacks callbacks;
};
