// The report window from the main window: the route bar's print button shows the route report of the
// current route, the Setup page's "ENC update status" the chart update status report; both are saved as PDF
// and read back as text and pictures.
#include "scenarios/fixture/StartupFixture.h"

#include "app/FormCreation.h"
#include "chartengine/MapManager.h"
#include "common/GeoTexts.h"
#include "common/ScaleControls.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/testsupport/FileDialogAnswer.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "mainwindow/RouteEntryState.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/Cp1252.h"
#include "routes/DlgFileEdit.h"
#include "routes/TextWindowRequest.h"
#include "settings/SetupMenus.h"
#include "state/CursorModes.h"
#include "state/RouteRecords.h"
#include "userdb/UserObjectRecords.h"
#include "voyage/FormReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <cstring>

namespace {

// Drives the report window by clicking the main window's own controls, pumping the one-second
// timer by hand until pages appear, then saving a PDF and reading it back with poppler's
// command-line tools. The tests share global state: the current route, the report window, the text
// window and its pending request. SetUp and TearDown therefore reset the routes at both ends. A
// route has to be drawn before the print button can be pressed, and a save dialog's answer has to
// be prepared before the click that opens the dialog.
class ReportWindowTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "poppler's pdftotext and pdftoppm are not installed";
        // An earlier test that closed its main window outside the application's loop left the quit flag
        // set, which would end the save dialog's loop at once; one pass of the application's loop clears it.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        // The zero timer must be queued before exec(): it fires only once the loop runs, and its
        // exit(0) is what makes exec() return.
        QCoreApplication::exec();
        ResetRoutes();
        PrepareDemoHome();
        // Written before the main window starts, and on the demo home's ini file, so
        // PrepareDemoHome() has to come first.
        IniFile(home.file(QStringLiteral("Corvana.ini")))
            .WriteString("Reports", "GeneratorFolder", CORVI_REPORT_GENERATORS);
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // Created after the main window, as the program's form table creates its windows.
        for (const FormCreationEntry& e : FormCreationOrder)
            if (std::strcmp(e.instance, "DlgFileEdit") == 0)
                e.create();
        // The pointer is not kept here: the tests reach the window through the global FormReport,
        // and TearDown deletes it.
        new TFormReport();
        ASSERT_TRUE(WaitForSettledChart());
        // PDFs and rendered page pictures are written into the demo home; ExpectRenderedPages
        // copies the pictures on to the test output folder.
        out = QDir(home.path());
    }
    // The two windows go before the base fixture takes down the rest. The text window request is
    // set back to its default, so that the next test does not start with this one's request.
    void TearDown() override
    {
        delete FormReport;
        delete DlgFileEdit;
        TextWindow = TextWindowRequest{};
        ResetRoutes();
        StartupFixture::TearDown();
    }
    // The route records are globals that outlive a test. Both are emptied, the primary one is made
    // current again, and the cursor and route entry modes are reset, so a half-finished drawing
    // cannot leak into the next test.
    static void ResetRoutes()
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
        ResetCursorModes();
        ResetRouteEntryState();
    }
    // A route of three waypoints drawn on the chart and named.
    static void DrawRoute()
    {
        QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
        ASSERT_TRUE(Form1->RouteBar->isVisible());
        // Points are set relative to the middle of the chart, so they follow the window size: a
        // chart of 800 by 600 gives (280, 340), (400, 250) and (520, 330).
        const int cx = Form1->MapBox->width() / 2, cy = Form1->MapBox->height() / 2;
        QTest::mouseClick(Form1->btnDrawRt, Qt::LeftButton);
        for (const QPoint p : {QPoint(cx - 120, cy + 40), QPoint(cx, cy - 50), QPoint(cx + 120, cy + 30)}) {
            QTest::mouseMove(Form1->MapBox, p);
            QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, p);
        }
        QTest::mouseClick(Form1->btnRtOk, Qt::LeftButton);
        ASSERT_EQ(CurrentRoute->count, 3);
        // The button toggles the bar, so it is clicked only when the bar is hidden; a click
        // without this check could close the bar that holds the print button.
        if (!Form1->RouteBar->isVisible())
            QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
        Form1->iTimers1Timer3(nullptr);
        ASSERT_TRUE(Form1->btnPrintRt->isEnabled());
        // Name and note are written straight into the record. The name comes back as the report's
        // window title, and the note, semicolon included, must come back unbroken in the PDF text.
        std::strcpy(CurrentRoute->name, "Skerries");
        CurrentRoute->wp[1].notes = "Pilot; VHF 12";
    }
    // The main window's one-second timer runs until `done` holds.
    static bool TickUntil(const std::function<bool()>& done)
    {
        // The timer handler runs before each check, once per poll and not once per real second, so
        // even a condition that already holds is judged after at least one tick.
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer3(nullptr);
            return done();
        });
    }
    static QString PdfText(const QString& pdf)
    {
        // "-layout" keeps the columns of a table row on one text line, which the search for a cell
        // followed by its edition relies on; "-" sends the text to standard output. A failure to
        // finish within two minutes is recorded but does not stop the caller.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(120000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Renders every page; each picture holds ink besides the white paper.
    void ExpectRenderedPages(const QString& pdf, const QString& name)
    {
        const QString prefix = out.filePath(name);
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), pdf, prefix});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0);
        // pdftoppm adds a page number to the prefix, as in "report_route_pdf-1.png", so the
        // pattern collects all pages of this PDF. The name must differ between tests because the
        // copies share one output folder.
        const QStringList pages = out.entryList({name + QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        ASSERT_FALSE(pages.isEmpty());
        for (const QString& page : pages) {
            const QImage image(out.filePath(page));
            ASSERT_FALSE(image.isNull()) << page.toStdString();
            // Every second pixel of every second row is sampled: a picture of 400 by 600 gives 200
            // * 300 = 60000 samples, of which more than 100 must be darker than mid-grey. A blank
            // page gives 0 and fails.
            int ink = 0;
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            EXPECT_GT(ink, 100) << page.toStdString();
            image.save(QDir(testsupport::TestOutputDir()).filePath(page));
        }
    }
    static void Save(QWidget* window, const char* name)
    {
        window->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    QDir out;
};

TEST_F(ReportWindowTest, RouteReportFromThePrintButtonSavedAsPdf)
{
    ASSERT_NO_FATAL_FAILURE(DrawRoute());
    QTest::mouseClick(Form1->btnPrintRt, Qt::LeftButton);
    ASSERT_TRUE(FormReport->isVisible());
    EXPECT_EQ(FormReport->ReportType, kRouteReport);
    EXPECT_EQ(FormReport->windowTitle(), QStringLiteral("Skerries"));
    EXPECT_EQ(FormReport->size(), QSize(755, 400));
    EXPECT_TRUE(DlgFileEdit->routeMode) << "the text window stays in route mode behind the report";
    ASSERT_TRUE(TickUntil([] { return FormReport->PagesShown(); })) << FormReport->LabelWait->text().toStdString();
    EXPECT_TRUE(FormReport->PanelBottomRoute->isVisible());
    // Three waypoints fit on one page, so neither paging button has anywhere to go.
    EXPECT_EQ(FormReport->LabelPageRoute->text(), QStringLiteral("Page 1 of 1"));
    EXPECT_FALSE(FormReport->ButtonNextRoute->isEnabled());
    EXPECT_FALSE(FormReport->ButtonPrevRoute->isEnabled());
    EXPECT_FALSE(FormReport->PageBitmap.isNull());
    Save(FormReport, "report_window_route.png");

    // Save, as PDF: the text window's save dialog names the file; the report window writes it.
    const QString pdf = out.filePath(QStringLiteral("Skerries.pdf"));
    // The click on the save button stays inside the dialog's own loop until the dialog closes, so
    // the answer is queued beforehand and runs within that loop. A failed ASSERT in the lambda
    // leaves only the lambda; this flag lets the test notice it.
    bool answered = false;
    QTimer::singleShot(0, DlgFileEdit, [&] {
        QFileDialog* dialog = DlgFileEdit->SaveDialog;
        ASSERT_NE(dialog, nullptr);
        dialog->selectNameFilter(dialog->nameFilters().filter(QStringLiteral("pdf"), Qt::CaseInsensitive).value(0));
        dialog->setDirectory(out.path());
        // "fileNameEdit" is the object name Qt gives the file name field in its own, non-native
        // dialog.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Skerries.pdf"));
        // QFileDialog makes accept() protected, while QDialog has it public; the cast makes the
        // virtual call possible.
        static_cast<QDialog*>(dialog)->accept();
        answered = true;
    });
    QTest::mouseClick(FormReport->ButtonSaveRoute, Qt::LeftButton);
    ASSERT_TRUE(answered);
    // Checked before any further tick, while the save is still under way.
    EXPECT_EQ(FormReport->LabelWait->text(), QStringLiteral("Saving PDF, please wait..."));
    ASSERT_TRUE(TickUntil([] { return FormReport->PagesShown(); })) << FormReport->LabelWait->text().toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(boxes.empty()) << "a visible window says nothing more";

    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Skerries"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pilot; VHF 12")));
    // Every waypoint's position as the route list shows it.
    for (int i = 0; i < CurrentRoute->count; ++i) {
        // Latitude first, then longitude: three waypoints give six texts to find. The formatter's
        // text is Cp1252 and is converted before the comparison with the PDF's Unicode text; outer
        // blanks are trimmed, as they depend on the page layout.
        for (const bool longitude : {false, true}) {
            char position[kGeoTextSize];
            const WP_typ& w = CurrentRoute->wp[static_cast<std::size_t>(i)];
            const QString expected =
                FromCp1252(FormatLatLon(EngineToFileUnits(longitude ? w.lon : w.lat), position, longitude)).trimmed();
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectRenderedPages(pdf, QStringLiteral("report_route_pdf")));

    // The print button released hides the report and ends the route list.
    QTest::mouseClick(Form1->btnPrintRt, Qt::LeftButton);
    // The print button is checkable, so this second click releases it.
    EXPECT_FALSE(FormReport->isVisible());
    EXPECT_FALSE(DlgFileEdit->routeMode);
}

