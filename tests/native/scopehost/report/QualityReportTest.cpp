// The report's diagnoses joined to its windows, and the rules on them: a mix with a late right
// channel and an inverted one names the delay where it is and the loss where it is, and each
// rule fails exactly on the file that breaks it.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graph/math/Angles.h"
#include "scopehost/report/PhaseReport.h"
#include "scopehost/report/PhaseReportText.h"
#include "scopehost/report/QualityRules.h"
#include "scopehost/report/ReportAnalysis.h"
#include "tests/native/scopehost/report/ReportSignals.h"

namespace {

// Runs synthetic two-channel mixes with known faults through the analysis and checks the windows,
// passages, totals, report texts and rule verdicts that come out. Most audio tests build a Mix and
// hand it to one helper, which feeds it in blocks, adds the diagnosed windows to a report and
// finishes that report before anything reads it. The DC test skips the windows and gives a report
// its input flags directly. The parsing tests need no audio: they check which rule texts are
// accepted and what a refusal says.
const double rate = 44100;
const int lateFrames = 44; // 1.00 ms at 44.1 kHz

// 0-4 s one noise on both channels, 4-8 s the right channel 1 ms late, 8-10 s the right inverted;
// `dc` added to the left.
struct Mix {
    std::vector<double> left, right;
};

Mix lateAndInverted(double dc = 0) {
    const size_t n = static_cast<size_t>(10 * rate);
    std::vector<double> noise(n);
    // A fixed seed gives the same samples on every run, so the tolerances in the tests hold for
    // one known signal.
    uint32_t s = 7;
    double low = 0;
    for (double& v : noise) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The top 24 bits are
        // then scaled to [-1, 1): 0 gives -1 and 8388608 gives 0.
        s = s * 1664525u + 1013904223u;
        const double white = (s >> 8) * (2.0 / 16777216.0) - 1.0;
        low = 0.98 * low + 0.02 * white; // weight below 200 Hz, as music has
        v = 0.3 * white + 2.0 * low;
    }
    // The low-passed part drifts slowly, so even ten seconds of it keep a small mean. Taking it
    // out makes the left channel's mean equal to `dc` but for rounding. The right channel is
    // partly shifted and inverted, so its own mean is only near zero.
    double mean = 0;
    for (double v : noise)
        mean += v / static_cast<double>(n);
    for (double& v : noise)
        v -= mean; // no DC but the one asked for
    Mix m{std::vector<double>(n), std::vector<double>(n)};
    // The late part reads 44 frames back, which stays in range because it begins at frame 176400.
    // The left channel runs on unchanged throughout, so the faults are all on the right.
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        m.left[i] = noise[i] + dc;
        if (t < 4)
            m.right[i] = noise[i];
        else if (t < 8)
            m.right[i] = noise[i - lateFrames];
        else
            m.right[i] = -noise[i];
    }
    return m;
}

struct Analysed {
    PhaseReport report;
    std::vector<DiagnosedWindow> windows;
};

// The block size only sets how the samples are handed over, and the results must not depend on it.
// The default spans almost 15 windows of 4410 frames.
Analysed analyse(const Mix& m, size_t block = 65536) {
    PhaseReportSettings settings;
    settings.sampleRate = rate;
    Analysed a{PhaseReport(settings), {}};
    ReportAnalysis analysis(rate);
    std::vector<DiagnosedWindow> done;
    for (size_t at = 0; at < m.left.size(); at += block) {
        // The last block is cut to what is left: 441000 frames in blocks of 65536 make six full
        // ones and one of 47784.
        const size_t n = std::min(block, m.left.size() - at);
        analysis.feed(m.left.data() + at, m.right.data() + at, n, done);
    }
    // Windows still held back when the samples end come out here, so this must run before `done`
    // is copied into the report.
    analysis.finish(done);
    for (const DiagnosedWindow& w : done)
        a.report.add(w.phase, w.diagnosis);
    // Loudness and input flags for the whole file exist only once all samples are in. They go in
    // before the report's finish(), after which the tests read its totals and passages.
    a.report.setWhole(analysis.wholeLoudness(), inputFlags(analysis.inputSums(), 2));
    a.report.finish();
    a.windows = done;
    return a;
}

