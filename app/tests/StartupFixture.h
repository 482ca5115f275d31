// A clean start-up state per test: a private program folder, the flags at their load values, boxes
// recorded instead of shown.
#pragma once

#include "app/Form1.h"
#include "app/MainWindowState.h"
#include "app/Splash.h"
#include "app/StartupState.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/vcl/MessageBox.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

struct RecordedBox {
    QString text;
    QString caption;
    unsigned flags;
};

class StartupFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ResetStartupState();
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        delete Form1;
        DestroySplash();
        ResetStartupState();
    }
    static void ResetStartupState()
    {
        FormsCreated = false;
        InitialisationStarted = false;
        SystemInitialised = false;
        InitialsLoaded = false;
        FatalStop = false;
        SettingsApplyGuard = -1;
    }

    testsupport::TempProgramFolder home;
    std::vector<RecordedBox> boxes;
};
