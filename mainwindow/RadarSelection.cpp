// Which radar's antenna the own-ship geometry uses.
#include "mainwindow/RadarSelection.h"

bool Radar1GeometryInUse = true;
