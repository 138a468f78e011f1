#include "scopehost/report/PhaseReportText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Appended where it goes, so that a CSV row is built without a string for each number (an hour has
// 36,000 rows, and allocations contend with the measures' threads). to_chars rounds the exact
// value as printf does, in a fraction of its time and alike on every platform.
void appendFixed(std::string& out, double v, int decimals) {
    char text[400];
    const std::to_chars_result r =
        std::isfinite(v) ? std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals)
                         : std::to_chars_result{text, std::errc::value_too_large};
    const char* end = r.ptr;
    if (r.ec != std::errc()) {
        const int n = std::snprintf(text, sizeof text, "%.*f", decimals, v);
        end = text + std::max(0, std::min(n, static_cast<int>(sizeof text) - 1));
    }
    // No "-0.00": a value that rounds to zero has no sign.
    const char* from = text;
    if (text[0] == '-' &&
        std::all_of(static_cast<const char*>(text) + 1, end, [](char c) { return c == '0' || c == '.'; }))
        from = text + 1;
    out.append(from, static_cast<size_t>(end - from));
}

std::string fixed(double v, int decimals) {
    std::string s;
    appendFixed(s, v, decimals);
    return s;
}

std::string signedFixed(double v, int decimals) {
    std::string s = fixed(v, decimals);
    return s[0] == '-' || s.find_first_not_of("0.") == std::string::npos ? s : "+" + s;
}

std::string jsonNumber(bool defined, double v, int decimals) {
    return defined && std::isfinite(v) ? fixed(v, decimals) : "null";
}

std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string balanceText(double db) {
    const std::string side = db > 0.05 ? " (left)" : db < -0.05 ? " (right)" : "";
    return signedFixed(db, 1) + " dB" + side;
}

} // namespace

std::string clockText(double seconds, int decimals) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const double unit = std::pow(10.0, decimals);
    const double rounded = std::floor(seconds * unit + 0.5) / unit;
    const long long whole = static_cast<long long>(std::floor(rounded));
    const double part = rounded - static_cast<double>(whole);
    const long long h = whole / 3600, m = (whole / 60) % 60, s = whole % 60;
    char text[64];
    if (h > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", m, s);
    std::string out = text;
    if (decimals > 0) out += fixed(part, decimals).substr(1); // ".3"
    return out;
}

double roundedToMilliseconds(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    return std::floor(seconds * 1000.0 + 0.5) / 1000.0;
}

namespace {

int decimalsFor(double seconds) {
    const long long ms = static_cast<long long>(std::floor(roundedToMilliseconds(seconds) * 1000.0 + 0.5));
    return ms % 100 ? (ms % 10 ? 3 : 2) : 1;
}

} // namespace

std::string secondsText(double seconds) {
    return fixed(roundedToMilliseconds(seconds), decimalsFor(seconds));
}

