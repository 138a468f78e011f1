// The module's instance handle: dialog template, icon and graph window class live in it.
#pragma once

#include <windows.h>

extern HINSTANCE moduleInstance;
