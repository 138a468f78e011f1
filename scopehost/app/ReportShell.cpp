/*
 * Supplies the Windows side of the phase report: the recording opener, the GDI+ timeline, the
 * charts and the thread count are bundled as tools and handed to the shared report run, whose
 * result becomes the exit code. The painters leave their output under part names and pass those
 * names back, so putting files in place is not done here. The chart painter opens the recording
 * and a session of its own on each call that has moments to picture. The file and folder helpers
 * give a reason in words when the system refuses a read or a listing.
 */
#include "scopehost/app/ReportShell.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "report/FileAccess.h"
#include "report/ReportFromOptions.h"
#include "scopehost/app/HostSession.h"
#include "scopehost/app/ReportInput.h"
#include "scopehost/app/SnapshotRun.h"
#include "scopehost/app/TimelinePicture.h"
#include "scopehost/hostlib/ConsoleText.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/Snapshot.h"
#include "scopehost/hostlib/WavReader.h"

namespace {

const char* const program = "lumivector-host";
const char* const formatNames = "WAV, RF64 or BW64";

// Threads measuring parts of a file at once. Under Wine a run with one takes some 34 MB, and each
// more some 0.9 MB of its own (its stacks) and 1.4 MB for each 44.1 kHz of the rate (the FFT's
// tables, the loudness meters, its windows waiting their turn): 25 MB of these keep a run under
// 64 MB, which makes eleven at 44.1 and 48 kHz, seven at 96 kHz, four at 192 kHz and one at
// 768 kHz. More than eleven make an hour a tenth faster at most.
int measuringThreads(double rate) {
    const unsigned mostThreads = 11;
    const double moreThreadsMb = 25, threadOwnMb = 0.9, threadMbPer44k = 1.4;
    const double each = threadOwnMb + threadMbPer44k * rate / 44100.0;
    // The cast rounds down, and the 1 is the first thread, outside the 25 MB. At 96 kHz each
    // further thread takes about 3.95 MB, so 6 fit and the result is 7.
    const unsigned fit = 1 + static_cast<unsigned>(moreThreadsMb / each);
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
    return static_cast<int>(std::min({fit, mostThreads, std::max(1u, std::thread::hardware_concurrency())}));
}

// Judges by the text after the last dot, with ASCII capitals lowered: "take.WAV" passes,
// "take.wav.bak" and a name without a dot do not.
bool wavName(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == "wav" || ext == "wave" || ext == "rf64" || ext == "bw64";
}

// Fills in only the part name, and only on success. GDI+ is held for the length of this call.
bool paintGdiTimeline(const PhaseTimeline& timeline, const PhaseReport& report, const std::string& title,
                      const std::string& path, ReportFile& out, std::string& error) {
    GdiplusScope gdiplus;
    if (!gdiplus.running) {
        error = "GDI+ does not start";
        return false;
    }
    std::string part;
    if (!writeTimelinePng(timeline, report, title, path, error, &part)) return false;
    out.part = part;
    return true;
}

// The charts through the module: loaded once, each moment taken from a fresh start and its lead.
PaintCharts moduleCharts(const HostOptions& host) {
    // Captures the options by value, so the returned function does not depend on the caller's copy
    // staying alive.
    return [host](const ReportRequest& request, const std::vector<ChartMoment>& moments,
                  const std::vector<std::vector<std::string>>& captions, std::vector<ReportFile>& out,
                  std::string& error) {
        if (moments.empty()) return true;
        HostOptions options = host;
        options.wavPath = request.path;
        options.snapshotDir = request.folder;
        options.quiet = true;
        WavFile wav;
        if (!openWavFile(options.wavPath, wav, error)) return false;
        AudioFeeder feeder;
        feeder.source = wavSource(wav.stream);
        HostSession session;
        // The chain stops at the first step that fails, keeping that step's reason; closeSession
        // below runs either way.
        bool ok = openSession(session, options, error) &&
                  (options.pictureWidth <= 0 ||
                   sizeForPictures(session.window, options.pictureWidth, options.pictureHeight, error)) &&
                  applySettings(session, options.settings, error);
        std::vector<PictureMoment> pictures;
        for (size_t i = 0; i < moments.size(); ++i)
            pictures.push_back({moments[i].seconds, moments[i].prefix, captions[i]});
        std::vector<PendingFile> pending;
        if (ok && runHeadless(session, feeder, options, &pending, &pictures) != 0) {
            error = "the charts were not all pictured (the reason is above)";
            ok = false;
        }
        closeSession(session);
        // Handed over even after a failure, so that the caller knows which part files were already
        // written.
        for (const PendingFile& f : pending)
            out.push_back({f.part, f.path, f.name, f.moment});
        // A read error may show only in the stream's flag, so it is checked even when the charts
        // succeeded; an earlier reason is not overwritten.
        if (ok && wav.stream.failed) {
            error = options.wavPath + ": " + wav.stream.error;
            ok = false;
        }
        return ok;
    };
}

} // namespace

// Reads in blocks of up to 64 KB until a read succeeds with 0 bytes, which marks the end. `text`
// is untouched if the file does not open, but holds what was read so far if a later read fails.
bool readFileText(const std::string& path, std::string& text, std::string& error) {
    HANDLE h = CreateFileW(systemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = "cannot read " + path + ": " + systemReason(GetLastError());
        return false;
    }
    text.clear();
    char block[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, block, sizeof block, &got, nullptr)) {
            // The reason is fetched before CloseHandle, which could replace the last error.
            error = "cannot read " + path + ": " + systemReason(GetLastError());
            CloseHandle(h);
            return false;
        }
        if (got == 0) break;
        text.append(block, got);
    }
    CloseHandle(h);
    return true;
}

bool isFolder(const std::string& path) {
    const DWORD a = GetFileAttributesW(systemPath(path).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass as a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Appends to `names` without clearing it, and sorts only this folder's files, so names already
// there keep their places. The order is by character code: "B.wav" comes before "a.wav".
bool listFolderFiles(const std::string& folder, std::vector<std::string>& names, std::string& error) {
    std::vector<std::string> found;
    WIN32_FIND_DATAW entry;
    HANDLE h = FindFirstFileW((systemPath(folder) + L"\\*").c_str(), &entry);
    if (h == INVALID_HANDLE_VALUE) {
        error = "cannot list " + folder + ": " + systemReason(GetLastError());
        return false;
    }
    do {
        // This test also drops the "." and ".." entries, which are folders.
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found.push_back(narrow(entry.cFileName));
    } while (FindNextFileW(h, &entry));
    FindClose(h);
    std::sort(found.begin(), found.end());
    names.insert(names.end(), found.begin(), found.end());
    return true;
}

int runReport(const HostOptions& options) {
    ReportTools tools;
    tools.open = openReportInput;
    tools.timeline = paintGdiTimeline;
    tools.charts = moduleCharts(options);
    tools.threads = measuringThreads;
    tools.progress = standardErrorIsTerminal();
    ReportShell shell;
    shell.program = program;
    shell.formats.isRecording = wavName;
    shell.formats.names = formatNames;
    return runReportOptions(options, tools, shell);
}
