// Counts the calls a module makes through its import table on chosen threads: every imported
// function (heap, locks and waits, the rest of the system) is routed through a stub that counts
// when the calling thread has marked itself as watched, then jumps on to the real function.
// Only the module's own import table is patched; the rest of the process calls as before.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct ImportCall {
    std::string function; // "KERNEL32.dll!EnterCriticalSection"
    uint64_t count;
    bool permitted; // a pure runtime function: memory copies, string and math routines
};

class ImportCounter {
  public:
    ImportCounter() = default;
    ~ImportCounter() { uninstall(); }
    ImportCounter(const ImportCounter&) = delete;
    ImportCounter& operator=(const ImportCounter&) = delete;

    // False with a reason when the table cannot be read or patched.
    bool install(HMODULE module, std::string& error);
    // Puts the original addresses back (before the module is unloaded).
    void uninstall();
    size_t hookedFunctions() const { return entries.size(); }

    // The calling thread: count its calls from now (true) or no longer (false).
    void watchThisThread(bool on) const;

    // Functions called while watched, with their counts.
    std::vector<ImportCall> calls() const;
    uint64_t forbiddenCalls() const; // all but the permitted ones
    void reset();

    // "KERNEL32.dll!EnterCriticalSection 3, msvcrt.dll!malloc 1"
    static std::string describe(const std::vector<ImportCall>& calls, bool forbiddenOnly);

  private:
    struct Stub {
        volatile LONG count;
        void* original;
    };
    struct Entry {
        void** slot;
        void* original;
        std::string dll, name;
    };

    DWORD tlsIndex = TLS_OUT_OF_INDEXES;
    std::vector<Entry> entries;
    uint8_t* code = nullptr; // the stubs' instructions
    Stub* stubs = nullptr;   // their counters and targets
};

// Whether a runtime import may run on the audio thread: it neither allocates, waits nor enters
// the system (memcpy, memset, strlen, log10, ...).
bool permittedOnAudioThread(const std::string& dll, const std::string& function);
