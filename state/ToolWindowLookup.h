// The tool windows the main window's commands show and hide, found by the name of their instance among the
// top-level windows; a window that is not part of the program is simply absent.
#pragma once

class QWidget;

// The window whose instance is `name` ("ArpaDlg", "NavtexDlg" ...), or null.
QWidget* FindToolWindow(const char* name);
bool ToolWindowVisible(const char* name);
// Shows (in front) or hides the window when it exists; false when it does not.
bool SetToolWindowVisible(const char* name, bool visible);
