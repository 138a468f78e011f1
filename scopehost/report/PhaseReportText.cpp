/*
 * Writes a phase report as CSV rows, as JSON and as lines of plain text. The CSV functions take
 * one window at a time; the JSON and the summary read the totals and passages of a whole
 * `PhaseReport`, so they belong after its `finish`. A figure that is not defined becomes an empty
 * cell, a null, or a word such as "none", or its clause is left out. Times in the texts go through
 * one rounding to milliseconds, which also decides how many decimals they show.
 */
#include "scopehost/report/PhaseReportText.h"

#include "scopehost/report/ReportNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "scopehost/report/ReportJson.h"

namespace {

std::string fixed(double v, int decimals) {
    return fixedText(v, decimals);
}

std::string signedFixed(double v, int decimals) {
    return signedFixedText(v, decimals);
}

// Only exactly 1 takes the singular, so none reads "0 passages".
std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Positive is left. The side is named only beyond 0.05 dB, where one decimal no longer shows zero:
// 0.04 dB gets no side, 0.06 dB is shown as 0.1 with "(left)".
std::string balanceText(double db) {
    const std::string side = db > 0.05 ? " (left)" : db < -0.05 ? " (right)" : "";
    return signedFixed(db, 1) + " dB" + side;
}

} // namespace

// Halves go up, also below zero: 1.2346 s becomes 1.235 s, and -0.0015 s becomes -0.001 s. An
// infinite or NaN time becomes 0, so callers can turn the result into an integer.
double roundedToMilliseconds(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    return std::floor(seconds * 1000.0 + 0.5) / 1000.0;
}

namespace {

// The fewest decimals, from 1 to 3, that lose no millisecond: 12.300 s takes 1, 12.350 s takes 2
// and 12.345 s takes 3. The product is rounded again because it may land just under a whole
// number, which the cast would cut to the millisecond before.
int decimalsFor(double seconds) {
    const long long ms = static_cast<long long>(std::floor(roundedToMilliseconds(seconds) * 1000.0 + 0.5));
    return ms % 100 ? (ms % 10 ? 3 : 2) : 1;
}

} // namespace

// The value is rounded before it is printed, so its digits match the number of decimals chosen for
// it.
std::string secondsText(double seconds) {
    return fixed(roundedToMilliseconds(seconds), decimalsFor(seconds));
}

std::string clockTextExact(double seconds) {
    return clockText(roundedToMilliseconds(seconds), decimalsFor(seconds));
}

// The order has to match the two `appendPhaseCsvRow` functions: the one without a diagnosis fills
// the first seven columns, up to mono_loss_db, and the other adds the last five.
std::string phaseCsvHeader() {
    return "time_s,correlation,balance_db,width,peak_left_dbfs,peak_right_dbfs,mono_loss_db,"
           "delay_ms,low_correlation,mid_correlation,high_correlation,mono_lu\n";
}

void appendPhaseCsvRow(std::string& row, const PhaseWindow& w, const WindowDiagnosis& d) {
    appendPhaseCsvRow(row, w);
    // The short row has just ended the line; its newline becomes the comma before delay_ms, so
    // that function must keep the newline as its last character.
    row.back() = ',';
    // Silence has no figures: the filters' ring of a DC step is no band of the mix.
    if (!w.measures.hasCorrelation) {
        // With the comma just set, these four make five empty cells, so a silent window has as
        // many columns as the others.
        row += ",,,,\n";
        return;
    }
    if (d.hasDelay && d.delay.estimate.found) appendFixed(row, d.delay.estimate.milliseconds, 3);
    for (size_t b = 0; b < bandCount; ++b) {
        // The comma is written whether or not the band has a value; otherwise later figures would
        // slide into the wrong column.
        row += ',';
        if (d.hasBands && d.bands.hasCorrelation[b]) appendFixed(row, d.bands.correlation[b], 4);
    }
    row += ',';
    if (d.hasLoudness && d.loudness.hasMomentaryDifference)
        appendFixed(row, d.loudness.momentaryDifferenceLu, 2);
    row += '\n';
}

