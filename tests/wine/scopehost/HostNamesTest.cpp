// Names through the real host as a Unix shell gives them: every path printed as typed (or its
// absolute form), names with a newline, carriage return or tab read and written, a backslash
// Wine cannot pass and a name too long refused with the reason named.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scopehost/hostlib/HostPaths.h"
#include "tests/wine/common/HostFiles.h"
#include "tests/wine/common/HostProcess.h"

namespace {

std::vector<uint8_t> toneFile() {
    ByteWriter samples;
    for (int i = 0; i < 44100; ++i) {
        const double v = 0.5 * std::sin(2 * 3.141592653589793 * 441 * i / 44100.0);
        samples.pcm16(v).pcm16(0.5 * v);
    }
    return riffImage("WAVE", {{"fmt ", formatBody(1, 2, 44100, 16)}, {"data", samples.b}});
}

// Files and folders by their Unix names, through the host's own way to them.
bool writeUnixFile(const std::string& unixName, const std::vector<uint8_t>& bytes) {
    return writeFile(narrow(systemPath(unixName)), bytes);
}
bool unixFileExists(const std::string& unixName) {
    return fileExists(narrow(systemPath(unixName)));
}

// A scratch folder known by its Unix name, emptied through that name (names with control
// characters have no Windows name to delete them by).
struct UnixScratch {
    explicit UnixScratch(const char* tag) : folder(tag), unix(fullPath(folder.path)) {}
    ~UnixScratch() { removeTree(systemPath(unix)); }
    ScratchFolder folder;
    std::string unix;
};

TEST(HostNames, EveryPathIsPrintedAsTypedOrItsAbsoluteForm) {
    UnixScratch scratch("typed");
    const std::string& dir = scratch.unix;
    ASSERT_EQ('/', dir[0]) << dir;
    ASSERT_TRUE(writeUnixFile(dir + "/take.wav", toneFile()));
    const ::HostRun run =
        runHost({"--wav", dir + "/take.wav", "--at", "0.5", "--snapshot", dir + "/./sub/../out"});
    ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
    EXPECT_NE(std::string::npos, run.out.find("source   " + dir + "/take.wav: ")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("wrote " + dir + "/out/lissajous-left-right.png (")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("/dev/")) << run.out; // never the disk's device
    EXPECT_TRUE(unixFileExists(dir + "/out/polar-circular.png"));
}

TEST(HostNames, NewlinesCarriageReturnsAndTabsWorkInEveryName) {
    UnixScratch scratch("controls");
    const std::string& dir = scratch.unix;
    const std::string wav = dir + "/take\none\ttwo\r.wav", out = dir + "/out\nput\tfolder\r/inner";
    ASSERT_TRUE(writeUnixFile(wav, toneFile()));
    const ::HostRun run = runHost({"--wav", wav, "--at", "0.5", "--snapshot", out});
    ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
    for (const char* chart : {"lissajous-left-right.png", "polar-circular.png"})
        EXPECT_TRUE(unixFileExists(out + "/" + chart)) << chart;
    // Printed with the characters spelled out, so that every line stays one line.
    EXPECT_NE(std::string::npos, run.out.find("source   " + dir + "/take\\none\\ttwo\\r.wav: ")) << run.out;
    EXPECT_NE(std::string::npos,
              run.out.find("wrote " + dir + "/out\\nput\\tfolder\\r/inner/polar-linear.png"))
        << run.out;
    const ::HostRun report = runHost({"--wav", wav, "--report", out + "/re\tport\n", "--no-charts"});
    ASSERT_EQ(0u, report.exitCode) << report.out << report.err;
    EXPECT_TRUE(unixFileExists(out + "/re\tport\n/phase-report.json"));
}

TEST(HostNames, WhatCannotBeNamedIsRefusedWithItsReason) {
    UnixScratch scratch("refused");
    const std::string& dir = scratch.unix;
    ASSERT_TRUE(writeUnixFile(dir + "/take.wav", toneFile()));
    const std::string longName(300, 'n');
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--wav", dir + "/mid\\dle.wav"}, "the name 'mid\\dle.wav' holds a backslash (\\)"},
        {{"--wav", dir + "/take.wav", "--at", "0.5", "--snapshot", dir + "/a\\b/c"},
         "cannot create the folder " /* its name */},
        {{"--wav", dir + "/take.wav", "--at", "0.5", "--snapshot", dir + "/" + longName},
         "name too long: 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...' is 300 bytes, a name holds at most "
         "255"},
        {{"--wav", dir + "/" + longName + ".wav"}, "name too long"},
        {{"--wav", dir + "/take.wav", "--at", "0.5", "--name", std::string(250, 'p'), "--snapshot",
          dir + "/o"},
         "name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const ::HostRun run = runHost(c.args);
        EXPECT_EQ(1u, run.exitCode) << run.out << run.err;
        const std::vector<std::string> lines = linesOf(run.err);
        ASSERT_EQ(1u, lines.size()) << run.err;
        EXPECT_NE(std::string::npos, lines[0].find(c.says)) << lines[0];
        EXPECT_EQ(std::string::npos, lines[0].find("General failure")) << lines[0];
    }
    EXPECT_NE(std::string::npos, runHost(cases[1].args).err.find("holds a backslash (\\)"));
}

} // namespace
