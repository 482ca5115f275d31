// The route list from the route bar's print button: the text window shows the current route's waypoint
// list and saves the route as a route sentence file, a spreadsheet table or the text shown.
#include "scenarios/fixture/StartupFixture.h"

#include "app/FormCreation.h"
#include "common/ScaleControls.h"
#include "mainwindow/RouteEntryState.h"
#include "routes/DlgFileEdit.h"
#include "routes/TextWindowRequest.h"
#include "state/CursorModes.h"
#include "state/RouteRecords.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Each test here runs against a started main window on which a three-waypoint route has been drawn
// by simulated clicks. SetUp leaves that route in CurrentRoute with a known name and one note,
// OpenList opens the text window on it, and Save presses the window's save button while a queued
// callback, usually calling Choose, answers the modal dialog. Lines then reads the written file
// back for comparison. Routes, cursor modes and the text window request are globals, so they are
// reset between tests. The page-splitting test at the end needs none of this and calls its
// function directly.
class RouteListWindowTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // An earlier test that closed its main window outside the application's loop left the quit flag
        // set, which would end the save dialog's loop at once; one pass of the application's loop clears it.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        // The zero timer is queued before the loop starts, so exec returns on its first pass
        // instead of blocking.
        QCoreApplication::exec();
        ResetRoutes();
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // Created after the main window, as the program's form table creates its windows.
        for (const FormCreationEntry& e : FormCreationOrder)
            if (std::strcmp(e.instance, "DlgFileEdit") == 0)
                e.create();
        ASSERT_TRUE(WaitForSettledChart());
        QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
        ASSERT_TRUE(Form1->RouteBar->isVisible());
        // A route of three waypoints drawn on the chart.
        const int cx = Form1->MapBox->width() / 2, cy = Form1->MapBox->height() / 2;
        QTest::mouseClick(Form1->btnDrawRt, Qt::LeftButton);
        // The points are offsets from the middle of the chart widget, so they follow its actual
        // size. Each click is preceded by a move to the same point.
        for (const QPoint p : {QPoint(cx - 120, cy + 40), QPoint(cx, cy - 50), QPoint(cx + 120, cy + 30)}) {
            QTest::mouseMove(Form1->MapBox, p);
            QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, p);
        }
        QTest::mouseClick(Form1->btnRtOk, Qt::LeftButton);
        ASSERT_EQ(CurrentRoute->count, 3);
        ASSERT_NE(CurrentRoute->id, 0u);
        if (!Form1->RouteBar->isVisible())
            QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
        // Calling the tick handler directly brings the print button's enabled state up to date
        // without waiting for the timer.
        Form1->iTimers1Timer3(nullptr); // the route bar's buttons follow the state each second
        ASSERT_TRUE(Form1->btnPrintRt->isEnabled());
        std::strcpy(CurrentRoute->name, "Skerries");
        // Index 1 is the second waypoint, listed as 002. The semicolon matters: it is also the
        // table's field separator, so the table test can check that it is replaced.
        CurrentRoute->wp[1].notes = "Pilot; VHF 12";
        out = QDir(home.path());
    }
    void TearDown() override
    {
        // The window was created by SetUp and not by the base fixture, so it is deleted here,
        // before the base tears down the rest.
        delete DlgFileEdit;
        TextWindow = TextWindowRequest{};
        ResetRoutes();
        StartupFixture::TearDown();
    }
    static void ResetRoutes()
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        // CurrentRoute is a pointer to one of the two records, so clearing them is not enough; it
        // must also point back at the primary one.
        CurrentRoute = &PrimaryRoute;
        ResetCursorModes();
        ResetRouteEntryState();
    }
    static void OpenList()
    {
        QTest::mouseClick(Form1->btnPrintRt, Qt::LeftButton);
        ASSERT_TRUE(DlgFileEdit->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(DlgFileEdit));
        ASSERT_TRUE(DlgFileEdit->routeMode);
    }
    // Save pressed; the save dialog, once open, is answered by `answer`.
    static void Save(const std::function<void(QFileDialog*)>& answer)
    {
        bool answered = false;
        // The click on the save button does not return until the dialog's own loop ends, so the
        // answer has to be queued beforehand and runs inside that loop. Capturing locals by
        // reference works because they outlive the click.
        QTimer::singleShot(0, DlgFileEdit, [&] {
            QFileDialog* dialog = DlgFileEdit->SaveDialog;
            EXPECT_TRUE(dialog->isVisible());
            answer(dialog);
            answered = true;
        });
        QTest::mouseClick(DlgFileEdit->OKBtn, Qt::LeftButton);
        // Fails if the click returned without a loop ever having run the callback, which would
        // otherwise skip the checks in `answer` silently.
        EXPECT_TRUE(answered);
    }
    // The operator's choice: the filter, the folder and the name typed.
    static void Choose(QFileDialog* dialog, const char* filter, const QString& path)
    {
        dialog->selectNameFilter(QString::fromLatin1(filter));
        dialog->setDirectory(QFileInfo(path).absolutePath());
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // Selecting the proposed name first makes the typed characters replace it instead of
        // adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, QFileInfo(path).fileName());
        // QFileDialog declares accept as protected while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    }
    static QString FileNameShown(QFileDialog* dialog)
    {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // An empty string makes the caller's comparison fail cleanly when the edit field is not
        // found.
        return edit ? edit->text() : QString();
    }
    static QStringList Lines(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // Splitting on CR LF also checks the line endings: a file with bare LF would come back as
        // a single element. A final CR LF yields an empty last element.
        return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    }

    QDir out;
};

