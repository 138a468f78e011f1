/*
 * Turns presses, pointer motion, wheel steps and keys into the settings, the focus, an open list
 * and the Smoothing box's text. Input that alters a setting updates the shown value at once and
 * queues a change, which takeChanges hands over in order; values from the host enter through
 * setFromHost, which queues nothing. While a list is open it gets presses and keys first. The
 * box's text is a draft that applyText turns into a setting. Places are worked out from the client
 * size at each call, so hit tests follow the last setClientSize.
 */
#include "lv2/ui/PanelModel.h"

#include <cstdio>

#include "effect/settings/ChartType.h"
#include "effect/settings/SampleCounts.h"
#include "effect/settings/SettingsRules.h"
#include "lv2/ui/UiGeometry.h"

namespace {

// The control each focus stop is, in Tab order.
constexpr PanelControl focusControls[4] = {NormalizeButton, ChartTypeCombo, SmoothingEdit, SamplesCombo};

} // namespace

PanelModel::PanelModel() {
    setClientSize(defaultUiWidth, defaultUiHeight);
    showSmoothing();
}

void PanelModel::setClientSize(int w, int h) {
    width = w;
    height = h;
}

// A list's placement height is replaced by the closed height, so that a press is tested against
// the closed box alone and listRect can stack the entries directly above it.
UiRect PanelModel::controlRect(PanelControl c) const {
    const ControlPlacement p = panelControlPlacement(c, width, height);
    const bool list = c == ChartTypeCombo || c == SamplesCombo;
    return {p.x, p.y, p.width, list ? listClosedHeight : p.height};
}

// Throws away whatever was typed and puts the caret at the end. The selection is left as it is, so
// callers that need it changed do that themselves.
void PanelModel::showSmoothing() {
    char shownText[32];
    formatSmoothing(shownText, sizeof shownText, shown.smoothing);
    text = shownText;
    caretAt = static_cast<int>(text.size());
}

// Queues nothing, so a value from the host is not sent back to it. A value the rules refuse leaves
// the shown one in place, and an accepted smoothing replaces a text still being typed.
void PanelModel::setFromHost(UiSetting s, double value) {
    switch (s) {
    case SettingSamples:
        if (acceptSampleCount(static_cast<int>(value))) shown.sampleCount = static_cast<int>(value);
        break;
    case SettingNormalize:
        shown.normalize = value > 0.0; // a toggled port: any value above 0 is on
        break;
    case SettingSmoothing:
        if (!acceptSmoothing(value)) break;
        shown.smoothing = clampSmoothing(value);
        showSmoothing();
        selectedAll = false;
        break;
    case SettingChartType:
        if (acceptChartType(static_cast<int>(value))) shown.chartType = static_cast<int>(value);
        break;
    default:
        break;
    }
}

// The swap leaves the queue empty, so each change is handed out once, in the order the user made
// them.
std::vector<SettingChange> PanelModel::takeChanges() {
    std::vector<SettingChange> out;
    out.swap(changes);
    return out;
}

// The port is written only when the value in force changes: a value clamped to the one in force
// (the wheel below 0) sends nothing.
void PanelModel::setSmoothing(double v) {
    if (!acceptSmoothing(v) || clampSmoothing(v) == shown.smoothing) return;
    shown.smoothing = clampSmoothing(v);
    changes.push_back({SettingSmoothing, shown.smoothing});
}

void PanelModel::applyText() {
    double typed = 0.0;
    if (parseSmoothingText(text.substr(0, smoothingTextLimit).c_str(), typed)) setSmoothing(typed);
    showSmoothing(); // also when the value was the one in force, or no number at all
}

// When the count in force is not an offered one, it is inserted at its position, so listSelection
// can find it. The extra entry goes once another count is chosen, which can shift the entries
// after it: an index holds only while the sample count stays the same.
std::vector<int> PanelModel::sampleEntries() const {
    std::vector<int> counts;
    for (int i = 0; i < offeredSampleCountCount; ++i)
        counts.push_back(offeredSampleCounts[i].value);
    if (offeredSampleCountIndex(shown.sampleCount) < 0)
        counts.insert(counts.begin() + sampleCountEntryPosition(shown.sampleCount), shown.sampleCount);
    return counts;
}

std::vector<std::string> PanelModel::listEntries(PanelFocus list) const {
    std::vector<std::string> names;
    if (list == FocusChartType)
        for (int i = 0; i < chartTypeCount; ++i)
            names.emplace_back(chartTypeName(i));
    else if (list == FocusSamples)
        for (int n : sampleEntries())
            names.push_back(std::to_string(n));
    return names;
}

