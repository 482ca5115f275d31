// The weather window's file list on the started program: the download manager's downloaded files with
// their start date, days, model and age colours, the coverage of the selected one on the chart, the
// details page, loading a listed file, and deleting files with their information files, never anything
// outside the weather folder.
#include "weatherdl/WeatherFileList.h"
#include "chartengine/MapView.h"
#include "overlays/StaticOverlays.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "scenarios/fixture/WeatherWindowFixture.h"
#include "state/UiColours.h"
#include "weather/WeatherRequestFiles.h"
#include "weather/WeatherTime.h"
#include "weatherdl/WeatherDLFiles.h"
#include "weatherdl/WeatherDLManager.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>

namespace {

// The day counts are relative to the test's `now`. A negative startDaysAgo stands for an unknown
// start, and period is the forecast's length in days.
struct Listed {
    const char* name; // data file in the weather folder
    double startDaysAgo;
    double sentDaysAgo;
    int period;
    const char* model;
};

// Tests lay out their files with Downloaded, and then OpenList starts the program and brings up
// the data tab. Questions go to the handler set by Answer, while results and refusals are read
// from the message page by Message.
class WeatherFileListTest : public WeatherWindowFixture {
protected:
    // A downloaded data set: its data file and its information file, as a finished download leaves them.
    static QString Downloaded(const Listed& l, double now, const QString& dataPath = {})
    {
        // A given dataPath replaces the weather folder and the listed name. The information file
        // still goes to the program's information folder, which is how a file lying elsewhere gets
        // into the list.
        const QString path = dataPath.isEmpty() ? QDir(WeatherFolder()).filePath(QString::fromLatin1(l.name)) : dataPath;
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        // Four bytes are enough for listing, details and deletion, which work from the information
        // file and the path. The test that loads a forecast puts a real file in this place.
        Put(path, "GRIB");
        WeatherFileInfo info;
        info.FileName = path.toStdString();
        info.SendTime = now - l.sentDaysAgo;
        // An unknown start is stored as -1.0. The send time is stored in either case, so the list
        // can fall back on it.
        info.StartDate = l.startDaysAgo < 0 ? -1.0 : now - l.startDaysAgo;
        info.Name = l.model;
        info.Description = "Winds and pressure";
        info.Period = l.period;
        info.TimeStep = 6;
        info.North = 60, info.South = 50, info.West = -30, info.East = -10;
        info.Objects = {{"WIND", "Wind", 2, 1024, 1}, {"PRES", "Pressure", 1, 512, 2}};
        // Files are laid out before the program starts, so the folder is created here; mkpath also
        // succeeds when it exists already.
        EXPECT_TRUE(QDir().mkpath(WeatherInfoFolder()));
        EXPECT_TRUE(info.SaveToFile(WeatherInfoFileFor(path)));
        return path;
    }
    void OpenList()
    {
        ASSERT_NO_FATAL_FAILURE(StartUp());
        // Checked first, because the next lines read members through this pointer.
        ASSERT_NE(Form1->WeatherWindow->WeatherDL, nullptr);
        ASSERT_TRUE(Form1->WeatherWindow->WeatherDL->Initialized)
            << Form1->WeatherWindow->WeatherDL->LastError;
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        QTest::mouseClick(window->sbtData, Qt::LeftButton);
        ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabSheetData);
    }
    // Answers the next questions with `answer` and records them.
    void Answer(int answer)
    {
        // Clearing restarts the count, so a test can expect exactly one question after a new
        // answer, whatever was asked before.
        boxes.clear();
        // The handler refers to this test object, so the tests that install one put an empty
        // handler in its place when they are done.
        SetMessageBoxHandler([this, answer](const QString& text, const QString& caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            return answer;
        });
    }
    QColor CellColour(int row, int column) const
    {
        // visualItemRect gives viewport coordinates, so the picture is taken of the viewport and
        // not of the whole table. The pixel lies three in from the right edge at mid-height, to
        // meet the row's background and not its text or border.
        const QRect cell = window->WDLsgrFiles->visualItemRect(window->WDLsgrFiles->item(row, column));
        const QImage picture = window->WDLsgrFiles->viewport()->grab().toImage();
        return picture.pixelColor(cell.right() - 3, cell.center().y());
    }
    QString Cell(int row, int column) const { return window->WDLsgrFiles->item(row, column)->text(); }
    void ClickRow(int row)
    {
        // Mouse events of a table belong to its viewport, whose coordinates the cell rectangle
        // uses.
        const QRect cell = window->WDLsgrFiles->visualItemRect(window->WDLsgrFiles->item(row, 2));
        QTest::mouseClick(window->WDLsgrFiles->viewport(), Qt::LeftButton, {}, cell.center());
    }
    bool Message(const QString& text) const
    {
        // Both conditions are needed: the label may still hold an earlier text while another page
        // is shown.
        return window->PageControlLeft->currentWidget() == window->TabSheetMessage &&
               window->StaticTextMessage->text() == text;
    }
};

