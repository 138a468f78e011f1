// A small LV2 UI host for the UI binary's tests and benchmarks: loads lumivector_ui.so as a host
// does, embeds it in a window of its own (ui:parent), gives it urid:map, ui:resize and the idle
// calls, and plays a script given on the command line:
//   --set PORT=VALUE       a control port's value from the host (port_event)
//   --click X,Y            a left click in the UI window
//   --wheel N              N wheel notches (negative: down) over the panel strip
//   --type TEXT            keys typed into the UI window ("\r" Return, "\t" Tab, "\s" space)
//   --resize W,H           the host's new size for the UI (the UI's ui:resize interface)
//   --close-parent 1       destroys the host's window (and the UI's with it) before the UI is
//                          cleaned up, as a host closing its window first does
//   --idle MS              idle calls for MS milliseconds
//   --shot FILE.png        the UI window as it is on the screen
//   --cpu MS               idle for MS milliseconds and print the process's CPU time meanwhile
//   --play SIGNAL,SECONDS  a test signal (44.1 kHz) as the plug-in sends it to a UI that runs
//                          apart: block messages on the notify port, blocks of 512 frames
// The host gives no instance access, so the UI takes its pictures from the block messages.
// Every value the UI writes to a port is printed as "write PORT VALUE". Exits non-zero when the
// UI cannot be loaded or instantiated.
#include <dlfcn.h>
#include <lv2/atom/util.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lv2/common/ScopeLv2.h"
#include "scopehost/audio/TestSignals.h"
#include "tests/lv2/ui/XGrab.h"

