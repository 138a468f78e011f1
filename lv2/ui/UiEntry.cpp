// The UI binary's one export, lv2ui_descriptor, and the host's calls into an open UI.
#include <lv2/core/lv2.h>
#include <lv2/data-access/data-access.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "lv2/common/ScopeLv2.h"
#include "lv2/ui/ScopeUi.h"
#include "lv2/ui/UiGeometry.h"
#include "lv2/ui/UiPorts.h"

namespace {

// What the host holds as the UI's handle, and what writeControl gets back as its context. The atom
// reader keeps a plain pointer into the picture source that ui owns, so the two belong in one
// object.
struct UiInstance {
    std::unique_ptr<ScopeUi> ui;
    LV2UI_Write_Function write = nullptr;
    LV2UI_Controller controller = nullptr;
    UiAtomReader atoms;
};

void writeControl(void* context, uint32_t port, float value) {
    UiInstance* self = static_cast<UiInstance*>(context);
    // Format 0 is LV2's plain float for a control port, and its size must be that of one float.
    self->write(self->controller, port, sizeof(float), 0, &value);
}

// Walks the null-terminated feature array, which may itself be null. A null result means either
// that the feature is missing or that it carries no data; `present` tells the two apart.
const void* featureData(const LV2_Feature* const* features, const char* uri, bool& present) {
    present = false;
    for (const LV2_Feature* const* f = features; f && *f; ++f)
        if (std::strcmp((*f)->URI, uri) == 0) {
            present = true;
            return (*f)->data;
        }
    return nullptr;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget,
                         const LV2_Feature* const* features) {
    if (!write || !widget) return nullptr;
    bool present = false;
    // Without a parent feature this stays null, becomes window number 0 in open, and so gives a
    // window of its own.
    const void* parent = featureData(features, LV2_UI__parent, present);
    const auto* resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize, present));
    void* instance = const_cast<void*>(featureData(features, LV2_INSTANCE_ACCESS_URI, present));
    const void* dataAccess = featureData(features, LV2_DATA_ACCESS_URI, present);
    const auto* map = static_cast<const LV2_URID_Map*>(featureData(features, LV2_URID__map, present));

    // Held by a unique_ptr until the end, so each early return frees whatever was built so far.
    std::unique_ptr<UiInstance> self(new UiInstance);
    self->write = write;
    self->controller = controller;
    // Made before the ScopeUi, which takes ownership of it. The reader passed here is the
    // instance's own, as the source may be tied to it for as long as the UI lives.
    std::unique_ptr<PictureSource> source = makePictureSource(instance, dataAccess, map, self->atoms);
    if (!source) {
        std::fprintf(stderr, "lumivector UI: %s\n",
                     map ? "no way to the plug-in's pictures" : "the host maps no URIs (urid:map)");
        return nullptr;
    }
    // The raw pointer stays good as the write context: release() below hands over the same heap
    // object without moving it.
    self->ui.reset(new ScopeUi(uiControlPorts(), &writeControl, self.get(), std::move(source)));
    const std::string error = self->ui->open(reinterpret_cast<unsigned long>(parent));
    if (!error.empty()) {
        std::fprintf(stderr, "lumivector UI: %s\n", error.c_str());
        return nullptr;
    }
    // The resize feature is optional; without it the host has to learn the size from the window.
    if (resize && resize->ui_resize) resize->ui_resize(resize->handle, defaultUiWidth, defaultUiHeight);
    *widget = reinterpret_cast<LV2UI_Widget>(self->ui->windowId());
    // From here the host owns the instance, until it calls cleanup.
    return self.release();
}

void cleanup(LV2UI_Handle handle) {
    delete static_cast<UiInstance*>(handle);
}

// Sorts the host's port events by format: plain floats go to the panel as control values, the rest
// to the atom reader, which does its own checks.
void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    UiInstance* self = static_cast<UiInstance*>(handle);
    if (!self || !buffer) return;
    if (format == 0) {
        // Format 0 with another size is dropped, since the buffer is read as exactly one float.
        if (size == sizeof(float)) self->ui->controlEvent(port, *static_cast<const float*>(buffer));
        return;
    }
    self->atoms.read(port, size, format, buffer);
}

int idle(LV2UI_Handle handle) {
    UiInstance* self = static_cast<UiInstance*>(handle);
    // LV2 reads a nonzero result as a closed UI and stops calling, so idle()'s true becomes 0. A
    // null handle counts as closed.
    return self && self->ui->idle() ? 0 : 1;
}

// The host's side of the resize interface: the handle is the UI instance, and a size below the
// minimum is raised to it.
int hostResized(LV2UI_Feature_Handle handle, int width, int height) {
    UiInstance* self = static_cast<UiInstance*>(handle);
    if (!self) return 1;
    self->ui->resize(width, height);
    return 0;
}

// A host that does not embed the UI shows and hides its window of its own.
int show(LV2UI_Handle handle) {
    UiInstance* self = static_cast<UiInstance*>(handle);
    if (!self) return 1;
    self->ui->setVisible(true);
    return 0;
}

int hide(LV2UI_Handle handle) {
    UiInstance* self = static_cast<UiInstance*>(handle);
    if (!self) return 1;
    // The instance lives on, so a later show finds the panel's settings as they were.
    self->ui->setVisible(false);
    return 0;
}

const void* extensionData(const char* uri) {
    // Static, because the host keeps the returned pointers beyond this call.
    static const LV2UI_Idle_Interface idleInterface = {&idle};
    static const LV2UI_Show_Interface showInterface = {&show, &hide};
    // The handle is null in this direction; the host passes the UI's own handle when it calls.
    static const LV2UI_Resize resizeInterface = {nullptr, &hostResized};
    if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
    if (std::strcmp(uri, LV2_UI__showInterface) == 0) return &showInterface;
    if (std::strcmp(uri, LV2_UI__resize) == 0) return &resizeInterface;
    return nullptr;
}

const LV2UI_Descriptor descriptor = {LUMIVECTOR_SCOPE_UI_URI, &instantiate, &cleanup, &portEvent,
                                     &extensionData};

} // namespace

// Hosts count the index up from 0 until they get null, so this announces a single UI.
extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return index == 0 ? &descriptor : nullptr;
}