TEST_F(WeatherFileListTest, ListsDownloadedFilesNewestFirstWithTheirAgeAndDetails)
{
    // One moment serves for the files and for the expected dates, so both are worked out from the
    // same number.
    const double now = WeatherUtcNow();
    // A 10-day file started 4, 6 and 11 days ago, and one whose start is not known (aged by its send time).
    const Listed files[] = {
        {"b_NAtl.prognosis.grb", 6, 3, 10, "NAtl"},
        {"a_GFS.prognosis.grb", 4, 1, 10, "GFS"},
        {"c_Old.prognosis.grb", 11, 9, 10, "Old"},
        {"d_Nostart.prognosis.grb", -1, 6, 10, "Nostart"},
    };
    // The files are created in neither date nor name order. The expected rows put d_Nostart (6
    // days) above c_Old (11 days), so sorting by name would fail.
    for (const Listed& l : files)
        Downloaded(l, now);
    // A file without an information file is not listed: the window does not search the disk.
    ASSERT_TRUE(QDir().mkpath(WeatherFolder()));
    Put(QDir(WeatherFolder()).filePath(QStringLiteral("stray.prognosis.grb")), "GRIB");
    ASSERT_NO_FATAL_FAILURE(OpenList());

    QTableWidget* grid = window->WDLsgrFiles;
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Start Date"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Days"));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Forecast Model"));
    ASSERT_EQ(grid->rowCount(), 4);
    struct Row {
        const char* model;
        double date;
        int age;
    };
    // All four last 10 days. After 4 days the age is 0, after 6 it is 1, and after 11 the forecast
    // is over and the age is 2. Nostart takes its date from its send time 6 days ago, so it ties
    // with NAtl, which is expected first.
    const Row rows[] = {{"GFS", now - 4, 0}, {"NAtl", now - 6, 1}, {"Nostart", now - 6, 1}, {"Old", now - 11, 2}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(rows[r].model);
        EXPECT_EQ(Cell(r, 2), QString::fromLatin1(rows[r].model));
        EXPECT_EQ(Cell(r, 1), QStringLiteral("10"));
        EXPECT_EQ(Cell(r, 0), WeatherShortDate(rows[r].date));
        // FileRowAge counts the header as row 0, so table row r is its row r + 1.
        // WeatherFileRowBrush below is given rows counted the same way.
        EXPECT_EQ(window->FileRowAge(r + 1), rows[r].age);
    }
    EXPECT_EQ(grid->columnWidth(0), 92);
    EXPECT_EQ(grid->columnWidth(1), 65);
    // The list type is written out because the widgets need not share one class, and a bare brace
    // list of different pointer types would not compile.
    for (QWidget* w : std::initializer_list<QWidget*>{window->btnLoad, window->WDLbtnDelete, window->WDLbtnSelInfo,
                                                      window->WDLbtnDelOld, window->WDLgrpSelected})
        EXPECT_TRUE(w->isEnabled()) << qPrintable(w->objectName());
    EXPECT_FALSE(window->WDLbtnCurInfo->isEnabled()) << "nothing of the list is shown";

    // The newest is selected and its coverage is on the chart.
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_TRUE(window->ShowWeatherArea);
    // The order is west, south, east, north, taken from the -30, 50, -10 and 60 of the information
    // file.
    EXPECT_EQ(window->WeatherAreaShown, (WeatherArea{-30, 50, -10, 60}));
    {
        // ... and drawn there by the chart's weather area step: its north-west corner in the chart's middle.
        const GeoPoint corner{deg2nrm(-30.0), deg2nrm(60.0)};
        ASSERT_TRUE(g_map->SetCentre(&corner));
        // The new centre takes effect through the main cycle, so the timer is run by hand until
        // the corner falls inside the map box. Drawing earlier could put the area outside the
        // picture.
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            GeoPoint g = corner;
            TPoint at{};
            return g_map->GeoToPoint(&g, &at) && Form1->MapBox->rect().contains(at.x, at.y);
        }));
        // The step paints on a blank white image instead of the chart, so magenta pixels can come
        // from nothing but the weather area.
        QImage drawn(Form1->MapBox->size(), QImage::Format_ARGB32);
        drawn.fill(Qt::white);
        QPainter p(&drawn);
        ASSERT_TRUE(Form1->staticOverlaySteps.weatherAreas);
        Form1->staticOverlaySteps.weatherAreas(p);
        p.end();
        int magenta = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                magenta += drawn.pixel(x, y) == qRgb(255, 0, 255);
        EXPECT_GT(magenta, 0) << "the selected file's coverage is drawn";
    }

    // Rows take their age's colours; grid row 3 (an odd row) is drawn darker than its colour.
    EXPECT_EQ(CellColour(1, 1), ToQColor(UiColours.PlainYellowPair.background));
    EXPECT_EQ(CellColour(3, 1), WeatherFileRowBrush(QColor(0xFE, 0xFE, 0xFE), 4)) << "expired, day scheme";
    // Table rows 1 and 2 are grid rows 2 and 3 and both have age 1. The even row gives the plain
    // colour, and the odd one must be that same colour darkened.
    const QColor ageing = CellColour(1, 1);
    EXPECT_EQ(CellColour(2, 1), WeatherFileRowBrush(ageing, 3));
    Shot(window, "weather_file_list.png");

    // The details of the selected file.
    ClickRow(1);
    EXPECT_EQ(grid->currentRow(), 1);
    QTest::mouseClick(window->WDLbtnSelInfo, Qt::LeftButton);
    ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabDataDetails);
    EXPECT_EQ(window->WDDgrpDetails->title(), QStringLiteral("Details for Selected Forecast"));
    EXPECT_EQ(window->WDDlblModel->text(), QStringLiteral("NAtl"));
    EXPECT_EQ(window->WDDlblDescription->text(), QStringLiteral("Winds and pressure"));
    // The end is the start plus the period: 6 days ago plus 10 days is 4 days from now.
    EXPECT_EQ(window->WDDlblPeriod->text(), QStringLiteral("%1  to  %2   (Resolution: 6 hours)")
                                                .arg(WeatherShortDate(now - 6), WeatherShortDate(now + 4)));
    EXPECT_EQ(window->WDDlblParams->text(), QStringLiteral("WIND, PRES"));
    // Latitudes have two digits of degrees and longitudes three, with the sign turned into a
    // letter: -30 becomes 030 00.00W.
    EXPECT_EQ(window->WDDlblNorth->text(), QStringLiteral("60 00.00N"));
    EXPECT_EQ(window->WDDlblWest->text(), QStringLiteral("030 00.00W"));
    EXPECT_TRUE(window->WDDlblModel->isVisible());
    EXPECT_FALSE(window->WDDlblCyclone->isVisible());
    Shot(window, "weather_file_details.png");
    QTest::mouseClick(window->WDDbtnBack, Qt::LeftButton);
    EXPECT_EQ(window->PageControlClient->currentWidget(), window->TabSheetData);
    EXPECT_FALSE(window->ShowWeatherArea) << "Back takes the coverage off the chart";

    // "Current Details" with nothing shown is not offered; pressed anyway it says so.
    window->ShowFileDetails(true);
    EXPECT_EQ(window->WDDlblParams->text(), QStringLiteral("No forecast is currently displayed."));
    // isVisibleTo asks about the label within its group, so the answer does not depend on whether
    // the details page is up at this moment.
    EXPECT_FALSE(window->WDDlblModel->isVisibleTo(window->WDDgrpDetails));
}

