// The validator's tests: the real module loaded by path, instances hosted through the exports,
// slots and callbacks only, each test under a hang guard. A short run by default (the normal
// test time); LUMI_VALIDATE_LONG=1 (scripts/validate.sh) makes every timed part longer.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "tests/wine/validate/ValidatorInstance.h"

bool longRun();
// Seconds for a timed part: `shortSeconds` in the normal test run, `longSeconds` in the long one.
double runSeconds(double shortSeconds, double longSeconds);

// Pumps this thread's messages until done() or timeoutMs; false on time-out.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs);

// Runs fn on a thread of its own while this (the window's) thread pumps, as a host calling from
// another thread must allow. False if it did not end within timeoutMs (the thread is then left).
bool runOffThread(const std::function<void()>& fn, int timeoutMs = 30000);

// Ends the process with a message if a test outlives its time by far: a deadlock would otherwise
// hold the whole group until ctest's time-out.
class HangGuard {
  public:
    explicit HangGuard(double seconds);
    ~HangGuard();

  private:
    HANDLE stopped;
    std::thread thread;
};

class ValidatorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh instance, hidden; null (and a failure) if LoadEffect gave none.
    ValidatorInstance* add(int32_t blockLength = 512, int32_t sampleFormat = 1);
    // Shows it at its own place on the screen, cascaded inside the screen (picture() raises it).
    void showApart(ValidatorInstance& v, int slot);

    hostlib::EffectModule module;
    std::vector<std::unique_ptr<ValidatorInstance>> instances;
    std::unique_ptr<HangGuard> guard;
};