TEST_F(ReportWindowTest, ChartUpdateStatusFromTheSetupPageSavedAsPdf)
{
    ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbSetup, kSetupEncStatus));
    ASSERT_TRUE(FormReport->isVisible());
    EXPECT_EQ(FormReport->ReportType, kChartsReport);
    EXPECT_FALSE(FormReport->RouteFiltered);
    EXPECT_EQ(FormReport->ChartsDatabase, demohome::kDemoDatabase);
    EXPECT_EQ(FormReport->windowTitle(), QStringLiteral("Full ENC update status report for database Demo"));
    ASSERT_TRUE(TickUntil([] { return FormReport->PagesShown(); })) << FormReport->LabelWait->text().toStdString();
    EXPECT_TRUE(FormReport->PanelBottomCharts->isVisible());
    EXPECT_FALSE(FormReport->cbChartsAllScales->isVisible()) << "only route-filtered";
    EXPECT_FALSE(FormReport->cbChartsNonOfficial->isVisible());
    Save(FormReport, "report_window_charts.png");

    const QString pdf = out.filePath(QStringLiteral("Demo full update status.pdf"));
    // The answer must exist before the click, since the click opens the dialog.
    testsupport::FileDialogAnswer answer(pdf);
    QTest::mouseClick(FormReport->ButtonSaveCharts, Qt::LeftButton);
    EXPECT_EQ(answer.shown().fileName, QStringLiteral("Demo full update status.pdf"));
    ASSERT_TRUE(TickUntil([] { return FormReport->PagesShown(); })) << FormReport->LabelWait->text().toStdString();
    ASSERT_TRUE(QFile::exists(pdf));

    // Every cell of the database with its edition and update.
    const auto installed = ce::DatabaseRegistry::Find(demohome::kDemoDatabase);
    ASSERT_TRUE(installed.has_value());
    const auto store = ce::ChartStore::Open(installed->folder, false);
    ASSERT_TRUE(store);
    const QString text = PdfText(pdf);
    int cells = 0;
    // The expected cells come from the chart store itself, not from a fixed list, so the test
    // follows the demo database. Rows of a layer other than 0 are passed over and not counted.
    for (const GUID& key : store->CurrentDatasetKeys()) {
        const auto row = store->DatasetByKey(key);
        if (!row || row->layer != 0)
            continue;
        ++cells;
        // A cell "AB1" of edition 3 gives the pattern AB1\s+3\s. The blank required at the end
        // keeps edition 3 from matching a printed 30.
        const QRegularExpression line(QStringLiteral("%1\\s+%2\\s").arg(QString::fromStdString(row->cell)).arg(row->edition));
        EXPECT_TRUE(line.match(text).hasMatch()) << row->cell << " edition " << row->edition << "\n"
                                                 << text.toStdString();
    }
    // Without this check an empty database would pass the loop above without testing anything.
    EXPECT_GT(cells, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("%1 cells").arg(cells)));
    ASSERT_NO_FATAL_FAILURE(ExpectRenderedPages(pdf, QStringLiteral("report_charts_pdf")));

    // From the route report, "ENC Update Status" limits the report to the route.
    FormReport->hide();
    ASSERT_NO_FATAL_FAILURE(DrawRoute());
    QTest::mouseClick(Form1->btnPrintRt, Qt::LeftButton);
    ASSERT_TRUE(TickUntil([] { return FormReport->PagesShown(); }));
    QTest::mouseClick(FormReport->ButtonChartReport, Qt::LeftButton);
    EXPECT_EQ(FormReport->ReportType, kChartsReport);
    EXPECT_TRUE(FormReport->RouteFiltered);
    // The chart report has replaced the route report, so the route's print button must no longer
    // be pressed.
    EXPECT_FALSE(Form1->btnPrintRt->isChecked());
    EXPECT_EQ(FormReport->windowTitle(), QStringLiteral("Route filtered ENC update status report for database Demo"));
    ASSERT_TRUE(TickUntil([] { return FormReport->PagesShown(); })) << FormReport->LabelWait->text().toStdString();
    EXPECT_TRUE(FormReport->cbChartsAllScales->isVisible());
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Temp/Charts/route.chd"))));
}

