// lv2-rt-check BINARY: loads the plug-in's binary as a host does and calls run() on an audio thread
// of its own with blocks of 32 to 4096 frames at sample counts from 128 to 32768, changing the
// count as a user does (the worker reallocates meanwhile) while a UI thread takes pictures through
// the display interface. After a warm-up it counts, inside run() only, every allocation and
// release (malloc and its kin, interposed), every lock taken (pthread's, interposed) and every
// system call (a seccomp filter on the audio thread traps each one into a SIGSYS counter), and
// checks that the audio passes bit for bit. Exits 0 when all counts are 0.
//
// Built with LUMI_RT_SANITIZED (the ThreadSanitizer build) it does the same without the counters,
// which the sanitizer's own interceptors would see, so that the sanitizer checks the threads.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <dlfcn.h>
#include <pthread.h>

#include "Lv2PluginHost.h"

#ifndef LUMI_RT_SANITIZED
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>
#endif

namespace {

thread_local bool inRun = false; // set around each run() on the audio thread
std::atomic<uint64_t> allocations{0}, locks{0}, syscalls{0};
std::atomic<int> lastSyscall{-1};

} // namespace

#ifndef LUMI_RT_SANITIZED
// ---- Interposed allocation and locking: the executable's definitions come first in the lookup
// order of every library, the plug-in's included (linked with --export-dynamic).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
    if (inRun) allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    if (inRun) allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    if (inRun) allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void free(void* p) {
    if (inRun && p) allocations.fetch_add(1, std::memory_order_relaxed);
    __libc_free(p);
}
void* memalign(size_t alignment, size_t n) {
    if (inRun) allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    return memalign(alignment, n);
}
int posix_memalign(void** p, size_t alignment, size_t n) {
    *p = memalign(alignment, n);
    return *p ? 0 : ENOMEM;
}
}

namespace {
template <class F> F realFunction(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
#define LUMI_COUNTED_LOCK(name, Object)                                                                      \
    extern "C" int name(Object* o) {                                                                         \
        static auto real = realFunction<int (*)(Object*)>(#name);                                            \
        if (inRun) locks.fetch_add(1, std::memory_order_relaxed);                                            \
        return real(o);                                                                                      \
    }
} // namespace
LUMI_COUNTED_LOCK(pthread_mutex_lock, pthread_mutex_t)
LUMI_COUNTED_LOCK(pthread_mutex_trylock, pthread_mutex_t)
LUMI_COUNTED_LOCK(pthread_rwlock_rdlock, pthread_rwlock_t)
LUMI_COUNTED_LOCK(pthread_rwlock_wrlock, pthread_rwlock_t)
LUMI_COUNTED_LOCK(pthread_spin_lock, pthread_spinlock_t)
extern "C" int pthread_cond_wait(pthread_cond_t* c, pthread_mutex_t* m) {
    static auto real = realFunction<int (*)(pthread_cond_t*, pthread_mutex_t*)>("pthread_cond_wait");
    if (inRun) locks.fetch_add(1, std::memory_order_relaxed);
    return real(c, m);
}

namespace {

// Every system call of the audio thread lands here once the filter is on; it fails with ENOSYS
// (the thread makes none of its own after that point, so nothing depends on one succeeding).
void onSyscall(int, siginfo_t* info, void* context) {
    if (inRun) {
        syscalls.fetch_add(1, std::memory_order_relaxed);
        lastSyscall.store(info->si_syscall, std::memory_order_relaxed);
    }
    static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RAX] = -ENOSYS;
}

bool installSyscallTrap(std::string& error) {
    struct sigaction action = {};
    action.sa_sigaction = onSyscall;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGSYS, &action, nullptr) != 0) {
        error = "sigaction(SIGSYS) failed";
        return false;
    }
    return true;
}

// This thread only: every system call but the return from the handler and the thread's end traps.
bool trapThisThreadsSyscalls() {
    static sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rt_sigreturn, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_exit, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_exit_group, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    static sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

} // namespace
#endif

