// Exceptions that escape a timer handler of the main window.
#include "state/TickGuard.h"

#include "platform/vcl/MessageBox.h"
#include "state/StartupState.h"

#include <QCoreApplication>

namespace {
std::exception_ptr entryException;
}

void ShowStandardException(const std::exception& e)
{
    ShowMessageBox(nullptr, QString::fromLocal8Bit(e.what()), QStringLiteral("Skarvon"),
                   MB_ICONERROR | MB_OK);
}

void RunTimerHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        if (startupState.SettingsApplyGuard == kSettingsBeingApplied) {
            // current_exception keeps the thrown object with its own type alive after this handler
            // ends, which the reference e cannot do.
            entryException = std::current_exception();
            // Only asks the event loop to end, so this handler still returns normally; the kept
            // exception is there for TakeEntryException afterwards.
            QCoreApplication::exit(0);
            return;
        }
        ShowStandardException(e);
    }
}

std::exception_ptr TakeEntryException()
{
    std::exception_ptr e = entryException;
    entryException = nullptr;
    return e;
}
