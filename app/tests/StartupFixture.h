// A clean start-up state per test: a private program folder, the flags at their load values, boxes
// recorded instead of shown.
#pragma once

#include "app/ChartViews.h"
#include "app/Form1.h"
#include "app/MainWindowState.h"
#include "app/Splash.h"
#include "app/StartupState.h"
#include "chartengine/MapView.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/vcl/MessageBox.h"

#include <QDeadlineTimer>
#include <QString>
#include <QTest>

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
        ExitInProgress = false;
    }

    // Waits until the main view's picture has settled: one is out, the drawing thread has nothing left to
    // do and no newer picture came for a few polls. The main cycle runs at each poll (tests stop the timers),
    // since the view's conversions follow a picture once the cycle has taken it up; the start-up may still
    // move the view after its first picture, so places taken from the view before then can be stale.
    // False on time-out.
    static bool WaitForSettledChart()
    {
        QDeadlineTimer deadline(120000);
        int published = -1;
        int quiet = 0;
        while (!deadline.hasExpired()) {
            if (Form1)
                Form1->iTimers1Timer1(nullptr);
            const int now = g_map ? g_map->PublishedCount() : 0;
            const bool idle = now > 0 && now == published && !g_map->IsDrawing() && !g_map->DrawPending();
            quiet = idle ? quiet + 1 : 0;
            if (quiet >= 3)
                return true;
            published = now;
            QTest::qWait(100);
        }
        return false;
    }

    testsupport::TempProgramFolder home;
    std::vector<RecordedBox> boxes;
};