TEST_F(WeatherFileListTest, DeletingRemovesFilesWithTheirInformationAndNothingOutside)
{
    const double now = WeatherUtcNow();
    // Sorted by start, the rows are fresh (1 day), second (2), Elsewhere (3), old1 (20) and old2
    // (30). The row numbers used below rest on this order.
    const QString fresh = Downloaded({"a_GFS.prognosis.grb", 1, 1, 5, "GFS"}, now);
    const QString second = Downloaded({"b_GFS.prognosis.grb", 2, 2, 5, "GFS"}, now);
    const QString old1 = Downloaded({"c_Old.prognosis.grb", 20, 20, 5, "Old"}, now);
    const QString old2 = Downloaded({"d_Old.cyclones.xml", 30, 30, 5, "Storms"}, now);
    // An information file naming a file outside the weather folder.
    const QString outside = home.file(QStringLiteral("keep.prognosis.grb"));
    // The name is empty because the path is given in full. The entry gets an information file like
    // the others and therefore counts among the five rows.
    Downloaded({"", 3, 3, 5, "Elsewhere"}, now, outside);
    ASSERT_NO_FATAL_FAILURE(OpenList());
    ASSERT_EQ(window->WDLsgrFiles->rowCount(), 5);

    // "No" keeps everything.
    Answer(IDNO);
    QTest::mouseClick(window->WDLbtnDelete, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back().text, QStringLiteral("Are you sure you want to delete the selected weather forecast?"));
    EXPECT_EQ(boxes.back().caption, QStringLiteral("Delete weather file?"));
    QTest::mouseClick(window->WDLbtnDelOld, Qt::LeftButton);
    // Both questions were answered by the same handler, so the record grows to two; the deletion
    // of old files asks separately.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes.back().text, QStringLiteral("This action will delete all weather forecasts older than 14 days!\n"
                                                "Are you sure you want to do this?"));
    EXPECT_EQ(boxes.back().caption, QStringLiteral("WARNING"));
    EXPECT_EQ(window->PageControlLeft->currentWidget(), window->TabSheetLeftMain) << "nothing is shown";
    EXPECT_EQ(window->WDLsgrFiles->rowCount(), 5);
    EXPECT_TRUE(QFile::exists(fresh));

    // "Yes": the newest goes with its information file.
    Answer(IDYES);
    QTest::mouseClick(window->WDLbtnDelete, Qt::LeftButton);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_FALSE(QFile::exists(WeatherInfoFileFor(fresh)));
    ASSERT_EQ(window->WDLsgrFiles->rowCount(), 4);
    // Both GFS files carry the same model name, so this text alone does not tell them apart; the
    // check that `second` still exists does.
    EXPECT_EQ(window->WDLsgrFiles->item(0, 2)->text(), QStringLiteral("GFS"));
    EXPECT_TRUE(QFile::exists(second));

    // The entry naming a file outside: refused, the file stays; the list no longer offers it.
    ClickRow(1);
    // With fresh gone, second is row 0 and Elsewhere row 1. A mistake here would aim the deletion
    // at another file, so the test stops if the row is not the expected one.
    ASSERT_EQ(window->WDLsgrFiles->item(1, 2)->text(), QStringLiteral("Elsewhere"));
    QTest::mouseClick(window->WDLbtnDelete, Qt::LeftButton);
    EXPECT_TRUE(Message(QStringLiteral("Failed to erase weather data file!")));
    EXPECT_TRUE(Form1->WeatherWindow->WeatherDL->LastError.empty()) << "shown once";
    EXPECT_TRUE(QFile::exists(outside));
    ASSERT_EQ(window->WDLsgrFiles->rowCount(), 3) << "the rows name what they delete";
    // Closing the message leaves its page, so the next Message check needs a newly shown one.
    QTest::mouseClick(window->btnMessageOk, Qt::LeftButton);

    // Old files: both beyond 14 days go, the one of two days stays.
    QTest::mouseClick(window->WDLbtnDelOld, Qt::LeftButton);
    // The limit is 14 days: 20 and 30 are beyond it, 2 is not, which gives the count of 2.
    EXPECT_TRUE(Message(QStringLiteral("2 weather forecasts were deleted.")));
    for (const QString& f : {old1, old2}) {
        EXPECT_FALSE(QFile::exists(f)) << qPrintable(f);
        EXPECT_FALSE(QFile::exists(WeatherInfoFileFor(f))) << qPrintable(f);
    }
    ASSERT_EQ(window->WDLsgrFiles->rowCount(), 1);
    EXPECT_TRUE(QFile::exists(second));
    QTest::mouseClick(window->btnMessageOk, Qt::LeftButton);
    // Repeated with nothing old left, the command still reports, with a sentence of its own for
    // zero.
    QTest::mouseClick(window->WDLbtnDelOld, Qt::LeftButton);
    EXPECT_TRUE(Message(QStringLiteral("No weather forecasts were deleted.")));
    EXPECT_EQ(window->WDLsgrFiles->rowCount(), 1);
    QTest::mouseClick(window->btnMessageOk, Qt::LeftButton);

    // The last one: the list is empty, its buttons are off and the label says why.
    QTest::mouseClick(window->WDLbtnDelete, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(window->WDLsgrFiles->rowCount(), 0);
    EXPECT_FALSE(window->WDLsgrFiles->isVisible());
    EXPECT_TRUE(window->WDLlblNoFiles->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{window->btnLoad, window->WDLbtnDelete, window->WDLbtnSelInfo,
                                                      window->WDLbtnDelOld, window->WDLgrpSelected})
        EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
    // Import picks its file in a dialog and needs no listed row, so it stays available with an
    // empty list.
    EXPECT_TRUE(window->WDLbtnImport->isEnabled());
    Shot(window, "weather_file_list_empty.png");
    SetMessageBoxHandler({});
}

