// process() under a host that gets its blocks wrong: missing arrays, entries and sample
// addresses, lengths of zero and below, blocks many pictures long, and samples no audio has.
// The module answers 1 every time, writes only the outputs it was given, exactly `blockLength`
// of them, and keeps NaN out of every picture.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/wine/common/EffectFixture.h"

using hostlib::callSlot;

namespace {

constexpr double guardValue = -12345.0; // host memory the module must not touch
constexpr int guardLength = 64;

enum class Pins {
    Complete,
    NoInputsArray,
    NoOutputsArray,
    NeitherArray,
    NoLeftInputEntry,
    NoRightOutputEntry,
    NoLeftSamples,
    NoRightSamples,
    NoLeftOutputSamples,
    InPlace,
};

// Host memory for one block: the samples, then a guard the module must leave alone.
struct GuardedBlock {
    GuardedBlock(int length, double left, double right)
        : length(length > 0 ? length : 0), inL(this->length + guardLength, guardValue),
          inR(this->length + guardLength, guardValue), outL(this->length + guardLength, guardValue),
          outR(this->length + guardLength, guardValue) {
        for (int i = 0; i < this->length; ++i) {
            inL[i] = left + (i % 7);
            inR[i] = right - (i % 5);
        }
    }

    int32_t process(void* effect, Pins pins) {
        in[0] = inL.data();
        in[1] = inR.data();
        out[0] = outL.data();
        out[1] = outR.data();
        double** inputs[2] = {&in[0], &in[1]};
        double** outputs[2] = {&out[0], &out[1]};
        double*** inArg = inputs;
        double*** outArg = outputs;
        switch (pins) {
        case Pins::Complete:
            break;
        case Pins::NoInputsArray:
            inArg = nullptr;
            break;
        case Pins::NoOutputsArray:
            outArg = nullptr;
            break;
        case Pins::NeitherArray:
            inArg = outArg = nullptr;
            break;
        case Pins::NoLeftInputEntry:
            inputs[0] = nullptr;
            break;
        case Pins::NoRightOutputEntry:
            outputs[1] = nullptr;
            break;
        case Pins::NoLeftSamples:
            in[0] = nullptr;
            break;
        case Pins::NoRightSamples:
            in[1] = nullptr;
            break;
        case Pins::NoLeftOutputSamples:
            out[0] = nullptr;
            break;
        case Pins::InPlace:
            outL = inL;
            outR = inR;
            out[0] = outL.data();
            out[1] = outR.data();
            in[0] = outL.data();
            in[1] = outR.data();
            break;
        }
        return callSlot<int32_t>(effect, hostlib::slotProcess, inArg, outArg, INT_MIN);
    }

    int length;
    std::vector<double> inL, inR, outL, outR;
    double* in[2];
    double* out[2];
};

bool inputMissing(Pins pins, int ch) {
    if (pins == Pins::NoInputsArray || pins == Pins::NeitherArray) return true;
    if (ch == 0) return pins == Pins::NoLeftInputEntry || pins == Pins::NoLeftSamples;
    return pins == Pins::NoRightSamples;
}

bool outputMissing(Pins pins, int ch) {
    if (pins == Pins::NoOutputsArray || pins == Pins::NeitherArray) return true;
    if (ch == 0) return pins == Pins::NoLeftOutputSamples;
    return pins == Pins::NoRightOutputEntry;
}

// The name of the first picture buffer holding a value that fails `good`, or "": the latest
// picture as the display works it, and what the audio thread keeps of it.
template <class Good> const char* firstBufferFailing(SignalPath& s, Good good) {
    showLatestPicture(s, polarStage);
    const PictureSlot& latest = s.slots[s.history];
    const PictureSlot& next = s.slots[s.collecting];
    const double* buffers[10] = {s.leftBuffer,     s.rightBuffer,    s.sideBuffer, s.midBuffer,
                                 s.angleBuffer,    s.radiusBuffer,   latest.left,  latest.right,
                                 next.historyLeft, next.historyRight};
    const char* names[10] = {"leftBuffer",        "rightBuffer",       "sideBuffer",  "midBuffer",
                             "angleBuffer",       "radiusBuffer",      "latest left", "latest right",
                             "next history left", "next history right"};
    for (int k = 0; k < 10; ++k)
        for (int i = 0; buffers[k] && i < s.bufferLength; ++i)
            if (!good(buffers[k][i])) return names[k];
    return "";
}

const char* nonFiniteBuffer(SignalPath& s) {
    return firstBufferFailing(s, [](double v) { return std::isfinite(v); });
}

const char* bufferWithNaN(SignalPath& s) {
    return firstBufferFailing(s, [](double v) { return !std::isnan(v); });
}

struct ProcessCase {
    const char* name;
    bool started;
    int32_t sampleCount; // set before start
    int32_t blockLength; // given through setBlockLength
    Pins pins;
};

const ProcessCase processCases[] = {
    {"no inputs array", true, 1024, 512, Pins::NoInputsArray},
    {"no outputs array", true, 1024, 512, Pins::NoOutputsArray},
    {"neither array", true, 1024, 512, Pins::NeitherArray},
    {"neither array, never started", false, 1024, 512, Pins::NeitherArray},
    {"no left input entry", true, 1024, 512, Pins::NoLeftInputEntry},
    {"no right output entry", true, 1024, 512, Pins::NoRightOutputEntry},
    {"no left samples", true, 1024, 512, Pins::NoLeftSamples},
    {"no right samples", true, 128, 512, Pins::NoRightSamples},
    {"no left output samples", true, 1024, 512, Pins::NoLeftOutputSamples},
    {"in place", true, 1024, 512, Pins::InPlace},
    {"length 0", true, 1024, 0, Pins::Complete},
    {"length -1", true, 1024, -1, Pins::Complete},
    {"length INT_MIN, no arrays", true, 1024, INT_MIN, Pins::NeitherArray},
    {"one-sample pictures from a block of 4096", true, 1, 4096, Pins::Complete},
    {"two-sample pictures from an odd block", true, 2, 4097, Pins::Complete},
    {"128-sample pictures from a block of 65536", true, 128, 65536, Pins::Complete},
    {"333-sample pictures, a part left over", true, 333, 100000, Pins::NoLeftSamples},
    {"the largest picture from a block of 1", true, 32768, 1, Pins::Complete},
    {"the largest picture from a block twice its size", true, 32768, 65536, Pins::NoOutputsArray},
};

} // namespace

