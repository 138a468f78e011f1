/*
 * Chooses the moments of a report to chart, then gives each a prefix and a caption. An asked time
 * wins over everything; otherwise the passages of lowest correlation are taken, and a report
 * without passages yields a single moment. Times are rounded to milliseconds before prefix and
 * caption are made from them, so both show the same instant.
 */
#include "scopehost/report/ChartMoments.h"

#include <algorithm>
#include <cstdio>

#include "scopehost/report/PhaseReportText.h"

// Returns indices, not passages, so callers can still number them by position. The stable sort
// keeps ties in index order: lowest correlations 0.2, -0.5, 0.2 give 1, 0, 2.
std::vector<size_t> passagesByRank(const std::vector<PhasePassage>& passages) {
    std::vector<size_t> order(passages.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return passages[a].lowestCorrelation < passages[b].lowestCorrelation;
    });
    return order;
}

std::vector<ChartMoment> chartMoments(const PhaseReport& report, const ChartMomentChoice& choice) {
    std::vector<ChartMoment> moments;
    const std::vector<PhasePassage>& passages = report.passages();
    // 0 is a valid asked time; only a negative one means none was asked.
    if (choice.askedSeconds >= 0) {
        ChartMoment m;
        m.seconds = roundedToMilliseconds(choice.askedSeconds);
        m.asked = true;
        moments.push_back(m);
    } else if (passages.empty()) {
        ChartMoment m;
        const ReportMoment only = reportMoment(report);
        m.seconds = roundedToMilliseconds(only.seconds);
        m.loudest = report.totals().hasLoudest;
        moments.push_back(m);
    } else {
        std::vector<size_t> ranked = passagesByRank(passages);
        // At least one passage is kept even when passageCharts is 0 or negative; the min stops
        // resize from padding the list with extra zeros, which would repeat passage 0.
        ranked.resize(std::min(ranked.size(), static_cast<size_t>(std::max(1, choice.passageCharts))));
        // Rank only decides which passages stay; the moments come out in the report's order.
        std::sort(ranked.begin(), ranked.end());
        for (size_t i : ranked) {
            const PhasePassage& p = passages[i];
            ChartMoment m;
            m.seconds = roundedToMilliseconds((p.startSeconds + p.endSeconds) / 2);
            // Counted from 1, as chartMomentText takes 0 for no passage.
            m.passage = static_cast<int>(i) + 1;
            m.passageCount = static_cast<int>(passages.size());
            m.startSeconds = p.startSeconds;
            m.endSeconds = p.endSeconds;
            m.lowestCorrelation = p.lowestCorrelation;
            moments.push_back(m);
        }
    }
    // Runs last because the prefix depends on the final count: the name "mix" stays "mix" for one
    // moment, but gets "-at-" and the time appended for several.
    for (ChartMoment& m : moments) {
        const std::string at = "at-" + secondsText(m.seconds) + "s";
        m.prefix = moments.size() == 1 ? (choice.name.empty() ? at : choice.name)
                                       : (choice.name.empty() ? at : choice.name + "-" + at);
    }
    return moments;
}

std::string chartMomentText(const ChartMoment& m) {
    std::string text = clockTextExact(m.seconds);
    if (m.passage > 0) {
        const std::string lowest = signedFixedText(m.lowestCorrelation, 2);
        return text + ", passage " + std::to_string(m.passage) + " of " + std::to_string(m.passageCount) +
               ", " + clockTextExact(m.startSeconds) + " to " + clockTextExact(m.endSeconds) + " (lowest " +
               lowest + ")";
    }
    if (m.asked) return text + ", as asked";
    return text + (m.loudest ? ", the loudest moment" : ", the start (the file is silent)");
}
