// The moments a phase report pictures its four charts at: the middles of its worst passages (as
// many as asked), else the loudest moment, or the one moment asked for; each with the names of
// its pictures and the line under them. Platform-free.
#pragma once

#include <string>
#include <vector>

#include "scopehost/report/PhaseReport.h"

// Passages pictured by default: the worst ones, by their lowest correlation.
const int defaultPassageCharts = 8;
const int mostPassageCharts = 1000;

struct ChartMomentChoice {
    int passageCharts = defaultPassageCharts; // 0 and 1 alike: the worst passage alone
    double askedSeconds = -1;                 // --at: that moment only; below 0 none asked
    std::string name;                         // --name: the start of the pictures' names, "" none
};

struct ChartMoment {
    double seconds = 0; // rounded to the millisecond, as every time the report shows
    std::string prefix; // the pictures are "<prefix>-lissajous-left-right.png" and so on
    int passage = 0;    // its passage's number by time, from 1; 0 for a moment of no passage
    int passageCount = 0;
    double startSeconds = 0, endSeconds = 0, lowestCorrelation = 0; // its passage's
    bool asked = false;
    bool loudest = false; // the loudest moment, for a file without passages
};

// Passages by rank: the lowest correlation first, equals by time (worstPassage's order).
std::vector<size_t> passagesByRank(const std::vector<PhasePassage>& passages);

// In time order. One moment: its prefix is the name given, else "at-<seconds>s"; several: each
// "at-<seconds>s", after the name given and a "-".
std::vector<ChartMoment> chartMoments(const PhaseReport& report, const ChartMomentChoice& choice);

// What the picture shows, for the line under it: "1:04.0, passage 2 of 5, 1:00.0 to 1:08.0
// (lowest -1.00)", "0:12.5, the loudest moment", "0:00.2, as asked".
std::string chartMomentText(const ChartMoment& moment);