TEST(ReportAnalysis, EveryWindowOnceInOrderWithAllItsMeasuresWhateverTheBlocks) {
    const Mix m = lateAndInverted();
    // The sizes meet the 4410-frame window in three ways: 1000 does not divide it, 4410 is exactly
    // one window, and 65536 covers many windows and ends inside one.
    for (size_t block : {size_t(1000), size_t(4410), size_t(65536)}) {
        const Analysed a = analyse(m, block);
        ASSERT_EQ(a.windows.size(), 100u) << block;
        for (size_t i = 0; i < a.windows.size(); ++i) {
            const DiagnosedWindow& w = a.windows[i];
            EXPECT_EQ(w.phase.index, static_cast<int64_t>(i));
            EXPECT_TRUE(w.diagnosis.hasDelay && w.diagnosis.hasBands && w.diagnosis.hasLoudness) << i;
            // The delay, band and loudness measures each carry their own index. Matching all three
            // to the phase window shows that none was joined to a neighbour's window.
            EXPECT_EQ(w.diagnosis.delay.index, w.phase.index);
            EXPECT_EQ(w.diagnosis.bands.index, w.phase.index);
            EXPECT_EQ(w.diagnosis.loudness.index, w.phase.index);
        }
    }
}

TEST(ReportAnalysis, TheDelayWhereItIsTheLossWhereItIs) {
    const Analysed a = analyse(lateAndInverted());
    for (const DiagnosedWindow& w : a.windows) {
        const double t = w.phase.startSeconds;
        const DelayEstimate& d = w.diagnosis.delay.estimate;
        // The margins of 0.1 s leave out windows near the changes at 4 s and 8 s, where a measure
        // may see sound from both sides of the change.
        if (t >= 4.1 && t < 7.9) {
            ASSERT_TRUE(d.found) << t;
            EXPECT_NEAR(d.milliseconds, 1.0, 0.02) << t;
        } else if (t < 3.9) {
            EXPECT_FALSE(d.found) << t;
        }
        // Left plus inverted right cancels, so the fold is silent and the low band's correlation
        // is -1. Momentary loudness covers 400 ms, so the check waits until 8.5 s, when the sound
        // from before 8 s has left it.
        if (t >= 8.5) {
            EXPECT_LT(w.diagnosis.bands.correlation[bandLow], -0.99) << t;
            EXPECT_LT(w.diagnosis.loudness.momentaryDifferenceLu, -60) << t;
        }
        // Identical channels correlate at 1 and fold without loss. The first half second is left
        // out, while the measures fill up.
        if (t >= 0.5 && t < 3.9) {
            EXPECT_GT(w.diagnosis.bands.correlation[bandLow], 0.99) << t;
            EXPECT_NEAR(w.diagnosis.loudness.momentaryDifferenceLu, 0.0, 0.05) << t;
        }
    }
    // The inverted end is the one passage: its low band inverted, its fold nearly silent.
    ASSERT_EQ(a.report.passages().size(), 1u);
    const PhasePassage& p = a.report.passages()[0];
    // The tolerance is one 0.1 s window and a little more, since a passage can start only as
    // finely as the windows lie.
    EXPECT_NEAR(p.startSeconds, 8.0, 0.11);
    ASSERT_TRUE(p.diagnosis.hasDiagnoses);
    EXPECT_FALSE(p.diagnosis.delay.found);
    EXPECT_LT(p.diagnosis.bandCorrelation[bandLow], -0.99);
    ASSERT_TRUE(p.diagnosis.loudness.hasDifference);
    // Each side gated on its own: what is left of the fold is the filters' ring at the start.
    EXPECT_LT(p.diagnosis.loudness.differenceLu, -20);
    // The whole file: four seconds late, but no one delay over all of it.
    const PhaseTotals& t = a.report.totals();
    // Of the 4 s that are late, the windows at the edges may not show the delay, hence 3.9 s with
    // some room. The next check puts the bound at 1.5 ms, above the real delay, so nothing may
    // count.
    EXPECT_NEAR(secondsDelayedBeyond(t, 0.5), 3.9, 0.25);
    EXPECT_EQ(secondsDelayedBeyond(t, 1.5), 0.0);
    ASSERT_TRUE(t.whole.delay.found) << "the delay named longest, not the blend of the summed curve";
    EXPECT_NEAR(t.whole.delay.milliseconds, 1.0, 0.02);
    EXPECT_NEAR(t.delayedSeconds, 3.9, 0.25);
    ASSERT_TRUE(t.whole.loudness.hasDifference);
    EXPECT_LT(t.whole.loudness.differenceLu, -0.5);
    ASSERT_TRUE(t.hasWorstShortTermLu);
    // The last 3 s hold 1 s of late sound and 2 s that cancel. A third of the energy is
    // 10·log10(1/3) = -4.8 LU, and the late second loses more in the fold through its comb
    // filtering, which takes the figure below -5.
    EXPECT_LT(t.worstShortTermLu, -5); // 3 s hold at least 1 s of the sound before the inversion
}