std::string phaseCsvRow(const PhaseWindow& w, const WindowDiagnosis& d) {
    std::string row;
    appendPhaseCsvRow(row, w, d);
    return row;
}

std::string delayOrNone(const DelayEstimate& delay) {
    return delay.found ? delayText(delay) : "no delay";
}

namespace {

std::string bandsText(const SpanDiagnosis& d) {
    auto one = [&](int b) {
        return d.hasBand[static_cast<size_t>(b)] ? signedFixed(d.bandCorrelation[static_cast<size_t>(b)], 2)
                                                 : std::string("none");
    };
    // The band edges are fixed words here and in `phaseSummaryLines`, not read from the filters,
    // so a change of the bands has to be made in these texts too.
    return "correlation below 200 Hz " + one(bandLow) + ", 200 Hz to 5 kHz " + one(bandMid) +
           ", above 5 kHz " + one(bandHigh);
}

} // namespace

// One line with the whole file's delay, bands and loudness, then one for each input flag. Without
// diagnoses the result is empty, and the flags are left out as well.
std::vector<std::string> diagnosisLines(const PhaseReport& report) {
    const PhaseTotals& t = report.totals();
    std::vector<std::string> lines;
    if (!t.whole.hasDiagnoses) return lines;
    std::string line = "delay " + delayOrNone(t.whole.delay);
    // The time is the sum over the windows that name this delay, which need not follow one
    // another.
    if (t.whole.delay.found) line += " for " + clockTextExact(t.delayedSeconds);
    line += "; " + bandsText(t.whole);
    const IntegratedLoudness& l = t.whole.loudness;
    if (l.hasDifference)
        line += "; folded to mono " + signedFixed(l.differenceLu, 1) + " LU (" + fixed(l.lufs, 1) +
                " LUFS, mono " + fixed(l.foldLufs, 1) + ")";
    // The time kept is the start of the window that ends the 3 s, so a window's length is added to
    // give their end: a start of 12.4 s is reported as 12.5 s.
    if (t.hasWorstShortTermLu)
        line += ", worst 3 s " + signedFixed(t.worstShortTermLu, 1) + " LU to " +
                clockTextExact(t.worstShortTermLuSeconds + phaseWindowSeconds);
    lines.push_back(line);
    if (t.hasInput)
        for (const std::string& flag : inputFlagLines(t.input))
            lines.push_back("input: " + flag);
    return lines;
}

// A pass gives the number of rules checked; a failure lists each broken rule with its reason, as
// in "FAIL a (x); b (y)".
std::string verdictLine(const std::string& name, const ReportVerdict& v) {
    if (v.passed())
        return "verdict  " + name + ": pass (" + std::to_string(v.rules.size()) + " rule" +
               (v.rules.size() == 1 ? "" : "s") + ")";
    std::string line = "verdict  " + name + ": FAIL";
    for (size_t i = 0; i < v.failures.size(); ++i)
        line += (i ? "; " : " ") + v.failures[i].rule + " (" + v.failures[i].reason + ")";
    return line;
}

// Writes seven cells and a newline whatever the window holds; a figure that isn't defined leaves
// its cell empty.
void appendPhaseCsvRow(std::string& row, const PhaseWindow& w) {
    const PhaseMeasures& m = w.measures;
    appendFixed(row, w.startSeconds, 1);
    row += ',';
    if (m.hasCorrelation) appendFixed(row, m.correlation, 4);
    row += ',';
    // Each branch has to write the one comma between balance and width, as the comma after width
    // follows for both.
    if (m.hasLevels) {
        appendFixed(row, m.balanceDb, 2);
        row += ',';
        appendFixed(row, m.width, 4);
    } else {
        row += ',';
    }
    row += ',';
    appendFixed(row, m.peakLeftDbfs, 2);
    row += ',';
    appendFixed(row, m.peakRightDbfs, 2);
    row += ',';
    if (m.hasLevels) appendFixed(row, m.monoLossDb, 2);
    row += '\n';
}

