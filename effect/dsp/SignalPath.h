#pragma once

#include <atomic>
#include <cstdint>

#include "abi/HostCallback.h"
#include "abi/SettingRecords.h"
#include "effect/dsp/TryLock.h"

// The signal path of the effect: host blocks in, pictures out.
//
// The audio thread only collects. Each call scales its samples into the picture being collected
// and, for the same indices, works out the smoothing history that the picture before it leaves
// (the picture before is complete by then, its settings known). A complete picture is published
// by swapping slot indices: no pass over its samples. The display side takes the latest complete
// picture when it refreshes and does that picture's maths (smoothing, peak, normalization,
// mid/side, polar) on buffers of its own, with the settings in force when the picture completed.
//
// Threads. Audio thread: processHostBlock only; it reads the settings once per call and touches
// the audio-side fields below only while it holds bufferLock, which it only tries. Display side:
// the thread that allocates and releases the buffers (the effect's dialog thread) also takes and
// works the pictures, so a reallocation never overlaps a display read; neither takes a lock that
// the audio thread waits for, but a reallocation holds bufferLock for its swap, so process skips
// that block. Settings may be set from any thread.

// One picture as the audio thread leaves it.
struct PictureSlot {
    double* left = nullptr; // the collected samples at full scale 1, non-finite ones as 0
    double* right = nullptr;
    double* historyLeft = nullptr; // the smoothed picture before this one, which smoothing blends in
    double* historyRight = nullptr;
    // Settings in force when the picture completed.
    double smoothing = 0.0;
    int normalize = 0;
    bool historyCleared = false; // the history was cleared meanwhile: zeros are blended in instead
    uint32_t number = 0;         // 1 for the first picture after an allocation; 0: no picture
};

constexpr int pictureSlotCount = 3; // collecting, latest, shown: a triple buffer

// How far the display has worked a picture: each stage needs the ones before it.
enum PictureStage : int {
    noStage = 0,
    lissajousStage = 1, // leftBuffer, rightBuffer: smoothed and normalized
    midSideStage = 2,   // sideBuffer, midBuffer
    polarStage = 3,     // angleBuffer, radiusBuffer
};

struct SignalPath {
    // Settings: any thread may set them; the audio thread reads them once per call and records
    // them with each picture it completes.
    std::atomic<int> sampleCount{defaultSampleCount}; // N of the next allocation; set by the display side
    std::atomic<int> normalize{defaultNormalize};     // normalize only when exactly 1
    std::atomic<double> smoothing{defaultSmoothing};  // 0 leaves the history alone
    std::atomic<uint32_t> historyClears{0};           // counted by clearSmoothingHistory
    double inverseFullScale = 1.0 / int16FullScale;

    // Audio side, under bufferLock.
    int blockPos = 0;     // 0 between calls
    int fillCount = 0;    // samples of the picture being collected
    int bufferLength = 0; // samples in each buffer as allocated; 0 while they do not exist
    PictureSlot slots[pictureSlotCount];
    int collecting = 0;      // the slot being filled
    int history = 1;         // the last slot published, whose smoothing the collection works out
    uint32_t completed = 0;  // pictures completed since the allocation
    uint32_t clearsSeen = 0; // historyClears as the audio thread last read it
    bool clearPending = false;
    std::atomic<int> latest{1};             // the slot published last, with pictureFresh while not yet taken
    std::atomic<uint32_t> skippedBlocks{0}; // blocks of samples not collected: no buffers, or a swap

    // Display side: the picture the charts show.
    int showing = 2;
    uint32_t shownNumber = 0; // the number of the picture in the buffers below; 0: none yet
    PictureStage shownStage = noStage;
    double* leftBuffer = nullptr;
    double* rightBuffer = nullptr;
    double* sideBuffer = nullptr;
    double* midBuffer = nullptr;
    double* angleBuffer = nullptr;
    double* radiusBuffer = nullptr;

    TryLock bufferLock; // excludes reallocation from process
};

constexpr int pictureFresh = 4; // flag in SignalPath::latest beside the slot index

static_assert(std::atomic<int>::is_always_lock_free, "the audio thread must not fall back to a mutex");
static_assert(std::atomic<uint32_t>::is_always_lock_free, "the audio thread must not fall back to a mutex");
static_assert(std::atomic<double>::is_always_lock_free, "the audio thread must not fall back to a mutex");

// Control thread (the display side). Allocates every buffer with sampleCount zeros and swaps them
// in for any previous ones, which are freed; collection and display restart (fillCount 0, no
// picture shown). Returns false and leaves every buffer null (previous ones freed) if
// sampleCount < 1 or an allocation fails. bufferLock is held only for the swap, so the audio
// thread misses at most one block.
bool allocateBuffers(SignalPath& s);

// Control thread (the display side). Frees every buffer and sets them null; fillCount 0.
void releaseBuffers(SignalPath& s);

// Control thread (the display side). Pictures of n samples from now on: sampleCount := n and the
// buffers of that length built, then swapped in for the old ones, so that process skips at most
// the one block that meets the swap. As allocateBuffers otherwise.
bool changeSampleCount(SignalPath& s, int n);

// Any thread. The next picture to complete blends zeros instead of the history it has.
void clearSmoothingHistory(SignalPath& s);

// Any thread. Settings for the pictures that complete from the next process call on.
void setSmoothing(SignalPath& s, double smoothing);
void setNormalize(SignalPath& s, int normalize);

// Audio thread: the whole of the effect's process(). Always returns 1.
// inputs and outputs are arrays of two entries (left, right); entry ch points to a location that
// holds the address of channel ch's blockLength samples, or null. The outputs get a bit-exact copy
// of the inputs (zeros for a missing input, nothing for a missing output), then the inputs are
// collected into the picture, which is published each time it is complete. A null array counts as
// two missing channels, a negative blockLength as 0. The collection is skipped for this block when
// the buffers do not exist or a reallocation holds bufferLock (counted in skippedBlocks). Runs with denormals
// flushed and gives the caller's floating-point state back; O(blockLength) whatever N is; no allocation, no
// waiting, no OS calls.
int processHostBlock(SignalPath& s, double*** inputs, double*** outputs, int blockLength);

// Audio thread: the same for a host of float samples, as an LV2 host passes them. inputs[ch] and
// outputs[ch] are the channels' samples or null, and may be the same buffer. Each float is widened
// to double and collected times inverseFullScale: at 1.0, the picture of a float x is the one the
// module collects from the double x * 32768 at 16-bit full scale, bit for bit, for every float
// but those below float's normal range (|x| < 2^-126), which the flush to zero makes 0.
void processFloatBlock(SignalPath& s, const float* const inputs[2], float* const outputs[2], int length);

// Display side. Takes the latest complete picture when one completed since the last take, and
// works the shown picture up to stage (with denormals flushed, as on the audio thread). Returns
// true when the shown picture is a new one. Before the first picture the buffers keep their zeros.
bool showLatestPicture(SignalPath& s, PictureStage stage);

// The smoothing step, element by element, for a smoothing above 0: dst = history * s + x * (1 - s),
// with zeros for a null history. Both sides use it, so both give the same bits.
void smoothInto(const double* x, const double* history, double smoothing, double* dst, int n);
