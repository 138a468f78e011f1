#pragma once
// The panel strip under the chart as the user works it: the four settings as shown, the
// Smoothing box's text, the focus and an open list; the user's input in, the settings to send to
// the host out. Works as the module's panel does: the box applies what is typed at Return, Tab
// or leaving it, a text that is no number shows the setting again, the wheel steps the value
// shown by 0.01 anywhere on the panel, Tab runs Normalize, chart type, Smoothing box, sample
// count and round. No window system here: the UI thread feeds it. Plain logic, testable alone.

#include <string>
#include <vector>

#include "abi/SettingRecords.h"
#include "effect/settings/PanelGeometry.h"

// The settings by their records' indices.
enum UiSetting {
    SettingSamples = samplesProperty,
    SettingNormalize = normalizeProperty,
    SettingSmoothing = smoothProperty,
    SettingChartType = chartTypeProperty,
    UiSettingCount = settingCount,
};

struct PanelValues {
    int sampleCount = defaultSampleCount;
    bool normalize = defaultNormalize == 1;
    double smoothing = defaultSmoothing;
    int chartType = defaultChartType;
};

// A value the user chose, for the host's control port.
struct SettingChange {
    UiSetting setting;
    double value;
};

// The keys the panel knows, whatever the window system calls them.
enum PanelKey {
    KeyOther,
    KeyReturn,
    KeyTab,
    KeyBackTab,
    KeyEscape,
    KeyBackspace,
    KeyDelete,
    KeyLeft,
    KeyRight,
    KeyHome,
    KeyEnd,
    KeyUp,
    KeyDown,
    KeySpace
};

enum PanelFocus { FocusNone = -1, FocusNormalize, FocusChartType, FocusSmoothing, FocusSamples };

struct UiRect {
    int x, y, width, height;
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class PanelModel {
  public:
    PanelModel();

    // The window's client size; the controls keep the module's places.
    void setClientSize(int width, int height);
    int clientWidth() const { return width; }
    int clientHeight() const { return height; }

    // A value from the host (its control port): shown at once; the box's text too, as the module
    // rewrites it.
    void setFromHost(UiSetting s, double value);
    const PanelValues& values() const { return shown; }

    // User input, in client pixels. Each returns true when the panel must be drawn again; the
    // settings chosen are queued for takeChanges.
    bool press(int x, int y);
    bool motion(int x, int y);
    bool wheel(int notches);
    bool key(PanelKey k, const std::string& typed, bool shift);
    bool focusLost(); // the window lost the keys: the box applies its text, a list closes

    std::vector<SettingChange> takeChanges();

    // What the painter draws.
    PanelFocus focus() const { return focused; }
    const std::string& smoothingText() const { return text; }
    bool textSelected() const { return selectedAll; }
    int caret() const { return caretAt; }
    // The list that is open (FocusChartType or FocusSamples), else FocusNone; its entries, the
    // highlighted one and where each lies.
    PanelFocus openList() const { return open; }
    int highlighted() const { return hot; }
    std::vector<std::string> listEntries(PanelFocus list) const;
    int listSelection(PanelFocus list) const;
    UiRect listEntryRect(int entry) const;
    UiRect listRect() const;
    // A control's place; lists at their closed height.
    UiRect controlRect(PanelControl c) const;

  private:
    void applyText();
    void choose(PanelFocus list, int entry);
    void setSmoothing(double v);
    void showSmoothing();
    void moveFocus(bool back);
    std::vector<int> sampleEntries() const;

    int width = 0, height = 0;
    PanelValues shown;
    std::string text;
    bool selectedAll = false;
    int caretAt = 0;
    PanelFocus focused = FocusNone;
    PanelFocus open = FocusNone;
    int hot = -1;
    std::vector<SettingChange> changes;
};

// Closed height of a drop-down list, and the height of one entry of it.
const int listClosedHeight = 22;
const int listEntryHeight = 16;