std::string phaseCsvRow(const PhaseWindow& w) {
    std::string row;
    appendPhaseCsvRow(row, w);
    return row;
}

namespace {

using Json = nlohmann::ordered_json;

// JSON has no infinity or NaN, so such a value becomes null, just as an undefined one does.
Json jsonNumber(bool defined, double v, int decimals) {
    return defined && std::isfinite(v) ? Json(fixedValue(v, decimals)) : Json(nullptr);
}

// The diagnoses of a span as JSON fields.
void addSpanJson(Json& j, const SpanDiagnosis& d, const char* loudnessKey) {
    // The delay is given twice, as a number to calculate with and as text to read; the two are
    // null together.
    j["delay_ms"] = jsonNumber(d.delay.found, d.delay.milliseconds, 3);
    j["delay"] = d.delay.found ? Json(delayText(d.delay)) : Json(nullptr);
    // Indexed by band, so the names must stand in the order of the band constants, one for each of
    // `bandCount`.
    static const char* const keys[] = {"low_correlation", "mid_correlation", "high_correlation"};
    for (size_t b = 0; b < bandCount; ++b)
        j[keys[b]] = jsonNumber(d.hasBand[b], d.bandCorrelation[b], 4);
    j[loudnessKey] = jsonNumber(d.loudness.hasDifference, d.loudness.differenceLu, 2);
}

} // namespace

Json failedRulesJson(const ReportVerdict& verdict) {
    // Made an array explicitly: a default value would be null, and a verdict without failures
    // should read [].
    Json failed = Json::array();
    for (const RuleFailure& f : verdict.failures)
        failed.push_back({{"rule", f.rule}, {"reason", f.reason}});
    return failed;
}

