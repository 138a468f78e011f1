/*
 * Redirects a loaded 32-bit module's import slots to small generated stubs that count calls and
 * then jump to the original function. install() records the slots, builds the stubs and only then
 * patches the table; uninstall() writes the recorded addresses back. Whether a stub counts depends
 * on a thread-local slot that watchThisThread() sets and the stub reads straight from the thread's
 * TEB. Entry i, stub i and code block i belong together, which is how calls() turns counters into
 * names.
 */
#include "tests/wine/validate/ImportCounter.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr size_t stubBytes = 32;
constexpr uint32_t tebTlsSlots = 0xE10; // TEB.TlsSlots on 32-bit Windows and Wine

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

uint32_t readTebWord(uint32_t offset) {
    uint32_t value;
    __asm__ __volatile__("movl %%fs:(%1), %0" : "=r"(value) : "r"(offset));
    return value;
}

void put32(uint8_t*& p, uint32_t v) {
    std::memcpy(p, &v, 4);
    p += 4;
}

// cmp dword fs:[slot], 0 / je skip / lock inc dword [count] / skip: jmp dword [original]
void writeStub(uint8_t* p, uint32_t slotOffset, volatile LONG* count, void** original) {
    // The encoding takes 8 + 2 + 7 + 6 bytes plus the closing 0xCC, 24 in all, which fits
    // stubBytes. The je skips exactly the 7 bytes of the lock inc. Only flags change, so arguments
    // in registers and on the stack reach the target intact.
    const uint8_t cmpFs[] = {0x64, 0x83, 0x3D};
    std::memcpy(p, cmpFs, 3);
    p += 3;
    put32(p, slotOffset);
    *p++ = 0x00;
    *p++ = 0x74; // je +7
    *p++ = 0x07;
    *p++ = 0xF0; // lock inc dword [count]
    *p++ = 0xFF;
    *p++ = 0x05;
    put32(p, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(count)));
    *p++ = 0xFF; // jmp dword [original]
    *p++ = 0x25;
    put32(p, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(original)));
    *p++ = 0xCC;
}

bool writeSlot(void** slot, void* value) {
    DWORD old;
    if (!VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old)) return false;
    *slot = value;
    DWORD ignored;
    VirtualProtect(slot, sizeof(void*), old, &ignored);
    return true;
}

} // namespace

bool permittedOnAudioThread(const std::string& dll, const std::string& function) {
    // The DLL name is compared without regard to case, the function name exactly; an import by
    // ordinal is named like "#12" and so matches nothing in the list.
    if (lower(dll) != "msvcrt.dll") return false;
    static const char* const pure[] = {"memchr", "memcmp",  "memcpy", "memmove", "memset", "strchr", "strcmp",
                                       "strlen", "strncmp", "wcslen", "log10",   "sqrt",   "atan2",  "sin",
                                       "cos",    "floor",   "ceil",   "pow",     "fabs",   "exp",    "log"};
    for (const char* p : pure)
        if (function == p) return true;
    return false;
}

