// What the main window hands the main cycle on each tick: its views and what repaints, and the danger
// step's calls into the window.
#pragma once

#include "mainwindow/MainCycle.h"
#include "safety/DangerStep.h"

class TForm1;

MainCycleTargets MainWindowCycleTargets(TForm1& window);
DangerStep::Hooks MainWindowDangerHooks();
