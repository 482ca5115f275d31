// The program's windows by the name of their instance ("TideWin", "ReplayDlg" ...): a command that shows or
// hides a window finds it among the top-level widgets, and does without it when it is not made.
#pragma once

class QWidget;

QWidget* FindWindowByInstance(const char* name);
