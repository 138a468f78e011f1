/*
 * Formats text once as UTF-8, then picks the way out by what the stream is connected to: wide
 * characters straight to a console, otherwise bytes through stdio, converted to the console's code
 * page where that is not UTF-8. prepareStandardOutput changes the stdio streams themselves, so it
 * has to run before the first text is printed.
 */
#include "scopehost/hostlib/ConsoleText.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "scopehost/hostlib/HostPaths.h"

void printText(std::FILE* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring call uses up `args`, so the second pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // Covers both a formatting error (negative) and empty text.
    if (n <= 0) {
        va_end(again);
        return;
    }
    std::vector<char> text(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    const std::string utf8(text.data(), static_cast<size_t>(n));

    HANDLE handle = GetStdHandle(out == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, so it serves as the test for one.
    if ((out == stdout || out == stderr) && GetConsoleMode(handle, &mode)) {
        // WriteConsoleW bypasses stdio, so text still buffered there must go first to keep the
        // order.
        std::fflush(out);
        const std::wstring wide = widen(utf8);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    const UINT page = GetConsoleOutputCP();
    if (page == 0 || page == CP_UTF8) {
        std::fputs(utf8.c_str(), out);
        return;
    }
    const std::wstring wide = widen(utf8);
    const int bytes = WideCharToMultiByte(page, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string local(bytes > 0 ? static_cast<size_t>(bytes) : 0, '\0');
    if (bytes > 0)
        WideCharToMultiByte(page, 0, wide.data(), static_cast<int>(wide.size()), &local[0], bytes, nullptr,
                            nullptr);
    std::fputs(local.c_str(), out);
}

namespace {

// Wine's ntdll exports this function; the one in Windows does not.
bool underWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void prepareStandardOutput() {
    if (!underWine()) return;
    const struct {
        std::FILE* stream;
        DWORD handle;
    } outputs[] = {{stdout, STD_OUTPUT_HANDLE}, {stderr, STD_ERROR_HANDLE}};
    for (const auto& o : outputs) {
        DWORD mode = 0;
        if (GetConsoleMode(GetStdHandle(o.handle), &mode)) continue;
        // Text already buffered goes out under the old mode before the switch to binary, which
        // stops LF becoming CR LF.
        std::fflush(o.stream);
        _setmode(_fileno(o.stream), _O_BINARY);
        std::setvbuf(o.stream, nullptr, _IONBF, 0);
    }
}