// Loading a listed forecast; newer chart kits refuse to load it twice and to delete the file shown.
TEST_F(WeatherFileListTest, LoadingAListedForecastAndProtectingIt)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    // The refusals to load twice and to delete the shown file are tested with this version; the
    // end of the test changes it to see the older behaviour.
    sdkVersions.ChartKitVersion = kDatabaseChartKitVersion;
    const double now = WeatherUtcNow();
    const QString path = QDir(WeatherFolder()).filePath(QStringLiteral("gfs.prognosis.grb"));
    Downloaded({"gfs.prognosis.grb", 1, 1, 5, "GFS"}, now);
    // QFile::copy does not overwrite, so the four-byte file has to go before the real forecast
    // takes its name. The information file written with it stays and keeps the entry listed.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(gfs, path));
    // A text file is listed too, because its information file exists. At 2 days old it comes after
    // the forecast, in row 1.
    const QString notes = Downloaded({"notes.txt", 2, 2, 5, "Notes"}, now);
    ASSERT_NO_FATAL_FAILURE(OpenList());

    QTest::mouseClick(window->btnLoad, Qt::LeftButton);
    EXPECT_FALSE(window->sbtData->isChecked()) << "the data tab closes";
    // Loading goes on after the click returns, so the test waits for the window and the manager to
    // finish, and then for the progress bar to disappear.
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !window->IsLoadingFile() && !WeatherManager->IsLoading(); }));
    ASSERT_TRUE(testsupport::WaitUntil([this] { return window->pbLoad->isHidden(); }));
    ASSERT_TRUE(WeatherManager->IsDataLoaded());
    EXPECT_EQ(WeatherManager->GetForecastFile(), path);

    QTest::mouseClick(window->sbtData, Qt::LeftButton);
    EXPECT_TRUE(window->WDLbtnCurInfo->isEnabled());
    QTest::mouseClick(window->WDLbtnCurInfo, Qt::LeftButton);
    ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabDataDetails);
    EXPECT_EQ(window->WDDgrpDetails->title(), QStringLiteral("Currently Displayed Forecast Details"));
    EXPECT_EQ(window->WDDlblModel->text(), QStringLiteral("GFS"));
    QTest::mouseClick(window->WDDbtnBack, Qt::LeftButton);

    // The selection is still on the forecast just loaded, so the next click asks for the same file
    // again.
    EXPECT_EQ(window->WDLsgrFiles->currentRow(), 0);
    QTest::mouseClick(window->btnLoad, Qt::LeftButton);
    EXPECT_TRUE(Message(QStringLiteral("This weather data is already loaded.")));
    EXPECT_TRUE(window->sbtData->isChecked()) << "the data tab stays open";
    QTest::mouseClick(window->btnMessageOk, Qt::LeftButton);

    Answer(IDYES);
    QTest::mouseClick(window->WDLbtnDelete, Qt::LeftButton);
    // The refusal comes although the handler answers "Yes". The data file, its information file
    // and both rows must remain.
    EXPECT_TRUE(Message(QStringLiteral("Cannot delete the currently loaded weather data file.")));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(WeatherInfoFileFor(path)));
    EXPECT_EQ(window->WDLsgrFiles->rowCount(), 2);
    QTest::mouseClick(window->btnMessageOk, Qt::LeftButton);
    SetMessageBoxHandler({});

    // Older chart kits load only ".grb" and ".xml" files from the list.
    sdkVersions.ChartKitVersion = kUnknownChartKitVersion;
    // Row 1 is notes.txt, whose ending the older rule does not accept. The forecast loaded before
    // must stay in place.
    ClickRow(1);
    QTest::mouseClick(window->btnLoad, Qt::LeftButton);
    EXPECT_TRUE(window->sbtData->isChecked()) << "nothing happens";
    EXPECT_FALSE(window->IsLoadingFile());
    EXPECT_EQ(WeatherManager->GetForecastFile(), path);
    EXPECT_TRUE(QFile::exists(notes));
}