TEST(ReportText, DiagnosesInTheCsvTheJsonAndTheSummary) {
    const Analysed a = analyse(lateAndInverted(0.01));
    // Window 50 starts at 5.0 s, inside the late part. Window 10, used further down, starts at 1.0
    // s, where the channels are equal and no delay is found.
    const std::string late = phaseCsvRow(a.windows[50].phase, a.windows[50].diagnosis);
    const std::string phase = phaseCsvRow(a.windows[50].phase);
    // Both comparisons leave out the last character of the phase-only row, its newline, because
    // the longer row goes on with a comma there.
    EXPECT_EQ(late.compare(0, phase.size() - 1, phase, 0, phase.size() - 1), 0)
        << "the phase columns stay first, as they were:\n"
        << late << phase;
    std::vector<std::string> cells;
    std::string cell;
    // The newline closes the last cell as a comma closes the others, so the count of 12 also needs
    // the row to end in one. Cells 0 to 6 are the phase columns and cell 7 is the delay.
    for (char c : late) {
        if (c == ',' || c == '\n') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    ASSERT_EQ(cells.size(), 12u) << late;
    EXPECT_NEAR(std::stod(cells[7]), 1.0, 0.02) << late;
    EXPECT_FALSE(cells[8].empty());
    EXPECT_FALSE(cells[11].empty());
    const std::string aligned = phaseCsvRow(a.windows[10].phase, a.windows[10].diagnosis);
    const size_t phaseEnd = phaseCsvRow(a.windows[10].phase).size() - 1;
    // `phaseEnd` is where the short row has its newline and the long row its comma. A second comma
    // right behind it means the delay cell is empty, and the search after it finds no other empty
    // cell between commas.
    EXPECT_EQ(aligned.find(",,"), phaseEnd) << "no delay: an empty cell, and only that one: " << aligned;
    EXPECT_EQ(aligned.find(",,", phaseEnd + 1), std::string::npos) << aligned;
    RecordingInfo info;
    info.name = "mix.wav";
    info.seconds = 10;
    info.sampleRate = rate;
    info.channels = 2;
    ReportVerdict verdict;
    verdict.rules = {"delay>0.5", "dc>-60"};
    // No rules are checked here, so there are no failures and the verdict is a pass, although this
    // mix has a 1 ms delay. The texts in `verdict.rules` are only listed in the JSON.
    verdict.failures = checkQualityRules({}, a.report);
    const nlohmann::ordered_json json =
        nlohmann::ordered_json::parse(phaseReportJson(info, a.report, 9.0, {"phase-report.json"}, verdict));
    for (const char* key : {"delay_ms", "low_correlation", "mono_lu", "loudness_lufs", "input"})
        EXPECT_TRUE(json.contains(key)) << key << "\n" << json.dump(2);
    // Compared exactly: a mean of 0.01 is 20·log10(0.01) = -40 dBFS, and the JSON must show that
    // number without a tail from the summing.
    EXPECT_EQ(json["input"]["dc_left_dbfs"], -40.0);
    EXPECT_EQ(json["verdict"], "pass");
    EXPECT_EQ(json["rules"], nlohmann::ordered_json({"delay>0.5", "dc>-60"}));
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    // The ordered JSON keeps its keys in the order written, so positions can be compared. A
    // missing key would get the position past the end, but `delay_ms` is already required by the
    // loop above.
    const auto at = [&](const char* key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    EXPECT_LT(at("files"), at("delay_ms")) << "the new fields after the old";
    const std::vector<std::string> lines = diagnosisLines(a.report);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("correlation below 200 Hz"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("folded to mono -"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("input: DC on the left channel"), std::string::npos) << lines[1];
}

TEST(QualityRules, ParsedOrRefusedInOneLine) {
    struct Case {
        const char* text;
        bool ok;
        // Kind and bound are compared only for accepted texts; the refused rows hold fillers.
        QualityRuleKind kind;
        double bound;
    } cases[] = {
        {"passage", true, rulePassage, 0},
        {"mono-loss<-3", true, ruleMonoLoss, -3},
        {"mono-lu<-2", true, ruleMonoLu, -2},
        {"correlation<0.2", true, ruleCorrelation, 0.2},
        {"low-correlation<0.5", true, ruleLowCorrelation, 0.5},
        {"delay>0.5", true, ruleDelay, 0.5},
        {"dc>-60", true, ruleDc, -60},
        {"passage<1", false, rulePassage, 0},
        {"mono-loss>-3", false, rulePassage, 0},
        {"mono-loss<", false, rulePassage, 0},
        {"mono-loss<-3dB", false, rulePassage, 0},
        {"correlation<2", false, rulePassage, 0},
        {"mono-loss<0", true, ruleMonoLoss, 0},
        {"mono-loss<-119.9", true, ruleMonoLoss, -119.9},
        {"mono-lu<0", true, ruleMonoLu, 0},
        {"correlation<1", true, ruleCorrelation, 1},
        {"correlation<-0.99", true, ruleCorrelation, -0.99},
        {"delay>0", true, ruleDelay, 0},
        {"delay>4.99", true, ruleDelay, 4.99},
        {"dc>-120", true, ruleDc, -120},
        {"dc>0", true, ruleDc, 0},
        {"delay<0.5", false, rulePassage, 0},
        {"loud", false, rulePassage, 0},
        {"", false, rulePassage, 0},
    };
    for (const Case& c : cases) {
        QualityRule rule;
        std::string error;
        ASSERT_EQ(parseQualityRule(c.text, rule, error), c.ok) << c.text << ": " << error;
        if (c.ok) {
            EXPECT_EQ(rule.kind, c.kind) << c.text;
            EXPECT_EQ(rule.bound, c.bound) << c.text;
            EXPECT_EQ(rule.text, c.text);
        } else {
            EXPECT_NE(error.find("--fail-if"), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
}

// Rules compare strictly, so a bound at the end of a measure's range may be useful or useless.
// `correlation<1` is accepted because a file at exactly 1 passes and one at 0.9 fails, while
// `correlation<-1` is refused because no file can fail it.
TEST(QualityRules, ARuleNoFileCanBothPassAndFailIsRefusedWithTheReason) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"mono-loss<3", "fails every file with sound: the worst mono loss is never above 0 dB"},
        {"mono-loss<0.01", "never above 0 dB"},
        {"mono-loss<-120", "fails no file: the worst mono loss is never below -120 dB"},
        {"mono-lu<0.5", "fails every file with sound: the fold's loudness over any 3 s against the pair's "
                        "is never above 0 LU"},
        {"mono-lu<-200", "fails no file"},
        {"correlation<-1", "fails no file: the lowest correlation is never below -1"},
        {"correlation<1.5", "fails every file with sound: the lowest correlation is never above 1"},
        {"low-correlation<-1", "fails no file: the correlation below 200 Hz is never below -1"},
        {"low-correlation<2", "never above 1"},
        {"delay>5", "fails no file: a delay's size is never beyond 5 ms"},
        {"delay>-0.5", "asks for less than is measured: a delay's size is never below 0 ms"},
        {"dc>120", "fails no file: a channel's DC is never beyond 120 dBFS"},
        {"dc>-130", "asks for less than is measured: a channel's DC is never below -120 dBFS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QualityRule rule;
        std::string error;
        ASSERT_FALSE(parseQualityRule(c.text, rule, error));
        // Position 0 means the message opens with the option and the rule as typed, and the space
        // after it shows that the text was not run on.
        EXPECT_EQ(error.find(std::string("--fail-if ") + c.text + " "), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_NE(error.find("can be met"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(QualityRules, EachFailsOnTheFileThatBreaksIt) {
    const Analysed bad = analyse(lateAndInverted(0.01));
    Mix clean = lateAndInverted();
    clean.right = clean.left; // one noise on both channels throughout
    const Analysed good = analyse(clean);
    // Rules that neither file breaks show that the bound is really used: the DC of -40 dBFS fails
    // `dc>-60` but not `dc>-30`. `low-correlation<-0.99` passes on the bad file because its low
    // band is inverted for only 2 s of 10, while `correlation<0.2` goes by the lowest value.
    struct Case {
        const char* rule;
        bool failsBad, failsGood;
        const char* reason; // in the bad file's failure
    } cases[] = {
        {"passage", true, false, "1 passage, the first at 0:08"},
        {"mono-loss<-3", true, false, "worst mono loss"},
        {"mono-lu<-2", true, false, "LU over the 3 s to"},
        {"mono-lu<-100", false, false, ""},
        {"correlation<0.2", true, false, "lowest correlation -1.00"},
        {"low-correlation<0.99", true, false, "correlation below 200 Hz"},
        {"low-correlation<-0.99", false, false, ""},
        {"delay>0.5", true, false, "with a delay beyond 0.50 ms"},
        {"delay>1.5", false, false, ""},
        {"dc>-60", true, false, "DC on the left channel -40.0 dBFS"},
        {"dc>-30", false, false, ""},
    };
    for (const Case& c : cases) {
        QualityRule rule;
        std::string error;
        ASSERT_TRUE(parseQualityRule(c.rule, rule, error)) << error;
        const std::vector<RuleFailure> b = checkQualityRules({rule}, bad.report);
        const std::vector<RuleFailure> g = checkQualityRules({rule}, good.report);
        EXPECT_EQ(!b.empty(), c.failsBad) << c.rule;
        EXPECT_EQ(!g.empty(), c.failsGood) << c.rule << ": " << (g.empty() ? "" : g[0].reason);
        if (!b.empty()) {
            EXPECT_EQ(b[0].rule, c.rule);
            EXPECT_NE(b[0].reason.find(c.reason), std::string::npos) << c.rule << ": " << b[0].reason;
        }
    }
}

TEST(QualityRules, ABandInvertedOrFilteredOnOneChannelIsNoDelay) {
    using namespace reportsignals;
    const size_t n = static_cast<size_t>(10 * rate);
    struct Case {
        const char* what;
        Mix mix;
        bool late;
    };
    // The music is 800 frames longer than the mix, 400 for each side, because the delay filter
    // reads before and after the stretch it returns.
    const std::vector<double> bass = bassHeavy(rate, n), music = musicLike(rate, n + 800, 3);
    // The right channel starts as the high band, and the loop below subtracts the low band instead
    // of adding it. That inverts everything under the 200 Hz crossover and shifts nothing in time.
    Mix inverted{bass, highPassed(bass, 200, rate)};
    const std::vector<double> low = lowPassed(bass, 200, rate);
    for (size_t i = 0; i < n; ++i)
        inverted.right[i] -= low[i];
    // Starts at frame 400 like the delayed copy, so the delay is the only offset between them.
    // That copy is 44.1 frames late, exactly 1 ms, which allows the tighter tolerance of 0.01 ms
    // below.
    const std::vector<double> left(music.begin() + 400, music.begin() + 400 + static_cast<long>(n));
    const std::vector<Case> cases = {
        {"the bass inverted below 200 Hz on the right", inverted, false},
        {"the right a copy low-passed at 200 Hz", {left, lowPassed(left, 200, rate)}, false},
        {"the right through an all-pass at 1 kHz", {left, allPassSecond(left, 1000, rate)}, false},
        {"the right 1 ms late", {left, delayed(music, 400, n, rate / 1000)}, true},
    };
    QualityRule rule;
    std::string error;
    ASSERT_TRUE(parseQualityRule("delay>0.5", rule, error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Analysed a = analyse(c.mix);
        const PhaseTotals& t = a.report.totals();
        EXPECT_EQ(t.whole.delay.found, c.late) << delayText(t.whole.delay);
        EXPECT_EQ(checkQualityRules({rule}, a.report).size(), c.late ? 1u : 0u);
        if (c.late) {
            EXPECT_NEAR(t.whole.delay.milliseconds, 1.0, 0.01);
            EXPECT_GT(t.delayedSeconds, 9.5);
        } else {
            // With a bound of 0, a single window with a delay of any size would make this more
            // than zero.
            EXPECT_EQ(secondsDelayedBeyond(t, 0.0), 0.0);
        }
    }
}

TEST(QualityRules, DcIsNamedOnEveryChannelThatHasIt) {
    const struct {
        const char* what;
        double left, right; // each channel's mean over a second of a tone
        int channels;
        const char* reason; // empty: the rule passes
        std::vector<std::string> lines;
    } cases[] = {
        {"left", 0.01, 0, 2, "DC on the left channel -40.0 dBFS", {"DC on the left channel: +1.00 %"}},
        {"right", 0, -0.02, 2, "DC on the right channel -34.0 dBFS", {"DC on the right channel: -2.00 %"}},
        {"both",
         0.01,
         0.02,
         2,
         "DC on both channels: left -40.0 dBFS, right -34.0 dBFS",
         {"DC on the left channel: +1.00 %", "DC on the right channel: +2.00 %"}},
        {"both, the right below the bound",
         0.01,
         0.0001,
         2,
         "DC on the left channel -40.0 dBFS",
         {"DC on the left channel: +1.00 %"}},
        {"a mono source",
         0.01,
         0.01,
         1,
         "DC on the one channel -40.0 dBFS",
         {"DC on the one channel: +1.00 %"}},
        {"none", 0, 0, 2, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t n = 44100;
        std::vector<double> left(n), right(n);
        for (size_t i = 0; i < n; ++i) {
            // 441 Hz at 44100 Hz has a period of 100 frames, so a second holds 441 whole periods
            // and the tone's mean is zero. Each channel's mean is then just the offset added:
            // -0.02 reads as -34.0 dBFS.
            const double tone = 0.5 * std::sin(2 * pi * 441.0 * static_cast<double>(i) / rate);
            left[i] = tone + c.left;
            // The stereo cases get a quieter right channel so that the two differ; the mono case
            // needs both the same.
            right[i] = (c.channels == 1 ? tone : 0.8 * tone) + c.right;
        }
        InputSums sums;
        addInputFrames(sums, left.data(), right.data(), n);
        const InputFlags flags = inputFlags(sums, c.channels);
        // No windows are added: the DC rule needs only the flags given to setWhole().
        PhaseReport report;
        report.setWhole(IntegratedLoudness(), flags);
        report.finish();
        QualityRule rule;
        std::string error;
        ASSERT_TRUE(parseQualityRule("dc>-60", rule, error)) << error;
        const std::vector<RuleFailure> failures = checkQualityRules({rule}, report);
        // An empty reason has the terminator as its first character, which reads as false, so no
        // failure is expected.
        ASSERT_EQ(failures.size(), c.reason[0] ? 1u : 0u);
        if (!failures.empty()) {
            EXPECT_EQ(failures[0].reason, c.reason);
        }
        std::vector<std::string> dc;
        // Other kinds of input line are passed over, and each DC line is cut after its first
        // percent sign, so only the channel and the signed offset are compared.
        for (const std::string& line : inputFlagLines(flags))
            if (line.find("DC on") == 0) dc.push_back(line.substr(0, line.find('%') + 1));
        EXPECT_EQ(dc, c.lines);
    }
}

} // namespace
