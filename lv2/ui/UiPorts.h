#pragma once
// The UI's two ways to the plug-in's pictures: its display interface, where the host gives the
// instance (instance access with data access), else the notify port's block messages into a
// signal path of the UI's own. UI thread.

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>

#include "lv2/common/ScopeLv2.h"
#include "lv2/ui/PictureSource.h"
#include "lv2/ui/ScopeUi.h"

// The control ports, by setting.
UiControlPorts uiControlPorts();

class SampleIntake;

// Reads the notify port's block messages into the UI's own signal path, when the UI has one.
class UiAtomReader {
  public:
    void read(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    uint32_t framesRead() const { return frames; }

  private:
    friend std::unique_ptr<PictureSource> makePictureSource(LV2_Handle, const void*, const LV2_URID_Map*,
                                                            UiAtomReader&);
    SampleIntake* intake = nullptr; // owned by the picture source
    ScopeUrids ids;
    LV2_URID eventTransfer = 0;
    uint32_t frames = 0;
};

// The plug-in's own pictures where the host gives the instance and its extension data
// (dataAccess: the host's LV2_Extension_Data_Feature), else the notify port's (which needs the
// URID map). Null when neither way is open.
std::unique_ptr<PictureSource> makePictureSource(LV2_Handle instance, const void* dataAccess,
                                                 const LV2_URID_Map* map, UiAtomReader& atoms);