std::string clockTextExact(double seconds) {
    return clockText(roundedToMilliseconds(seconds), decimalsFor(seconds));
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string phaseCsvHeader() {
    return "time_s,correlation,balance_db,width,peak_left_dbfs,peak_right_dbfs,mono_loss_db,"
           "delay_ms,low_correlation,mid_correlation,high_correlation,mono_lu\n";
}

void appendPhaseCsvRow(std::string& row, const PhaseWindow& w, const WindowDiagnosis& d) {
    appendPhaseCsvRow(row, w);
    row.back() = ',';
    // Silence has no figures: the filters' ring of a DC step is no band of the mix.
    if (!w.measures.hasCorrelation) {
        row += ",,,,\n";
        return;
    }
    if (d.hasDelay && d.delay.estimate.found) appendFixed(row, d.delay.estimate.milliseconds, 3);
    for (size_t b = 0; b < bandCount; ++b) {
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

// The diagnoses of a span as JSON fields, each after ", ".
std::string spanJson(const SpanDiagnosis& d, const char* loudnessKey) {
    std::string j = "\"delay_ms\": " + jsonNumber(d.delay.found, d.delay.milliseconds, 3);
    j += ", \"delay\": " + (d.delay.found ? jsonString(delayText(d.delay)) : std::string("null"));
    static const char* const keys[] = {"low_correlation", "mid_correlation", "high_correlation"};
    for (size_t b = 0; b < bandCount; ++b)
        j += ", \"" + std::string(keys[b]) + "\": " + jsonNumber(d.hasBand[b], d.bandCorrelation[b], 4);
    j += ", \"" + std::string(loudnessKey) +
         "\": " + jsonNumber(d.loudness.hasDifference, d.loudness.differenceLu, 2);
    return j;
}

std::string bandsText(const SpanDiagnosis& d) {
    auto one = [&](int b) {
        return d.hasBand[static_cast<size_t>(b)] ? signedFixed(d.bandCorrelation[static_cast<size_t>(b)], 2)
                                                 : std::string("none");
    };
    return "correlation below 200 Hz " + one(bandLow) + ", 200 Hz to 5 kHz " + one(bandMid) +
           ", above 5 kHz " + one(bandHigh);
}

} // namespace

std::vector<std::string> diagnosisLines(const PhaseReport& report) {
    const PhaseTotals& t = report.totals();
    std::vector<std::string> lines;
    if (!t.whole.hasDiagnoses) return lines;
    std::string line = "delay " + delayOrNone(t.whole.delay);
    if (t.whole.delay.found) line += " for " + clockTextExact(t.delayedSeconds);
    line += "; " + bandsText(t.whole);
    const IntegratedLoudness& l = t.whole.loudness;
    if (l.hasDifference)
        line += "; folded to mono " + signedFixed(l.differenceLu, 1) + " LU (" + fixed(l.lufs, 1) +
                " LUFS, mono " + fixed(l.foldLufs, 1) + ")";
    if (t.hasWorstShortTermLu)
        line += ", worst 3 s " + signedFixed(t.worstShortTermLu, 1) + " LU to " +
                clockTextExact(t.worstShortTermLuSeconds + phaseWindowSeconds);
    lines.push_back(line);
    if (t.hasInput)
        for (const std::string& flag : inputFlagLines(t.input))
            lines.push_back("input: " + flag);
    return lines;
}

std::string verdictLine(const std::string& name, const ReportVerdict& v) {
    if (v.passed())
        return "verdict  " + name + ": pass (" + std::to_string(v.rules.size()) + " rule" +
               (v.rules.size() == 1 ? "" : "s") + ")";
    std::string line = "verdict  " + name + ": FAIL";
    for (size_t i = 0; i < v.failures.size(); ++i)
        line += (i ? "; " : " ") + v.failures[i].rule + " (" + v.failures[i].reason + ")";
    return line;
}

void appendPhaseCsvRow(std::string& row, const PhaseWindow& w) {
    const PhaseMeasures& m = w.measures;
    appendFixed(row, w.startSeconds, 1);
    row += ',';
    if (m.hasCorrelation) appendFixed(row, m.correlation, 4);
    row += ',';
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

std::string phaseReportJson(const RecordingInfo& info, const PhaseReport& report, double chartsAtSeconds,
                            const std::vector<std::string>& files, const ReportVerdict& verdict,
                            const std::vector<ChartFiles>& charts) {
    const PhaseTotals& t = report.totals();
    const PhaseMeasures whole = measurePhase(t.sums);
    const double share = t.audibleSeconds > 0 ? t.belowZeroSeconds / t.audibleSeconds : 0.0;
    std::string j = "{\n";
    j += "  \"file\": " + jsonString(info.name) + ",\n";
    j += "  \"length_s\": " + fixed(info.seconds, 3) + ",\n";
    j += "  \"sample_rate\": " + fixed(info.sampleRate, 0) + ",\n";
    j += "  \"channels\": " + std::to_string(info.channels) + ",\n";
    j += "  \"window_s\": " + fixed(phaseWindowSeconds, 1) + ",\n";
    j += "  \"correlation\": " + jsonNumber(whole.hasCorrelation, whole.correlation, 4) + ",\n";
    j += "  \"balance_db\": " + jsonNumber(whole.hasLevels, whole.balanceDb, 2) + ",\n";
    j += "  \"width\": " + jsonNumber(whole.hasLevels, whole.width, 4) + ",\n";
    j += "  \"worst_mono_loss_db\": " + jsonNumber(t.hasWorstMonoLoss, t.worstMonoLossDb, 2) + ",\n";
    j += "  \"worst_mono_loss_at_s\": " + jsonNumber(t.hasWorstMonoLoss, t.worstMonoLossSeconds, 3) + ",\n";
    j += "  \"lowest_window_correlation\": " + jsonNumber(t.hasLowestCorrelation, t.lowestCorrelation, 4) +
         ",\n";
    j += "  \"lowest_window_at_s\": " + jsonNumber(t.hasLowestCorrelation, t.lowestCorrelationSeconds, 3) +
         ",\n";
    j += "  \"share_below_zero\": " + fixed(share, 4) + ",\n";
    j += "  \"audible_s\": " + fixed(t.audibleSeconds, 3) + ",\n";
    j += "  \"gated_s\": " + fixed(t.gatedSeconds, 3) + ",\n";
    j += "  \"gate_dbfs\": " + fixed(report.settings().gateDbfs, 1) + ",\n";
    j += "  \"threshold\": " + fixed(report.settings().threshold, 3) + ",\n";
    j += "  \"min_seconds\": " + fixed(report.settings().minSeconds, 3) + ",\n";
    j += "  \"passages\": [";
    const std::vector<PhasePassage>& passages = report.passages();
    for (size_t i = 0; i < passages.size(); ++i) {
        const PhasePassage& p = passages[i];
        j += i ? ",\n    " : "\n    ";
        j += "{\"start_s\": " + fixed(p.startSeconds, 1) + ", \"end_s\": " + fixed(p.endSeconds, 1) +
             ", \"lowest_correlation\": " + fixed(p.lowestCorrelation, 4) +
             ", \"mono_loss_db\": " + fixed(p.worstMonoLossDb, 2);
        if (p.diagnosis.hasDiagnoses) j += ", " + spanJson(p.diagnosis, "mono_lu");
        j += "}";
    }
    j += passages.empty() ? "],\n" : "\n  ],\n";
    j += "  \"charts_at_s\": " + secondsText(chartsAtSeconds) + ",\n";
    j += "  \"charts\": [";
    for (size_t i = 0; i < charts.size(); ++i) {
        j += std::string(i ? "," : "") + "\n    {\"at_s\": " + secondsText(charts[i].seconds) +
             ", \"passage\": " + (charts[i].passage > 0 ? std::to_string(charts[i].passage) : "null") +
             ", \"pictures\": [";
        for (size_t k = 0; k < charts[i].files.size(); ++k)
            j += (k ? ", " : "") + jsonString(charts[i].files[k]);
        j += "]}";
    }
    j += charts.empty() ? "],\n" : "\n  ],\n";
    j += "  \"files\": [";
    for (size_t i = 0; i < files.size(); ++i)
        j += (i ? ", " : "") + jsonString(files[i]);
    j += "]";
    if (t.whole.hasDiagnoses) {
        std::string whole = spanJson(t.whole, "mono_lu");
        for (size_t at = whole.find(", \""); at != std::string::npos; at = whole.find(", \"", at + 4))
            whole.replace(at, 2, ",\n  ");
        j += ",\n  " + whole;
        j += ",\n  \"delay_s\": " + fixed(t.delayedSeconds, 3);
        const IntegratedLoudness& l = t.whole.loudness;
        j += ",\n  \"loudness_lufs\": " + jsonNumber(l.hasLoudness, l.lufs, 2);
        j += ",\n  \"mono_loudness_lufs\": " + jsonNumber(l.hasLoudness, l.foldLufs, 2);
        j += ",\n  \"worst_short_term_mono_lu\": " + jsonNumber(t.hasWorstShortTermLu, t.worstShortTermLu, 2);
        j += ",\n  \"worst_short_term_mono_lu_at_s\": " +
             jsonNumber(t.hasWorstShortTermLu, t.worstShortTermLuSeconds + phaseWindowSeconds, 3);
    }
    if (t.hasInput) {
        const InputFlags& f = t.input;
        j += ",\n  \"input\": {\"mono_source\": " + std::string(f.monoSource ? "true" : "false") +
             ", \"dual_mono\": " + (f.dualMono ? "true" : "false") +
             ", \"left_silent\": " + (f.leftSilent ? "true" : "false") +
             ", \"right_silent\": " + (f.rightSilent ? "true" : "false") +
             ", \"dropped_channels\": " + std::to_string(f.droppedChannels) +
             ", \"dc_left_dbfs\": " + fixed(f.dcLeftDbfs, 1) +
             ", \"dc_right_dbfs\": " + fixed(f.dcRightDbfs, 1) + ", \"flags\": [";
        const std::vector<std::string> flags = inputFlagLines(f);
        for (size_t i = 0; i < flags.size(); ++i)
            j += (i ? ", " : "") + jsonString(flags[i]);
        j += "]}";
    }
    if (!verdict.rules.empty()) {
        j += ",\n  \"verdict\": " + std::string(verdict.passed() ? "\"pass\"" : "\"fail\"");
        j += ",\n  \"rules\": [";
        for (size_t i = 0; i < verdict.rules.size(); ++i)
            j += (i ? ", " : "") + jsonString(verdict.rules[i]);
        j += "],\n  \"failed_rules\": [";
        for (size_t i = 0; i < verdict.failures.size(); ++i)
            j += std::string(i ? ", " : "") + "{\"rule\": " + jsonString(verdict.failures[i].rule) +
                 ", \"reason\": " + jsonString(verdict.failures[i].reason) + "}";
        j += "]";
    }
    return j + "\n}\n";
}

std::vector<std::string> phaseSummaryLines(const RecordingInfo& info, const PhaseReport& report,
                                           const ReportMoment& moment) {
    const PhaseTotals& t = report.totals();
    const PhaseMeasures whole = measurePhase(t.sums);
    std::vector<std::string> lines;
    std::string first = info.name + ": " + clockTextExact(info.seconds) + ", correlation ";
    first += whole.hasCorrelation ? signedFixed(whole.correlation, 2) : "none (silence)";
    if (whole.hasLevels)
        first += ", balance " + balanceText(whole.balanceDb) + ", width " + fixed(whole.width, 2);
    lines.push_back(first);

    const std::vector<PhasePassage>& passages = report.passages();
    std::string second = plural(passages.size(), "passage", "passages") + " below " +
                         signedFixed(report.settings().threshold, 2) + " for " +
                         fixed(report.settings().minSeconds, 1) + " s or more";
    if (const PhasePassage* worst = worstPassage(passages))
        second += "; worst " + clockTextExact(worst->startSeconds) + " to " +
                  clockTextExact(worst->endSeconds) + " (lowest " + signedFixed(worst->lowestCorrelation, 2) +
                  ", mono loss " + fixed(worst->worstMonoLossDb, 1) + " dB)";
    const PhasePassage* worst = worstPassage(passages);
    if (worst && worst->diagnosis.hasDiagnoses) {
        const SpanDiagnosis& d = worst->diagnosis;
        second += ", in it " + delayOrNone(d.delay) + ", below 200 Hz " +
                  (d.hasBand[bandLow] ? signedFixed(d.bandCorrelation[bandLow], 2) : std::string("none"));
        if (d.loudness.hasDifference) second += ", folded " + signedFixed(d.loudness.differenceLu, 1) + " LU";
    }
    const double share = t.audibleSeconds > 0 ? 100.0 * t.belowZeroSeconds / t.audibleSeconds : 0.0;
    second += "; " + fixed(share, 1) + "% of the time below 0";
    lines.push_back(second);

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
    const char* why = moment.inPassage ? ", the middle of the worst passage"
                      : t.hasLoudest   ? ", the loudest moment"
                                       : ", the start (the file is silent)";
    lines.push_back("charts at " + clockTextExact(moment.seconds) + why);
    return lines;
}
