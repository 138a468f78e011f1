// Fuzz target: hostile samples through the phase report as the host makes it: windows, the
// report, its timeline and its text. Every window must account for its frames at its exact
// time, every figure must be finite and within its range, the text must hold no NaN or
// infinity, and passages must be ordered, long enough and below the threshold.
//
// Input: u16 rate code (1000 + 11 * code Hz), u8 threshold code (-1 + code / 127.5), u8
// minimum time code (code / 50 s); then blocks, each a u8 kind (even: float samples, odd:
// doubles), a u16 length (1 + value % 1024) and that many left, right pairs.

#include "scopehost/report/PhaseReport.h"
#include "scopehost/report/PhaseReportText.h"
#include "scopehost/report/PhaseTimeline.h"
#include "scopehost/report/PhaseWindows.h"
#include "tests/fuzz/FuzzInput.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

FUZZ_UNTRACED bool finiteText(const std::string& text) {
    return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos;
}

FUZZ_UNTRACED void checkWindow(const PhaseWindow& w, int64_t& nextIndex, double rate) {
    FUZZ_CHECK(w.index >= nextIndex);
    nextIndex = w.index + 1;
    FUZZ_CHECK(w.sums.frames > 0);
    FUZZ_CHECK(w.startFrame == static_cast<int64_t>(std::floor(static_cast<double>(w.index) * rate / 10)));
    FUZZ_CHECK(w.startSeconds == static_cast<double>(w.startFrame) / rate);
    FUZZ_CHECK(w.sums.frames <= static_cast<int64_t>(std::ceil(rate * phaseWindowSeconds)) + 1);
    const PhaseMeasures& m = w.measures;
    if (m.hasCorrelation) FUZZ_CHECK(m.correlation >= -1 && m.correlation <= 1);
    if (m.hasLevels) {
        FUZZ_CHECK(std::fabs(m.balanceDb) <= phaseDbLimit);
        FUZZ_CHECK(m.width >= 0 && m.width <= phaseWidthLimit);
        FUZZ_CHECK(m.monoLossDb >= -phaseDbLimit && m.monoLossDb <= 0);
    }
    FUZZ_CHECK(std::fabs(m.peakLeftDbfs) <= phaseDbLimit && std::fabs(m.peakRightDbfs) <= phaseDbLimit);
    FUZZ_CHECK(std::isfinite(m.meanSquare) && m.meanSquare >= 0);
    FUZZ_CHECK(finiteText(phaseCsvRow(w)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const double rate = 1000.0 + 11.0 * in.u16();
    PhaseReportSettings settings;
    settings.threshold = -1.0 + in.u8() / 127.5;
    settings.minSeconds = in.u8() / 50.0;

    PhaseWindowing windowing(rate);
    PhaseReport report(settings);
    PhaseTimeline timeline(64, 1.0); // windows past its end land in its last column
    std::vector<double> left, right;
    std::vector<PhaseWindow> done;
    int64_t fed = 0, counted = 0, nextIndex = 0;
    auto take = [&] {
        for (const PhaseWindow& w : done) {
            checkWindow(w, nextIndex, rate);
            counted += w.sums.frames;
            report.add(w);
            timeline.add(w);
        }
        done.clear();
    };
    while (!in.empty()) {
        const bool doubles = in.u8() & 1;
        const size_t n = 1 + in.u16() % 1024;
        left.resize(n);
        right.resize(n);
        for (size_t i = 0; i < n; ++i) {
            left[i] = doubles ? in.f64() : in.f32();
            right[i] = doubles ? in.f64() : in.f32();
        }
        windowing.feed(left.data(), right.data(), n, done);
        fed += static_cast<int64_t>(n);
        take();
    }
    windowing.finish(done);
    take();
    report.finish();
    FUZZ_CHECK(counted == fed && windowing.framesSeen() == fed);

    const std::vector<PhasePassage>& passages = report.passages();
    for (size_t i = 0; i < passages.size(); ++i) {
        const PhasePassage& p = passages[i];
        // Edges to a step of 10 ms: a span within one step of the minimum is one.
        FUZZ_CHECK(p.endSeconds - p.startSeconds >= settings.minSeconds - (0.01 + 1.0 / rate) - 1e-6);
        FUZZ_CHECK(p.lowestCorrelation < settings.threshold);
        if (i) FUZZ_CHECK(p.startSeconds >= passages[i - 1].endSeconds);
    }
    const ReportMoment moment = reportMoment(report);
    FUZZ_CHECK(std::isfinite(moment.seconds) && moment.seconds >= 0);
    FUZZ_CHECK(moment.seconds <= report.totals().seconds + 1e-9);
    for (int i = 0; i < timeline.columns(); ++i) {
        const PhaseMeasures m = measurePhase(timeline.column(i).sums);
        if (m.hasCorrelation) FUZZ_CHECK(m.correlation >= -1 && m.correlation <= 1);
    }

    RecordingInfo info;
    info.name = "fuzz.wav";
    info.seconds = report.totals().seconds;
    info.sampleRate = rate;
    info.channels = 2;
    FUZZ_CHECK(finiteText(phaseReportJson(info, report, moment.seconds, {"phase-report.csv"})));
    for (const std::string& line : phaseSummaryLines(info, report, moment))
        FUZZ_CHECK(finiteText(line));
    return 0;
}
