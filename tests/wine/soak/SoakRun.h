// The soak itself: several instances in one process, each with its own audio thread (at full
// speed or paced), one control thread for all of them, and the dialog thread churning their windows and
// replacing instances now and then. Bounded in time; a hang ends the process with a message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scopehost/hostlib/EffectModule.h"

struct SoakPlan {
    int instances = 3;
    int seconds = 6;
    uint32_t seed = 1;
    bool replaceInstances = true; // unload one and load a fresh one every few seconds
    double speed = 0;             // 0: audio threads at full speed; else times real time at 44.1 kHz
    int memoryPointSeconds = 300; // private memory is recorded this often
    bool printMemory = true;      // each point as it is taken
};

struct MemoryPoint {
    double seconds;
    double megabytes;     // private memory of the process
    int64_t sampleCounts; // N of all instances together then: their buffers and series grow with it
};

struct SoakFigures {
    int instances = 0;
    double seconds = 0;
    double audioHours = 0; // per channel, all instances together, at 44.1 kHz
    uint64_t blocks = 0;
    uint64_t blockLengthChanges = 0;
    uint64_t parameterChanges = 0;
    uint64_t startsAndStops = 0;
    uint64_t resizes = 0;
    uint64_t moves = 0;
    uint64_t sizeMoveLoops = 0;
    uint64_t minimises = 0;
    uint64_t brackets = 0; // displayBegin/displayEnd pairs, i.e. refreshes that copied
    uint64_t loads = 0;
    uint64_t offThreadUnloads = 0;
    int windowsWhileRunning = 0;       // this thread's windows with every instance loaded
    uint64_t handlesChecked = 0;       // GDI objects and windows alive before their unload
    double longestProcessMs = 0;       // one process call
    std::string processDurations;      // their distribution, all calls
    std::string usualProcessDurations; // calls of ordinary block lengths
    std::string usualOverruns;         // those calls over the periods at 48 kHz, by N
    uint64_t paceResyncs = 0;          // paced audio threads that fell a quarter second behind
    std::vector<MemoryPoint> memory;   // at the start and every memoryPointSeconds
    double longestDialogStepMs = 0;    // one turn of the dialog thread's loop
    // Faults: all must stay 0.
    uint64_t bracketFaults = 0;
    uint64_t passThroughFaults = 0;
    uint64_t resultFaults = 0;
    uint64_t readBackFaults = 0;
    uint64_t nonFinitePictures = 0; // instances whose buffers held NaN or infinity when retired
    uint64_t leakedHandles = 0;     // GDI objects and windows still alive after their unload
    uint64_t failedLoads = 0;
};

// Dialog thread (the caller's thread owns every instance). All instances are unloaded on return.
SoakFigures runSoak(hostlib::EffectModule& module, const SoakPlan& plan);

// Figures as one line of text per figure, for the test's output.
std::string describe(const SoakFigures& f);