namespace {

const uint32_t blocks[] = {32, 64, 256, 1000, 4096};
const int counts[] = {128, 1024, 8192, 32768, 333};

struct Row {
    uint32_t block;
    int count;
    uint64_t runs = 0, allocations = 0, locks = 0, syscalls = 0, mismatches = 0;
    bool applied = false; // the worker took the count
    bool seen = false;    // the UI took a new picture of that many samples
};

// A signal with what a host may pass: noise, -0, the smallest floats, NaN, infinities, overloads.
float sampleAt(uint64_t i, int channel) {
    uint64_t x = (i * 2 + static_cast<uint64_t>(channel) + 1) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    switch (x % 61) {
    case 0:
        return -0.0f;
    case 1:
        return 1e-45f;
    case 2:
        return -1.1e-38f;
    case 3:
        return __builtin_nanf("");
    case 4:
        return __builtin_inff();
    case 5:
        return 7.5f;
    default:
        return static_cast<float>(static_cast<int64_t>(x >> 40) - (1 << 23)) / static_cast<float>(1 << 23);
    }
}

struct AudioThread {
    lv2host::Plugin& plugin;
    const std::atomic<int>& uiLength; // the length of the UI's last new picture
    std::vector<Row> rows;
    uint64_t frame = 0;
    bool trapped = false;
    bool instrumentsCount = false; // a call of each kind, made on purpose, was counted
    uint64_t probed[3] = {};       // of them: system calls, allocations, locks

    // One run() with the next frames of the signal; counts an output that is not the input.
    void runOnce(uint32_t block, Row* row) {
        for (int ch = 0; ch < 2; ++ch)
            for (uint32_t i = 0; i < block; ++i)
                plugin.in[ch][i] = sampleAt(frame + i, ch);
        inRun = true;
        plugin.run(block);
        inRun = false;
        frame += block;
        if (!row) return;
        ++row->runs;
        for (int ch = 0; ch < 2; ++ch)
            if (std::memcmp(plugin.in[ch].data(), plugin.out[ch].data(), block * sizeof(float)) != 0)
                ++row->mismatches;
    }

    void operator()() {
        // Warm-up at the default count, not counted.
        for (int i = 0; i < 200; ++i)
            runOnce(256, nullptr);
#ifndef LUMI_RT_SANITIZED
        std::free(std::malloc(16)); // this thread's arena, which its first allocation maps
        trapped = trapThisThreadsSyscalls();
        // The counters see what they are there to see: one of each, on purpose.
        static pthread_mutex_t probe = PTHREAD_MUTEX_INITIALIZER;
        inRun = true;
        syscall(SYS_getppid);
        void* volatile p = std::malloc(16);
        pthread_mutex_lock(&probe);
        inRun = false;
        pthread_mutex_unlock(&probe);
        std::free(p);
        probed[0] = syscalls.exchange(0);
        probed[1] = allocations.exchange(0);
        probed[2] = locks.exchange(0);
        instrumentsCount = probed[0] == 1 && probed[1] == 1 && probed[2] == 1;
#else
        instrumentsCount = true;
#endif
        for (uint32_t block : blocks)
            for (int count : counts) {
                Row row;
                row.block = block;
                row.count = count;
                const uint64_t a = allocations.load(), l = locks.load(), s = syscalls.load();
                // The user picks a new count: run() hands it to the worker and goes on meanwhile.
                const uint32_t before = plugin.worker.done.load();
                plugin.controls[samplesProperty] = static_cast<float>(count);
                for (uint64_t spins = 0; plugin.worker.done.load() == before && spins < 20000000; ++spins)
                    runOnce(block, &row);
                row.applied = plugin.worker.done.load() != before;
                // Then three pictures' worth at that count, and on until the UI has taken one.
                const uint64_t more = 3 * static_cast<uint64_t>(count) / block + 3;
                for (uint64_t i = 0; i < more; ++i)
                    runOnce(block, &row);
                for (uint64_t spins = 0; uiLength.load() != count && spins < 20000000; ++spins)
                    runOnce(block, &row);
                row.seen = uiLength.load() == count;
                row.allocations = allocations.load() - a;
                row.locks = locks.load() - l;
                row.syscalls = syscalls.load() - s;
                rows.push_back(row); // capacity reserved: no allocation here
            }
    }
};

// A host without a worker: run() keeps the count it has, and the UI's next take makes the new
// buffers (off the audio thread); the pictures after it have the new count.
bool noWorkerTakesNewCounts(const char* binary) {
    std::string error;
    lv2host::Plugin plugin(binary, 44100, 512, false, error);
    if (!error.empty()) {
        std::printf("without a worker: %s\n", error.c_str());
        return false;
    }
    lv2host::Plugin::PictureSummary s;
    for (int count : {333, 4096, 1}) {
        plugin.controls[samplesProperty] = static_cast<float>(count);
        bool seen = false;
        for (int i = 0; i < 100 && !seen; ++i) {
            plugin.run(512);
            seen = plugin.takePicture(lissajousStage, s) && s.fresh && s.length == count;
        }
        if (!seen) {
            std::printf("without a worker: no picture of %d samples after the UI's takes (last %d)\n", count,
                        s.length);
            return false;
        }
    }
    std::printf("without a worker: the UI's takes applied 333, 4096 and 1\n");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lv2-rt-check BINARY\n");
        return 2;
    }
    std::string error;
#ifndef LUMI_RT_SANITIZED
    if (!installSyscallTrap(error)) {
        std::fprintf(stderr, "lv2-rt-check: %s\n", error.c_str());
        return 1;
    }
#endif
    lv2host::Plugin plugin(argv[1], 48000, 4096, true, error);
    if (!error.empty()) {
        std::fprintf(stderr, "lv2-rt-check: %s\n", error.c_str());
        return 1;
    }
    plugin.controls[smoothProperty] = 0.3f;
    plugin.controls[normalizeProperty] = 0.0f;

