// Windows of other subsystems found by the name of their instance, so a command works whether or not the
// window has been built.
#pragma once

class QWidget;

// The top-level window whose object name is `instance`; null when there is none.
QWidget* InstanceWindow(const char* instance);

// Whether that window exists and is shown.
bool InstanceWindowVisible(const char* instance);