TEST_F(ReportWindowTest, GeneratorFailureShowsTheReasonWithOnlyClose)
{
    // Overrides the folder SetUp wrote, after the windows already exist, so the test relies on the
    // key being read when the report is requested. The demo home holds no generator program.
    IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteString("Reports", "GeneratorFolder", home.path().toStdString());
    ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbSetup, kSetupEncStatus));
    // No pages will come, so the wait is for the error text together with an idle manager, not for
    // PagesShown().
    ASSERT_TRUE(TickUntil([] { return FormReport->ChartsManager.IsIdle() && FormReport->LabelWait->text().startsWith(QStringLiteral("Charts reporter error")); }))
        << FormReport->LabelWait->text().toStdString();
    EXPECT_EQ(FormReport->LabelWait->text(), QStringLiteral("Charts reporter error: VrlReportCharts.exe is missing."));
    EXPECT_FALSE(FormReport->PagesShown());
    EXPECT_TRUE(FormReport->PanelBottomWait->isVisible());
    EXPECT_FALSE(FormReport->PanelBottomCharts->isVisible());
    Save(FormReport, "report_window_error.png");
}

} // namespace

namespace {

TEST_F(ReportWindowTest, LongRoutePagesWithButtonsAndKeys)
{
    ASSERT_NO_FATAL_FAILURE(DrawRoute());
    // Eighty waypoints fill more than one page.
    R_typ& r = *CurrentRoute;
    // Waypoints 3 to 79 repeat the three drawn ones, each shifted in latitude: number 3 is number
    // 0 plus 3000 units, number 79 is number 1 plus 79000. The sources 0 to 2 are never changed,
    // so the shifts do not add up. The count is raised only after the records are filled.
    for (int i = 3; i < 80; ++i) {
        r.wp[static_cast<std::size_t>(i)] = r.wp[static_cast<std::size_t>(i % 3)];
        r.wp[static_cast<std::size_t>(i)].lat += i * 1000;
    }
    r.count = 80;
    QTest::mouseClick(Form1->btnPrintRt, Qt::LeftButton);
    ASSERT_TRUE(TickUntil([] { return FormReport->PagesShown(); })) << FormReport->LabelWait->text().toStdString();
    const int pages = FormReport->PageCount;
    ASSERT_GE(pages, 2);
    // One arg() call fills both places: three pages give "Page 3 of 3".
    const QString last = QStringLiteral("Page %1 of %1").arg(pages);
    EXPECT_FALSE(FormReport->ButtonPrevRoute->isEnabled());
    EXPECT_TRUE(FormReport->ButtonNextRoute->isEnabled());
    QTest::mouseClick(FormReport->ButtonNextRoute, Qt::LeftButton);
    EXPECT_EQ(FormReport->LabelPageRoute->text(), QStringLiteral("Page 2 of %1").arg(pages));
    EXPECT_TRUE(FormReport->ButtonPrevRoute->isEnabled());
    Save(FormReport, "report_window_route_page2.png");
    // Each step starts from the page the one before left. With three pages, starting on page 2:
    // Home goes to 1, Ctrl+End stays on 1, End goes to 3, Shift+Home stays on 3.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {
        {Qt::Key_Home, Qt::NoModifier, 1},
        {Qt::Key_End, Qt::ControlModifier, 1}, // keys with a modifier do nothing
        {Qt::Key_End, Qt::NoModifier, pages},
        {Qt::Key_Home, Qt::ShiftModifier, pages},
    };
    for (const Step& s : steps) {
        // Only the release is sent, without a press, so the window has to act on key release.
        QTest::keyRelease(FormReport, s.key, s.modifiers);
        EXPECT_EQ(FormReport->CurrentPage, s.page) << s.key << " " << s.modifiers.toInt();
    }
    EXPECT_EQ(FormReport->LabelPageRoute->text(), last);
    EXPECT_FALSE(FormReport->ButtonNextRoute->isEnabled());
    // Page Down at the end of the last page stays there.
    QTest::keyRelease(FormReport, Qt::Key_PageDown);
    QTest::keyRelease(FormReport, Qt::Key_PageDown);
    EXPECT_EQ(FormReport->CurrentPage, pages);
}

} // namespace
