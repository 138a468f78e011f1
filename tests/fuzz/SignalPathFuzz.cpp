// Fuzz target: the signal path driven the way the effect drives it, with arbitrary host blocks,
// block lengths, pins, settings and display takes. After every step the picture the display shows
// is compared bit for bit with a plain model that works each picture whole when it completes, with
// the settings of that moment; so are the samples being collected and the history worked out for
// them. The shown picture is checked for what the display relies on.
//
// Input: a header, then commands until the bytes run out (see the readers below).
//   header:  u16 sample count code, i32 normalize, f64 smoothing, u8 flags
//            (flags bit 0: smoothing stored raw instead of through the settings rules;
//             bits 1-2: full scale 32768, 2147483392, 1 or 32768)
//   command: u8 op, then the op's own fields.

#include "effect/dsp/DenormalGuard.h"
#include "effect/dsp/SignalPath.h"
#include "effect/settings/SettingsRules.h"
#include "tests/fuzz/FuzzInput.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double halfPi = 1.5707963267948966;
constexpr double twoPi = 6.283185307179586;
constexpr double pi = 3.141592653589793;
constexpr int maxCommands = 32;
constexpr int shortBlockLimit = 1100; // most blocks: a few pictures of the small sample counts
constexpr int longBlockLimit = 70000; // some blocks: more than two pictures of the largest count
constexpr int guardLength = 8;        // canary doubles after every host buffer
constexpr uint64_t canary = 0x7FF4DEADBEEF0001ull;

// Mostly small counts, which make many pictures per block; one code in sixteen picks one of the
// counts the effect offers, up to the largest it accepts.
int pickSampleCount(uint16_t code) {
    static const int table[] = {128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768};
    if ((code >> 12) == 0xF) return table[(code & 0x0FFF) % 9];
    return 1 + code % 300;
}

double pickFullScale(uint8_t flags) {
    switch ((flags >> 1) & 3) {
    case 1:
        return 1.0 / 2147483392.0;
    case 2:
        return 1.0;
    default:
        return 1.0 / 32768.0;
    }
}

FUZZ_UNTRACED bool sameDouble(double a, double b) {
    return doubleBits(a) == doubleBits(b) || (std::isnan(a) && std::isnan(b));
}

// The signal path as the description states it; non-finite host samples are collected as 0.
struct Model {
    int n = 0; // 0 while no buffers exist
    int fill = 0;
    int normalize = 1;
    double smoothing = 0.6;
    double inverseFullScale = 1.0 / 32768.0;
    bool pictured = false;                         // a picture completed since the allocation
    bool clearedMeanwhile = false;                 // the history was cleared since the last picture completed
    std::vector<double> collectLeft, collectRight; // the picture being collected
    std::vector<double> left, right, side, mid, angle, radius, prevLeft, prevRight;

    FUZZ_UNTRACED void allocate(int count) {
        n = count < 1 ? 0 : count;
        for (std::vector<double>* b : {&collectLeft, &collectRight, &left, &right, &side, &mid, &angle,
                                       &radius, &prevLeft, &prevRight})
            b->assign(static_cast<size_t>(n), 0.0);
        fill = 0;
        pictured = clearedMeanwhile = false;
    }

    FUZZ_UNTRACED void clearHistory() {
        for (int i = 0; i < n; ++i)
            prevLeft[i] = prevRight[i] = 0.0;
        clearedMeanwhile = true;
    }

    FUZZ_UNTRACED static double peakOf(const std::vector<double>& x) {
        double p = -std::numeric_limits<double>::infinity();
        for (double v : x)
            if (std::fabs(v) > p) p = std::fabs(v);
        return p;
    }

