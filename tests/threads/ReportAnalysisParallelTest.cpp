// The report's measures on threads of their own give exactly what they give in a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scopehost/report/ReportAnalysis.h"

namespace {

// Feeds the whole signal in blocks of 20000 frames and gathers the windows from every feed and
// from finish in one vector, in the order they come. finish must follow the last feed. The loop is
// bounded by l alone, so r must be at least as long.
std::vector<DiagnosedWindow> analyse(bool parallel, const std::vector<double>& l,
                                     const std::vector<double>& r) {
    ReportAnalysis a(44100, parallel);
    std::vector<DiagnosedWindow> done;
    const size_t block = 20000;
    for (size_t at = 0; at < l.size(); at += block)
        a.feed(l.data() + at, r.data() + at, std::min(block, l.size() - at), done);
    a.finish(done);
    return done;
}

TEST(ReportAnalysisParallel, TheSameFiguresAsInARow) {
    const size_t n = 3 * 44100 + 123;
    std::vector<double> l(n), r(n);
    uint32_t s = 3;
    for (size_t i = 0; i < n; ++i) {
        s = s * 1664525u + 1013904223u;
        // The unsigned product wraps, so the fixed seed gives the same noise in every run. The top
        // 24 bits divided by 2^24, less 0.5, lie in [-0.5, 0.5).
        l[i] = (s >> 8) * (1.0 / 16777216.0) - 0.5;
        r[i] = i >= 30 ? 0.8 * l[i - 30] : 0.0;
    }
    const std::vector<DiagnosedWindow> row = analyse(false, l, r), parallel = analyse(true, l, r);
    ASSERT_EQ(row.size(), parallel.size());
    for (size_t i = 0; i < row.size(); ++i) {
        const WindowDiagnosis &a = row[i].diagnosis, &b = parallel[i].diagnosis;
        // Compared exactly, with no tolerance: threads may not change even the rounding.
        EXPECT_EQ(row[i].phase.measures.correlation, parallel[i].phase.measures.correlation);
        EXPECT_EQ(a.delay.estimate.milliseconds, b.delay.estimate.milliseconds) << i;
        EXPECT_EQ(a.loudness.momentaryDifferenceLu, b.loudness.momentaryDifferenceLu) << i;
        EXPECT_EQ(a.bands.correlation, b.bands.correlation) << i;
    }
}

} // namespace