bool ImportCounter::install(HMODULE module, std::string& error) {
    uninstall();
    tlsIndex = TlsAlloc();
    // Only the first 64 slots lie in the TEB array that the stubs address; later ones live
    // elsewhere.
    if (tlsIndex == TLS_OUT_OF_INDEXES || tlsIndex >= 64) {
        error = "no thread-local slot among the first 64";
        return false;
    }
    const uint32_t slotOffset = tebTlsSlots + 4 * tlsIndex;
    // Proves the address before any stub relies on it: for index 5, slotOffset is 0xE10 + 20 =
    // 0xE24, and the marker stored through the API must be readable there.
    TlsSetValue(tlsIndex, reinterpret_cast<void*>(0x5EED));
    const bool tebAsExpected = readTebWord(slotOffset) == 0x5EED;
    TlsSetValue(tlsIndex, nullptr);
    if (!tebAsExpected) {
        error = "the thread-local slots are not where the stubs read them";
        return false;
    }

    uint8_t* base = reinterpret_cast<uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) {
        error = "the module has no import table";
        return false;
    }
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
        const char* dll = reinterpret_cast<const char*>(base + d->Name);
        auto* iat = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + d->FirstThunk);
        // The loader has overwritten FirstThunk's entries with addresses, so names can come only
        // from OriginalFirstThunk; without that table they stay "#?".
        const auto* names = d->OriginalFirstThunk
                                ? reinterpret_cast<const IMAGE_THUNK_DATA32*>(base + d->OriginalFirstThunk)
                                : nullptr;
        for (int i = 0; iat[i].u1.Function; ++i) {
            std::string name = "#?";
            if (names && IMAGE_SNAP_BY_ORDINAL32(names[i].u1.Ordinal))
                name = "#" + std::to_string(IMAGE_ORDINAL32(names[i].u1.Ordinal));
            else if (names)
                name = reinterpret_cast<const char*>(
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData)->Name);
            void** slot = reinterpret_cast<void**>(&iat[i].u1.Function);
            entries.push_back({slot, *slot, dll, name});
        }
    }
    const size_t n = entries.size();
    code = static_cast<uint8_t*>(VirtualAlloc(nullptr, n * stubBytes, MEM_COMMIT, PAGE_EXECUTE_READWRITE));
    stubs = static_cast<Stub*>(VirtualAlloc(nullptr, n * sizeof(Stub), MEM_COMMIT, PAGE_READWRITE));
    if (!code || !stubs) {
        error = "no memory for the stubs";
        uninstall();
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        stubs[i].count = 0;
        stubs[i].original = entries[i].original;
        writeStub(code + i * stubBytes, slotOffset, &stubs[i].count, &stubs[i].original);
    }
    FlushInstructionCache(GetCurrentProcess(), code, n * stubBytes);
    // Patching starts only when the stubs are complete, because another thread may call through a
    // slot the moment it changes.
    for (size_t i = 0; i < n; ++i)
        if (!writeSlot(entries[i].slot, code + i * stubBytes)) {
            error = "the import table cannot be written: " + entries[i].dll + "!" + entries[i].name;
            // Slots not yet patched still hold their original address, so restoring all entries is
            // right at any point of the loop.
            uninstall();
            return false;
        }
    return true;
}

void ImportCounter::uninstall() {
    for (const Entry& e : entries)
        writeSlot(e.slot, e.original);
    entries.clear();
    // The stubs stay mapped: a thread of the module may still be on its way through one.
    code = nullptr;
    // The counters and targets stay mapped too, since a stub jumps through its Stub's original.
    stubs = nullptr;
    if (tlsIndex != TLS_OUT_OF_INDEXES) TlsFree(tlsIndex);
    tlsIndex = TLS_OUT_OF_INDEXES;
}

void ImportCounter::watchThisThread(bool on) const {
    // Any non-null value would do: the stub compares with zero, and threads that never called this
    // hold null.
    if (tlsIndex != TLS_OUT_OF_INDEXES) TlsSetValue(tlsIndex, on ? reinterpret_cast<void*>(1) : nullptr);
}

std::vector<ImportCall> ImportCounter::calls() const {
    std::vector<ImportCall> out;
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint64_t c = static_cast<uint64_t>(stubs[i].count);
        if (c)
            out.push_back({entries[i].dll + "!" + entries[i].name, c,
                           permittedOnAudioThread(entries[i].dll, entries[i].name)});
    }
    return out;
}

uint64_t ImportCounter::forbiddenCalls() const {
    uint64_t n = 0;
    for (const ImportCall& c : calls())
        if (!c.permitted) n += c.count;
    return n;
}

void ImportCounter::reset() {
    // Interlocked because watched threads may be incrementing; the counters are cleared one by
    // one, not at a single instant.
    for (size_t i = 0; i < entries.size(); ++i)
        InterlockedExchange(&stubs[i].count, 0);
}

std::string ImportCounter::describe(const std::vector<ImportCall>& calls, bool forbiddenOnly) {
    std::string out;
    for (const ImportCall& c : calls) {
        if (forbiddenOnly && c.permitted) continue;
        if (!out.empty()) out += ", ";
        out += c.function + " " + std::to_string(c.count);
    }
    return out.empty() ? "none" : out;
}
