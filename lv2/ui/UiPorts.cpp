#include "lv2/ui/UiPorts.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>

#include "lv2/ui/SampleIntake.h"

const char* const uiUri = "urn:lumivector:scope#ui";

UiControlPorts uiControlPorts() {
    return {{4, 5, 6, 7}};
}

namespace {

class IntakeSource : public PictureSource {
  public:
    const SignalPath* show(PictureStage stage) override {
        SignalPath& s = intake.path();
        if (!s.leftBuffer) return nullptr;
        showLatestPicture(s, stage);
        return &s;
    }
    void follow(int sampleCount, bool normalize, double smoothing) override {
        intake.setSampleCount(sampleCount);
        intake.setNormalize(normalize);
        intake.setSmoothing(smoothing);
    }
    SampleIntake intake;
};

} // namespace

std::unique_ptr<PictureSource> makePictureSource(void*, const LV2_URID_Map* map, UiAtomReader& atoms) {
    if (!map) return nullptr;
    std::unique_ptr<IntakeSource> source(new IntakeSource);
    atoms.intake = &source->intake;
    atoms.eventTransfer = map->map(map->handle, LV2_ATOM__eventTransfer);
    atoms.pictureType = map->map(map->handle, LV2_ATOM__Vector);
    return source;
}

void UiAtomReader::read(uint32_t, uint32_t size, uint32_t format, const void* buffer) {
    if (!intake || format != eventTransfer || size < sizeof(LV2_Atom)) return;
    (void)buffer;
}
