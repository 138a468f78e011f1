#pragma once
// The UI's one X11 window: a child of the host's window, drawn through Cairo. It has a display
// connection of its own, so that the host's toolkit and this window never share a queue; the
// host's thread reads its events at each idle call. UI thread only.

#include <cairo/cairo.h>
#include <string>
#include <vector>

struct WindowInput {
    enum Kind { Press, Release, Motion, Wheel, Key, Leave, FocusLost, Resized, Exposed, Closed };
    Kind kind = Motion;
    int x = 0, y = 0;
    int button = 0; // 1 left, 2 middle, 3 right
    int wheel = 0;  // +1 a notch up, -1 down
    unsigned keysym = 0;
    bool shift = false;
    std::string text; // what the key types, UTF-8; empty for keys that type nothing
};

class X11Window {
  public:
    ~X11Window();

    // A child of parent (0: a top-level window of its own) of the given size. Empty on success,
    // else why it failed; nothing is left open then.
    std::string open(unsigned long parent, int width, int height, const char* title);
    void close();

    unsigned long id() const { return window; }
    int width() const { return w; }
    int height() const { return h; }

    // Everything queued since the last call, without waiting.
    void readInput(std::vector<WindowInput>& out);

    void resize(int width, int height);
    void setVisible(bool visible);

    // Copies an image surface of the window's size to the window.
    void show(cairo_surface_t* picture);

    // Takes the keys: asked for when a box that types is clicked.
    void takeFocus();

  private:
    struct _XDisplay* display = nullptr; // Xlib's Display, kept out of this header with its macros
    unsigned long window = 0;
    cairo_surface_t* surface = nullptr;
    unsigned long deleteMessage = 0;
    int w = 0, h = 0;
};
