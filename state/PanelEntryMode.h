// What the operator panel's digit keys do; the windows that take typed input set it.
#pragma once

// 0 chart commands, 1 numeric entry, 2 text entry (multi-tap letters), 3 waypoint-table entry. Windows that
// take typed input set it when shown and reset it when hidden.
extern int PanelEntryMode;
