/*
 * Opens, feeds and closes one X11 window on a display connection of its own. open connects,
 * registers the connection with onXError, creates the window and wraps it in a Cairo surface.
 * After that, readInput turns the queued X events into WindowInput records and show copies a
 * finished picture onto the surface. The fields w and h hold the size the server last reported, so
 * a resize takes effect when its ConfigureNotify is read. close undoes open in reverse and also
 * cleans up an open that failed halfway.
 */
#include "lv2/ui/X11Window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo/cairo-xlib.h>

#include <algorithm>
#include <mutex>

#include "lv2/ui/UiGeometry.h"

namespace {

// Xlib's error handler is one for the whole process, and its default ends the process. The host
// may destroy its window, and ours with it, while we still draw into it or before it cleans us
// up: errors on the UIs' own connections are then dropped, and every other goes to the handler
// the host had. Installed while any UI window is open; UI threads only.
std::mutex handlerLock;
// Shared by all UI windows in the process and, like hostHandler, touched only under handlerLock. A
// display is listed from just after it opens until just after it closes.
std::vector<Display*> ownDisplays;
XErrorHandler hostHandler = nullptr;

// Xlib calls this for errors on any connection in the process, so the display decides: one of ours
// is swallowed, another is passed on. The host's handler is copied under the lock but called after
// it is let go, because a handler that itself opened or closed a UI window would otherwise wait
// forever on a lock its own thread holds.
int onXError(Display* d, XErrorEvent* e) {
    XErrorHandler host = nullptr;
    {
        std::lock_guard<std::mutex> hold(handlerLock);
        if (std::find(ownDisplays.begin(), ownDisplays.end(), d) != ownDisplays.end()) return 0;
        host = hostHandler;
    }
    return host ? host(d, e) : 0;
}

void adoptDisplay(Display* d) {
    std::lock_guard<std::mutex> hold(handlerLock);
    // Only the first display installs the handler. Doing it again for a second one would store
    // onXError as hostHandler, and an error on the host's connection would then call itself
    // without end.
    if (ownDisplays.empty()) hostHandler = XSetErrorHandler(&onXError);
    ownDisplays.push_back(d);
}

void releaseDisplay(Display* d) {
    std::lock_guard<std::mutex> hold(handlerLock);
    // Other UI windows may still be open; the handler stays installed until the last of their
    // displays is gone.
    ownDisplays.erase(std::remove(ownDisplays.begin(), ownDisplays.end(), d), ownDisplays.end());
    if (!ownDisplays.empty()) return;
    // A handler set after ours is somebody's own: it stays.
    const XErrorHandler current = XSetErrorHandler(hostHandler);
    // XSetErrorHandler hands back the handler in force only by replacing it, so the host's is put
    // in first and swapped out again if the one found was not ours.
    if (current != &onXError) XSetErrorHandler(current);
}

} // namespace

X11Window::~X11Window() {
    close();
}

std::string X11Window::open(unsigned long parent, int width, int height, const char* title) {
    // A second open starts from nothing: the earlier window, surface and connection go first.
    close();
    display = XOpenDisplay(nullptr);
    if (!display) return "no X display could be opened (DISPLAY unset or refused)";
    // Registered before the first request that can fail, so that an error from creating the
    // window, for instance under a parent already gone, does not reach the host's handler.
    adoptDisplay(display);
    const int screen = DefaultScreen(display);
    const Window owner = parent ? static_cast<Window>(parent) : RootWindow(display, screen);
    w = width;
    h = height;

    XSetWindowAttributes a = {};
    // Only the events selected here arrive for the input cases in readInput. StructureNotifyMask
    // brings both ConfigureNotify and DestroyNotify.
    a.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                   PointerMotionMask | LeaveWindowMask | KeyPressMask | FocusChangeMask;
    a.background_pixmap = None; // every pixel is painted from the picture: no flash of a blank window
    // On a resize the server keeps the old picture at the top left instead of discarding it, until
    // the next show.
    a.bit_gravity = NorthWestGravity;
    window = XCreateWindow(display, owner, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                           CopyFromParent, InputOutput, CopyFromParent,
                           CWEventMask | CWBackPixmap | CWBitGravity, &a);
    if (!window) {
        close();
        return "the X server refused the window";
    }
    // An embedding host sizes the window from these hints; a window manager keeps the minimum.
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        hints->flags = PMinSize | PBaseSize;
        hints->min_width = minUiWidth;
        hints->min_height = minUiHeight;
        hints->base_width = w;
        hints->base_height = h;
        XSetWMNormalHints(display, window, hints);
        XFree(hints);
    }
    if (title) XStoreName(display, window, title);
    // The class names the window for tools that look for it (tests, window rules).
    XClassHint* classHint = XAllocClassHint();
    if (classHint) {
        char name[] = "lumivector-ui", className[] = "Lumivector";
        classHint->res_name = name;
        classHint->res_class = className;
        XSetClassHint(display, window, classHint);
        XFree(classHint);
    }
    // Only a top-level window has a close button of its own. With WM_DELETE_WINDOW registered, the
    // window manager sends a message, which readInput reports as Closed, instead of cutting the
    // connection.
    if (!parent) {
        deleteMessage = XInternAtom(display, "WM_DELETE_WINDOW", False);
        Atom protocols[1] = {static_cast<Atom>(deleteMessage)};
        XSetWMProtocols(display, window, protocols, 1);
    }
    surface = cairo_xlib_surface_create(display, window, DefaultVisual(display, screen), w, h);
    // Cairo returns a surface object even on failure, never null, so the status is what tells.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        close();
        return "Cairo could not draw into the window";
    }
    XMapRaised(display, window);
    // Requests wait in Xlib's buffer until something sends them; without the flush the window
    // might not appear before the next call that does.
    XFlush(display);
    return {};
}

