/*
 * Cuts a file into parts of whole windows, measures them on worker threads and hands the windows
 * to the caller in file order. The constructor fixes the window and part counts. In `run`, a
 * worker claims the next part number under the lock, has `measure` read and analyse it without the
 * lock, and leaves the result in a ring slot. The calling thread empties the slots in part order,
 * adds to the totals and calls `take`. The ring and its counters are shared under one mutex; the
 * calling thread alone changes the totals.
 */
#include "scopehost/report/SegmentedAnalysis.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "scopehost/report/ChannelDelay.h"
#include "scopehost/report/ReportWindowCut.h"

// What a worker hands over for one part: the windows it owns and the sums over its own frames,
// both without the settling. `error` counts only when `failed` is set.
struct SegmentedAnalysis::Part {
    std::vector<DiagnosedWindow> windows;
    InputSums input;
    bool failed = false;
    std::string error;
};

SegmentedAnalysis::SegmentedAnalysis(const SegmentedAnalysisSettings& settings)
    : settings_(settings), history_(settings.sampleRate) {
    // Zero or negative settings are raised to usable ones: `partWindows` is a divisor below, and a
    // block of 0 frames could read nothing.
    settings_.threads = std::max(1, settings_.threads);
    settings_.partWindows = std::max<int64_t>(1, settings_.partWindows);
    settings_.settleWindows = std::max<int64_t>(1, settings_.settleWindows);
    settings_.blockFrames = std::max<size_t>(1, settings_.blockFrames);
    settings_.frames = std::max<int64_t>(0, settings_.frames);
    // With no frames `partCount_` stays 0, and `run` succeeds without opening a source.
    if (settings_.frames == 0) return;
    // The window of the last frame: below 10 Hz some windows hold none, so step to it.
    const ReportWindowCut cut(settings_.sampleRate);
    int64_t last = static_cast<int64_t>(static_cast<double>(settings_.frames - 1) * 10.0 / cut.sampleRate());
    while (last > 0 && cut.boundary(last) > settings_.frames - 1)
        --last;
    // At 4 Hz with 2 frames the estimate is window 2, but windows 3 and 4 both start at frame 1,
    // so `last` ends at 4 and the count is 5.
    while (cut.boundary(last + 1) <= settings_.frames - 1)
        ++last;
    windowCount_ = last + 1;
    // Rounded up: 100 windows in parts of 40 make 3 parts, the last of 20 windows.
    partCount_ = (windowCount_ + settings_.partWindows - 1) / settings_.partWindows;
}

void SegmentedAnalysis::measure(int64_t part, FrameSource& source, ReportAnalysis& analysis,
                                Part& out) const {
    const ReportWindowCut cut(settings_.sampleRate);
    const int64_t first = part * settings_.partWindows;
    const int64_t end = std::min(windowCount_, first + settings_.partWindows);
    const bool last = end >= windowCount_;
    const int64_t settleFrom = std::max<int64_t>(0, first - settings_.settleWindows);
    // At 44100 Hz with the default part and settling lengths, part 2 owns windows 80 to 119: it
    // reads from frame 343980 (window 78) and owns frames 352800 up to, but not including, 529200.
    const int64_t readFrom = cut.boundary(settleFrom), ownFrom = cut.boundary(first);
    const int64_t ownTo = last ? settings_.frames : cut.boundary(end);
    // Past the part, as far as its last window's delay looks ahead.
    const int64_t readTo =
        last ? settings_.frames
             : std::min(settings_.frames, cut.boundary(end + 1) + delayMaxLag(cut.sampleRate()) + 1);

    // Numbering starts at the settling window, so `keep` can compare window indexes with `first`
    // and `end`, which count from the file's start.
    analysis.restart(settleFrom);
    std::vector<double> left(settings_.blockFrames), right(settings_.blockFrames);
    std::vector<DiagnosedWindow> done;
    out.windows.reserve(static_cast<size_t>(end - first));
    if (!source.seek(readFrom, out.error)) {
        out.failed = true;
        return;
    }
    // The part's own windows leave `done` as they come, the settling ones are dropped.
    auto keep = [&](bool all) {
        for (DiagnosedWindow& w : done)
            if (w.phase.index >= first && (all || w.phase.index < end)) out.windows.push_back(std::move(w));
        done.clear();
    };
    int64_t at = readFrom;
    bool ended = false;
    while (at < readTo) {
        const size_t want =
            static_cast<size_t>(std::min<int64_t>(readTo - at, static_cast<int64_t>(left.size())));
        size_t got = 0;
        if (!source.read(left.data(), right.data(), want, got, out.error)) {
            out.failed = true;
            return;
        }
        if (got == 0) {
            ended = true; // shorter than its header says
            break;
        }
        // Only the part's own frames count in the input sums.
        size_t i = 0;
        while (i < got) {
            const int64_t frame = at + static_cast<int64_t>(i);
            const bool own = frame >= ownFrom && frame < ownTo;
            // A run stops where ownership changes. With `ownFrom` 352800, a block of 4096 from
            // frame 352172 is fed as 628 settling frames, then 3468 own ones.
            const int64_t edge = frame < ownFrom ? ownFrom : own ? ownTo : readTo;
            const size_t n =
                static_cast<size_t>(std::min<int64_t>(edge - frame, static_cast<int64_t>(got - i)));
            analysis.feed(left.data() + i, right.data() + i, n, done, own);
            i += n;
        }
        at += static_cast<int64_t>(got);
        keep(last);
    }
    // At the file's end the windows still open close as they would in one pass.
    if (last || ended || readTo >= settings_.frames)
        analysis.finish(done);
    else
        analysis.flush(done);
    // Even after `finish`, a part that is not the last drops windows from `end` on: the next part
    // reports them.
    keep(last);
    out.input = analysis.inputSums();
}

