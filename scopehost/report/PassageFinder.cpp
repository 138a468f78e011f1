#include "scopehost/report/PassageFinder.h"

#include <algorithm>

namespace {

// What placing a step inside the passage, or outside it, costs: a step below the threshold
// belongs inside (the farther below, the more), one at or above it, silent or gated, outside.
struct StepCost {
    double inside = 0, outside = 0;
};

StepCost stepCost(const PhaseStep& step, const PassageFinderSettings& s) {
    const PhaseMeasures m = measurePhase(step.sums);
    StepCost c;
    if (!phaseAudible(m, s.gateDbfs))
        c.inside = 1;
    else if (m.correlation < s.threshold)
        c.outside = s.threshold - m.correlation;
    else
        c.inside = m.correlation - s.threshold + 1e-3; // at the threshold is not below it
    return c;
}

// Window times are multiples of 0.01 s in binary: a passage of 50 steps must count as 0.5 s.
const double timeSlack = 1e-6;

} // namespace

PassageFinder::PassageFinder(const PassageFinderSettings& settings) : settings_(settings) {}

const PhaseStep& PassageFinder::recent(int back) const {
    return ring_[static_cast<size_t>((steps_ - 1 - back) % ringSize)];
}

bool PassageFinder::windowBelow(int back, PhaseMeasures& m) const {
    PhaseSums sums;
    const int count = static_cast<int>(std::min<int64_t>(phaseStepsPerWindow, steps_ - back));
    for (int k = 0; k < count; ++k)
        addSums(sums, recent(back + k).sums);
    // Most windows are not below: their correlation alone says so, without the levels.
    double correlation = 0;
    if (!phaseCorrelation(sums, correlation) || correlation >= settings_.threshold) return false;
    m = measurePhase(sums);
    return phaseAudible(m, settings_.gateDbfs) && m.correlation < settings_.threshold;
}

double PassageFinder::surelyTo() const {
    const PhaseStep& s = recent(static_cast<int>(steps_ - 1 - lastBelow_));
    return s.startSeconds + s.seconds;
}

double PassageFinder::earliestStart() const {
    const int back = phaseStepsPerWindow - 2; // the first step of the next window measured
    const double next = steps_ > back ? recent(back).startSeconds : 0.0;
    return std::max(next, previousEnd_);
}

void PassageFinder::openAt(int back) {
    // The edge lies in the first window below: the step from which on its steps are below,
    // chosen where the fewest (and the nearest to the threshold) disagree; the earliest of equals.
    const int count = static_cast<int>(std::min<int64_t>(phaseStepsPerWindow, steps_ - back));
    std::array<StepCost, phaseStepsPerWindow> cost;
    for (int k = 0; k < count; ++k)
        cost[static_cast<size_t>(k)] = stepCost(recent(back + count - 1 - k), settings_);
    int best = 0;
    double bestCost = 0;
    for (int e = 0; e < count; ++e) {
        double c = 0;
        for (int k = 0; k < count; ++k)
            c += k < e ? cost[static_cast<size_t>(k)].outside : cost[static_cast<size_t>(k)].inside;
        if (e == 0 || c < bestCost - 1e-12) {
            best = e;
            bestCost = c;
        }
    }
    // Never before the span that ended last.
    while (best < count - 1 && recent(back + count - 1 - best).startSeconds < previousEnd_ - timeSlack)
        ++best;
    open_ = true;
    startStep_ = steps_ - back - count + best;
    current_ = PassageSpan();
    current_.startSeconds = std::max(recent(back + count - 1 - best).startSeconds, previousEnd_);
}

void PassageFinder::close(int back, std::vector<PassageSpan>& closed) {
    // The last window below starts `back + 9` steps ago: its steps up to the edge lie inside, the
    // latest of equals.
    const int count = static_cast<int>(std::min<int64_t>(phaseStepsPerWindow, steps_ - back));
    std::array<StepCost, phaseStepsPerWindow> cost;
    for (int k = 0; k < count; ++k)
        cost[static_cast<size_t>(k)] = stepCost(recent(back + count - 1 - k), settings_);
    const int64_t first = steps_ - back - count;
    int best = count;
    double bestCost = 0;
    for (int e = count; e >= 1; --e) {
        if (first + e <= startStep_) break; // at least the span's first step
        double c = 0;
        for (int k = 0; k < count; ++k)
            c += k < e ? cost[static_cast<size_t>(k)].inside : cost[static_cast<size_t>(k)].outside;
        if (e == count || c < bestCost - 1e-12) {
            best = e;
            bestCost = c;
        }
    }
    const PhaseStep& last = recent(back + count - best);
    current_.endSeconds = std::max(current_.startSeconds, last.startSeconds + last.seconds);
    current_.isPassage =
        current_.endSeconds - current_.startSeconds >= settings_.minSeconds - longestStep_ - timeSlack;
    previousEnd_ = current_.endSeconds;
    open_ = false;
    closed.push_back(current_);
}

void PassageFinder::add(const PhaseStep& step, std::vector<PassageSpan>& closed) {
    ring_[static_cast<size_t>(steps_ % ringSize)] = step;
    ++steps_;
    longestStep_ = std::max(longestStep_, step.seconds);
    if (steps_ < phaseStepsPerWindow) return;
    evaluated_ = true;
    PhaseMeasures m;
    if (windowBelow(0, m)) {
        if (!open_) {
            openAt(0);
            current_.lowestCorrelation = m.correlation;
            current_.worstMonoLossDb = m.monoLossDb;
        }
        current_.lowestCorrelation = std::min(current_.lowestCorrelation, m.correlation);
        current_.worstMonoLossDb = std::min(current_.worstMonoLossDb, m.monoLossDb);
        lastBelow_ = steps_ - phaseStepsPerWindow;
    } else if (open_) {
        close(1, closed);
    }
}

void PassageFinder::finish(std::vector<PassageSpan>& closed) {
    if (!evaluated_ && steps_ > 0) {
        // Shorter than a window: the steps there are make the one window.
        PhaseMeasures m;
        evaluated_ = true;
        if (!windowBelow(0, m)) return;
        openAt(0);
        current_.lowestCorrelation = m.correlation;
        current_.worstMonoLossDb = m.monoLossDb;
        lastBelow_ = 0;
    }
    if (open_) close(0, closed);
}