namespace {

std::map<std::string, LV2_URID> uris;

LV2_URID mapUri(LV2_URID_Map_Handle, const char* uri) {
    auto it = uris.find(uri);
    if (it != uris.end()) return it->second;
    const LV2_URID id = static_cast<LV2_URID>(uris.size() + 1);
    uris[uri] = id;
    return id;
}

void writePort(LV2UI_Controller, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    if (format == 0 && size == sizeof(float))
        std::printf("write %u %g\n", port, static_cast<double>(*static_cast<const float*>(buffer)));
    std::fflush(stdout);
}

int resized(LV2UI_Feature_Handle, int w, int h) {
    std::printf("resize %d %d\n", w, h);
    return 0;
}

double nowSeconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double cpuSeconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct Host {
    Display* display = nullptr;
    Window parent = 0;
    const LV2UI_Descriptor* ui = nullptr;
    LV2UI_Handle handle = nullptr;
    Window child = 0;
    const LV2UI_Idle_Interface* idle = nullptr;

    ScopeUrids ids;
    LV2_URID eventTransfer = 0;

    // Every event of each block's sequence goes to the UI as a host passes an output event on.
    void play(SignalKind kind, double seconds) {
        TestSignal signal;
        signal.kind = kind;
        constexpr int block = 512;
        double l[block], r[block];
        float lf[block], rf[block];
        alignas(8) static uint8_t buffer[notifyBufferBytes];
        const int blocks = static_cast<int>(seconds * signal.sampleRate / block);
        for (int b = 0; b < blocks; ++b) {
            renderTestSignal(signal, l, r, block);
            for (int i = 0; i < block; ++i) {
                lf[i] = static_cast<float>(l[i]);
                rf[i] = static_cast<float>(r[i]);
            }
            auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(buffer);
            seq->atom.size = sizeof buffer - sizeof(LV2_Atom);
            writeBlockMessages(seq, ids, lf, rf, block);
            LV2_ATOM_SEQUENCE_FOREACH(seq, ev) {
                ui->port_event(handle, portNotify, static_cast<uint32_t>(sizeof(LV2_Atom) + ev->body.size),
                               eventTransfer, &ev->body);
            }
            if (b % 16 == 0 && idle) idle->idle(handle);
        }
    }

    void idleFor(double ms) {
        const double end = nowSeconds() + ms / 1000.0;
        do {
            while (XPending(display) > 0) {
                XEvent e;
                XNextEvent(display, &e);
            }
            if (idle) idle->idle(handle);
            usleep(1000000 / 30); // a host's idle rate
        } while (nowSeconds() < end);
    }

    void click(int x, int y) {
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent e = {};
            e.xbutton.type = type;
            e.xbutton.display = display;
            e.xbutton.window = child;
            e.xbutton.x = x;
            e.xbutton.y = y;
            e.xbutton.button = Button1;
            e.xbutton.same_screen = True;
            XSendEvent(display, child, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
        }
        XFlush(display);
    }

    void wheel(int notches) {
        const unsigned button = notches > 0 ? Button4 : Button5;
        for (int i = 0; i < std::abs(notches); ++i) {
            XEvent e = {};
            e.xbutton.type = ButtonPress;
            e.xbutton.display = display;
            e.xbutton.window = child;
            e.xbutton.x = 200;
            e.xbutton.y = 450;
            e.xbutton.button = button;
            XSendEvent(display, child, True, ButtonPressMask, &e);
        }
        XFlush(display);
    }

    void type(const std::string& text) {
        for (char c : text) {
            KeySym sym = c == '\r'   ? XK_Return
                         : c == '\t' ? XK_Tab
                                     : static_cast<KeySym>(static_cast<unsigned char>(c));
            if (c == '.') sym = XK_period;
            if (c == ',') sym = XK_comma;
            if (c == '-') sym = XK_minus;
            XEvent e = {};
            e.xkey.type = KeyPress;
            e.xkey.display = display;
            e.xkey.window = child;
            e.xkey.keycode = XKeysymToKeycode(display, sym);
            e.xkey.same_screen = True;
            XSendEvent(display, child, True, KeyPressMask, &e);
        }
        XFlush(display);
    }

    bool shot(const char* path) { return grabWindow(display, child, path); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s UI.so [--set PORT=VALUE] [--click X,Y] [--wheel N] [--type TEXT] "
                     "[--idle MS] [--shot FILE] [--cpu MS]\n",
                     argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "ui harness: %s\n", dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    Host host;
    host.ui = entry ? entry(0) : nullptr;
    if (!host.ui) {
        std::fprintf(stderr, "ui harness: no lv2ui_descriptor(0)\n");
        return 1;
    }
    host.display = XOpenDisplay(nullptr);
    if (!host.display) {
        std::fprintf(stderr, "ui harness: no X display\n");
        return 1;
    }
    host.parent = XCreateSimpleWindow(host.display, DefaultRootWindow(host.display), 0, 0, 488, 459, 0, 0, 0);
    XMapWindow(host.display, host.parent);
    XSync(host.display, False);

    LV2_URID_Map map = {nullptr, &mapUri};
    mapScopeUrids(&map, host.ids);
    host.eventTransfer = mapUri(nullptr, LV2_ATOM__eventTransfer);
    LV2UI_Resize resize = {nullptr, &resized};
    const LV2_Feature mapFeature = {LV2_URID__map, &map};
    const LV2_Feature parentFeature = {LV2_UI__parent, reinterpret_cast<void*>(host.parent)};
    const LV2_Feature resizeFeature = {LV2_UI__resize, &resize};
    const LV2_Feature idleFeature = {LV2_UI__idleInterface, nullptr};
    const LV2_Feature* features[] = {&mapFeature, &parentFeature, &resizeFeature, &idleFeature, nullptr};
    LV2UI_Widget widget = nullptr;
    host.handle =
        host.ui->instantiate(host.ui, "urn:lumivector:scope", "", &writePort, nullptr, &widget, features);
    if (!host.handle) {
        std::fprintf(stderr, "ui harness: the UI did not instantiate\n");
        return 1;
    }
    host.child = static_cast<Window>(reinterpret_cast<uintptr_t>(widget));
    if (host.ui->extension_data)
        host.idle = static_cast<const LV2UI_Idle_Interface*>(host.ui->extension_data(LV2_UI__idleInterface));
    host.idleFor(300);

    int status = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        if (option == "--set") {
            unsigned port = 0;
            float v = 0;
            if (std::sscanf(value, "%u=%f", &port, &v) == 2)
                host.ui->port_event(host.handle, port, sizeof v, 0, &v);
        } else if (option == "--click") {
            int x = 0, y = 0;
            if (std::sscanf(value, "%d,%d", &x, &y) == 2) host.click(x, y);
        } else if (option == "--wheel") {
            host.wheel(std::atoi(value));
        } else if (option == "--type") {
            std::string text;
            for (const char* c = value; *c; ++c) {
                if (c[0] == '\\' && c[1] == 'r')
                    text += '\r', ++c;
                else if (c[0] == '\\' && c[1] == 's')
                    text += ' ', ++c;
                else if (c[0] == '\\' && c[1] == 't')
                    text += '\t', ++c;
                else
                    text += *c;
            }
            host.type(text);
        } else if (option == "--resize") {
            int w = 0, h = 0;
            const auto* r = host.ui->extension_data
                                ? static_cast<const LV2UI_Resize*>(host.ui->extension_data(LV2_UI__resize))
                                : nullptr;
            if (std::sscanf(value, "%d,%d", &w, &h) == 2 && r) {
                XResizeWindow(host.display, host.parent, static_cast<unsigned>(w), static_cast<unsigned>(h));
                r->ui_resize(host.handle, w, h);
            } else {
                status = 2;
            }
        } else if (option == "--close-parent") {
            XDestroyWindow(host.display, host.parent);
            XSync(host.display, False);
            host.parent = 0;
        } else if (option == "--idle") {
            host.idleFor(std::atof(value));
        } else if (option == "--shot") {
            host.idleFor(250); // past a refresh: the latest picture is on the screen
            if (!host.shot(value)) status = 1;
        } else if (option == "--play") {
            char name[32] = {0};
            double seconds = 0;
            SignalKind kind = centreSignal;
            if (std::sscanf(value, "%31[^,],%lf", name, &seconds) == 2 && findSignal(name, kind))
                host.play(kind, seconds);
            else
                status = 2;
        } else if (option == "--cpu") {
            const double c0 = cpuSeconds(), t0 = nowSeconds();
            host.idleFor(std::atof(value));
            std::printf("cpu %.4f s over %.3f s\n", cpuSeconds() - c0, nowSeconds() - t0);
        } else {
            std::fprintf(stderr, "ui harness: unknown option %s\n", option.c_str());
            status = 2;
        }
        host.idleFor(50);
    }
    host.ui->cleanup(host.handle);
    if (host.parent) XDestroyWindow(host.display, host.parent);
    XCloseDisplay(host.display);
    dlclose(library);
    return status;
}
