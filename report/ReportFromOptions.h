// What both report programs (lumivector-report and the scope host's --report) do once their
// command line is read: one file's report, or a batch for several files or a folder. Platform-free.
#pragma once

#include "report/ReportBatchJob.h"
#include "scopehost/app/Options.h"

struct ReportShell {
    const char* program = "";
    BatchFormats formats;
    bool warnOnFailure = false; // a failed file's warnings before its error
};

// The request the options make: the file, its label, the folder, the settings and the charts.
ReportRequest reportRequest(const HostOptions& options);

// 0 every file checked and passed, 3 one failed a rule, 1 one could not be read or its report not
// written; one file's closing lines on standard output, its error on standard error.
int runReportOptions(const HostOptions& options, ReportTools tools, const ReportShell& shell);
