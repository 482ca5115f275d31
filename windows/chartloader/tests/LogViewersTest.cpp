// The loader's "View Logs" page, its readme window, the Ctrl+S verification boxes, 1-click loading's
// choice of folders and the switch of the update monitor.
#include "windows/chartloader/TCIMainWin.h"
#include "windows/chartloader/TFormReadme.h"

#include "state/MainIniValues.h"
#include "chartloader/ChartUpdateMonitor.h"

#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "exchangeset/S63Manager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Every test starts with a freshly initialised and shown loader window over its own temporary
// program folder. TearDown deletes the window before the members go, so home still exists while
// the window closes down.
class LoaderViewers : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterChartEngineClasses();
        window = new TCIMainWin();
        CIMainWin = window;
        window->Init();
        window->show();
        // Start-up may leave the message page in front. Its OK is clicked so that the tests begin
        // on the pages behind it, whether or not there was a note.
        if (window->PageControlMain->currentWidget() == window->TabMessage)
            window->ButtonMessageOk->click();
    }
    void TearDown() override { delete window; }
    // Takes a path below the temporary program folder and creates missing parents. Binary mode
    // keeps the bytes as given, which the readme test needs for its encodings; a second call with
    // the same path replaces the file.
    void Write(const QString& relative, const std::string& text)
    {
        const std::string path = home.file(relative).toStdString();
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The result of the save is ignored, so a picture that cannot be written does not fail a test.
    static void Save(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    testsupport::TempProgramFolder home;
    TCIMainWin* window = nullptr;
};

} // namespace

TEST_F(LoaderViewers, LogPageListsTheDaysWithALogAndShowsTheOneChosen)
{
    // The six digits in the name are year, month and day: 091231 is 31 December 2009, the date
    // looked up below.
    Write(QStringLiteral("Log/S63Import 091231.log"), "15.12.09 10:00 Loading of the last day of 2009\n");
    Write(QStringLiteral("Log/S63Import 100102.log"), "02.01.10 10:00 A later day\n");
    // Not listed: empty, month 13, letters for the day, no date at all.
    Write(QStringLiteral("Log/S63Import 091230.log"), "");
    for (const char* name : {"S63Import 091331.log", "S63Import 0912xx.log", "S63Import.log"})
        Write(QStringLiteral("Log/") + QString::fromLatin1(name), "x");
    // The files have to be on disk before this switch, because the list is counted right after it.
    window->PageControlMainSub->setCurrentWidget(window->TabLogs);
    QListWidget* days = window->ListBoxLogDates;
    // Six files were written and four of them do not qualify. The count is asserted, since the
    // lookup and the click below depend on the list.
    ASSERT_EQ(days->count(), 2);
    EXPECT_FALSE(window->MemoLog->isVisible());
    // The expected entry is built from the system locale, as the list's own text is, so the test
    // does not depend on the machine's language.
    const QString lastOf2009 = QLocale::system().toString(QDate(2009, 12, 31), QLocale::LongFormat);
    const auto found = days->findItems(lastOf2009, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);

    // The earlier day is shown although a later one was written.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualItemRect(found.front()).center());
    ASSERT_TRUE(window->MemoLog->isVisible());
    EXPECT_EQ(window->MemoLog->toPlainText(), QStringLiteral("15.12.09 10:00 Loading of the last day of 2009\n"));
    Save(window, "chartloader-view-logs.png");

    // Showing the page again starts from the list.
    window->PageControlMainSub->setCurrentWidget(window->TabLoadCharts);
    window->PageControlMainSub->setCurrentWidget(window->TabLogs);
    EXPECT_FALSE(window->MemoLog->isVisible());
    EXPECT_TRUE(window->MemoLog->toPlainText().isEmpty());
    EXPECT_EQ(days->count(), 2);
}

