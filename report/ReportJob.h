// One recording's phase report as a job of stages in order, each taking values and returning
// values: open, measure (the CSV written as the windows come), rules, timeline, charts, files (the
// JSON, then the set put in place of the folder's previous one). The stages are platform-free;
// what differs by platform comes in as tools: the decoder, the timeline's and the charts' painters
// and the files (scopehost/hostlib/OutputFile.h and HostPaths.h, one implementation each). Main
// thread; the measuring runs on threads of its own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/AudioInput.h"
#include "report/TimelineDrawing.h"
#include "scopehost/app/ReportOptions.h"
#include "scopehost/report/ChartMoments.h"
#include "scopehost/report/PhaseReport.h"
#include "scopehost/report/PhaseReportText.h"
#include "scopehost/report/PhaseTimeline.h"

struct ReportRequest {
    std::string path;   // as the user typed it
    std::string label;  // the name to show instead, "" for the path
    std::string folder; // the report's, as typed
    ReportOptions settings;
    double at = -1;         // --at: the charts at that moment only
    std::string namePrefix; // --name
    int pictureWidth = 0, pictureHeight = 0;
    bool quiet = false; // one file of many: no lines but the caller's
    const std::string& shownName() const { return label.empty() ? path : label; }
};

// A file of the set, complete under its part name until the set is put in place.
struct ReportFile {
    std::string part;
    std::string path; // as it will be named, in the folder as the user gave it
    std::string name; // within the folder
    int moment = -1;  // a chart: the index of its moment
};

struct OpenedRecording {
    std::unique_ptr<AudioInput> input;
    std::shared_ptr<DecoderNotes> notes;
};

struct MeasuredRecording {
    RecordingInfo info;
    PhaseReport report;
    std::optional<PhaseTimeline> timeline;
    ReportFile csv;
    double readSeconds = 0;
};

struct ChartsMade {
    std::vector<ChartMoment> moments;
    std::vector<ReportFile> files;
    double atSeconds = 0;
    std::string line; // the summary's last line: where the charts are
};

// Paints the timeline into `path`'s part file (kept for the files stage).
using PaintTimeline =
    std::function<bool(const PhaseTimeline& timeline, const PhaseReport& report, const std::string& title,
                       const std::string& path, ReportFile& out, std::string& error)>;
// Paints the four charts of each moment into the folder under part names, each captioned.
using PaintCharts = std::function<bool(const ReportRequest& request, const std::vector<ChartMoment>& moments,
                                       const std::vector<std::vector<std::string>>& captions,
                                       std::vector<ReportFile>& out, std::string& error)>;

struct ReportTools {
    OpenAudio open;
    PaintTimeline timeline;
    PaintCharts charts;                            // null: the platform has none, as --no-charts
    std::function<int(double sampleRate)> threads; // measuring threads for a rate; null for one
    bool progress = true;                          // the progress line on stderr
    std::function<bool()> stopped; // true once the run is asked to stop (a signal); null: never
};

// What a job leaves: its figures and verdict, or the error that ended it (the set's files then
// removed and the folder's previous set as it was).
struct ReportOutcome {
    bool ok = false;
    std::string error;
    RecordingInfo info;
    std::optional<PhaseReport> report;
    ReportVerdict verdict;
    std::vector<std::string> summary; // printed at the end, without the verdict
    std::vector<std::string> wrote;   // the paths of the set, as the user's folder names them
};

bool openRecording(const ReportRequest& request, const ReportTools& tools, OpenedRecording& out,
                   std::string& error);
bool measureRecording(const ReportRequest& request, const ReportTools& tools, OpenedRecording& opened,
                      MeasuredRecording& out, std::string& error);
ReportVerdict checkRules(const ReportOptions& settings, const PhaseReport& report);
bool paintTimeline(const ReportTools& tools, const MeasuredRecording& measured, const std::string& title,
                   const std::string& folder, ReportFile& out, std::string& error);
bool makeCharts(const ReportRequest& request, const ReportTools& tools, const MeasuredRecording& measured,
                const ReportMoment& moment, ChartsMade& out, std::string& error);
// The JSON, then the set in place: the previous set's JSON goes first and every file it names
// that this set does not have, then this set's files, its JSON last. On failure none of the new
// set is left.
bool writeReportSet(const std::string& folder, const MeasuredRecording& measured,
                    const ReportVerdict& verdict, const ChartsMade& charts, std::vector<ReportFile>& files,
                    std::vector<std::string>& wrote, std::string& error);

// The stages in order. Prints the report's lines unless the request is quiet.
ReportOutcome runReportJob(const ReportRequest& request, const ReportTools& tools);
// The lines printed after a report: the summary and, with rules, the verdict.
std::vector<std::string> reportEndLines(const ReportOutcome& outcome);
// Removes part files of `files`.
void discardReportFiles(std::vector<ReportFile>& files);
