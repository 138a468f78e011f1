#pragma once
// What the UI binary knows of the plug-in: its URI, its control ports, and the two ways to its
// pictures (instance access, or the atom port's messages for a UI that runs apart).

#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>

#include "lv2/ui/PictureSource.h"
#include "lv2/ui/ScopeUi.h"

extern const char* const uiUri;

UiControlPorts uiControlPorts();

class SampleIntake;

// Reads the atom port's messages into the UI's own signal path, when the UI has one.
class UiAtomReader {
  public:
    void read(uint32_t port, uint32_t size, uint32_t format, const void* buffer);

  private:
    friend std::unique_ptr<PictureSource> makePictureSource(void*, const LV2_URID_Map*, UiAtomReader&);
    SampleIntake* intake = nullptr; // owned by the picture source
    LV2_URID eventTransfer = 0;
    LV2_URID pictureType = 0;
};

// The plug-in's own pictures where the host gives the instance, else the atom port's (which
// needs urid:map). Null when neither way is open.
std::unique_ptr<PictureSource> makePictureSource(void* pluginInstance, const LV2_URID_Map* map,
                                                 UiAtomReader& atoms);
