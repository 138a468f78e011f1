/*
 * Runs one open UI from the host's idle calls. Each call passes the window's input to the panel
 * model, sends the resulting changes to the host and applies them to the chart or the picture
 * source, then composes one frame surface and shows it. Port values from the host take the same
 * local step without being written back here. The dirty flags carry work from these paths to
 * composeFrame, which redraws just the parts they name, while the exposed flag has an unchanged
 * frame shown again.
 */
#include "lv2/ui/ScopeUi.h"

#include <X11/keysym.h>
#include <ctime>
#include <vector>

#include "lv2/common/ScopeLv2.h"
#include "lv2/ui/UiGeometry.h"

namespace {

// The monotonic clock keeps the refresh steady when the system time is set. 5 s and 250,000,000 ns
// give 5250.
int64_t nowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Keypad keys count as their main-block twins. Shift+Tab has a keysym of its own in X11, hence
// KeyBackTab. Typed characters end as KeyOther; idle passes their text beside the key.
PanelKey panelKeyOf(unsigned keysym) {
    switch (keysym) {
    case XK_Return:
    case XK_KP_Enter:
        return KeyReturn;
    case XK_Tab:
        return KeyTab;
    case XK_ISO_Left_Tab:
        return KeyBackTab;
    case XK_Escape:
        return KeyEscape;
    case XK_BackSpace:
        return KeyBackspace;
    case XK_Delete:
    case XK_KP_Delete:
        return KeyDelete;
    case XK_Left:
    case XK_KP_Left:
        return KeyLeft;
    case XK_Right:
    case XK_KP_Right:
        return KeyRight;
    case XK_Home:
    case XK_KP_Home:
        return KeyHome;
    case XK_End:
    case XK_KP_End:
        return KeyEnd;
    case XK_Up:
    case XK_KP_Up:
        return KeyUp;
    case XK_Down:
    case XK_KP_Down:
        return KeyDown;
    case XK_space:
        return KeySpace;
    default:
        return KeyOther;
    }
}

} // namespace

ScopeUi::ScopeUi(const UiControlPorts& p, WriteControl w, void* context, std::unique_ptr<PictureSource> s)
    : ports(p), write(w), writeContext(context), source(std::move(s)) {
    // The frame exists from here on, so composeFrame works before a window is opened.
    setClientSize(defaultUiWidth, defaultUiHeight);
}

ScopeUi::~ScopeUi() {
    window.close();
    if (back) cairo_surface_destroy(back);
}

std::string ScopeUi::open(unsigned long parent) {
    embedded = parent != 0;
    return window.open(parent, panel.clientWidth(), panel.clientHeight(), "Lumivector");
}

// The chart draws straight into the top of the frame, the strip below it stays until it changes.
void ScopeUi::setClientSize(int width, int height) {
    // resize() sets the size itself, and a later Resized input may report the same one; without
    // this test the frame would be made and drawn twice.
    if (back && width == panel.clientWidth() && height == panel.clientHeight()) return;
    panel.setClientSize(width, height);
    if (back) cairo_surface_destroy(back);
    back = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // The chart's former target has just been released, so it gets the new one before anything can
    // draw.
    chart.setTarget(back, width, graphHeightFor(height));
    // A new surface holds neither chart nor strip.
    chartDirty = stripDirty = true;
}

void ScopeUi::resize(int width, int height) {
    if (width < minUiWidth) width = minUiWidth;
    if (height < minUiHeight) height = minUiHeight;
    window.resize(width, height);
    setClientSize(width, height);
}

void ScopeUi::controlEvent(uint32_t port, float value) {
    const PanelValues& v = panel.values();
    for (int s = 0; s < UiSettingCount; ++s) {
        // A port that matches no setting falls through the loop and changes nothing.
        if (ports.ports[s] != port) continue;
        double setting = value;
        switch (static_cast<UiSetting>(s)) {
        case SettingSamples:
            setting = sampleCountFromPort(value, v.sampleCount);
            break;
        case SettingNormalize:
            setting = normalizeFromPort(value, v.normalize ? 1 : 0);
            break;
        case SettingSmoothing:
            setting = smoothingFromPort(value, v.smoothing);
            break;
        case SettingChartType:
            setting = chartTypeFromPort(value, v.chartType);
            break;
        default:
            break;
        }
        panel.setFromHost(static_cast<UiSetting>(s), setting);
        // Must follow setFromHost: applyLocally reads the panel's values and is not given the new
        // one.
        applyLocally(static_cast<UiSetting>(s));
        stripDirty = true;
    }
}