class ProcessBadInputInside : public EffectInsideTest {};

TEST_F(ProcessBadInputInside, EveryBlockIsAnsweredCopiedWithinItsLengthAndCollectedWithoutHarm) {
    for (const ProcessCase& c : processCases) {
        SCOPED_TRACE(c.name);
        void* e = make(512);
        ASSERT_NE(nullptr, e);
        PlugIn* p = plug(e);
        setInt(e, 0, c.sampleCount);
        if (c.started) start(e);
        callSlot<void>(e, hostlib::slotSetBlockLength, c.blockLength, 1);
        GuardedBlock b(c.blockLength, 9000.0, -7000.0);
        const std::vector<double> inL = b.inL, inR = b.inR;

        for (int call = 1; call <= 2; ++call) {
            SCOPED_TRACE(call);
            EXPECT_EQ(1, b.process(e, c.pins));
            const std::vector<double>* outs[2] = {&b.outL, &b.outR};
            const std::vector<double>* ins[2] = {&inL, &inR};
            for (int ch = 0; ch < 2; ++ch) {
                SCOPED_TRACE(ch);
                const std::vector<double>& out = *outs[ch];
                int wrong = 0;
                for (int i = 0; i < b.length; ++i) {
                    const double want = outputMissing(c.pins, ch)  ? guardValue
                                        : inputMissing(c.pins, ch) ? 0.0
                                                                   : (*ins[ch])[i];
                    wrong += out[i] != want;
                }
                EXPECT_EQ(0, wrong) << "samples of the block not as passed through";
                for (int i = b.length; i < b.length + guardLength; ++i)
                    ASSERT_EQ(guardValue, out[i]) << "written past the block at " << i;
            }
            if (c.pins != Pins::InPlace) {
                EXPECT_TRUE(inL == b.inL && inR == b.inR) << "the inputs were written";
            }
            const int collected = c.started && b.length > 0 ? b.length * call : 0;
            EXPECT_EQ(c.started ? collected % c.sampleCount : 0, p->signal.fillCount);
            EXPECT_EQ(0, p->signal.blockPos);
            EXPECT_STREQ("", nonFiniteBuffer(p->signal));
        }
        unload(e);
    }
}

// Samples no converter produces: NaN, infinities, the ends of the double range, denormals. The
// outputs still get them bit for bit; non-finite samples never reach the pictures, and the finite
// ones only as the arithmetic gives them (beyond 1e154 of full scale a radius is infinite). Each
// chart then shows the picture in bounded time: a stem far beyond the plot is cut to its clip.
TEST_F(ProcessBadInputInside, ExtremeSamplesPassThroughAndEveryChartShowsThem) {
    const double dmax = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        double left, right;
        bool mayOverflow; // unnormalized, the sums and squares may reach infinity
    } cases[] = {
        {"quiet NaN", std::numeric_limits<double>::quiet_NaN(), 1000, false},
        {"signalling NaN", std::numeric_limits<double>::signaling_NaN(), -1000, false},
        {"infinities", std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
         false},
        {"the largest doubles", dmax, -dmax, true},
        {"the largest double on one side", dmax, 1000, true},
        {"a huge pair", 1e300, 1e300, true},
        {"ten million times full scale", 1e10, 1e10, false},
        {"denormals", 5e-324, -5e-324, false},
    };
    for (const auto& c : cases) {
        for (int32_t normalize : {1, 0}) {
            SCOPED_TRACE(testing::Message() << c.name << (normalize ? ", normalized" : ", not normalized"));
            void* e = make(256);
            ASSERT_NE(nullptr, e);
            PlugIn* p = plug(e);
            setInt(e, 1, normalize);
            setInt(e, 0, 128);
            start(e);
            HostBlock b(256);
            b.fill(c.left, c.right);
            b.left[3] = 1000; // something real beside them
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(1, b.process(e));
            EXPECT_EQ(0, std::memcmp(b.left.data(), b.outLeft.data(), 256 * sizeof(double)));
            EXPECT_EQ(0, std::memcmp(b.right.data(), b.outRight.data(), 256 * sizeof(double)));
            if (c.mayOverflow && !normalize)
                EXPECT_STREQ("", bufferWithNaN(p->signal));
            else
                EXPECT_STREQ("", nonFiniteBuffer(p->signal));
            // and the display takes the picture without trouble.
            ShowWindow(p->dialog, SW_SHOW);
            for (int32_t chart = 0; chart < 4; ++chart) {
                setInt(e, 3, chart);
                SendMessageA(p->dialog, WM_TIMER, displayTimerId, 0);
            }
            unload(e);
        }
    }
}
