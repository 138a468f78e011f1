// The graph window class, registered while at least one graph exists, and its procedure.
// Window thread only.
#pragma once

#include <windows.h>

// Registers the class in instance, or finds it already registered; false when neither works.
bool registerGraphWindowClass(HINSTANCE instance);
void unregisterGraphWindowClass(HINSTANCE instance);

// Finds the graph in the window's user data and turns each message into one of its virtual operations.
LRESULT CALLBACK graphWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