// "Import" reads a file where it lies; a file of another kind is refused with the reason.
TEST_F(WeatherFileListTest, ImportRefusesFilesOfAnotherKind)
{
    ASSERT_NO_FATAL_FAILURE(OpenList());
    // Starting without files shows the same empty state as deleting the last one.
    EXPECT_FALSE(window->WDLsgrFiles->isVisible());
    EXPECT_TRUE(window->WDLlblNoFiles->isVisible());
    const QString text = home.file(QStringLiteral("forecast.txt"));
    Put(text, "GRIB");
    // The dialog is opened and answered within the click, so the answer has to be in place before
    // it; shown() then tells what the dialog offered.
    testsupport::FileDialogAnswer answer(text);
    QTest::mouseClick(window->WDLbtnImport, Qt::LeftButton);
    EXPECT_EQ(answer.shown().title, QStringLiteral("Select weather data file"));
    EXPECT_EQ(answer.shown().nameFilters,
              QStringList{QStringLiteral("Weather Data (*.grb *.grb2 *.grib *.grib2 *.xml)")});
    EXPECT_EQ(QDir(answer.shown().folder), QDir(WeatherFolder()));
    EXPECT_FALSE(window->sbtData->isChecked()) << "the data tab closes first";
    EXPECT_TRUE(Message(QStringLiteral("The specified file did not have a .grb or .xml extention.")));
    EXPECT_FALSE(QFileInfo::exists(QDir(WeatherFolder()).filePath(QStringLiteral("forecast.txt")))) << "nothing is copied";
}

