// Registration of the chart engine's classes with the class registry (CoCreateInstance).
//
// The engine is a static library, whose unreferenced object files (and their static initialisers) the linker
// drops, so its classes are registered by this explicit call: the program calls it once at start, before the
// chart manager is initialised, and tests call it before creating engine objects. Calling it again does
// nothing.
#pragma once

void RegisterChartEngineClasses();