    FUZZ_UNTRACED void processBlock() {
        left = collectLeft;
        right = collectRight;
        pictured = true;
        clearedMeanwhile = false;
        if (n == 0) return;
        if (smoothing > 0) {
            const double keep = 1.0 - smoothing;
            for (int i = 0; i < n; ++i) {
                const double l = keep * left[i], r = keep * right[i];
                prevLeft[i] = prevLeft[i] * smoothing;
                prevRight[i] = prevRight[i] * smoothing;
                left[i] = prevLeft[i] + l;
                right[i] = prevRight[i] + r;
                prevLeft[i] = left[i];
                prevRight[i] = right[i];
            }
        }
        const double lp = peakOf(left), rp = peakOf(right);
        const double peak = lp > rp ? lp : rp;
        if (peak < 1e-6) {
            for (int i = 0; i < n; ++i) {
                left[i] = right[i] = side[i] = mid[i] = radius[i] = 0.0;
                angle[i] = halfPi;
            }
            return;
        }
        if (normalize == 1 && peak > 0) {
            const double k = 1.0 / peak;
            for (int i = 0; i < n; ++i) {
                left[i] *= k;
                right[i] *= k;
            }
        }
        for (int i = 0; i < n; ++i) {
            side[i] = (right[i] - left[i]) * 0.5;
            mid[i] = (right[i] + left[i]) * 0.5;
            const double m = mid[i], d = side[i];
            radius[i] = std::sqrt(m * m + d * d);
            double a = -std::atan2(m, d);
            if (a > halfPi) a -= twoPi;
            angle[i] = a + halfPi;
        }
    }

    FUZZ_UNTRACED double collected(const double* in, int i) const {
        if (!in) return 0.0;
        const double v = in[i] * inverseFullScale;
        return std::isfinite(v) ? v : 0.0;
    }

    // Runs under the same flush-to-zero state as processHostBlock.
    FUZZ_UNTRACED void process(const double* in0, const double* in1, int length) {
        if (n == 0 || length <= 0) return;
        int pos = 0;
        while (pos < length) {
            const int count = n - fill < length - pos ? n - fill : length - pos;
            for (int i = 0; i < count; ++i) {
                collectLeft[fill + i] = collected(in0, pos + i);
                collectRight[fill + i] = collected(in1, pos + i);
            }
            fill += count;
            pos += count;
            if (fill == n) {
                fill = 0;
                processBlock();
            }
        }
    }
};

struct Harness {
    SignalPath s;
    Model model;
    bool rawSmoothing = false;

    ~Harness() { releaseBuffers(s); }

    // As the effect applies a smoothing from the host or the panel.
    void applySmoothing(double v) {
        if (rawSmoothing) {
            setSmoothing(s, v);
            model.smoothing = v;
            return;
        }
        if (!acceptSmoothing(v) || v == s.smoothing) return;
        const double clamped = clampSmoothing(v);
        setSmoothing(s, clamped);
        model.smoothing = clamped;
        if (clamped == 0.0) {
            clearSmoothingHistory(s);
            model.clearHistory();
        }
    }

    void allocate(int count) {
        s.sampleCount = count;
        const bool done = allocateBuffers(s);
        FUZZ_CHECK(done == (count >= 1));
        model.allocate(count);
    }

    void release() {
        releaseBuffers(s);
        model.allocate(0);
    }

    bool sane() const { return !rawSmoothing; }
};

// Two channels of host samples: k values read from the input, repeated over the block.
FUZZ_UNTRACED std::vector<double> readChannel(FuzzInput& in, int length) {
    const int k = 1 + in.u8() % 16;
    double values[16];
    for (int i = 0; i < k; ++i)
        values[i] = in.f64();
    std::vector<double> samples(static_cast<size_t>(length) + guardLength);
    for (int i = 0; i < length; ++i)
        samples[i] = values[i % k];
    for (int i = 0; i < guardLength; ++i)
        samples[length + i] = doubleFromBits(canary);
    return samples;
}

FUZZ_UNTRACED void expectPassThrough(const std::vector<double> (&buffers)[4], const int (&seenIn)[2],
                                     const int (&seenOut)[2], int used, std::vector<double> (&expected)[4]) {
    for (int b = 0; b < 4; ++b)
        expected[b] = buffers[b];
    for (int ch = 0; ch < 2; ++ch) {
        if (seenOut[ch] < 0) continue;
        for (int i = 0; i < used; ++i)
            expected[seenOut[ch]][i] = seenIn[ch] < 0 ? 0.0 : expected[seenIn[ch]][i];
    }
}