TEST_F(RouteListWindowTest, PrintButtonShowsTheRouteListOfTheCurrentRoute)
{
    ASSERT_NO_FATAL_FAILURE(OpenList());
    EXPECT_TRUE(Form1->btnPrintRt->isChecked());
    EXPECT_EQ(DlgFileEdit->size(), QSize(755, 400));
    EXPECT_FALSE(DlgFileEdit->Memo->isReadOnly());
    EXPECT_TRUE(DlgFileEdit->windowTitle().endsWith(QStringLiteral("route.txt")));
    const QStringList memo = DlgFileEdit->Memo->toPlainText().split(u'\n');
    ASSERT_GE(memo.size(), 9);
    EXPECT_EQ(memo[2], QStringLiteral("Skerries"));
    EXPECT_TRUE(memo[4].startsWith(QStringLiteral("WP    Lat.          Lon.          Dist.   Brg.    Spd.")));
    EXPECT_TRUE(memo[5].startsWith(QStringLiteral("001: "))) << memo[5].toStdString();
    EXPECT_EQ(memo[6], QStringLiteral("Pilot; VHF 12")) << "the note above its waypoint";
    EXPECT_TRUE(memo[7].startsWith(QStringLiteral("002: ")));
    EXPECT_TRUE(memo.filter(QStringLiteral("Total:")).size() == 1);
    DlgFileEdit->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("route_list_window.png")));

    // Cancel closes it and releases the print button.
    QTest::mouseClick(DlgFileEdit->CancelBtn, Qt::LeftButton);
    EXPECT_FALSE(DlgFileEdit->isVisible());
    EXPECT_FALSE(Form1->btnPrintRt->isChecked());
    EXPECT_FALSE(TextWindow.secondFlag) << "route mode ends with the window";
}

