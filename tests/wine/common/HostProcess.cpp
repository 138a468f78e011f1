/*
 * Runs the host program with its output going to files in a scratch folder, and turns what it
 * leaves behind into values a test can check. runHost builds one quoted command line, waits for
 * the process to end and only then reads the streams back. For pictures, decodeImage fills a
 * DecodedImage that findGreenMarkers reduces to statistics in a single pass. GDI+ must already be
 * started in the process when decodeImage is called.
 */
#include "tests/wine/common/HostProcess.h"

#include <windows.h>

#include <gdiplus.h>

#include <cmath>

#include "scopehost/hostlib/HostPaths.h"
#include "tests/wine/common/HostFiles.h"

namespace gp = Gdiplus::DllExports;

namespace {

// An empty argument is quoted as well, since it would otherwise vanish from the command line.
std::string quoted(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string out = "\"";
    for (char c : arg)
        out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}

// The TRUE in the security attributes lets the child inherit the handle. Read access is there for
// readBack, which uses the same handle afterwards.
HANDLE inheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &sa, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
}

std::string readBack(HANDLE file) {
    std::string text;
    // The inherited handle shares its file position with this one, so after the run it stands
    // behind the child's last output.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        for (DWORD i = 0; i < got; ++i)
            if (buffer[i] != '\r') text += buffer[i];
    return text;
}

} // namespace

std::string hostExePath() {
    return besideProgram("lumivector-host.exe");
}

HostRun runHost(const std::vector<std::string>& args, unsigned timeoutMs, const std::string& folder) {
    HostRun run;
    // Files, unlike pipes, cannot fill up and block the child while this process waits. The folder
    // is removed on return, after both handles are closed.
    ScratchFolder streams("host-streams");
    HANDLE out = inheritableFile(streams.file("out.txt"));
    HANDLE err = inheritableFile(streams.file("err.txt"));
    std::string command = quoted(hostExePath());
    for (const std::string& a : args)
        command += " " + quoted(a);

    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into its command line, so it gets a modifiable buffer with its own
    // terminator.
    std::wstring line = widen(command);
    line.push_back(0);
    const std::wstring where = widen(folder);
    run.started = CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                                 folder.empty() ? nullptr : where.c_str(), &si, &pi) != 0;
    if (run.started) {
        // A host that outlasts the timeout is ended, and the test sees 0xDEAD as its exit code.
        if (WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 0xDEAD);
        // TerminateProcess returns before the process is gone; this wait makes the exit code and
        // the output final.
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &run.exitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    // If the start failed, both texts are empty and exitCode keeps its initial 0xFFFFFFFF.
    run.out = readBack(out);
    run.err = readBack(err);
    CloseHandle(out);
    CloseHandle(err);
    return run;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // The last line may lack a newline.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool decodeImage(const std::string& path, DecodedImage& image) {
    const std::wstring wide = widen(path);
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (gp::GdipCreateBitmapFromFile(wide.c_str(), &bitmap) != Gdiplus::Ok || !bitmap) return false;
    UINT w = 0, h = 0;
    gp::GdipGetImageWidth(bitmap, &w);
    gp::GdipGetImageHeight(bitmap, &h);
    Gdiplus::GpRect all(0, 0, static_cast<INT>(w), static_cast<INT>(h));
    Gdiplus::BitmapData data = {};
    // Locking as 32bppARGB makes GDI+ convert other formats, so each pixel reads as one 0xAARRGGBB
    // value.
    bool ok = w > 0 && h > 0 &&
              gp::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) ==
                  Gdiplus::Ok;
    if (ok) {
        image.width = static_cast<int>(w);
        image.height = static_cast<int>(h);
        image.argb.resize(static_cast<size_t>(w) * h);
        for (UINT y = 0; y < h; ++y) {
            // Stride is the distance between rows in bytes, so it is added before the cast to
            // pixels.
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) + y * data.Stride);
            for (UINT x = 0; x < w; ++x)
                image.argb[static_cast<size_t>(y) * w + x] = row[x];
        }
        gp::GdipBitmapUnlockBits(bitmap, &data);
    }
    gp::GdipDisposeImage(bitmap);
    return ok;
}

GreenMarkers findGreenMarkers(const DecodedImage& image) {
    GreenMarkers g;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    // The minima start at the image size so that the first marker lowers them.
    g.minX = image.width;
    g.minY = image.height;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.at(x, y);
            const int r = (p >> 16) & 0xFF, gr = (p >> 8) & 0xFF, b = p & 0xFF;
            if (!(gr > 150 && r < 80 && b < 80)) continue;
            ++g.count;
            g.points.emplace_back(x, y);
            sx += x;
            sy += y;
            sxx += double(x) * x;
            syy += double(y) * y;
            sxy += double(x) * y;
            if (x < g.minX) g.minX = x;
            if (x > g.maxX) g.maxX = x;
            if (y < g.minY) g.minY = y;
            if (y > g.maxY) g.maxY = y;
        }
    // Without markers there is nothing to divide by; minX and minY then still hold the image size.
    if (g.count == 0) return g;
    const double n = g.count;
    g.meanX = sx / n;
    g.meanY = sy / n;
    // Mean of the squares less the square of the mean: x values 1 and 3 give 5 - 4 = 1.
    const double vx = sxx / n - g.meanX * g.meanX, vy = syy / n - g.meanY * g.meanY;
    // Rounding can push a variance of zero slightly below it, where sqrt would give NaN.
    g.sdX = std::sqrt(vx > 0 ? vx : 0);
    g.sdY = std::sqrt(vy > 0 ? vy : 0);
    const double cov = sxy / n - g.meanX * g.meanY;
    // Markers in a single row or column have no spread in one direction, and their correlation is
    // reported as 0.
    g.correlation = g.sdX > 0 && g.sdY > 0 ? cov / (g.sdX * g.sdY) : 0;
    return g;
}

double GreenMarkers::share(int left, int top, int right, int bottom) const {
    if (points.empty()) return 0.0;
    int inside = 0;
    // Each comparison adds 0 or 1, so 3 of 4 markers inside give 0.75.
    for (const auto& p : points)
        inside += p.first >= left && p.first < right && p.second >= top && p.second < bottom;
    return static_cast<double>(inside) / points.size();
}
