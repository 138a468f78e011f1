// Where the correlation stays below the passage threshold, found wherever a passage starts: every
// 100 ms window at a hop of one step (10 ms) is measured, a run of windows below the threshold
// makes a span, and the span's edges are then placed on the steps at its ends (the first and the
// last window of the run hold the edge; the steps say which of theirs lie in the passage). A flip
// of 0.5 s starting 50 ms into a report window is then 0.5 s long, not four windows of 0.4 s.
// One thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "scopehost/report/PhaseWindows.h"

struct PassageFinderSettings {
    double threshold = -0.3;
    double minSeconds = 0.5;
    double gateDbfs = phaseDefaultGateDbfs;
};

// A run of windows below the threshold, its edges on the steps.
struct PassageSpan {
    double startSeconds = 0, endSeconds = 0;
    double lowestCorrelation = 0; // of its windows (100 ms, at the step's hop)
    double worstMonoLossDb = 0;
    // At least the minimum length, to the step its edges are found to: a flip of exactly the
    // minimum is found at any phase, also one whose edges fall inside a step.
    bool isPassage = false;
};

class PassageFinder {
  public:
    explicit PassageFinder(const PassageFinderSettings& settings = PassageFinderSettings());
    // Steps in time order, as PhaseWindowing gives them; a span that ends goes to `closed`.
    void add(const PhaseStep& step, std::vector<PassageSpan>& closed);
    // Closes a span still open at the end.
    void finish(std::vector<PassageSpan>& closed);

    // While a span is open: where it starts, and up to where it surely reaches (its end lies at
    // or after the end of the step its latest window starts with).
    bool open() const { return open_; }
    double openStart() const { return current_.startSeconds; }
    double surelyTo() const;
    // With none open: no span found later starts before this.
    double earliestStart() const;

  private:
    const PhaseStep& recent(int back) const;            // 0: the latest step
    bool windowBelow(int back, PhaseMeasures& m) const; // the 10 steps ending `back` steps ago
    void openAt(int back);
    void close(int back, std::vector<PassageSpan>& closed);

    PassageFinderSettings settings_;
    static const int ringSize = phaseStepsPerWindow + 1;
    std::array<PhaseStep, ringSize> ring_;
    int64_t steps_ = 0; // steps seen
    bool evaluated_ = false;
    bool open_ = false;
    PassageSpan current_;
    int64_t startStep_ = 0;       // the open span's first step
    int64_t lastBelow_ = 0;       // the latest window below, by its first step
    double previousEnd_ = -1e300; // no span starts before the last one ended
    double longestStep_ = 0;
};