FUZZ_UNTRACED void checkBuffers(const std::vector<double> (&buffers)[4],
                                const std::vector<double> (&expected)[4]) {
    for (int b = 0; b < 4; ++b)
        for (size_t i = 0; i < buffers[b].size(); ++i)
            FUZZ_CHECK(doubleBits(buffers[b][i]) == doubleBits(expected[b][i]));
}

// pins bits: 0 inputs array null, 1 outputs array null, 2-3 input samples null, 4-5 output samples
// null, 6 in place (outputs are the inputs); entries bits: 0-1 input entries null, 2-3 output
// entries null, 4-7 all set for a long block.
void hostBlock(Harness& h, FuzzInput& in) {
    const int32_t code = in.i32();
    const uint8_t pins = in.u8();
    const uint8_t entries = in.u8();
    const int limit = (entries >> 4) == 0xF ? longBlockLimit : shortBlockLimit;
    const int length = code < 0 ? code : code % (limit + 1);
    const int used = length > 0 ? length : 0;

    // Buffers 0-1 are the inputs, 2-3 the outputs, each with a guard after the block.
    std::vector<double> buffers[4] = {readChannel(in, used), readChannel(in, used)};
    for (int ch = 2; ch < 4; ++ch)
        buffers[ch].assign(static_cast<size_t>(used) + guardLength, doubleFromBits(canary));

    double* inAddress[2];
    double* outAddress[2];
    for (int ch = 0; ch < 2; ++ch) {
        inAddress[ch] = (pins >> (2 + ch)) & 1 ? nullptr : buffers[ch].data();
        outAddress[ch] = (pins & 0x40)            ? inAddress[ch]
                         : (pins >> (4 + ch)) & 1 ? nullptr
                                                  : buffers[2 + ch].data();
    }
    double** inEntries[2] = {(entries & 1) ? nullptr : &inAddress[0],
                             (entries & 2) ? nullptr : &inAddress[1]};
    double** outEntries[2] = {(entries & 4) ? nullptr : &outAddress[0],
                              (entries & 8) ? nullptr : &outAddress[1]};
    double*** inArray = (pins & 1) ? nullptr : inEntries;
    double*** outArray = (pins & 2) ? nullptr : outEntries;

    // What the path sees as each channel's samples, and the pass-through it owes them: the input's
    // bytes (NaN payloads included), zeros for a missing input, nothing past the block.
    int seenIn[2], seenOut[2]; // buffer index or -1
    auto indexOf = [&](const double* p) {
        for (int b = 0; b < 4; ++b)
            if (p && p == buffers[b].data()) return b;
        return -1;
    };
    for (int ch = 0; ch < 2; ++ch) {
        seenIn[ch] = inArray && inArray[ch] ? indexOf(*inArray[ch]) : -1;
        seenOut[ch] = outArray && outArray[ch] ? indexOf(*outArray[ch]) : -1;
    }
    std::vector<double> expected[4];
    expectPassThrough(buffers, seenIn, seenOut, used, expected);

    FUZZ_CHECK(processHostBlock(h.s, inArray, outArray, length) == 1);
    checkBuffers(buffers, expected);

    // The collection reads the inputs as the pass-through left them.
    DenormalGuard flushed;
    h.model.process(seenIn[0] < 0 ? nullptr : buffers[seenIn[0]].data(),
                    seenIn[1] < 0 ? nullptr : buffers[seenIn[1]].data(), length);
}

// Radius may overflow where the model's own m*m + d*d does; that case is left out here.
FUZZ_UNTRACED bool radiusOverflows(double m, double d) {
    return !std::isfinite(m * m + d * d);
}

