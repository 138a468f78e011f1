// Pass-or-fail rules on a report's figures (--fail-if): a passage at all, or a figure past a
// bound. Each rule reads the figure the report prints, so a verdict can be checked by eye.
#pragma once

#include <string>
#include <vector>

#include "scopehost/report/PhaseReport.h"

enum QualityRuleKind {
    rulePassage,        // any passage
    ruleMonoLoss,       // worst window's mono loss, dB, below the bound
    ruleMonoLu,         // fold's loudness against the pair, LU: whole file or any 3 s, below
    ruleCorrelation,    // lowest window correlation below
    ruleLowCorrelation, // whole file's correlation below 200 Hz, below
    ruleDelay,          // windows naming a delay beyond the bound, ms, for a second in all
    ruleDc,             // DC of a channel above the bound, dBFS
};

struct QualityRule {
    QualityRuleKind kind = rulePassage;
    double bound = 0;
    std::string text; // as given, "mono-loss<-3"
};

// Windows that name a delay beyond a rule's bound must add up to this before the file fails:
// one window's reading on a transient is no misaligned microphone.
const double ruleDelayMinSeconds = 1.0;

// False with a one-line reason: the rules that exist, or why no file could both pass and fail the
// one given (a bound past every figure it reads: mono-loss<3, correlation<-1, delay>5).
bool parseQualityRule(const std::string& text, QualityRule& rule, std::string& error);

struct RuleFailure {
    std::string rule;   // as given
    std::string reason; // the figure that broke it, "worst mono loss -16.0 dB at 0:12.3"
};

std::vector<RuleFailure> checkQualityRules(const std::vector<QualityRule>& rules, const PhaseReport& report);