// A window closed by its user may be shown again: it is open from then on.
void ScopeUi::setVisible(bool visible) {
    window.setVisible(visible);
    if (visible) closed = false;
    // Makes the next idle call show the frame even when nothing in it has changed.
    exposed = true;
}

// What a setting changes in the UI itself, whoever chose it.
void ScopeUi::applyLocally(UiSetting s) {
    const PanelValues& v = panel.values();
    if (s == SettingChartType) {
        chart.setChartType(v.chartType);
        chartDirty = true;
    } else {
        // The source takes the three settings together, whichever of them changed.
        source->follow(v.sampleCount, v.normalize, v.smoothing);
    }
}

void ScopeUi::sendChanges() {
    for (const SettingChange& c : panel.takeChanges()) {
        if (write) write(writeContext, ports.ports[c.setting], static_cast<float>(c.value));
        applyLocally(c.setting);
        stripDirty = true;
    }
}

bool ScopeUi::idle() {
    std::vector<WindowInput> input;
    window.readInput(input);
    for (const WindowInput& in : input) {
        // Noted before the input is handled, since a press or a key may close the list and the
        // chart beneath it must then be drawn again.
        const bool listWasOpen = panel.openList() != FocusNone;
        bool changed = false;
        switch (in.kind) {
        case WindowInput::Press:
            if (in.button != 1) break;
            changed = panel.press(in.x, in.y);
            // A window of its own asks for the keyboard once the smoothing field is to be typed
            // in; an embedded one leaves the focus with the host.
            if (!embedded && panel.focus() == FocusSmoothing) window.takeFocus();
            break;
        case WindowInput::Motion:
            changed = panel.motion(in.x, in.y);
            break;
        case WindowInput::Wheel:
            // With a list open, the wheel counts over the strip but not over the chart area; with
            // none open it counts everywhere.
            if (in.y >= graphHeightFor(panel.clientHeight()) || panel.openList() == FocusNone)
                changed = panel.wheel(in.wheel);
            break;
        case WindowInput::Key:
            changed = panel.key(panelKeyOf(in.keysym), in.text, in.shift);
            break;
        case WindowInput::FocusLost:
            // An embedding host forwards the keys while its own widget has the focus.
            if (!embedded) changed = panel.focusLost();
            break;
        case WindowInput::Resized:
            // The window already has this size, so the frame alone follows it.
            setClientSize(in.x, in.y);
            break;
        case WindowInput::Exposed:
            exposed = true;
            break;
        case WindowInput::Closed:
            closed = true;
            break;
        default:
            break;
        }
        if (changed) panelChanged(listWasOpen);
        // Sent after each input, not once at the end, so the next input meets settings already
        // applied.
        sendChanges();
    }
    const int64_t now = nowMs();
    // With the last refresh at 1000 ms, 1189 is too early and 1190 is due. The next period counts
    // from now, so a late call delays later refreshes instead of causing several in a row.
    const bool due = now - lastRefreshMs >= refreshPeriodMs;
    if (due) lastRefreshMs = now;
    // A refresh without a new picture, and with nothing else changed, leaves the window as it is.
    const bool drawn = composeFrame(due);
    if (drawn || exposed) window.show(back);
    exposed = false;
    return !closed;
}

// The strip is drawn again; an open list lies over the chart, which is drawn again when the list
// closes or changes.
void ScopeUi::panelChanged(bool listWasOpen) {
    stripDirty = true;
    if (listWasOpen || panel.openList() != FocusNone) chartDirty = true;
}

bool ScopeUi::composeFrame(bool refresh) {
    bool drawn = false;
    if (refresh || chartDirty) {
        // A dirty chart is passed as `always`, which has the source draw even without a new
        // picture.
        drawn = source->draw(static_cast<ChartType>(panel.values().chartType), chart, chartDirty);
        chartDirty = false;
    }
    if (!drawn && !stripDirty) return false;
    cairo_t* cr = cairo_create(back);
    if (stripDirty) panelPainter.drawStrip(cr, panel);
    // Last, because a chart just drawn has painted over the list.
    panelPainter.drawList(cr, panel);
    cairo_destroy(cr);
    cairo_surface_flush(back);
    cairo_surface_mark_dirty(back); // the chart wrote into its pixels through a surface of its own
    stripDirty = false;
    return true;
}