int PanelModel::listSelection(PanelFocus list) const {
    if (list == FocusChartType) return shown.chartType;
    if (list != FocusSamples) return -1;
    const std::vector<int> counts = sampleEntries();
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] == shown.sampleCount) return static_cast<int>(i);
    return -1;
}

// The list opens upwards: the strip is the window's bottom edge.
UiRect PanelModel::listRect() const {
    // Has to come first: FocusNone is -1 and would index in front of focusControls.
    if (open == FocusNone) return {0, 0, 0, 0};
    const UiRect c = controlRect(focusControls[open]);
    // Entries plus a one-pixel border above and below: four entries take 4 * 16 + 2 = 66 pixels,
    // so the list starts 66 pixels above its control.
    const int h = static_cast<int>(listEntries(open).size()) * listEntryHeight + 2;
    return {c.x, c.y - h, c.width, h};
}

UiRect PanelModel::listEntryRect(int entry) const {
    const UiRect r = listRect();
    return {r.x + 1, r.y + 1 + entry * listEntryHeight, r.width - 2, listEntryHeight};
}

// An index outside the list or the entry already in force is ignored without a queued change. The
// callers rely on this and pass indices unchecked.
void PanelModel::choose(PanelFocus list, int entry) {
    if (list == FocusChartType) {
        if (entry < 0 || entry >= chartTypeCount || entry == shown.chartType) return;
        shown.chartType = entry;
        changes.push_back({SettingChartType, static_cast<double>(entry)});
    } else if (list == FocusSamples) {
        const std::vector<int> counts = sampleEntries();
        if (entry < 0 || entry >= static_cast<int>(counts.size()) || counts[entry] == shown.sampleCount)
            return;
        shown.sampleCount = counts[entry];
        changes.push_back({SettingSamples, static_cast<double>(shown.sampleCount)});
    }
}

bool PanelModel::press(int x, int y) {
    if (open != FocusNone) {
        // Taken before open is cleared, since listRect is empty for a closed list. For n entries
        // the bottom border row gives (16n + 1 - 1) / 16 = n, which choose refuses; the top border
        // row gives -1 / 16 = 0 and counts as the first entry.
        const UiRect r = listRect();
        const PanelFocus list = open;
        open = FocusNone;
        hot = -1;
        // A press anywhere closes the list; on an entry it also chooses it.
        if (r.contains(x, y)) choose(list, (y - r.y - 1) / listEntryHeight);
        return true;
    }
    const PanelFocus before = focused;
    PanelFocus hit = FocusNone;
    for (int f = FocusNormalize; f <= FocusSamples; ++f)
        if (controlRect(focusControls[f]).contains(x, y)) hit = static_cast<PanelFocus>(f);
    // Runs before the pressed control acts, so a typed smoothing is queued ahead of, say, the
    // Normalize change made by the same press.
    if (before == FocusSmoothing && hit != FocusSmoothing) applyText();
    focused = hit;
    selectedAll = false;
    switch (hit) {
    case FocusNormalize:
        shown.normalize = !shown.normalize;
        changes.push_back({SettingNormalize, shown.normalize ? 1.0 : 0.0});
        break;
    case FocusChartType:
    case FocusSamples:
        // The highlight starts on the entry in force, so Return straight after opening changes
        // nothing.
        open = hit;
        hot = listSelection(hit);
        break;
    case FocusSmoothing:
        caretAt = static_cast<int>(text.size());
        break;
    default:
        break;
    }
    return true;
}

bool PanelModel::motion(int x, int y) {
    if (open == FocusNone) return false;
    const UiRect r = listRect();
    // Outside the list the highlight stays where it was, and the test below then reports that no
    // redraw is needed.
    const int entry = r.contains(x, y) ? (y - r.y - 1) / listEntryHeight : hot;
    if (entry == hot || entry < 0 || entry >= static_cast<int>(listEntries(open).size())) return false;
    hot = entry;
    return true;
}

bool PanelModel::wheel(int notches) {
    if (notches == 0) return false;
    // From the value shown; from the setting when the box holds no number.
    double from = shown.smoothing;
    parseSmoothingText(text.substr(0, smoothingTextLimit).c_str(), from);
    const double before = shown.smoothing;
    setSmoothing(wheelSmoothing(from, notches));
    // The text is rewritten only if the setting moved; a step clamped to the value in force leaves
    // the typed text standing.
    if (shown.smoothing != before) showSmoothing();
    return true;
}

