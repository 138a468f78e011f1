// Resource identifiers the host-facing module relies on.
#pragma once

#define IDD_SETTINGS_PANEL 101
#define IDI_PANEL_ICON 102
