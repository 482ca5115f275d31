// A language file with three texts and a message box that records what it shows, for the translated
// message tests.
#pragma once

#include "settings/TranslatedMessage.h"

#include "devtools/testsupport/TestSupport.h"
#include "platform/vcl/MessageBox.h"
#include "senc/Splash.h"
#include "state/MainWindowState.h"
#include "state/StartupState.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

// Each test starts from the same ground: its own program folder with english.lng in it, English
// chosen and no fatal stop. C-Map texts 102 and 104 exist there; the tests use 113 as the number
// without a text.
class TranslatedMessageTest : public testing::Test {
protected:
    void SetUp() override
    {
        QFile lng(home.file(QStringLiteral("english.lng")));
        ASSERT_TRUE(lng.open(QIODevice::WriteOnly));
        lng.write("[C-Map]\r\n104=Chart engine failed to start.\r\n102=No chart database installed.\r\n");
        lng.close();
        CurrentLanguageName = "english";
        startupState.FatalStop = false;
        // The handler answers IDOK at once, so no box waits for a click.
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned flags) {
            shown.push_back({text, caption, flags});
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture and must not outlive it.
        SetMessageBoxHandler({});
        DestroySplash();
        startupState.FatalStop = false;
        mainWindowState.ExitInProgress = false;
    }
    struct Box {
        QString text, caption;
        unsigned flags;
    };
    testsupport::TempProgramFolder home;
    std::vector<Box> shown;
};
