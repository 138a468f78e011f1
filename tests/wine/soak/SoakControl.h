// The soak host's control thread: settings, start and stop for every instance from a thread
// that is not the dialog's, each change read back through getParameter.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "tests/wine/soak/SoakInstance.h"

struct ControlTally {
    std::atomic<uint64_t> parameterChanges{0}; // setParameter calls, valid values or not
    std::atomic<uint64_t> startsAndStops{0};
    std::atomic<uint64_t> readBackFaults{0}; // getParameter or stepParameter disagreed with the host
};

// Control thread. Runs until `quit`, then sets `done`. Calls come in bursts with short pauses,
// as automation does, so that the dialog thread's timer gets its turn.
void runSoakControl(const std::vector<SoakInstance*>& instances, uint32_t seed, const std::atomic<bool>& quit,
                    ControlTally& tally, std::atomic<bool>& done);