// May be called at any point and more than once, since each step checks what exists. The surface
// goes before the window it draws on, and the window before the connection. The display is
// released last, so errors that come in during XSync or XCloseDisplay still find it in
// ownDisplays.
void X11Window::close() {
    if (surface) cairo_surface_destroy(surface);
    surface = nullptr;
    if (display && window) XDestroyWindow(display, window);
    window = 0;
    if (display) {
        XSync(display, False); // the errors of a window already gone arrive while they are dropped
        XCloseDisplay(display);
        releaseDisplay(display);
    }
    display = nullptr;
}

void X11Window::resize(int width, int height) {
    // w and h are left alone here; readInput sets them, with the surface's size, when the server
    // confirms. A size below 1 is refused because X answers a zero width or height with an error.
    if (!display || !window || width < 1 || height < 1 || (width == w && height == h)) return;
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
}

void X11Window::setVisible(bool visible) {
    if (!display || !window) return;
    if (visible)
        XMapRaised(display, window);
    else
        XUnmapWindow(display, window);
    XFlush(display);
}

void X11Window::takeFocus() {
    if (!display || !window) return;
    // The server reports an error if the window is not viewable at that moment; onXError drops it.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

void X11Window::readInput(std::vector<WindowInput>& out) {
    if (!display) return;
    // XNextEvent blocks on an empty queue, so it is called only while XPending counts something.
    // Inside the switch, continue skips an event without a record, while break goes on to push
    // one.
    while (XPending(display) > 0) {
        XEvent e;
        XNextEvent(display, &e);
        WindowInput in;
        switch (e.type) {
        case Expose:
            // One uncovering can come as several rectangles, count telling how many follow. Only
            // the last, with count 0, is reported, as show repaints the whole window anyway.
            if (e.xexpose.count != 0) continue;
            in.kind = WindowInput::Exposed;
            break;
        case ConfigureNotify:
            // A ConfigureNotify also comes for a mere move; only a changed size goes on.
            if (e.xconfigure.width == w && e.xconfigure.height == h) continue;
            w = e.xconfigure.width;
            h = e.xconfigure.height;
            // Cairo cannot see the window change size. Without this it would go on clipping its
            // drawing to the old one.
            cairo_xlib_surface_set_size(surface, w, h);
            in.kind = WindowInput::Resized;
            in.x = w;
            in.y = h;
            break;
        case ButtonPress:
        case ButtonRelease:
            in.x = e.xbutton.x;
            in.y = e.xbutton.y;
            in.shift = (e.xbutton.state & ShiftMask) != 0;
            if (e.xbutton.button == Button4 || e.xbutton.button == Button5) {
                // X sends a wheel notch as a press and a release of button 4 or 5. Counting both
                // would scroll two steps for one.
                if (e.type == ButtonRelease) continue;
                in.kind = WindowInput::Wheel;
                in.wheel = e.xbutton.button == Button4 ? 1 : -1;
            } else {
                in.kind = e.type == ButtonPress ? WindowInput::Press : WindowInput::Release;
                in.button = static_cast<int>(e.xbutton.button);
            }
            break;
        case MotionNotify:
            in.kind = WindowInput::Motion;
            in.x = e.xmotion.x;
            in.y = e.xmotion.y;
            break;
        case LeaveNotify:
            in.kind = WindowInput::Leave;
            break;
        case FocusOut:
            in.kind = WindowInput::FocusLost;
            break;
        case KeyPress: {
            char typed[16] = {0};
            KeySym sym = 0;
            const int n = XLookupString(&e.xkey, typed, sizeof(typed) - 1, &sym, nullptr);
            in.kind = WindowInput::Key;
            in.keysym = static_cast<unsigned>(sym);
            in.shift = (e.xkey.state & ShiftMask) != 0;
            // Backspace, Return or Escape yield control characters (0x08, 0x0d, 0x1b); these and
            // 0x7f leave text empty, so such keys are known by keysym alone.
            if (n > 0 && static_cast<unsigned char>(typed[0]) >= 0x20 && typed[0] != 0x7f)
                in.text.assign(typed, static_cast<size_t>(n));
            break;
        }
        case DestroyNotify:
            // With the host's window: nothing more is drawn.
            if (e.xdestroywindow.window != window) continue;
            if (surface) cairo_surface_destroy(surface);
            surface = nullptr;
            // The server has already destroyed the window. With the id at 0, close does not
            // destroy it again, and resize, setVisible and takeFocus do nothing; show stops on the
            // null surface.
            window = 0;
            in.kind = WindowInput::Closed;
            break;
        case ClientMessage:
            // While deleteMessage is 0, client messages are ignored.
            if (!deleteMessage || static_cast<Atom>(e.xclient.data.l[0]) != deleteMessage) continue;
            in.kind = WindowInput::Closed;
            break;
        default:
            continue;
        }
        out.push_back(in);
    }
}

void X11Window::show(cairo_surface_t* picture) {
    if (!surface || !picture) return;
    cairo_t* cr = cairo_create(surface);
    // SOURCE replaces the window's pixels instead of blending the picture over what was there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    XFlush(display);
}
