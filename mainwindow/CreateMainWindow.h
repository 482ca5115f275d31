// Makes the main window without its class: for the form table and the benchmarks.
#pragma once

class QWidget;

// Creates the main window and fills its global; defined with the window, so that nothing else needs its
// class to make it.
QWidget* CreateMainWindow();
