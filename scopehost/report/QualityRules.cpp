/*
 * Turns the text of a --fail-if option into a kind and a bound, then holds a finished report
 * against a list of such rules. Parsing walks one table that gives each rule's spelling, its
 * relation and the range of its figure, and refuses a bound outside what that range can tell
 * apart. Checking switches on the kind and returns one failure for each broken rule, in the order
 * the rules were given. The two halves meet only in QualityRule, so a rule must be parsed with
 * success before it is checked.
 */
#include "scopehost/report/QualityRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "scopehost/report/ChannelDelay.h"
#include "scopehost/report/MonoLoudness.h"
#include "scopehost/report/PhaseReportText.h"

namespace {

// The relation serves parsing and messages only. The comparison itself is written out in
// checkQualityRules, so a change of direction here needs the same change there.
struct RuleName {
    const char* name;
    QualityRuleKind kind;
    char relation; // '<' or '>'; 0: no bound
    // The figure the rule reads and every value it can take: a bound outside this range fails
    // every file or none.
    const char* figure;
    double lowest, highest;
    // Holds its own leading space, so that a figure without a unit prints as "-1" with nothing
    // after it.
    const char* unit;
};

// The ranges come from the measures' own limits, so the accepted bounds follow when a limit
// changes. The zeros of "passage" are never read: parsing returns before the range test.
const RuleName ruleNames[] = {
    {"passage", rulePassage, 0, "", 0, 0, ""},
    {"mono-loss", ruleMonoLoss, '<', "the worst mono loss", -phaseDbLimit, 0, " dB"},
    {"mono-lu", ruleMonoLu, '<', "the fold's loudness over any 3 s against the pair's", loudnessFloorLufs, 0,
     " LU"},
    {"correlation", ruleCorrelation, '<', "the lowest correlation", -1, 1, ""},
    {"low-correlation", ruleLowCorrelation, '<', "the correlation below 200 Hz", -1, 1, ""},
    {"delay", ruleDelay, '>', "a delay's size", 0, delayMaxSeconds * 1000.0, " ms"},
    {"dc", ruleDc, '>', "a channel's DC", -phaseDbLimit, phaseDbLimit, " dBFS"},
};

// Kept by hand beside the table: a new rule must be added to both, or the error text will not
// offer it.
const char* const ruleList =
    "passage, mono-loss<DB, mono-lu<LU, correlation<C, low-correlation<C, delay>MS, dc>DBFS";

std::string plain(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Why the rule cannot tell files apart, or empty where it can. A "<" rule fails below its bound:
// at or under the lowest figure it fails no file, above the highest every file with sound. A ">"
// rule fails beyond its bound: at or over the highest none, and under the lowest it asks for
// less than the figure ever reads (a size, or a level measured from a floor).
std::string unmeetable(const RuleName& r, double bound) {
    const bool below = r.relation == '<';
    const std::string lowest = plain(r.lowest) + r.unit, highest = plain(r.highest) + r.unit;
    std::string why;
    // The ends differ by relation because both comparisons are strict. For correlation, -1 to 1: a
    // bound of -1 is refused, as nothing lies below it, while 1 is accepted, as 0.99 fails and 1
    // passes. For a delay, 0 is accepted and the highest figure is not.
    if (below && bound <= r.lowest)
        why = "fails no file: " + std::string(r.figure) + " is never below " + lowest;
    else if (below && bound > r.highest)
        why = "fails every file with sound: " + std::string(r.figure) + " is never above " + highest;
    else if (!below && bound >= r.highest)
        why = "fails no file: " + std::string(r.figure) + " is never beyond " + highest;
    else if (!below && bound < r.lowest)
        why = "asks for less than is measured: " + std::string(r.figure) + " is never below " + lowest;
    if (why.empty()) return "";
    return why + "; a bound " +
           (below ? "above " + plain(r.lowest) + " up to " + plain(r.highest)
                  : "from " + plain(r.lowest) + " up to below " + plain(r.highest)) +
           " can be met";
}

// The sign is always written: 0.5 with one decimal gives "+0.5". The delay rule relies on this
// when it cuts off the first character.
std::string number(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%+.*f", decimals, v);
    return text;
}

// The whole text must be used up, so "-3dB" is refused at the "d". strtod also reads "inf" and
// "nan", which the finite test turns away. `v` may be written even when the result is false.
bool parseNumber(const std::string& text, double& v) {
    if (text.empty()) return false;
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(v);
}

} // namespace

// On false the rule may already hold its text, kind or bound, so it is to be used only after true.
// `error` is left alone on success.
bool parseQualityRule(const std::string& text, QualityRule& rule, std::string& error) {
    rule = QualityRule();
    rule.text = text;
    // "mono-loss<-3" splits at 9 into the name "mono-loss" and the bound "-3". Without a relation
    // `at` is npos and substr takes the whole text as the name.
    const size_t at = text.find_first_of("<>");
    const std::string name = text.substr(0, at);
    for (const RuleName& r : ruleNames) {
        if (name != r.name) continue;
        rule.kind = r.kind;
        if (!r.relation) {
            if (at == std::string::npos) return true;
            error = "--fail-if " + name + " takes no bound, not '" + text + "'";
            return false;
        }
        // The npos test must come first, as it guards both text[at] and at + 1. A known rule with
        // the wrong relation, such as "delay<2", ends here too.
        if (at == std::string::npos || text[at] != r.relation ||
            !parseNumber(text.substr(at + 1), rule.bound)) {
            error = std::string("--fail-if ") + name + " takes " + name + r.relation + "NUMBER, not '" +
                    text + "'";
            return false;
        }
        const std::string why = unmeetable(r, rule.bound);
        if (!why.empty()) {
            error = "--fail-if " + text + " " + why;
            return false;
        }
        return true;
    }
    error = "--fail-if takes one of " + std::string(ruleList) + ", not '" + text + "'";
    return false;
}

// An empty reason means the rule held, so a case that finds nothing must leave it empty. A figure
// the report lacks breaks no rule, and one equal to the bound passes.
std::vector<RuleFailure> checkQualityRules(const std::vector<QualityRule>& rules, const PhaseReport& report) {
    std::vector<RuleFailure> failures;
    const PhaseTotals& t = report.totals();
    for (const QualityRule& rule : rules) {
        std::string reason;
        switch (rule.kind) {
        case rulePassage:
            if (!report.passages().empty()) {
                const PhasePassage& p = report.passages().front();
                reason = std::to_string(report.passages().size()) + " passage" +
                         (report.passages().size() == 1 ? "" : "s") + ", the first at " +
                         clockTextExact(p.startSeconds);
            }
            break;
        case ruleMonoLoss:
            // The unrounded figure is compared: -3.04 against a bound of -3 fails, though the
            // reason then reads -3.0 dB.
            if (t.hasWorstMonoLoss && t.worstMonoLossDb < rule.bound)
                reason = "worst mono loss " + number(t.worstMonoLossDb, 1) + " dB at " +
                         clockTextExact(t.worstMonoLossSeconds);
            break;
        case ruleMonoLu: {
            const IntegratedLoudness& l = t.whole.loudness;
            // The whole file comes first, and the 3 s figure is looked at only when the whole file
            // does not break the rule, so one rule gives one reason. One window length is added to
            // the time because the text names the end of the 3 s.
            if (l.hasDifference && l.differenceLu < rule.bound)
                reason = "the whole file folded to mono " + number(l.differenceLu, 1) + " LU";
            else if (t.hasWorstShortTermLu && t.worstShortTermLu < rule.bound)
                reason = "folded to mono " + number(t.worstShortTermLu, 1) + " LU over the 3 s to " +
                         clockTextExact(t.worstShortTermLuSeconds + phaseWindowSeconds);
            break;
        }
        case ruleCorrelation:
            if (t.hasLowestCorrelation && t.lowestCorrelation < rule.bound)
                reason = "lowest correlation " + number(t.lowestCorrelation, 2) + " at " +
                         clockTextExact(t.lowestCorrelationSeconds);
            break;
        case ruleLowCorrelation:
            if (t.whole.hasBand[bandLow] && t.whole.bandCorrelation[bandLow] < rule.bound)
                reason = "correlation below 200 Hz " + number(t.whole.bandCorrelation[bandLow], 2);
            break;
        case ruleDelay: {
            const double delayed = secondsDelayedBeyond(t, rule.bound);
            // The small tolerance is for sums of tenths: 0.1 added ten times as doubles lands just
            // under 1 and must still count as a full second. substr(1) drops the "+", which is
            // there because parsing accepts no delay bound below 0.
            if (delayed >= ruleDelayMinSeconds - 1e-6)
                reason = clockTextExact(delayed) + " with a delay beyond " + number(rule.bound, 2).substr(1) +
                         " ms";
            break;
        }
        case ruleDc:
            if (t.hasInput) {
                const InputFlags& f = t.input;
                const bool left = f.dcLeft != 0 && f.dcLeftDbfs > rule.bound;
                // A mono source is judged by its left figure alone, so that one offset is not
                // reported as two. An offset of exactly 0 never counts, whatever its level reads.
                const bool right = !f.monoSource && f.dcRight != 0 && f.dcRightDbfs > rule.bound;
                if (left && right)
                    reason = "DC on both channels: left " + number(f.dcLeftDbfs, 1) + " dBFS, right " +
                             number(f.dcRightDbfs, 1) + " dBFS";
                else if (left || right)
                    reason = std::string("DC on the ") + (left ? (f.monoSource ? "one" : "left") : "right") +
                             " channel " + number(left ? f.dcLeftDbfs : f.dcRightDbfs, 1) + " dBFS";
            }
            break;
        }
        if (!reason.empty()) failures.push_back({rule.text, reason});
    }
    return failures;
}
