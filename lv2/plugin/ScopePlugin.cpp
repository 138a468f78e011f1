// The plug-in's descriptor: LV2's entry points over a ScopeInstance.
#include <cstring>
#include <new>

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include "lv2/plugin/ScopeInstance.h"

namespace {

ScopeInstance* instanceOf(LV2_Handle handle) {
    return static_cast<ScopeInstance*>(handle);
}

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const* features) {
    // nothrow turns a failed allocation into the null that LV2 reads as a failed instantiation,
    // instead of an exception crossing the C interface.
    auto* instance = new (std::nothrow) ScopeInstance;
    if (!instance) return nullptr;
    // Floats at full scale 1: the picture of x is the module's of x * 32768 at 16-bit full scale.
    instance->signal.inverseFullScale = 1.0;
    // LV2 ends the feature array with a null pointer. A feature the host leaves out keeps its
    // default: mapped stays false, schedule stays null.
    for (int i = 0; features && features[i]; ++i) {
        if (std::strcmp(features[i]->URI, LV2_URID__map) == 0)
            instance->mapped =
                mapScopeUrids(static_cast<const LV2_URID_Map*>(features[i]->data), instance->ids);
        else if (std::strcmp(features[i]->URI, LV2_WORKER__schedule) == 0)
            instance->schedule = static_cast<const LV2_Worker_Schedule*>(features[i]->data);
    }
    return instance;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data) {
    ScopeInstance& instance = *instanceOf(handle);
    switch (port) {
    case portInLeft:
    case portInRight:
        instance.inputs[port - portInLeft] = static_cast<const float*>(data);
        break;
    case portOutLeft:
    case portOutRight:
        instance.outputs[port - portOutLeft] = static_cast<float*>(data);
        break;
    case portNotify:
        instance.notify = static_cast<LV2_Atom_Sequence*>(data);
        break;
    default:
        // The setting ports are consecutive, so the offset from the first one is the setting's
        // index: port 6 fills controls[2].
        if (port >= firstSettingPort && port < firstSettingPort + settingCount)
            instance.controls[port - firstSettingPort] = static_cast<const float*>(data);
        break;
    }
}

// Not on the audio thread: the buffers for the ports' sample count are made here.
void activate(LV2_Handle handle) {
    ScopeInstance& instance = *instanceOf(handle);
    // Reading the ports first makes wantedCount current before the buffers are made; false keeps
    // readControls from also scheduling the worker for the same change.
    readControls(instance, false);
    std::lock_guard<std::mutex> hold(instance.display);
    applyWantedSampleCount(instance);
}

// Audio thread, once per block. It does not take the display mutex: a new sample count is handed
// to the worker, which may wait for the lock.
void run(LV2_Handle handle, uint32_t frames) {
    ScopeInstance& instance = *instanceOf(handle);
    readControls(instance, true);
    // The block length is an int, so a larger frame count is capped rather than turned negative.
    const int length = frames > 0x7fffffffu ? 0x7fffffff : static_cast<int>(frames);
    processFloatBlock(instance.signal, instance.inputs, instance.outputs, length);
    if (!instance.notify) return;
    if (instance.mapped)
        writeBlockMessages(instance.notify, instance.ids, instance.inputs[0], instance.inputs[1], frames);
    else
        instance.notify->atom.size = 0; // no map, no types to name: an empty atom
}

void cleanup(LV2_Handle handle) {
    ScopeInstance* instance = instanceOf(handle);
    {
        // The inner scope lets go of the lock before the delete, since destroying a mutex that is
        // still held is undefined.
        std::lock_guard<std::mutex> hold(instance->display);
        releaseBuffers(instance->signal);
    }
    delete instance;
}

LV2_Worker_Status work(LV2_Handle handle, LV2_Worker_Respond_Function, LV2_Worker_Respond_Handle,
                       uint32_t size, const void* data) {
    // The request is checked for form only; its value is not used. If the ports go to 512 and then
    // 1024 before the first request runs, that one already applies 1024, and the second normally
    // finds nothing to do.
    if (size != sizeof(int) || !data) return LV2_WORKER_ERR_UNKNOWN;
    ScopeInstance& instance = *instanceOf(handle);
    // The latest count the ports asked for, which may be newer than this request.
    std::lock_guard<std::mutex> hold(instance.display);
    applyWantedSampleCount(instance);
    return LV2_WORKER_SUCCESS;
}

// work sends no responses, so there is nothing to take in here.
LV2_Worker_Status workResponse(LV2_Handle, uint32_t, const void*) {
    return LV2_WORKER_SUCCESS;
}

bool withPicture(LV2_Handle handle, int32_t stage, void (*show)(const ScopePicture*, void*), void* context) {
    if (!handle || !show || stage < lissajousStage || stage > polarStage) return false;
    ScopeInstance& instance = *instanceOf(handle);
    // Held until show has returned, so a reallocation cannot replace the buffers under the
    // pointers in picture. show must not call withPicture on the same instance: std::mutex is not
    // recursive.
    std::lock_guard<std::mutex> hold(instance.display);
    applyWantedSampleCount(instance);
    SignalPath& s = instance.signal;
    if (s.bufferLength <= 0 || !s.leftBuffer) return false;
    // Runs before picture is filled, so that the number, stage and pointers are read as this take
    // left them.
    const bool fresh = showLatestPicture(s, static_cast<PictureStage>(stage));
    const ScopePicture picture = {s.shownNumber, s.bufferLength, static_cast<int32_t>(s.shownStage),
                                  fresh,         s.leftBuffer,   s.rightBuffer,
                                  s.sideBuffer,  s.midBuffer,    s.angleBuffer,
                                  s.radiusBuffer};
    show(&picture, context);
    return true;
}

// The null is end_run, which LV2 lets a plug-in leave out.
const LV2_Worker_Interface workerInterface = {work, workResponse, nullptr};
const ScopeDisplay displayInterface = {withPicture};

// The tables returned are constants of the binary, not of an instance, so the pointers stay valid
// while it is loaded.
const void* extensionData(const char* uri) {
    if (!uri) return nullptr;
    if (std::strcmp(uri, LV2_WORKER__interface) == 0) return &workerInterface;
    if (std::strcmp(uri, LUMIVECTOR_SCOPE__display) == 0) return &displayInterface;
    return nullptr;
}

// The null between run and cleanup is deactivate, optional in LV2: stopping keeps the buffers, and
// a later activate with the same sample count finds them in place.
const LV2_Descriptor descriptor = {
    LUMIVECTOR_SCOPE_URI, instantiate, connectPort, activate, run, nullptr, cleanup, extensionData,
};

} // namespace

// Hosts count up from 0 until they get null, so this offers one plug-in.
extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index == 0 ? &descriptor : nullptr;
}
