// The application's help hints (tool tips), shown only while the operator wants them.
#pragma once

class QObject;

// Hints follow SetApplicationHints from now on until `owner` goes; then they show again.
void InstallApplicationHints(QObject* owner);
void SetApplicationHints(bool shown);
bool ApplicationHintsShown();