FUZZ_UNTRACED void checkState(Harness& h) {
    SignalPath& s = h.s;
    const Model& m = h.model;
    showLatestPicture(s, polarStage);
    double* const* shown[6] = {&s.leftBuffer, &s.rightBuffer, &s.sideBuffer,
                               &s.midBuffer,  &s.angleBuffer, &s.radiusBuffer};
    const std::vector<double>* expected[6] = {&m.left, &m.right, &m.side, &m.mid, &m.angle, &m.radius};

    FUZZ_CHECK(s.blockPos == 0);
    FUZZ_CHECK(s.bufferLength == m.n);
    for (double* const* b : shown)
        FUZZ_CHECK((*b != nullptr) == (m.n > 0));
    if (m.n == 0) return;
    FUZZ_CHECK(s.fillCount >= 0 && s.fillCount < s.bufferLength);
    FUZZ_CHECK(s.fillCount == m.fill);
    FUZZ_CHECK((s.shownNumber != 0) == m.pictured);

    // The picture shown: before the first one, the zeros of the allocation.
    for (int k = 0; k < 6; ++k) {
        const double* b = *shown[k];
        for (int i = 0; i < m.n; ++i) {
            const double e = m.pictured ? (*expected[k])[i] : 0.0;
            if (k == 5 && m.pictured && radiusOverflows(m.mid[i], m.side[i])) continue;
            if (k == 5) // radius: a scaled square root may differ in the last bit
                FUZZ_CHECK(std::fabs(b[i] - e) <= 4e-16 * e || sameDouble(b[i], e));
            else
                FUZZ_CHECK(sameDouble(b[i], e));
        }
    }

    // The picture being collected, and the history worked out for it so far (stale after a clear,
    // which the picture's completion takes into account).
    const PictureSlot& next = s.slots[s.collecting];
    for (int i = 0; i < m.fill; ++i) {
        FUZZ_CHECK(sameDouble(next.left[i], m.collectLeft[i]));
        FUZZ_CHECK(sameDouble(next.right[i], m.collectRight[i]));
        if (m.clearedMeanwhile) continue;
        FUZZ_CHECK(sameDouble(next.historyLeft[i], m.prevLeft[i]));
        FUZZ_CHECK(sameDouble(next.historyRight[i], m.prevRight[i]));
    }

    // What the display relies on when the settings came through the effect's rules.
    if (!h.sane()) return;
    for (int i = 0; i < m.n; ++i) {
        FUZZ_CHECK(std::isfinite(s.leftBuffer[i]) && std::isfinite(s.rightBuffer[i]));
        FUZZ_CHECK(std::isfinite(s.sideBuffer[i]) && std::isfinite(s.midBuffer[i]));
        FUZZ_CHECK(i >= m.fill ||
                   (std::isfinite(next.historyLeft[i]) && std::isfinite(next.historyRight[i])));
        FUZZ_CHECK(s.angleBuffer[i] >= -pi && s.angleBuffer[i] <= pi);
        FUZZ_CHECK(s.radiusBuffer[i] >= 0.0);
        if (!radiusOverflows(s.midBuffer[i], s.sideBuffer[i])) FUZZ_CHECK(std::isfinite(s.radiusBuffer[i]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    Harness h;

    const int sampleCount = pickSampleCount(in.u16());
    const int32_t normalize = in.i32();
    const double smoothing = in.f64();
    const uint8_t flags = in.u8();
    h.rawSmoothing = flags & 1;
    h.s.inverseFullScale = h.model.inverseFullScale = pickFullScale(flags);
    h.s.normalize = h.model.normalize = normalize;
    h.s.smoothing = h.model.smoothing = 0.6;
    h.applySmoothing(smoothing);
    h.allocate(sampleCount);
    checkState(h);

    for (int command = 0; command < maxCommands && !in.empty(); ++command) {
        switch (in.u8() % 8) {
        case 0:
        case 1:
        case 2:
            hostBlock(h, in);
            break;
        case 3:
            h.applySmoothing(in.f64());
            break;
        case 4: {
            const int32_t v = in.i32();
            setNormalize(h.s, v);
            h.model.normalize = v;
            break;
        }
        case 5: {
            // A new sample count, or (top nibble 0xE) one the rules refuse, which allocates nothing.
            const uint16_t code = in.u16();
            const int count = (code >> 12) == 0xE ? -(code & 0x0FFF) : pickSampleCount(code);
            h.allocate(count);
            break;
        }
        case 6:
            h.release();
            break;
        default: {
            const uint8_t what = in.u8();
            if (what & 1) {
                clearSmoothingHistory(h.s);
                h.model.clearHistory();
            } else {
                // The display takes the latest picture for one chart; the check works it further.
                showLatestPicture(h.s, static_cast<PictureStage>(1 + (what >> 1) % 3));
            }
            break;
        }
        }
        checkState(h);
    }
    return 0;
}
