// Reports of many files in one run (--report DIR FILE..., or a folder): DIR/<name>/ for each,
// one progress line and one verdict line per file, and summary.csv and summary.json across all,
// written as each file is done and put in place whole at the end. Main thread.
#pragma once

#include <string>
#include <vector>

#include "scopehost/app/Options.h"
#include "scopehost/app/ReportRun.h"

// More than one file, or a folder.
bool isReportBatch(const HostOptions& options);
// The files of a batch in order: each folder's WAV, RF64 and BW64 files by name (not its
// subfolders). False with a reason when a name is neither a file nor a folder.
// `labels`: the name shown for each ("" for the path itself).
bool reportBatchFiles(const HostOptions& options, std::vector<std::string>& files,
                      std::vector<std::string>& labels, std::string& error);

// `runFile` does the rest of one file's report after its reading, as a single run does.
using ReportFileRunner = int (*)(HostOptions& options, PhaseReportRun& run);
// 0 when every file passes, 3 when any breaks a rule, 1 when any fails (the others still run).
int runReportBatch(const HostOptions& options, ReportFileRunner runFile);
