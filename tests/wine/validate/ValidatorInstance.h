// One effect instance as the validator hosts it: loaded through the exports, driven by slot
// index, watched through its callbacks; nothing of the effect's own layout is read. Its window
// is found through getWindow and its visible chart among the window's children.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "scopehost/hostlib/EffectModule.h"
#include "scopehost/hostlib/HostCallbacks.h"
#include "scopehost/hostlib/ProcessGate.h"
#include "scopehost/hostlib/PropertyList.h"
#include "tests/wine/common/Pixels.h"

// The four settings as a host stores them.
struct EffectState {
    int32_t samples = 1024;
    int32_t normalize = 1;
    double smooth = 0.6;
    int32_t chartType = 0;
};

bool operator==(const EffectState& a, const EffectState& b);
std::string describeState(const EffectState& s);

class ValidatorInstance {
  public:
    explicit ValidatorInstance(hostlib::EffectModule& module);
    ~ValidatorInstance(); // unloads; the thread that loaded it
    ValidatorInstance(const ValidatorInstance&) = delete;
    ValidatorInstance& operator=(const ValidatorInstance&) = delete;

    // LoadEffect answering the block length and sample format; the window stays hidden.
    bool load(int32_t blockLength = 512, int32_t sampleFormat = 1);
    void unload();

    HWND window() const;      // slot 13
    HWND chartWindow() const; // the window's visible chart
    HWND childOfClass(const char* className, int nth = 0) const;
    void show(); // as a host shows it, then paints
    void start();
    void stop();
    // setBlockLength and setBlockLength1 with kind 1: the next process gets `length` samples.
    void announceBlockLength(int32_t length);

    // registerProperties, as the host decodes them.
    std::vector<HostProperty> properties();
    // getParameter/setParameter by index; `answer` gets getParameter's result.
    int32_t getInt(int32_t index, int32_t* answer = nullptr) const;
    double getDouble(int32_t index, int32_t* answer = nullptr) const;
    void setInt(int32_t index, int32_t value) const;
    void setDouble(int32_t index, double value) const;
    EffectState readState() const;
    void writeState(const EffectState& s) const;

    // Pumps messages until the effect has copied `pictures` more pictures for display (its
    // displayEnd), then lets the chart paint. False after `timeoutMs`.
    bool waitForPictures(int pictures = 1, int timeoutMs = 3000);
    PixelImage picture() const; // the visible chart's client area

    uint64_t refreshes() const { return displayEnds.load(); }
    uint64_t settingChanges(int index) const { return index >= 0 && index < 4 ? changes[index].load() : 0; }
    uint64_t bracketFaults() const { return faultyBrackets.load(); }

    void* effect = nullptr;
    hostlib::HostCallbacks callbacks;
    // Held from displayBegin to displayEnd and around every process call of an audio thread.
    ProcessGate gate;
    double fullScale = 32768.0;

  private:
    void onCallback(const hostlib::CallbackRecord& r);

    hostlib::EffectModule& module;
    DWORD ownerThread = 0;
    std::atomic<uint64_t> displayEnds{0};
    std::atomic<uint64_t> changes[4] = {};
    std::atomic<uint64_t> faultyBrackets{0}; // off the window's thread, nested or unmatched
    std::atomic<int> open{0};
};

// Pixels that differ between two pictures of one size; -1 when their sizes differ.
int differingPixels(const PixelImage& a, const PixelImage& b);
// Pixels of any colour but the most common one (the chart's background).
int drawnPixels(const PixelImage& image);
