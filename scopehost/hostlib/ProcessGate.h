// The host's one lock between the effect's display copy and process. The effect brackets its
// reads of the buffers that process writes with displayBegin and displayEnd and relies on the
// host not to run process in between: the host holds this gate from displayBegin to displayEnd
// (dialog thread) and around every process call (audio thread). Only the host's own audio
// thread ever waits on it, and only for the length of one copy; process itself never waits.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct ProcessGate {
    // displayBegin, any thread: waits for a running process to return, then keeps process out.
    // A waiting display goes before the next block, so the wait is at most one process call.
    // Nested begins on one thread are counted; only the outermost end lets process in again.
    // Another thread's bracket waits for the first to end. A bracket from inside process (the
    // audio thread) does not wait for itself.
    void beginDisplay();
    // displayEnd: an end without a begin is ignored, so a stray one cannot open the gate twice.
    void endDisplay();

    // Audio thread, around process: waits while a display copy holds the gate. False once the
    // gate is closed, and then process must not run.
    bool enterProcess();
    void leaveProcess();

    // Shut-down: lets every waiter go; enterProcess answers false from now on, and a display
    // no longer waits for another thread's bracket left open (it still waits for process).
    void close();

    bool displayHeld();
    int64_t displayCount(); // completed display brackets

  private:
    std::mutex mutex;
    std::condition_variable changed;
    int displayDepth = 0;
    int displayWaiting = 0;
    bool processing = false;
    std::thread::id processThread;
    std::thread::id displayThread;
    bool closed = false;
    int64_t brackets = 0;
};