void PanelModel::moveFocus(bool back) {
    if (focused == FocusSmoothing) applyText();
    const int n = 4;
    // With no focus, the start is picked so that the step lands on an end: forward (3 + 1) % 4 = 0
    // is Normalize, back (0 + 3) % 4 = 3 is the sample count.
    const int from = focused == FocusNone ? (back ? 0 : n - 1) : focused;
    focused = static_cast<PanelFocus>((from + (back ? n - 1 : 1)) % n);
    // Tabbing into the box selects its text, so typing replaces the value, whereas a press only
    // sets the caret.
    selectedAll = focused == FocusSmoothing;
    caretAt = static_cast<int>(text.size());
}

// Keys are offered to the open list, then to Tab, then to the focused control. False means the key
// was not used and nothing needs drawing.
bool PanelModel::key(PanelKey k, const std::string& typed, bool shift) {
    if (open != FocusNone) {
        const int count = static_cast<int>(listEntries(open).size());
        switch (k) {
        case KeyUp:
            if (hot > 0) --hot;
            return true;
        case KeyDown:
            if (hot < count - 1) ++hot;
            return true;
        case KeyReturn:
        case KeySpace:
            choose(open, hot);
            open = FocusNone;
            return true;
        case KeyEscape:
        case KeyTab:
        case KeyBackTab:
            open = FocusNone;
            if (k == KeyEscape) return true;
            // Tab closes the list without choosing and goes on to the focus move below; Escape
            // only closes it.
            break;
        default:
            return false;
        }
    }
    if (k == KeyTab || k == KeyBackTab) {
        // A shifted Tab moves back whether it arrives as KeyBackTab or as KeyTab with shift.
        moveFocus(k == KeyBackTab || shift);
        return true;
    }
    switch (focused) {
    case FocusNormalize:
        if (k != KeySpace) return false;
        shown.normalize = !shown.normalize;
        changes.push_back({SettingNormalize, shown.normalize ? 1.0 : 0.0});
        return true;
    case FocusChartType:
    case FocusSamples: {
        // On a closed list, Up and Down choose the neighbouring entry directly, and each step
        // queues a change.
        const int at = listSelection(focused);
        const int count = static_cast<int>(listEntries(focused).size());
        if (k == KeyUp && at > 0)
            choose(focused, at - 1);
        else if (k == KeyDown && at < count - 1)
            choose(focused, at + 1);
        else if (k == KeySpace || (k == KeyDown && shift)) {
            open = focused;
            hot = at;
        } else
            return false;
        return true;
    }
    case FocusSmoothing:
        break;
    default:
        return false;
    }
    // The caret counts bytes of the text and stays between 0 and this size. The size is measured
    // before any edit below.
    const int size = static_cast<int>(text.size());
    switch (k) {
    case KeyReturn:
        applyText();
        selectedAll = true; // the focus stays; the next keys replace the value
        return true;
    case KeyEscape:
        showSmoothing();
        selectedAll = false;
        return true;
    case KeyBackspace:
    case KeyDelete:
        // A selection is the whole text or nothing, so deleting it empties the box. The setting
        // stays in force until the text is applied.
        if (selectedAll) {
            text.clear();
            caretAt = 0;
        } else if (k == KeyBackspace && caretAt > 0) {
            text.erase(static_cast<size_t>(--caretAt), 1);
        } else if (k == KeyDelete && caretAt < size) {
            text.erase(static_cast<size_t>(caretAt), 1);
        }
        selectedAll = false;
        return true;
    case KeyLeft:
        // With the text selected, Left goes to its start and Right to its end, instead of one step
        // from the hidden caret.
        caretAt = selectedAll ? 0 : (caretAt > 0 ? caretAt - 1 : 0);
        selectedAll = false;
        return true;
    case KeyRight:
        caretAt = selectedAll ? size : (caretAt < size ? caretAt + 1 : size);
        selectedAll = false;
        return true;
    case KeyHome:
    case KeyEnd:
        caretAt = k == KeyHome ? 0 : size;
        selectedAll = false;
        return true;
    default:
        break;
    }
    if (typed.empty()) return false;
    if (selectedAll) {
        text.clear();
        caretAt = 0;
        selectedAll = false;
    }
    // A box of one line: only what prints.
    std::string printable;
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) printable += c;
    // Input that would pass 64 bytes is dropped whole, not cut: 60 plus 5 adds nothing. The result
    // is still true, because a selection may just have been cleared.
    if (text.size() + printable.size() > 64) return true;
    text.insert(static_cast<size_t>(caretAt), printable);
    caretAt += static_cast<int>(printable.size());
    return true;
}

bool PanelModel::focusLost() {
    // Noted before the fields are reset, so a panel that had neither focus nor an open list asks
    // for no redraw. An open list closes without choosing.
    const bool had = focused != FocusNone || open != FocusNone;
    if (focused == FocusSmoothing) applyText();
    open = FocusNone;
    focused = FocusNone;
    selectedAll = false;
    return had;
}
