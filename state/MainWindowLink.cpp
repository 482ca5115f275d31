// The main window as the folders below it see it.
#include "state/MainWindowLink.h"

namespace {
MainWindowLink* registeredWindow = nullptr;
}

MainWindowLink* MainWindow()
{
    return registeredWindow;
}

void SetMainWindow(MainWindowLink* window)
{
    registeredWindow = window;
}
