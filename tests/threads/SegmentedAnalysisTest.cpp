// A file measured in parts on many threads gives the figures of one pass front to back: the
// same windows in the same order, the filters settled before each part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scopehost/report/SegmentedAnalysis.h"

namespace {

// Both channels have the same length; the left one's size is taken as the frame count.
struct Recording {
    std::vector<double> left, right;
};

// Plays a recording as if it were a file that ends after readable frames, which may be fewer than
// the recording holds. It keeps only a reference, so the recording must outlive every source made
// from it.
struct MemorySource : FrameSource {
    explicit MemorySource(const Recording& r, size_t readable) : r(r), readable(readable) {}
    bool seek(int64_t frame, std::string&) override {
        at = static_cast<size_t>(frame);
        return true;
    }
    bool read(double* l, double* rr, size_t n, size_t& got, std::string&) override {
        // The end is told by got being 0, not by a false return. Checking at first keeps the
        // unsigned subtraction from wrapping. With readable 44177, a read of 5000 at frame 40000
        // gets 4177 and the next one gets 0.
        got = at < readable ? std::min(n, readable - at) : 0;
        std::copy_n(r.left.begin() + static_cast<std::ptrdiff_t>(at), got, l);
        std::copy_n(r.right.begin() + static_cast<std::ptrdiff_t>(at), got, rr);
        at += got;
        return true;
    }
    const Recording& r;
    size_t readable;
    size_t at = 0;
};

Recording recording(size_t n) {
    Recording r{std::vector<double>(n), std::vector<double>(n)};
    uint32_t s = 3;
    for (size_t i = 0; i < n; ++i) {
        s = s * 1664525u + 1013904223u;
        const double noise = (s >> 8) * (1.0 / 16777216.0) - 0.5;
        // Loudness that changes within a part and across parts; the right channel 30 frames late.
        r.left[i] = noise * (0.2 + 0.8 * ((i / 30000) % 2));
        // Taken from the scaled left sample, so the level steps of the left channel arrive 30
        // frames late too. The first 30 frames have no source and stay silent.
        r.right[i] = i >= 30 ? 0.8 * r.left[i - 30] : 0.0;
    }
    return r;
}

struct Measured {
    std::vector<DiagnosedWindow> windows;
    int64_t frames = 0;
    InputSums input;
    IntegratedLoudness whole;
    bool ok = false;
};

// Runs the segmented analysis over the recording. The frame count given to it is the recording's
// full length even when readable is smaller, which is how a header that promises too much is
// imitated.
Measured inParts(const Recording& r, size_t readable, int threads, int64_t partWindows) {
    SegmentedAnalysisSettings s;
    s.sampleRate = 44100;
    s.frames = static_cast<int64_t>(r.left.size());
    s.threads = threads;
    s.partWindows = partWindows;
    // Deliberately unlike the 20000 frames of the single pass: the figures must not depend on how
    // the input is cut.
    s.blockFrames = 5000;
    SegmentedAnalysis analysis(s);
    Measured out;
    std::string error;
    // Each call of the first function makes a new source with its own read position, while the
    // samples themselves are shared and only read. The second appends windows without a lock or
    // sorting, so it relies on run to hand them over one batch at a time and in order.
    out.ok = analysis.run(
        [&](std::string&) { return std::unique_ptr<FrameSource>(new MemorySource(r, readable)); },
        [&](std::vector<DiagnosedWindow>& w, std::string&) {
            for (DiagnosedWindow& d : w)
                out.windows.push_back(std::move(d));
            return true;
        },
        error);
    out.frames = analysis.framesSeen();
    out.input = analysis.inputSums();
    out.whole = analysis.wholeLoudness();
    return out;
}

// The reference result: one analysis fed front to back, stopping at readable rather than at the
// recording's end. With readable 0 nothing is fed and only finish runs.
Measured inOnePass(const Recording& r, size_t readable) {
    ReportAnalysis a(44100);
    Measured out;
    const size_t block = 20000;
    for (size_t at = 0; at < readable; at += block)
        a.feed(r.left.data() + at, r.right.data() + at, std::min(block, readable - at), out.windows);
    a.finish(out.windows);
    out.frames = a.framesSeen();
    out.input = a.inputSums();
    out.whole = a.wholeLoudness();
    out.ok = true;
    return out;
}

// Takes the single pass as b, the reference. A failed ASSERT leaves only this function, so the
// caller's loop still goes on to its next case.
void expectSameFigures(const Measured& a, const Measured& b) {
    ASSERT_TRUE(a.ok && b.ok);
    ASSERT_EQ(a.windows.size(), b.windows.size());
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.input.frames, b.input.frames);
    // The tolerance is relative because sums added up in parts round differently. For an empty
    // input it is 0 and both sums must be equal.
    EXPECT_NEAR(a.input.sumLL, b.input.sumLL, 1e-9 * b.input.sumLL);
    for (size_t i = 0; i < a.windows.size(); ++i) {
        const DiagnosedWindow &x = a.windows[i], &y = b.windows[i];
        ASSERT_EQ(x.phase.index, y.phase.index);
        EXPECT_NEAR(x.phase.measures.correlation, y.phase.measures.correlation, 1e-12) << i;
        // Whether a figure exists must agree before its value is compared.
        ASSERT_EQ(x.diagnosis.hasDelay, y.diagnosis.hasDelay) << i;
        EXPECT_EQ(x.diagnosis.delay.estimate.found, y.diagnosis.delay.estimate.found) << i;
        EXPECT_NEAR(x.diagnosis.delay.estimate.milliseconds, y.diagnosis.delay.estimate.milliseconds, 1e-6)
            << i;
        ASSERT_EQ(x.diagnosis.hasLoudness, y.diagnosis.hasLoudness) << i;
        EXPECT_NEAR(x.diagnosis.loudness.momentaryLufs, y.diagnosis.loudness.momentaryLufs, 1e-9) << i;
        EXPECT_NEAR(x.diagnosis.loudness.shortTermLufs, y.diagnosis.loudness.shortTermLufs, 1e-9) << i;
        EXPECT_EQ(x.diagnosis.loudness.hasBlock, y.diagnosis.loudness.hasBlock) << i;
        for (int band = 0; band < bandCount; ++band)
            EXPECT_NEAR(x.diagnosis.bands.correlation[band], y.diagnosis.bands.correlation[band], 1e-9) << i;
    }
    // The whole file's gating from the windows' blocks against libebur128's own.
    EXPECT_EQ(a.whole.hasLoudness, b.whole.hasLoudness);
    EXPECT_NEAR(a.whole.lufs, b.whole.lufs, 0.05);
    EXPECT_NEAR(a.whole.differenceLu, b.whole.differenceLu, 0.05);
}

TEST(SegmentedAnalysis, PartsOnThreadsGiveTheFiguresOfOnePass) {
    const Recording r = recording(3 * 44100 + 123);
    const Measured one = inOnePass(r, r.left.size());
    struct Case {
        int threads;
        int64_t partWindows;
    };
    // The cases run from a single thread to eight, and from parts of one window to parts of 200,
    // so both many small parts and few large ones are covered.
    for (const Case c : {Case{1, 64}, Case{4, 7}, Case{3, 1}, Case{8, 200}}) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, parts of " << c.partWindows);
        expectSameFigures(inParts(r, r.left.size(), c.threads, c.partWindows), one);
    }
}

TEST(SegmentedAnalysis, AFileShorterThanItsHeaderEndsWhereItsFramesEnd) {
    const Recording r = recording(2 * 44100);
    // Ends at 44177, 30970 and 0 of the 88200 promised frames: just past one second, just past
    // seven tenths, and no audio at all.
    for (size_t readable : {size_t(44100 + 77), size_t(4410 * 7 + 100), size_t(0)}) {
        SCOPED_TRACE(readable);
        expectSameFigures(inParts(r, readable, 4, 7), inOnePass(r, readable));
    }
}

} // namespace
