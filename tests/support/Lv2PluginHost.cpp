/*
 * Plays the host for one LV2 plug-in inside a test process. The constructor loads the binary,
 * instantiates it with the URI map and, if wanted, the worker, connects the ports and activates
 * it; run() then processes the connected buffers in place. Work requested during run() passes
 * through a ring to a polling thread. The destructor undoes this in reverse, with the worker
 * stopped first.
 */
#include "Lv2PluginHost.h"

#include <chrono>
#include <cstring>

#include <dlfcn.h>

namespace lv2host {

// The C callback can capture nothing, so the handle carries the object's address; the map must
// therefore stay where it was built. Numbers start at 1 because LV2 keeps 0 for "no URID".
UridMap::UridMap() {
    map.handle = this;
    map.map = [](LV2_URID_Map_Handle h, const char* uri) -> LV2_URID {
        auto& self = *static_cast<UridMap*>(h);
        std::lock_guard<std::mutex> hold(self.lock);
        auto at = self.ids.find(uri);
        if (at != self.ids.end()) return at->second;
        const LV2_URID id = static_cast<LV2_URID>(self.ids.size() + 1);
        self.ids.emplace(uri, id);
        return id;
    };
}

Worker::Worker() {
    schedule.handle = this;
    schedule.schedule_work = [](LV2_Worker_Schedule_Handle h, uint32_t size, const void* data) {
        auto& self = *static_cast<Worker*>(h);
        // Both counters run freely and are reduced only on indexing. Their unsigned difference is
        // the number of waiting requests even after a wrap, and 64 of them mean full.
        const uint32_t at = self.written.load(std::memory_order_relaxed);
        if (size > sizeof(Request::data) || at - self.read.load(std::memory_order_acquire) >= slots)
            return LV2_WORKER_ERR_NO_SPACE;
        Request& r = self.ring[at % slots];
        r.size = size;
        std::memcpy(r.data, data, size);
        // The release store comes after the copy, so the thread that sees the new count also sees
        // the whole request.
        self.written.store(at + 1, std::memory_order_release);
        return LV2_WORKER_SUCCESS;
    };
}

Worker::~Worker() {
    stop();
}

void Worker::start(LV2_Handle h, const LV2_Worker_Interface* i) {
    handle = h;
    iface = i;
    running = true;
    thread = std::thread([this] {
        while (running.load()) {
            const uint32_t at = read.load(std::memory_order_relaxed);
            if (at == written.load(std::memory_order_acquire)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            const Request& r = ring[at % slots];
            // Responses are accepted and dropped; the plug-in's work_response is not called.
            iface->work(
                handle, [](LV2_Worker_Respond_Handle, uint32_t, const void*) { return LV2_WORKER_SUCCESS; },
                nullptr, r.size, r.data);
            // Advanced only after work() returns, since r refers to the slot itself and the writer
            // could otherwise overwrite it in use.
            read.store(at + 1, std::memory_order_release);
            done.fetch_add(1);
        }
    });
}

// Waits for a work() call in progress, but requests still in the ring are not run. A second call
// finds nothing to join.
void Worker::stop() {
    running = false;
    if (thread.joinable()) thread.join();
}

Plugin::Plugin(const std::string& binaryPath, double rate, uint32_t maxBlock, bool withWorker,
               std::string& error) {
    // A failure below sets error and returns normally, so the destructor still runs and releases
    // whatever was obtained.
    library = dlopen(binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        error = std::string("cannot load ") + binaryPath + ": " + dlerror();
        return;
    }
    auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
    descriptor = entry ? entry(0) : nullptr;
    if (!descriptor || std::strcmp(descriptor->URI, LUMIVECTOR_SCOPE_URI) != 0) {
        error = binaryPath + " has no descriptor for " LUMIVECTOR_SCOPE_URI;
        return;
    }
    const LV2_Feature mapFeature = {LV2_URID__map, &urids.map};
    const LV2_Feature scheduleFeature = {LV2_WORKER__schedule, &worker.schedule};
    // The list ends at the first null, so without a worker the plug-in sees only the map.
    const LV2_Feature* features[] = {&mapFeature, withWorker ? &scheduleFeature : nullptr, nullptr};
    handle = descriptor->instantiate(descriptor, rate, "", features);
    if (!handle) {
        error = "instantiate failed";
        return;
    }
    for (auto& v : in)
        v.assign(maxBlock, 0.0f);
    for (auto& v : out)
        v.assign(maxBlock, 0.0f);
    for (int i = 0; i < settingCount; ++i)
        controls[i] = static_cast<float>(settingRecords[i].defaultValue);
    notify.assign(notifyCapacity / 8 + 1, 0);
    descriptor->connect_port(handle, portInLeft, in[0].data());
    descriptor->connect_port(handle, portInRight, in[1].data());
    descriptor->connect_port(handle, portOutLeft, out[0].data());
    descriptor->connect_port(handle, portOutRight, out[1].data());
    for (int i = 0; i < settingCount; ++i)
        descriptor->connect_port(handle, settingPort(i), &controls[i]);
    descriptor->connect_port(handle, portNotify, notify.data());
    if (descriptor->extension_data) {
        display = static_cast<const ScopeDisplay*>(descriptor->extension_data(LUMIVECTOR_SCOPE__display));
        auto* iface =
            static_cast<const LV2_Worker_Interface*>(descriptor->extension_data(LV2_WORKER__interface));
        if (withWorker && iface) worker.start(handle, iface);
    }
    if (descriptor->activate) descriptor->activate(handle);
}

Plugin::~Plugin() {
    // The thread must end before cleanup, as work() uses the handle, and the library goes last
    // because the descriptor and its functions live in it.
    worker.stop();
    if (handle) {
        if (descriptor->deactivate) descriptor->deactivate(handle);
        descriptor->cleanup(handle);
    }
    if (library) dlclose(library);
}

void Plugin::run(uint32_t frames) {
    // The plug-in replaces the size with what it wrote, so the room is stated anew before each
    // run.
    reinterpret_cast<LV2_Atom*>(notify.data())->size = notifyCapacity;
    descriptor->run(handle, frames);
}

bool Plugin::takePicture(int32_t stage, PictureSummary& summary) {
    if (!display) return false;
    auto read = [](const ScopePicture* p, void* context) {
        auto& s = *static_cast<PictureSummary*>(context);
        s.number = p->number;
        s.length = p->length;
        s.stage = p->stage;
        s.fresh = p->fresh;
        s.sum = 0;
        const double* arrays[] = {p->left, p->right, p->side, p->mid, p->angle, p->radius};
        // Each stage adds a pair of arrays: stage 1 reads left and right, stage 2 also side and
        // mid, stage 3 all six.
        for (int a = 0; a < 2 * p->stage; ++a)
            for (int i = 0; i < p->length; ++i)
                s.sum += arrays[a][i];
    };
    return display->withPicture(handle, stage, read, &summary);
}

} // namespace lv2host
