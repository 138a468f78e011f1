// The phase-scope effect: the one ZREffect the module creates. It owns the settings, the
// signal path's display buffers, the settings dialog with its controls and the four graphs.
#pragma once

#include <atomic>

#include "abi/ZREffect.h"
#include "effect/ChartSetup.h"
#include "effect/dsp/SignalPath.h"
#include "effect/settings/ChartType.h"
#include "effect/settings/PanelGeometry.h"
#include "effect/settings/SampleCounts.h"
#include "effect/settings/ShrinkGuard.h"

class LumivectorGraph;

class PlugIn : public ZREffect {
  public:
    PlugIn(HostCallback callback, int32_t cookie, HWND parent);

    // Host-facing operations (slot numbers as the host knows them).
    void* deletingDestructor(unsigned flags) override;                                  // 0
    void getName(char* text) override;                                                  // 1
    void start() override;                                                              // 2
    int32_t process(double*** inputs, double*** outputs, int32_t reserved) override;    // 3, audio thread
    void stop() override;                                                               // 4
    bool getPinName(int32_t index, int32_t word, char* text) override;                  // 5
    int32_t forward2(int32_t a, int32_t b) override;                                    // 8
    int32_t forward3(int32_t a, int32_t b) override;                                    // 9
    void setParameter(int32_t index, void* value, int32_t word) override;               // 10
    int32_t getParameter(int32_t index, void* value) override;                          // 11
    int32_t getStreamFormat(int32_t word, int32_t kind, void* record) override;         // 12
    HWND getWindow() override;                                                          // 13
    void setBlockLength1(int32_t value, int32_t kind) override;                         // 19
    void setBlockLength(int32_t value, int32_t kind) override;                          // 20
    int32_t stepParameter(int32_t index, int32_t p, int32_t q, double* value) override; // 24
    void registerProperties() override;                                                 // 25

    // Display: buffers, series, timer and the visible chart (dialog thread).
    void allocateDisplay(); // new buffers swapped in for the old, then the series to match
    void releaseDisplay();
    void refreshDisplay();
    void onDisplayTimer(UINT_PTR timerId);
    void applyChartType(int32_t type);
    // Settings shared by the panel and the host properties.
    void applySampleCount(int32_t n);
    void applySmoothing(double v);
    void applyNormalize(int32_t value);
    LumivectorGraph* graphOf(int type) const; // the graph of a ChartType, null outside 0..3

    // Settings panel (dialog thread).
    static INT_PTR CALLBACK panelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK smoothingEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    void layoutPanel();
    void limitPanelSize(int edge, RECT* dragRect);
    void noteSizeRequest(const WINDOWPOS* request);
    void reassertPanelSize();
    void onPanelCommand(HWND control, WPARAM wParam);
    void onPanelWheel(WPARAM wParam);
    void applyTypedSmoothing(); // the edit box's text, where it is a number; the text shown again
    void showSmoothing();       // the edit box shows the current smoothing in its usual format

    // Fields a host thread may read while another writes them are atomics.
    std::atomic<int32_t> blockLength;
    std::atomic<int32_t> blockLength1;
    int32_t active = 1;
    SignalPath signal; // sampleCount, normalize, smoothing, the eight buffers, blockPos, fillCount
    double fullScale = int16FullScale;
    // getParameter reads it on any host thread.
    std::atomic<ChartType> chartType{static_cast<ChartType>(defaultChartType)};
    HFONT controlFont = nullptr;
    HWND normalizeButton = nullptr;
    HWND chartTypeCombo = nullptr;
    HWND samplesCombo = nullptr;
    HWND smoothingEdit = nullptr;
    HWND smoothingLabel = nullptr;
    HWND dialog = nullptr;
    int32_t panelInSizeMove = 0;
    bool reassertPending = false;
    ShrinkGuard shrinkGuard; // which shrinks of the frame by a window manager the window answers
    LumivectorGraph* graphLR = nullptr;
    LumivectorGraph* graphMS = nullptr;
    LumivectorGraph* graphLinear = nullptr;
    LumivectorGraph* graphCircular = nullptr;
    LumivectorGraph* currentGraph = nullptr;
    int32_t sampleCountTable[sampleCountTableSize];
    int32_t chartTypeTable[chartTypeCount];
    AxisRange axisRanges[chartTypeCount];
    DWORD dialogThread = 0; // the thread that owns the dialog, graphs and timer
    int dpi = baseDpi;      // the display's, read at creation: the panel and the charts scale with it

  protected:
    ~PlugIn();

  private:
    void createGraphs(int width, int height);
    void createControls();
    // Where the panel's texts do not fit their controls in the face the system gave: another face
    // or, as a last resort, a lower height (effect/settings/PanelFonts.h).
    void fitControlFont();
    // Runs window work on the dialog's thread when a host calls from another one.
    bool onDialogThread() const;
    void sendToDialog(UINT message, WPARAM wParam, LPARAM lParam);
    void notifyHost(int32_t setting);
};

// Private messages through which host threads hand window work to the dialog's thread.
enum PanelMessage : UINT {
    panelRunStart = WM_APP + 1,
    panelRunStop,
    panelRunSetParameter,
    panelRunDestroy,
    panelReassertSize, // the dialog's own: its window again at the size it holds
};

static_assert(std::atomic<ChartType>::is_always_lock_free && std::atomic<int32_t>::is_always_lock_free,
              "a host thread reading a setting must not fall back to a lock");

constexpr UINT_PTR displayTimerId = 1;
constexpr UINT displayPeriodMs = 190;
constexpr WORD editKeyNotification = 0x8064;
constexpr WORD editLeaveNotification = 0x8065;