Json phaseReportJsonValue(const RecordingInfo& info, const PhaseReport& report, double chartsAtSeconds,
                          const std::vector<std::string>& files, const ReportVerdict& verdict,
                          const std::vector<ChartFiles>& charts) {
    // The JSON type keeps keys in the order they are first set, so the order of these statements
    // is the order in the output.
    const PhaseTotals& t = report.totals();
    // Measured from the sums of every frame, silence and gated windows included, unlike the worst
    // and lowest window figures further down.
    const PhaseMeasures whole = measurePhase(t.sums);
    // A share of the audible time, not of the length: 12 s below zero in 48 audible seconds give
    // 0.25. Without audible windows it is 0, which avoids dividing by zero.
    const double share = t.audibleSeconds > 0 ? t.belowZeroSeconds / t.audibleSeconds : 0.0;
    Json j;
    j["file"] = info.name;
    j["length_s"] = fixedValue(info.seconds, 3);
    j["sample_rate"] = static_cast<long long>(std::llround(info.sampleRate));
    j["channels"] = info.channels;
    j["window_s"] = fixedValue(phaseWindowSeconds, 1);
    j["warnings"] = info.warnings;
    j["correlation"] = jsonNumber(whole.hasCorrelation, whole.correlation, 4);
    j["balance_db"] = jsonNumber(whole.hasLevels, whole.balanceDb, 2);
    j["width"] = jsonNumber(whole.hasLevels, whole.width, 4);
    j["worst_mono_loss_db"] = jsonNumber(t.hasWorstMonoLoss, t.worstMonoLossDb, 2);
    j["worst_mono_loss_at_s"] = jsonNumber(t.hasWorstMonoLoss, t.worstMonoLossSeconds, 3);
    j["lowest_window_correlation"] = jsonNumber(t.hasLowestCorrelation, t.lowestCorrelation, 4);
    j["lowest_window_at_s"] = jsonNumber(t.hasLowestCorrelation, t.lowestCorrelationSeconds, 3);
    j["share_below_zero"] = fixedValue(share, 4);
    j["audible_s"] = fixedValue(t.audibleSeconds, 3);
    j["gated_s"] = fixedValue(t.gatedSeconds, 3);
    j["gate_dbfs"] = fixedValue(report.settings().gateDbfs, 1);
    j["threshold"] = fixedValue(report.settings().threshold, 3);
    j["min_seconds"] = fixedValue(report.settings().minSeconds, 3);
    Json passages = Json::array();
    for (const PhasePassage& p : report.passages()) {
        Json one;
        one["start_s"] = fixedValue(p.startSeconds, 3);
        one["end_s"] = fixedValue(p.endSeconds, 3);
        one["lowest_correlation"] = fixedValue(p.lowestCorrelation, 4);
        one["mono_loss_db"] = fixedValue(p.worstMonoLossDb, 2);
        // Without diagnoses the keys are missing altogether; a null among them means that the span
        // was diagnosed but has no such figure.
        if (p.diagnosis.hasDiagnoses) addSpanJson(one, p.diagnosis, "mono_lu");
        passages.push_back(one);
    }
    j["passages"] = passages;
    j["charts_at_s"] = roundedToMilliseconds(chartsAtSeconds);
    // One entry for each moment pictured. A passage number of 0 or less means the moment belongs
    // to no passage and is written as null.
    Json moments = Json::array();
    for (const ChartFiles& c : charts)
        moments.push_back({{"at_s", roundedToMilliseconds(c.seconds)},
                           {"passage", c.passage > 0 ? Json(c.passage) : Json(nullptr)},
                           {"pictures", c.files}});
    j["charts"] = moments;
    j["files"] = files;
    if (t.whole.hasDiagnoses) {
        // The same keys as in a passage, here at the top level for the whole file.
        addSpanJson(j, t.whole, "mono_lu");
        j["delay_s"] = fixedValue(t.delayedSeconds, 3);
        const IntegratedLoudness& l = t.whole.loudness;
        j["loudness_lufs"] = jsonNumber(l.hasLoudness, l.lufs, 2);
        j["mono_loudness_lufs"] = jsonNumber(l.hasLoudness, l.foldLufs, 2);
        j["worst_short_term_mono_lu"] = jsonNumber(t.hasWorstShortTermLu, t.worstShortTermLu, 2);
        // The end of the worst 3 s, as in `diagnosisLines`, whereas the times of the worst mono
        // loss and the lowest correlation are the starts of their windows.
        j["worst_short_term_mono_lu_at_s"] =
            jsonNumber(t.hasWorstShortTermLu, t.worstShortTermLuSeconds + phaseWindowSeconds, 3);
    }
    if (t.hasInput) {
        const InputFlags& f = t.input;
        j["input"] = {{"mono_source", f.monoSource},
                      {"dual_mono", f.dualMono},
                      {"left_silent", f.leftSilent},
                      {"right_silent", f.rightSilent},
                      {"dropped_channels", f.droppedChannels},
                      {"dc_left_dbfs", fixedValue(f.dcLeftDbfs, 1)},
                      {"dc_right_dbfs", fixedValue(f.dcRightDbfs, 1)},
                      {"flags", inputFlagLines(f)}};
    }
    // The verdict's keys appear only when there were rules, so a reader can tell a pass from a
    // report that nothing was checked against. On a pass, failed_rules is an empty array.
    if (!verdict.rules.empty()) {
        j["verdict"] = verdict.passed() ? "pass" : "fail";
        j["rules"] = verdict.rules;
        j["failed_rules"] = failedRulesJson(verdict);
    }
    return j;
}

std::string phaseReportJson(const RecordingInfo& info, const PhaseReport& report, double chartsAtSeconds,
                            const std::vector<std::string>& files, const ReportVerdict& verdict,
                            const std::vector<ChartFiles>& charts) {
    return jsonText(phaseReportJsonValue(info, report, chartsAtSeconds, files, verdict, charts));
}