    // The UI: a take every two milliseconds, Lissajous to polar in turn.
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> takes{0}, freshTakes{0};
    std::atomic<int> uiLength{0};
    std::thread ui([&] {
        for (int32_t stage = lissajousStage; !stop.load();
             stage = stage == polarStage ? lissajousStage : stage + 1) {
            lv2host::Plugin::PictureSummary s;
            if (plugin.takePicture(stage, s)) {
                ++takes;
                if (s.fresh) {
                    ++freshTakes;
                    uiLength = s.length;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });

    AudioThread audio{plugin, uiLength, {}};
    audio.rows.reserve(std::size(blocks) * std::size(counts));
    std::thread audioThread([&] { audio(); });
    audioThread.join();
    stop = true;
    ui.join();

    bool ok = true;
#ifndef LUMI_RT_SANITIZED
    if (!audio.trapped) {
        std::fprintf(stderr, "lv2-rt-check: the seccomp filter could not be installed\n");
        ok = false;
    }
    if (!audio.instrumentsCount) {
        std::fprintf(stderr,
                     "lv2-rt-check: one system call, allocation and lock made on purpose counted as %llu, "
                     "%llu, %llu\n",
                     static_cast<unsigned long long>(audio.probed[0]),
                     static_cast<unsigned long long>(audio.probed[1]),
                     static_cast<unsigned long long>(audio.probed[2]));
        ok = false;
    }
    std::printf("%6s %6s %8s %12s %6s %9s %10s\n", "block", "N", "runs", "allocations", "locks", "syscalls",
                "mismatches");
#else
    std::printf("%6s %6s %8s %10s\n", "block", "N", "runs", "mismatches");
#endif
    for (const Row& r : audio.rows) {
#ifndef LUMI_RT_SANITIZED
        std::printf("%6u %6d %8llu %12llu %6llu %9llu %10llu%s\n", r.block, r.count,
                    static_cast<unsigned long long>(r.runs), static_cast<unsigned long long>(r.allocations),
                    static_cast<unsigned long long>(r.locks), static_cast<unsigned long long>(r.syscalls),
                    static_cast<unsigned long long>(r.mismatches),
                    r.applied ? "" : "  (the worker never ran)");
        if (r.allocations || r.locks || r.syscalls) ok = false;
#else
        std::printf("%6u %6d %8llu %10llu%s\n", r.block, r.count, static_cast<unsigned long long>(r.runs),
                    static_cast<unsigned long long>(r.mismatches),
                    r.applied ? "" : "  (the worker never ran)");
#endif
        if (!r.seen) std::printf("the UI took no new picture of %d samples\n", r.count);
        if (r.mismatches || !r.applied || !r.seen) ok = false;
    }
#ifndef LUMI_RT_SANITIZED
    if (syscalls.load() && lastSyscall.load() >= 0)
        std::printf("last system call inside run(): %d\n", lastSyscall.load());
#endif
    std::printf("UI takes: %llu, of them new pictures: %llu\n", static_cast<unsigned long long>(takes.load()),
                static_cast<unsigned long long>(freshTakes.load()));
    if (!noWorkerTakesNewCounts(argv[1])) ok = false;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
