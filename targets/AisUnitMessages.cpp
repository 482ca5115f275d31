/*
 * Gives the sentence input its beep and its warning box as callbacks, which run when the input
 * calls them.
 */
#include "targets/AisUnitMessages.h"

#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorInputHooks.h"
#include "state/MainWindowLink.h"

#include <QApplication>

void ConnectAisUnitMessages()
{
    // The computer's bell: the alert sounds keep the sound device to themselves.
    DispatcherHandlers.InputHooks.beep = [](int, int) { QApplication::beep(); };
    DispatcherHandlers.InputHooks.warningBox = [](const char* caption, const char* text) {
        // The main window is looked up at each call; without one the box opens with no owner.
        ShowMessageBox(MainWindow() ? MainWindow()->Window() : nullptr, FromCp1252(text), FromCp1252(caption),
                       MB_ICONWARNING | MB_OK);
    };
}