std::string jsonText(const nlohmann::ordered_json& value) {
    // Names are the user's bytes: one that is not UTF-8 is written with U+FFFD rather than refused.
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Covers every frame, gated ones too. Correlation and levels are tested separately, so balance and
// width can be missing on their own.
std::string wholeFileText(const RecordingInfo& info, const PhaseReport& report) {
    const PhaseMeasures whole = measurePhase(report.totals().sums);
    std::string text = clockTextExact(info.seconds) + ", correlation ";
    text += whole.hasCorrelation ? signedFixed(whole.correlation, 2) : "none (silence)";
    if (whole.hasLevels)
        text += ", balance " + balanceText(whole.balanceDb) + ", width " + fixed(whole.width, 2);
    return text;
}

// The lines run from the file as a whole to its passages, its worst windows, its diagnoses and the
// time of the charts. `moment` should come from `reportMoment` on the same report, or the reason
// given in the last line won't fit.
std::vector<std::string> phaseSummaryLines(const RecordingInfo& info, const PhaseReport& report,
                                           const ReportMoment& moment) {
    const PhaseTotals& t = report.totals();
    std::vector<std::string> lines;
    lines.push_back(info.name + ": " + wholeFileText(info, report));

    const std::vector<PhasePassage>& passages = report.passages();
    // The settings are printed with the count, since the number of passages means little without
    // the threshold and length that made them.
    std::string second = plural(passages.size(), "passage", "passages") + " below " +
                         signedFixed(report.settings().threshold, 2) + " for " +
                         fixed(report.settings().minSeconds, 1) + " s or more";
    if (const PhasePassage* worst = worstPassage(passages))
        second += "; worst " + clockTextExact(worst->startSeconds) + " to " +
                  clockTextExact(worst->endSeconds) + " (lowest " + signedFixed(worst->lowestCorrelation, 2) +
                  ", mono loss " + fixed(worst->worstMonoLossDb, 1) + " dB)";
    // Looked up again because the pointer above ends with its `if` statement.
    const PhasePassage* worst = worstPassage(passages);
    if (worst && worst->diagnosis.hasDiagnoses) {
        const SpanDiagnosis& d = worst->diagnosis;
        second += ", in it " + delayOrNone(d.delay) + ", below 200 Hz " +
                  (d.hasBand[bandLow] ? signedFixed(d.bandCorrelation[bandLow], 2) : std::string("none"));
        if (d.loudness.hasDifference) second += ", folded " + signedFixed(d.loudness.differenceLu, 1) + " LU";
    }
    // The same share as in the JSON, but in percent: 0.25 there is 25.0% here.
    const double share = t.audibleSeconds > 0 ? 100.0 * t.belowZeroSeconds / t.audibleSeconds : 0.0;
    second += "; " + fixed(share, 1) + "% of the time below 0";
    lines.push_back(second);

    // One flag is enough for both figures, as the first audible window sets the worst loss and the
    // lowest correlation together. With no audible window the whole line is left out, the gated
    // time included.
    if (t.hasWorstMonoLoss)
        lines.push_back("worst mono loss " + fixed(t.worstMonoLossDb, 1) + " dB at " +
                        clockTextExact(t.worstMonoLossSeconds) + "; lowest correlation " +
                        signedFixed(t.lowestCorrelation, 2) + " at " +
                        clockTextExact(t.lowestCorrelationSeconds) +
                        (t.gatedSeconds > 0 ? "; " + clockTextExact(t.gatedSeconds) + " below the gate (" +
                                                  fixed(report.settings().gateDbfs, 0) + " dBFS) left out"
                                            : ""));
    for (const std::string& line : diagnosisLines(report))
        lines.push_back(line);
    // Follows the choices of `reportMoment`: a passage first, then the loudest window, and the
    // start when no window had levels.
    const char* why = moment.inPassage ? ", the middle of the worst passage"
                      : t.hasLoudest   ? ", the loudest moment"
                                       : ", the start (the file is silent)";
    lines.push_back("charts at " + clockTextExact(moment.seconds) + why);
    return lines;
}