TEST_F(LoaderViewers, ReadmeButtonShowsTheSourcesReadmeAndCloses)
{
    // A producer's text in UTF-8 and an older one in the Windows code page: each reads as written.
    const struct {
        // The first text is plain ASCII and reads the same either way. In the third, a lone \xae
        // is not valid UTF-8, so it has to be read in the Windows code page, where \x96 is the en
        // dash U+2013 and \xe6 is U+00E6.
        const char* bytes;
        QString shown;
    } cases[] = {
        {"Notes of the chart producer\n", QStringLiteral("Notes of the chart producer\n")},
        {"ENC\xc2\xae by the producer \xe2\x80\x94 \xc3\xa6\xc3\xb8\xc3\xa5\n",
         QStringLiteral("ENC\u00ae by the producer \u2014 \u00e6\u00f8\u00e5\n")},
        {"ENC\xae \x96 \xe6\xf8\xe5\n", QStringLiteral("ENC\u00ae \u2013 \u00e6\u00f8\u00e5\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Write(QStringLiteral("source/README.TXT"), c.bytes);
        window->ReadmePath = home.file(QStringLiteral("source/README.TXT")).toStdString();
        // The path is set directly, without a source being detected, so the button is enabled by
        // hand: click() does nothing on a disabled button.
        window->ButtonReadme2->setEnabled(true);
        QString shown, caption;
        // Queued before the click, because click() returns only after the readme window has
        // closed. The callback runs in that window's event loop, reads it and presses Close;
        // without it the test would wait forever. If it never ran, shown and caption would stay
        // empty and fail the comparisons.
        QTimer::singleShot(0, [&] {
            shown = window->FormReadme->MemoReadme->toPlainText();
            caption = window->FormReadme->windowTitle();
            Save(window->FormReadme, "chartloader-readme.png");
            QTest::mouseClick(window->FormReadme->ButtonClose, Qt::LeftButton);
        });
        window->ButtonReadme2->click();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(caption, QStringLiteral("README.TXT"));
        EXPECT_FALSE(window->FormReadme->isVisible());
    }

    // A path that went away: nothing opens.
    window->ReadmePath = home.file(QStringLiteral("source/GONE.TXT")).toStdString();
    // The button is still enabled from the loop, so the click reaches its handler. No closing
    // callback is queued this time.
    window->ButtonReadme2->click();
    EXPECT_FALSE(window->FormReadme->isVisible());
}

TEST_F(LoaderViewers, CtrlSBringsOutTheFullVerificationBoxes)
{
    // isHidden() asks for the widget's own state. isVisible() would also be false for a box that
    // is merely on a page not in front, and so could not show the change.
    EXPECT_TRUE(window->CheckBoxFullVerify->isHidden());
    EXPECT_TRUE(window->CheckBoxFullVerify2->isHidden());
    window->activateWindow();
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->CheckBoxFullVerify->isHidden());
    EXPECT_FALSE(window->CheckBoxFullVerify2->isHidden());
    // The shortcut must leave the update monitor's switch hidden.
    EXPECT_TRUE(window->cbUpdateMonitorDisable->isHidden());
}

TEST_F(LoaderViewers, OneClickTakesTheSecondFolderOnlyWhenItIsAnotherExistingOne)
{
    const std::string a = home.file(QStringLiteral("a")).toStdString();
    const std::string b = home.file(QStringLiteral("b")).toStdString();
    fs::create_directories(a);
    fs::create_directories(b);
    const std::string missing = home.file(QStringLiteral("missing")).toStdString();
    struct Case {
        std::string first, second, source, next;
    };
    // With {a, b} the load starts at a and keeps b for later. With {missing, b} b moves up to be
    // the source and nothing is left for later; with {a, a} the repeated folder is not queued a
    // second time.
    for (const Case& c : std::vector<Case>{{a, a, a, ""}, {"", b, b, ""}, {missing, b, b, ""}, {a, b, a, b},
                                           {a, missing, a, ""}}) {
        // Cleared each time so that a folder kept by the previous case cannot pass for this one's
        // result.
        window->NextSourceFolder.clear();
        window->OneClickLoad(c.first, c.second);
        EXPECT_EQ(window->SourceFolder, c.source) << c.first << " " << c.second;
        EXPECT_EQ(window->NextSourceFolder, c.next) << c.first << " " << c.second;
        // Both folders are empty, so there is nothing to load and one-click loading must not stay
        // active.
        EXPECT_FALSE(window->OneClickActive);
    }
    // Neither folder there: nothing changes.
    window->NextSourceFolder = b;
    window->OneClickLoad(missing, "");
    EXPECT_EQ(window->NextSourceFolder, b);
}

TEST_F(LoaderViewers, MonitoringSwitchAndAVisibleLoaderKeepTheMonitorAndItsNoticeAway)
{
    const std::string folder = home.file(QStringLiteral("charts")).toStdString();
    // The folder exists, so a missing folder cannot be the reason why no monitor starts.
    fs::create_directories(folder);
    // The loader in front of the operator: no monitor, and a waiting notice is dropped.
    window->NoticeText = "2 new cells";
    // The query itself has an effect: while the window is visible it answers false and also
    // empties NoticeText.
    EXPECT_FALSE(window->HasUpdateNotice());
    EXPECT_TRUE(window->NoticeText.empty());
    window->StartUpdateMonitor(folder, "");
    EXPECT_EQ(ChartUpdateMonitorThread::RunningUpdateMonitors, 0);

    // Hidden, with the switch ticked: still no monitor, and the settings file is told.
    window->cbUpdateMonitorDisable->click();
    EXPECT_TRUE(window->UpdateMonitorDisabled);
    EXPECT_TRUE(MainIniValues.DisableChartUpdateMonitor);
    window->hide();
    // The window was hidden first, so the switch alone is left to hold the monitor back.
    window->StartUpdateMonitor(folder, "");
    EXPECT_EQ(ChartUpdateMonitorThread::RunningUpdateMonitors, 0);
    // A notice published before still reaches the main window.
    window->NoticeText = "2 new cells";
    EXPECT_TRUE(window->HasUpdateNotice());
    // Taking the notice hands over its text and uses it up, so the next query answers false.
    EXPECT_EQ(window->TakeUpdateNotice().text, "2 new cells");
    EXPECT_FALSE(window->HasUpdateNotice());
    // Unticking also puts the settings value back, which is global and would otherwise carry over
    // to later tests in the same process.
    window->cbUpdateMonitorDisable->click();
    EXPECT_FALSE(window->UpdateMonitorDisabled);
    EXPECT_FALSE(MainIniValues.DisableChartUpdateMonitor);
}
