// The application's help hints (tool tips), shown only while the operator wants them, each for 8 seconds.
#pragma once

#include <functional>

class QObject;
class QPoint;

// Moves a hint's point and gives it a width to wrap within (0: none); the main window keeps hints clear of
// its side panel and of the viewing-group window.
using HintPlacer = std::function<void(QPoint& at, int& maxWidth)>;

// Hints follow SetApplicationHints and `placer` from now on until `owner` goes; then they show again as the
// platform shows them.
void InstallApplicationHints(QObject* owner, HintPlacer placer = {});
void SetApplicationHints(bool shown);
bool ApplicationHintsShown();
