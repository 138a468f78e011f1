#include "lv2/ui/UiPorts.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>

#include "lv2/ui/SampleIntake.h"

const char* const uiUri = "urn:lumivector:scope#ui";

UiControlPorts uiControlPorts() {
    return {{4, 5, 6, 7}};
}

std::unique_ptr<PictureSource> makePictureSource(void*, const LV2_URID_Map* map, UiAtomReader& atoms) {
    if (!map) return nullptr;
    std::unique_ptr<SampleIntake> source(new SampleIntake);
    atoms.intake = source.get();
    atoms.eventTransfer = map->map(map->handle, LV2_ATOM__eventTransfer);
    atoms.pictureType = map->map(map->handle, LV2_ATOM__Vector);
    return source;
}

void UiAtomReader::read(uint32_t, uint32_t size, uint32_t format, const void* buffer) {
    if (!intake || format != eventTransfer || size < sizeof(LV2_Atom)) return;
    (void)buffer;
}
