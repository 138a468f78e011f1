/*
 * Plays timed runs of sizes through correctShrink and checks, step by step, which ones are
 * answered with a correction. The minimum is 436 by 421, and falling short in one dimension is
 * enough. A ShrinkGuard carries the state from call to call, so a run must be fed in order of
 * time. The same shrink repeated a few milliseconds apart is answered four times and then left
 * alone, while another size or a pause of a second is answered again.
 */
#include "effect/settings/ShrinkGuard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Shrink {
    int width, height;
    uint32_t atMs;
};

struct GuardCase {
    const char* what;
    std::vector<Shrink> shrinks;
    std::vector<bool> corrected;
};

// The two vectors of a row run in parallel, one flag for each shrink. In the wrapping row the step
// from 0xFFFFFFF0 to 0x5 is 21 ms in unsigned arithmetic, so the run still counts as quick and its
// fifth shrink is left alone.
const GuardCase guardCases[] = {
    {"a fast corner drag inwards: every step answered",
     {{428, 394, 0},
      {390, 350, 80},
      {350, 300, 160},
      {300, 260, 240},
      {250, 200, 320},
      {200, 150, 400},
      {150, 100, 480}},
     {true, true, true, true, true, true, true}},
    {"a drag of ten steps 10 ms apart: every step answered",
     {{430, 400, 0},
      {420, 390, 10},
      {410, 380, 20},
      {400, 370, 30},
      {390, 360, 40},
      {380, 350, 50},
      {370, 340, 60},
      {360, 330, 70},
      {350, 320, 80},
      {150, 100, 90}},
     {true, true, true, true, true, true, true, true, true, true}},
    {"the drag's last size again at the button's release: answered",
     {{300, 260, 0}, {150, 100, 80}, {150, 100, 90}},
     {true, true, true}},
    {"a manager that answers each correction at once with the same shrink: left alone",
     {{150, 100, 0}, {150, 100, 5}, {150, 100, 10}, {150, 100, 15}, {150, 100, 20}, {150, 100, 25}},
     {true, true, true, true, false, false}},
    {"left alone, then another size: answered again",
     {{150, 100, 0}, {150, 100, 5}, {150, 100, 10}, {150, 100, 15}, {150, 100, 20}, {200, 100, 900}},
     {true, true, true, true, false, true}},
    {"the same shrink again a second later is a new one",
     {{150, 100, 0}, {150, 100, 1000}, {150, 100, 2000}, {150, 100, 3000}, {150, 100, 4000}},
     {true, true, true, true, true}},
    {"sizes at the minimum or above need nothing",
     {{436, 421, 0}, {900, 700, 10}, {436, 420, 20}, {435, 421, 30}},
     {false, false, true, true}},
    {"a clock that wraps",
     {{150, 100, 0xFFFFFFF0u}, {150, 100, 0x5u}, {150, 100, 0x10u}, {150, 100, 0x20u}, {150, 100, 0x30u}},
     {true, true, true, true, false}},
};

TEST(ShrinkGuard, AnswersEveryShrinkButAManagerInsisting) {
    for (const GuardCase& c : guardCases) {
        SCOPED_TRACE(c.what);
        // A new guard for each row keeps one row's repeats out of the next row's count.
        ShrinkGuard guard;
        ASSERT_EQ(c.shrinks.size(), c.corrected.size());
        for (size_t i = 0; i < c.shrinks.size(); ++i) {
            const Shrink& s = c.shrinks[i];
            EXPECT_EQ(c.corrected[i], correctShrink(guard, s.width, s.height, 436, 421, s.atMs))
                << "shrink " << i;
        }
    }
}

} // namespace
