#include "scopehost/hostlib/ProcessGate.h"

void ProcessGate::beginDisplay() {
    std::unique_lock<std::mutex> hold(mutex);
    const std::thread::id me = std::this_thread::get_id();
    if (displayDepth > 0 && displayThread == me) {
        ++displayDepth;
        return;
    }
    // A bracket sent from inside process cannot wait for process to end: the copy is then on
    // the audio thread itself and needs no exclusion from it.
    const bool fromProcess = processing && processThread == me;
    ++displayWaiting; // keeps the next block out, so a busy audio thread cannot starve the display
    changed.wait(
        hold, [this, fromProcess] { return (displayDepth == 0 || closed) && (!processing || fromProcess); });
    --displayWaiting;
    displayDepth = 1;
    displayThread = me;
}

void ProcessGate::endDisplay() {
    std::lock_guard<std::mutex> hold(mutex);
    if (displayDepth == 0) return;
    if (--displayDepth == 0) {
        ++brackets;
        changed.notify_all();
    }
}

bool ProcessGate::enterProcess() {
    std::unique_lock<std::mutex> hold(mutex);
    changed.wait(hold,
                 [this] { return (displayDepth == 0 && displayWaiting == 0 && !processing) || closed; });
    if (closed) return false;
    processing = true;
    processThread = std::this_thread::get_id();
    return true;
}

void ProcessGate::leaveProcess() {
    std::lock_guard<std::mutex> hold(mutex);
    processing = false;
    changed.notify_all();
}

void ProcessGate::close() {
    std::lock_guard<std::mutex> hold(mutex);
    closed = true;
    changed.notify_all();
}

bool ProcessGate::displayHeld() {
    std::lock_guard<std::mutex> hold(mutex);
    return displayDepth > 0;
}

int64_t ProcessGate::displayCount() {
    std::lock_guard<std::mutex> hold(mutex);
    return brackets;
}
