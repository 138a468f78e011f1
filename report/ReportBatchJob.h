// Reports of many recordings in one run (--report DIR FILE..., folders among them): DIR/<name>/
// for each, one line before and one verdict line after each, and summary.csv and summary.json
// across all, written as each file is done and put in place whole at the end. Every file is
// accounted for: one that cannot be read gets its error row, and the others go on. Platform-free.
#pragma once

#include <string>
#include <vector>

#include "report/ReportJob.h"

struct BatchFormats {
    bool (*isRecording)(const std::string& name) = nullptr; // a folder's file, by its name
    const char* names = "";                                 // "WAV, RF64, ... and W64", for messages
};

// The files of the run in order: each folder's recordings by name (not its subfolders); `labels`
// the name shown for each ("" for the path). False with a reason for a folder that cannot be read.
bool batchFiles(const std::vector<std::string>& given, const std::vector<std::string>& givenLabels,
                const BatchFormats& formats, std::vector<std::string>& files,
                std::vector<std::string>& labels, std::string& error);

// 0 when no file had an error or failed a rule, 3 when one failed a rule and none had an error,
// 1 when any had an error (or the summary could not be written).
int runReportBatch(const ReportRequest& base, const std::vector<std::string>& given,
                   const std::vector<std::string>& givenLabels, const ReportTools& tools,
                   const BatchFormats& formats, const char* program);

// One summary from the summaries of several runs (several machines, each its own folder): their
// entries in the order given, each entry's folder as seen from `into`, and the counts made again.
int mergeSummaries(const std::vector<std::string>& folders, const std::string& into, const char* program);
