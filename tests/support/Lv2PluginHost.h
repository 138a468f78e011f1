#pragma once
// A small LV2 host for the native test hosts and benchmarks: loads the bundle's binary by path,
// maps URIs, runs a worker thread, and connects the plug-in's ports to buffers of its own.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include "lv2/common/ScopeLv2.h"

namespace lv2host {

// URIs to numbers, 1 up; not for the audio thread (it locks).
struct UridMap {
    UridMap();
    std::mutex lock;
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map map;
};

// The host's side of the worker: schedule_work, called from run(), only writes into a ring of
// fixed slots (no allocation, lock or system call); a thread of its own polls the ring each
// millisecond and calls the plug-in's work().
struct Worker {
    Worker();
    ~Worker();
    void start(LV2_Handle handle, const LV2_Worker_Interface* iface);
    void stop();

    static constexpr int slots = 64;
    struct Request {
        uint32_t size;
        uint8_t data[32];
    };
    Request ring[slots];
    std::atomic<uint32_t> written{0}, read{0};
    std::atomic<uint32_t> done{0}; // work() calls returned
    std::atomic<bool> running{false};
    LV2_Handle handle = nullptr;
    const LV2_Worker_Interface* iface = nullptr;
    std::thread thread;
    LV2_Worker_Schedule schedule;
};

struct Plugin {
    // Loads binaryPath (the bundle's lumivector.so, or another build of it) and instantiates it at
    // rate with a map and a worker. Empty error on success.
    Plugin(const std::string& binaryPath, double rate, uint32_t maxBlock, bool withWorker,
           std::string& error);
    ~Plugin();

    // Connected buffers: two inputs, two outputs (maxBlock each), the four controls, notify.
    std::vector<float> in[2], out[2];
    float controls[settingCount];
    std::vector<uint64_t> notify; // 8-byte aligned
    uint32_t notifyCapacity = notifyBufferBytes;

    // One run() of frames samples from in[] to out[]; the notify port gets its capacity back first.
    void run(uint32_t frames);
    // The display interface's take, as a UI in the process does: every sample of the picture's
    // arrays up to its stage is read inside the take. False without a picture.
    struct PictureSummary {
        uint32_t number = 0;
        int32_t length = 0, stage = 0;
        bool fresh = false;
        double sum = 0; // of every sample read
    };
    bool takePicture(int32_t stage, PictureSummary& summary);

    UridMap urids;
    Worker worker;
    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle handle = nullptr;
    const ScopeDisplay* display = nullptr;
};

} // namespace lv2host
