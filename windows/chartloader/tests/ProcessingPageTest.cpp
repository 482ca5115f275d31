// The processing memo of the loader window and the page fed from the progress record.
#include "windows/chartloader/TCIMainWin.h"

#include "devtools/testsupport/TestSupport.h"
#include "exchangeset/LoadProgress.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextBlock>
#include <QTimer>

#include <regex>

#include <gtest/gtest.h>

TEST(ProcessingMemo, LinesAreTrimmedContinuedAndDrained)
{
    testsupport::TempProgramFolder home;
    TCIMainWin window;
    // With an empty memo there is no line to continue, so the text becomes the first line.
    window.AppendToLastLogLine("first");
    EXPECT_EQ(window.MemoProcessing->toPlainText(), "first");
    for (int i = 1; i < 201; ++i)
        window.AddLogLine("line", false, false);
    // One line plus 200 added ones: 201 blocks, and nothing has been trimmed yet.
    ASSERT_EQ(window.MemoProcessing->document()->blockCount(), 201);
    // With the last argument true the line is added without trimming, giving 202. The next
    // ordinary line trims the memo to 151 blocks, itself the last.
    window.AddLogLine("kept", false, true);
    EXPECT_EQ(window.MemoProcessing->document()->blockCount(), 202);
    window.AddLogLine("ordinary", false, false);
    EXPECT_EQ(window.MemoProcessing->document()->blockCount(), 151);
    window.AppendToLastLogLine("...done");
    EXPECT_EQ(window.MemoProcessing->document()->lastBlock().text(), "ordinary...done");
    // The second argument puts date and time before the text. The clock is not known here, so only
    // the shape is matched.
    window.AddLogLine("stamped", true, false);
    EXPECT_TRUE(std::regex_match(window.MemoProcessing->document()->lastBlock().text().toStdString(),
                                 std::regex(R"(\d\d\.\d\d\.\d\d \d\d:\d\d stamped)")));
}

TEST(ProcessingPage, TimerShowsTheRecordAndDrainsTheQueue)
{
    testsupport::TempProgramFolder home;
    TCIMainWin window;
    S63_ProgressData record;
    // The window only points to the record, which is destroyed before it; the pointer is therefore
    // cleared again below.
    window.LoadProgress.g_s63ProgressData = &record;
    window.ProgressBarLoad->setMaximum(100);
    window.ProgressBarLoad->setValue(50);
    record.Set(3, 10, "Loading chart cell 4 of 10", "Estimated time remaining: 5 minutes");
    record.AddLog("queued", false, false, false);
    record.AddLog("...more", false, true, false);
    // The timer's handler is called directly, so the result does not depend on timing or a running
    // event loop. The queued entry with its third argument true continues the line before it.
    window.TimerProgressTimer();
    EXPECT_EQ(window.ProgressBarLoad->maximum(), 10);
    EXPECT_EQ(window.ProgressBarLoad->value(), 3);
    EXPECT_EQ(window.LabelProcessing->text(), "Loading chart cell 4 of 10");
    EXPECT_EQ(window.LabelETA->text(), "Estimated time remaining: 5 minutes");
    EXPECT_EQ(window.MemoProcessing->toPlainText(), "queued...more");
    EXPECT_FALSE(record.Changed);
    // Without a change only the queue is drained.
    window.LabelProcessing->setText("kept");
    record.AddLog("next", false, false, false);
    window.TimerProgressTimer();
    EXPECT_EQ(window.LabelProcessing->text(), "kept");
    EXPECT_EQ(window.MemoProcessing->toPlainText(), "queued...more\nnext");
    window.LoadProgress.g_s63ProgressData = nullptr;
    window.TimerProgress->start();
    // A tick without a record stops the timer.
    window.TimerProgressTimer();
    EXPECT_FALSE(window.TimerProgress->isActive());
}
