// Running the real lumivector-host.exe (beside the test) as a user does, and reading what it
// wrote: its exit code, its output, and its PNG pictures.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct HostRun {
    unsigned long exitCode = 0xFFFFFFFF;
    std::string out; // stdout, CR removed
    std::string err; // stderr, CR removed
    bool started = false;
};

std::string hostExePath();
// Runs the host with `args` (UTF-8, each quoted as needed) in `folder` (empty: this process's
// folder), waiting up to timeoutMs.
HostRun runHost(const std::vector<std::string>& args, unsigned timeoutMs = 60000,
                const std::string& folder = "");

// Lines of a text, without empty ones.
std::vector<std::string> linesOf(const std::string& text);

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb; // row-major, top row first
    uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

// Decodes a picture file with GDI+ (GdipCreateBitmapFromFile); false if GDI+ cannot.
bool decodeImage(const std::string& path, DecodedImage& image);

// Where the scope's green markers are (g > 150, r < 80, b < 80), as pixel statistics.
struct GreenMarkers {
    int count = 0;
    double meanX = 0, meanY = 0, sdX = 0, sdY = 0;
    double correlation = 0; // of x and y (screen y grows downwards)
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::vector<std::pair<int, int>> points;
    // The share of the markers inside [left, right) x [top, bottom): robust to a stray pixel.
    double share(int left, int top, int right, int bottom) const;
};
GreenMarkers findGreenMarkers(const DecodedImage& image);