TEST_F(RouteListWindowTest, SavesTheRouteAsATableAndAsARouteFile)
{
    ASSERT_NO_FATAL_FAILURE(OpenList());
    const QString csv = out.filePath(QStringLiteral("list.csv"));
    Save([&](QFileDialog* dialog) {
        EXPECT_EQ(FileNameShown(dialog), QStringLiteral("Skerries.lst"))
            << "the route's name, last type first";
        Choose(dialog, "Excel CSV file (*.csv)", csv);
    });
    EXPECT_FALSE(DlgFileEdit->isVisible());
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, QStringLiteral("Saved"));
    EXPECT_TRUE(boxes.back().text.startsWith(QStringLiteral("The route has been saved as ")));
    const QStringList rows = Lines(csv);
    // Row 0 is the column header, rows 1 to 3 the waypoints, row 4 a blank line, and rows 5 and 6
    // the route's own header and values.
    ASSERT_GE(rows.size(), 7);
    EXPECT_EQ(
        rows[0],
        QStringLiteral(
            "WP;Lat.;Lon.;Dist.(NM);Brg.;Spd.(Knot);Lane(NM);Turn(NM);Delay(min);Leg time(min);Notes;"));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("1;")));
    // Eleven columns each end in a semicolon, so the split gives eleven fields plus an empty
    // twelfth.
    EXPECT_EQ(rows[1].split(u';').size(), 12);
    // The note's semicolon is written as a colon; left alone it would add a column to this row.
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral(";Pilot: VHF 12;"))) << rows[2].toStdString();
    // The last waypoint has no leg after it. Of the nine semicolons the first closes the
    // longitude, and the other eight close the empty fields from distance to notes.
    EXPECT_TRUE(rows[3].endsWith(QStringLiteral(";;;;;;;;;"))) << "seven empty fields and an empty note";
    EXPECT_EQ(rows[4], QString());
    EXPECT_EQ(rows[5], QStringLiteral("Name;From;To;Owner;Tags;Date;Length(NM);WPs;"));
    EXPECT_TRUE(rows[6].startsWith(QStringLiteral("Skerries;"))) << rows[6].toStdString();
    EXPECT_TRUE(rows[6].endsWith(QStringLiteral(" NM;3;")));
    const std::int16_t speed = CurrentRoute->defaultSpeed;
    EXPECT_NE(speed, 0) << "defaults of 0 are filled in";

    // A name of another type than the filter asks first; Yes takes the filter's type.
    SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned flags) {
        // This handler replaces the one in place, so it must record the boxes itself for the
        // checks below.
        boxes.push_back({text, caption, flags});
        return caption == QStringLiteral("Change route filename?") ? IDYES : IDOK;
    });
    ASSERT_NO_FATAL_FAILURE(OpenList());
    Save([&](QFileDialog* dialog) {
        EXPECT_EQ(FileNameShown(dialog), QStringLiteral("Skerries.csv")) << "the type saved last";
        Choose(dialog, "Dravn LST file (*.lst)", out.filePath(QStringLiteral("copy.txt")));
    });
    ASSERT_GE(boxes.size(), 2u);
    // The question is the last box but one, because another box follows it once the save goes on.
    EXPECT_EQ(boxes[boxes.size() - 2].caption, QStringLiteral("Change route filename?"));
    EXPECT_EQ(
        boxes[boxes.size() - 2].text,
        QStringLiteral("You have specified filename 'copy.txt', but have selected the filetype 'Dravn LST "
                       "file (*.lst)'.\n\nDo you want the filename changed to 'copy.lst instead?"));
    // Answering Yes replaces the typed name, so nothing may be left under it.
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("copy.txt"))));
    const QStringList sentences = Lines(out.filePath(QStringLiteral("copy.lst")));
    EXPECT_EQ(sentences[0], QStringLiteral("$PVRKR,0,0,Skerries"));
    EXPECT_EQ(sentences.filter(QStringLiteral("$PVRKP,9,")).size(), 3);
    EXPECT_EQ(DlgFileEdit->fileType, kListFileLst);
}

// Text saved as text stays in the window; a route name with a colon proposes "*".
TEST_F(RouteListWindowTest, EditedTextIsSavedAsTextAndTheWindowStays)
{
    std::strcpy(CurrentRoute->name, "Leg 2: out");
    ASSERT_NO_FATAL_FAILURE(OpenList());
    // The cursor goes to the end so that the typed word is appended and leaves the generated lines
    // intact.
    DlgFileEdit->Memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(DlgFileEdit->Memo, QStringLiteral(" checked"));
    const QString txt = out.filePath(QStringLiteral("list.txt"));
    Save([&](QFileDialog* dialog) {
        EXPECT_EQ(FileNameShown(dialog), QStringLiteral("*.lst"));
        Choose(dialog, "Text file (*.txt)", txt);
    });
    EXPECT_TRUE(DlgFileEdit->isVisible());
    EXPECT_EQ(DlgFileEdit->fileType, kListFileTxt);
    const QStringList lines = Lines(txt);
    // The typed word in the file shows that the window's edited text was written, not a list
    // generated afresh from the route.
    EXPECT_EQ(lines.filter(QStringLiteral("checked")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("Total:")).size(), 1);
}

TEST(RouteListPages, HeaderLinesHeadEveryPrintedPage)
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString::number(i);
    const std::vector<QStringList> pages = PrintedPages(lines, 5);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 67);
    EXPECT_EQ(pages[1].size(), 5 + 33);
    EXPECT_EQ(pages[1].mid(0, 5), lines.mid(0, 5));
    // The first line after the repeated header is 67, straight after the first page's last, so no
    // line is lost or printed twice.
    EXPECT_EQ(pages[1][5], QStringLiteral("67"));
    // Empty input still gives one page, so a caller can take the first page without checking.
    EXPECT_EQ(PrintedPages({}, 0).size(), 1u);
    // Fewer lines than the header count, here 3 against 5, come back unchanged on the first page.
    EXPECT_EQ(PrintedPages(lines.mid(0, 3), 5).front(), lines.mid(0, 3));
}

} // namespace
