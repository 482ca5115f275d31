// The set-up program started through its entry, closed once a condition holds.
#pragma once

#include "setup/tests/SetupFixture.h"

#include "setup/SetupEntry.h"
#include "setup/SetupForm.h"

#include <QTimer>

#include <functional>

class SetupEntryTest : public SetupFixture {
protected:
    // Runs the entry; `until` is polled on the GUI thread and closes the form once it holds.
    int RunEntry(std::function<bool()> until = {})
    {
        char arg0[] = "setup";
        char* argv[] = {arg0, nullptr};
        int argc = 1;
        QTimer poll;
        poll.setInterval(20);
        // One close only: the application quits after the close, and a poll that still came in between
        // would run the condition again (and a second close) on a form already closed.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (SetupForm && (!until || until())) {
                poll.stop();
                SetupForm->close();
            }
        });
        poll.start();
        return SetupWinMain(argc, argv);
    }
};
