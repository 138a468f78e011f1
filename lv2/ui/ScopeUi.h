#pragma once
// One open UI: the window, the panel strip, the chart and the source of its pictures, driven by
// the host's idle calls on its UI thread. Settings chosen on the panel go to the host's control
// ports through the write function; the host's port values come back through controlEvent.

#include <cairo/cairo.h>
#include <cstdint>
#include <memory>
#include <string>

#include "lv2/ui/ChartView.h"
#include "lv2/ui/PanelModel.h"
#include "lv2/ui/PanelPainter.h"
#include "lv2/ui/PictureSource.h"
#include "lv2/ui/X11Window.h"

// Sends one control value to the host: (port, value).
using WriteControl = void (*)(void* context, uint32_t port, float value);

struct UiControlPorts {
    uint32_t ports[UiSettingCount]; // indexed by UiSetting
};

class ScopeUi {
  public:
    ScopeUi(const UiControlPorts& ports, WriteControl write, void* writeContext,
            std::unique_ptr<PictureSource> source);
    ~ScopeUi();
    ScopeUi(const ScopeUi&) = delete;
    ScopeUi& operator=(const ScopeUi&) = delete;

    // The window, a child of parent (0: a window of its own). Empty on success, else why not.
    std::string open(unsigned long parent);
    unsigned long windowId() const { return window.id(); }

    // A control port's value from the host, read as the plug-in reads it (a value its setting
    // does not accept keeps the one in force); other ports are not the panel's.
    void controlEvent(uint32_t port, float value);
    // Shows or hides a window of its own (a host without embedding).
    void setVisible(bool visible);

    // The host's idle call: input, the refresh when due, the window brought up to date.
    // Returns false once a window of its own was closed.
    bool idle();
    // The host's (or its window's) new size for the UI.
    void resize(int width, int height);

    // Brings the frame up to date: at a refresh the latest picture, when it is a new one, drawn
    // into the chart (and any chart that must be drawn again, at any call), the strip where it
    // changed, an open list over the chart. True when the frame changed. idle() calls it; so do
    // the tests and the benchmark.
    bool composeFrame(bool refresh);
    cairo_surface_t* frame() const { return back; }
    PanelModel& panelModel() { return panel; }
    PictureSource& pictures() { return *source; }

  private:
    void sendChanges();
    void panelChanged(bool listWasOpen);
    void applyLocally(UiSetting s);
    void setClientSize(int width, int height);

    UiControlPorts ports;
    WriteControl write;
    void* writeContext;
    std::unique_ptr<PictureSource> source;
    X11Window window;
    PanelModel panel;
    PanelPainter panelPainter;
    ChartView chart;
    cairo_surface_t* back = nullptr;
    bool embedded = false;
    bool closed = false;
    bool chartDirty = true; // the chart must be drawn even without a new picture
    bool stripDirty = true;
    bool exposed = true;
    int64_t lastRefreshMs = 0;
};
