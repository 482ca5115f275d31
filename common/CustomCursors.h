// The program's own mouse cursors in the screen's cursor table, selected by slot number.
#pragma once

#include <QCursor>

constexpr int kCursorSlots = 26;

// Loads the cursors in their fixed order: 5 "DELETE", 6 "CUT", 7 "HOOK", 9 "ECDIS", 10 "ECDISWAIT",
// 17 "ECS", 8 "DELAREA", then 18..25 "MOVEN" .. "MOVENW" (panning direction by compass point).
void LoadCustomCursors();

// The cursor other parts select by slot number; the arrow for a slot not loaded or outside the table.
QCursor CursorOfSlot(int slot);

// Puts a cursor made elsewhere (the scheme's coloured cursors 11 to 16) into its slot; false outside the
// table.
bool SetCursorOfSlot(int slot, const QCursor& cursor);

// Empties the table while the application still exists (the main window's destruction).
void ClearCustomCursors();
