// What a user and a host do to the effect's window while it runs: resizes, moves, move/size
// loops, minimising and restoring. Dialog thread only.
#pragma once

#include <cstdint>
#include <random>

#include "tests/wine/soak/SoakInstance.h"

struct WindowTally {
    uint64_t resizes = 0;
    uint64_t moves = 0;
    uint64_t sizeMoveLoops = 0;
    uint64_t minimises = 0;
    uint64_t restores = 0;
};

// Delivers every message waiting for this thread, sent ones included.
void pumpPending();

// One random action on the instance's dialog; a move/size loop pumps messages inside it so the
// display timer fires there too.
void churnWindow(SoakInstance& instance, std::mt19937& rng, WindowTally& tally);