// Meant for one call per object: the totals are added to and not cleared at the start.
bool SegmentedAnalysis::run(const OpenFrameSource& open,
                            const std::function<bool(std::vector<DiagnosedWindow>&, std::string&)>& take,
                            std::string& error) {
    if (partCount_ == 0) return true;
    const int workers = static_cast<int>(std::min<int64_t>(settings_.threads, partCount_));
    std::vector<std::unique_ptr<FrameSource>> sources;
    // Sources are opened before any thread starts, so a failure here can return without joining.
    for (int k = 0; k < workers; ++k) {
        sources.push_back(open(error));
        if (!sources.back()) return false;
    }
    // Parts wait in a ring; a worker takes a part only once its slot is free, so the reading
    // stays at most that far ahead of `take`.
    const int64_t ring = workers + 1;
    std::vector<Part> slots(static_cast<size_t>(ring));
    std::vector<bool> ready(static_cast<size_t>(ring), false);
    std::mutex lock;
    std::condition_variable changed;
    int64_t next = 0, consumed = 0;
    bool stop = false;

    std::vector<std::thread> threads;
    for (int k = 0; k < workers; ++k)
        threads.emplace_back([&, k] {
            // One set of measures a thread, started afresh for each part: their tables and
            // buffers are made once.
            ReportAnalysis analysis(settings_.sampleRate, 0, false);
            for (;;) {
                int64_t part;
                {
                    std::unique_lock<std::mutex> hold(lock);
                    // With 4 workers the ring has 5 slots: part 7 shares slot 2 with part 2, so it
                    // is claimed only once `consumed` has reached 3.
                    changed.wait(hold, [&] { return stop || next >= partCount_ || next < consumed + ring; });
                    if (stop || next >= partCount_) return;
                    part = next++;
                }
                Part result;
                measure(part, *sources[static_cast<size_t>(k)], analysis, result);
                std::lock_guard<std::mutex> hold(lock);
                // A failed part is stored like any other, so its error surfaces in file order,
                // after the windows before it have gone to `take`.
                slots[static_cast<size_t>(part % ring)] = std::move(result);
                ready[static_cast<size_t>(part % ring)] = true;
                changed.notify_all();
            }
        });
    // Has to run before every return once the threads exist, as they use this function's locals by
    // reference. A worker busy with a part completes it before it sees `stop`.
    auto end = [&] {
        {
            std::lock_guard<std::mutex> hold(lock);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& t : threads)
            t.join();
    };

    for (int64_t part = 0; part < partCount_; ++part) {
        Part got;
        {
            std::unique_lock<std::mutex> hold(lock);
            const size_t slot = static_cast<size_t>(part % ring);
            changed.wait(hold, [&] { return ready[slot]; });
            got = std::move(slots[slot]);
            // Slot and flag are cleared in the same locked step that raises `consumed`, which lets
            // a worker claim part + ring for this slot.
            slots[slot] = Part();
            ready[slot] = false;
            consumed = part + 1;
        }
        changed.notify_all();
        if (got.failed) {
            error = got.error;
            end();
            return false;
        }
        addInputSums(input_, got.input);
        // Comes before `take`, which gets the vector by non-const reference and may empty it.
        for (DiagnosedWindow& w : got.windows) {
            if (w.diagnosis.hasLoudness) history_.complete(w.diagnosis.loudness);
            frames_ += w.phase.sums.frames;
        }
        if (!take(got.windows, error)) {
            end();
            return false;
        }
    }
    end();
    return true;
}
