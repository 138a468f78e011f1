// The phase report in the Windows scope host (--report): the shared pipeline (report/) with the
// host's shells: WAV, RF64 and BW64 through its own reader, the timeline through GDI+, the charts
// through the module itself, the files through the wide Win32 functions. Main thread.
#pragma once

#include "scopehost/app/Options.h"

// One file or many (folders among them): 0 every file checked and passed, 3 one failed a rule,
// 1 one could not be read or its report not written.
int runReport(const HostOptions& options);
