/*
 * Chooses where the UI's pictures come from and connects that way. With a plug-in instance and its
 * display interface, pictures are drawn straight from the plug-in through a callback. Otherwise
 * the atom reader is tied to a new SampleIntake, and block messages passed to its read become
 * samples there. The choice is made once, in makePictureSource.
 */
#include "lv2/ui/UiPorts.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/data-access/data-access.h>

#include "effect/dsp/ChartPicture.h"
#include "lv2/ui/SampleIntake.h"

UiControlPorts uiControlPorts() {
    UiControlPorts p;
    for (int s = 0; s < UiSettingCount; ++s)
        p.ports[s] = settingPort(s);
    return p;
}

namespace {

// The plug-in's pictures, taken and worked under its display mutex on this thread.
class InstanceSource : public PictureSource {
  public:
    InstanceSource(LV2_Handle instance, const ScopeDisplay* display) : instance(instance), display(display) {}

    bool draw(ChartType chart, ChartView& view, bool always) override {
        // Carries draw's arguments through the callback's untyped context and brings back whether
        // anything was drawn.
        Job job = {chart, &view, always, false};
        if (!display->withPicture(instance, pictureStageFor(chart), &show, &job)) {
            // No picture could be had. A forced draw still clears the chart to an empty one, so an
            // old picture does not stay behind.
            if (always) view.draw(nullptr, nullptr, 0);
            return always;
        }
        return job.drawn;
    }
    void follow(int, bool, double) override {}

  private:
    struct Job {
        ChartType chart;
        ChartView* view;
        bool always;
        bool drawn;
    };
    // The chart's two buffers, as effect/dsp/ChartPicture picks them from a signal path.
    static void show(const ScopePicture* p, void* context) {
        Job* job = static_cast<Job*>(context);
        // The view stays untouched and drawn stays false when the picture is an old one and no
        // redraw was asked for.
        if (!p || (!p->fresh && !job->always)) return;
        // Right runs across and left upwards unless the chart type picks another pair below.
        const double* x = p->right;
        const double* y = p->left;
        if (job->chart == LissajousMS) {
            x = p->side;
            y = p->mid;
        } else if (job->chart == PolarLinear || job->chart == PolarCircular) {
            x = p->angle;
            y = p->radius;
        }
        job->view->draw(x, y, p->length);
        job->drawn = true;
    }

    LV2_Handle instance;
    const ScopeDisplay* display;
};

} // namespace

std::unique_ptr<PictureSource> makePictureSource(LV2_Handle instance, const void* dataAccess,
                                                 const LV2_URID_Map* map, UiAtomReader& atoms) {
    const auto* access = static_cast<const LV2_Extension_Data_Feature*>(dataAccess);
    const auto* display =
        instance && access && access->data_access
            ? static_cast<const ScopeDisplay*>(access->data_access(LUMIVECTOR_SCOPE__display))
            : nullptr;
    // On this way the reader gets no intake, so its read returns at once.
    if (display && display->withPicture)
        return std::unique_ptr<PictureSource>(new InstanceSource(instance, display));
    if (!map || !mapScopeUrids(map, atoms.ids)) return nullptr;
    atoms.eventTransfer = map->map(map->handle, LV2_ATOM__eventTransfer);
    std::unique_ptr<SampleIntake> source(new SampleIntake);
    // Taken before ownership passes to the caller; good for as long as the source lives.
    atoms.intake = source.get();
    return source;
}

void UiAtomReader::read(uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    // The size test must come before the subtraction below, which is unsigned and would wrap to a
    // huge number for a buffer shorter than the atom header.
    if (!intake || port != portNotify || format != eventTransfer || size < sizeof(LV2_Atom)) return;
    const LV2_Atom* atom = static_cast<const LV2_Atom*>(buffer);
    // With the 8-byte header, a 40-byte buffer has room for a body of 32; a stated 33 is dropped.
    if (atom->size > size - sizeof(LV2_Atom)) return; // a message longer than its buffer
    BlockMessageView view;
    if (!readBlockMessage(atom, ids, view)) return;
    intake->addInterleaved(view.interleaved, static_cast<int>(view.frames));
    frames += view.frames;
}