// "Import" takes a GRIB file by any of the names GRIB files go by, and loads it where it lies.
TEST_F(WeatherFileListTest, ImportLoadsGribFilesByEveryGribName)
{
    CORVI_REQUIRE_SHARED(gfs, kGfs);
    ASSERT_NO_FATAL_FAILURE(OpenList());
    // The upper-case ending shows that case does not matter. The program is started once, and each
    // pass loads over the forecast of the one before.
    for (const char* name : {"forecast.grib2", "forecast.GRIB", "forecast.grb2", "forecast.grb"}) {
        SCOPED_TRACE(name);
        const QString path = home.file(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(gfs, path));
        // Import closes the data tab, so passes after the first must open it again; clicking
        // without the check would close the tab that OpenList left open.
        if (!window->sbtData->isChecked())
            QTest::mouseClick(window->sbtData, Qt::LeftButton);
        testsupport::FileDialogAnswer answer(path);
        QTest::mouseClick(window->WDLbtnImport, Qt::LeftButton);
        EXPECT_FALSE(Message(QStringLiteral("The specified file did not have a .grb or .xml extention.")));
        ASSERT_TRUE(testsupport::WaitUntil(
            [this] { return !window->IsLoadingFile() && !WeatherManager->IsLoading(); }));
        ASSERT_TRUE(testsupport::WaitUntil([this] { return window->pbLoad->isHidden(); }));
        EXPECT_TRUE(WeatherManager->IsDataLoaded());
        // From the second pass on, data is loaded already, so the path is what proves that this
        // file was taken, and from where it lies.
        EXPECT_EQ(WeatherManager->GetForecastFile(), path);
    }
}

} // namespace
