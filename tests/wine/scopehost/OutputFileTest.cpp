// Part files a killed run left behind: which the next run of the set removes, and which it must
// leave to runs still going.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/OutputFile.h"
#include "tests/wine/common/HostFiles.h"
#include "tests/wine/common/HostProcess.h"

namespace {

bool reportFile(const std::string& name) {
    return name.compare(0, 13, "phase-report.") == 0 ||
           (name.size() > 16 && name.compare(name.size() - 16, 16, "polar-linear.png") == 0);
}

// Last written a day ago, before this process started.
void makeOld(const std::string& path) {
    HANDLE h =
        CreateFileW(systemPath(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= 24ull * 3600 * 10000000;
    FILETIME old = {t.LowPart, t.HighPart};
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &old));
    CloseHandle(h);
}

TEST(HostOutputFile, LeftoverPartsGoOnlyWhenTheirRunIsGone) {
    ScratchFolder folder("leftover-parts");
    // A live process (suspended), whose id names a dead one once it is ended.
    std::wstring line = L"\"" + widen(hostExePath()) + L"\" --version";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                               &si, &pi));
    const std::string live = std::to_string(pi.dwProcessId), ours = std::to_string(GetCurrentProcessId());
    const struct {
        std::string name;
        bool old;
        bool goes;
    } cases[] = {
        {"phase-report.json." + live + ".part", true, false}, // its run still goes
        {"phase-report.csv." + ours + ".part", true, false},  // this process's own
        {"phase-report.csv", true, false},                    // no part
        {"phase-report.csv.x12.part", true, false},           // no process id
        {"notes.txt.777.part", true, false},                  // not of a report set
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFile(folder.file(c.name), {'x'}));
        if (c.old) makeOld(folder.file(c.name));
    }
    EXPECT_EQ(0, removeLeftoverParts(folder.path, reportFile));
    for (const auto& c : cases)
        EXPECT_EQ(!c.goes, fileExists(folder.file(c.name))) << c.name;

    TerminateProcess(pi.hProcess, 1);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    const std::string dead = live;
    const struct {
        std::string name;
        bool old;
        bool goes;
    } after[] = {
        {"phase-report.json." + dead + ".part", true, true},
        {"at-1.500s-polar-linear.png." + dead + ".part", true, true},
        {"phase-report.png." + dead + ".part", false, false}, // written since this run began
        {"notes.txt." + dead + ".part", true, false},
        {"phase-report.csv." + ours + ".part", true, false},
    };
    for (const auto& c : after) {
        ASSERT_TRUE(writeFile(folder.file(c.name), {'x'}));
        if (c.old) makeOld(folder.file(c.name));
    }
    EXPECT_EQ(2, removeLeftoverParts(folder.path, reportFile));
    for (const auto& c : after)
        EXPECT_EQ(!c.goes, fileExists(folder.file(c.name))) << c.name;
}

} // namespace
