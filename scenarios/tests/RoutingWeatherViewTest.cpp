// The routing window's graph and tables over a received answer: opened with the routing button, the
// tables read back what the answer holds, the limits mark the legs, the parameter list switches the
// graph's curves, the cursor read-out and the saved table file.
#include "devtools/testsupport/FileDialogAnswer.h"
#include "devtools/testsupport/TestSupport.h"
#include "routing/RoutingGraphView.h"
#include "routing/RoutingTablesView.h"
#include "routing/SWRoutingDlg.h"
#include "routing/SWRoutingManager.h"
#include "routing/tests/RoutingAnswerText.h"
#include "scenarios/fixture/RouteBarFixture.h"
#include "weather/GridCheckCells.h"
#include "weather/WeatherGraph.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

#include <cmath>

namespace {

using routing_test::Leg;
using ValuesRoutingWeatherViewTest = std::map<std::string, double>;

// Four legs across the Channel; the wind rises over 40 kn on the second and the waves over 8 m on the
// third.
std::vector<Leg> PassageRoutingWeatherViewTest()
{
    // Each entry is a waypoint with its time, the ship's values and the weather of the leg that
    // starts there. The fifth waypoint ends the passage and so has neither. The legs last 12 hours
    // each, so a daily FORate of 30 gives the 15.0 t the leg table is expected to show, and 32, 33
    // and 31 give 16.0, 16.5 and 15.5. Changing a time or a rate here changes the numbers expected
    // by the tests below.
    return {
        {50.0, -4.0, "2026-03-01T00:00:00",
         ValuesRoutingWeatherViewTest{{"Speed", 12.5}, {"PropellerRPM", 82}, {"FORate", 30}},
         ValuesRoutingWeatherViewTest{{"WindSpeed", 21.5},
                                      {"WindDir", 250},
                                      {"TotalSignWaveHeight", 3.2},
                                      {"WindWaveMeanPeriod", 6.5},
                                      {"SwellHeight", 1.8},
                                      {"SwellDir", 260},
                                      {"SwellMeanPeriod", 9.5},
                                      {"AirPressure", 1012}}},
        {50.1, -3.0, "2026-03-01T12:00:00",
         ValuesRoutingWeatherViewTest{{"Speed", 11.0}, {"PropellerRPM", 84}, {"FORate", 32}},
         ValuesRoutingWeatherViewTest{{"WindSpeed", 44.0},
                                      {"WindDir", 240},
                                      {"TotalSignWaveHeight", 7.5},
                                      {"WindWaveMeanPeriod", 8.0},
                                      {"SwellHeight", 2.6},
                                      {"SwellDir", 255},
                                      {"SwellMeanPeriod", 10.5},
                                      {"AirPressure", 998}}},
        {50.2, -2.0, "2026-03-02T00:00:00",
         ValuesRoutingWeatherViewTest{{"Speed", 10.0}, {"PropellerRPM", 85}, {"FORate", 33}},
         ValuesRoutingWeatherViewTest{{"WindSpeed", 38.0},
                                      {"WindDir", 235},
                                      {"TotalSignWaveHeight", 8.5},
                                      {"WindWaveMeanPeriod", 8.5},
                                      {"SwellHeight", 3.0},
                                      {"SwellDir", 250},
                                      {"SwellMeanPeriod", 11.0},
                                      {"AirPressure", 995}}},
        {50.3, -1.0, "2026-03-02T12:00:00",
         ValuesRoutingWeatherViewTest{{"Speed", 12.0}, {"PropellerRPM", 83}, {"FORate", 31}},
         ValuesRoutingWeatherViewTest{{"WindSpeed", 25.0},
                                      {"WindDir", 245},
                                      {"TotalSignWaveHeight", 4.0},
                                      {"WindWaveMeanPeriod", 7.0},
                                      {"SwellHeight", 2.0},
                                      {"SwellDir", 255},
                                      {"SwellMeanPeriod", 9.0},
                                      {"AirPressure", 1004}}},
        {50.4, 0.0, "2026-03-03T00:00:00", std::nullopt, std::nullopt},
    };
}

// Drives the routing window with real clicks and compares its grids and graph with the passage
// above. Each test first loads an answer with ReceiveAnswer and then opens the window with
// OpenWithRoutingButton, because the tables are expected to be filled as soon as the window shows.
class RoutingWeatherViewTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        // The tables and the graph need no chart picture: the window started is enough.
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // The pointer is not kept here: the constructor is expected to register the window in the
        // global SWRoutingDlg, which the next assertion checks and TearDown deletes.
        new TSWRoutingDlg(); // after the main window, as the program creates its windows
        ASSERT_TRUE(SWRoutingDlg);
        ASSERT_TRUE(RoutingManager());
        dlg = SWRoutingDlg;
    }
    void TearDown() override
    {
        // Goes before the base class takes down the main window, the reverse of the order in
        // SetUp. After this line dlg points to a deleted window.
        delete SWRoutingDlg;
        RouteBarFixture::TearDown();
    }

    // The answer pair as the service leaves it, taken into the received answers and loaded into slot 1.
    void ReceiveAnswer(const std::string& id, const std::vector<Leg>& legs)
    {
        // The folder and the id are joined without a separator, so the folder's name has to end in
        // one. Both files of the pair share this base name and differ in their extension.
        const QString base = ReceivedAnswersFolder() + QString::fromStdString(id);
        WriteText(base + QStringLiteral(".rsp"),
                  routing_test::AnswerDocument(id, "EvaluateRoute", "Channel passage", legs,
                                               "<TotalDistance>160.5</TotalDistance><TotalFuelConsumptionFO>62.5"
                                               "</TotalFuelConsumptionFO>"));
        // The request has to be on disk before the load below, which is given the path of the
        // answer alone.
        WriteText(base + QStringLiteral(".prc"), routing_test::RequestDocument(id, "EvaluateRoute"));
        ASSERT_TRUE(RoutingManager()->LoadRoutingFiles(base + QStringLiteral(".rsp"), 1))
            << RoutingManager()->GetLastError();
        ASSERT_TRUE(RoutingManager()->HasRoute(1));
    }
    static void WriteText(const QString& path, const std::string& text)
    {
        // The QFile closes when it goes out of scope, so the text is flushed to disk by the time
        // the caller loads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(text.c_str());
    }
    static QString Cell(const QTableWidget* grid, int row, int col)
    {
        const QTableWidgetItem* item = grid->item(row, col);
        return item ? item->text() : QStringLiteral("<none>");
    }
    // The headers are ordinary cells of row 0, not the table widget's own header, which is why
    // data rows count from 1. Gives -1 when no header matches exactly.
    static int Column(const QTableWidget* grid, const QString& header)
    {
        for (int c = 0; c < grid->columnCount(); ++c)
            if (Cell(grid, 0, c) == header)
                return c;
        return -1;
    }
    static int Row(const QTableWidget* grid, const QString& title)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (Cell(grid, r, 0) == title)
                return r;
        return -1;
    }
    void OpenWithRoutingButton()
    {
        // The same button closes the window when it is open, so this may be called only while the
        // window is hidden.
        Click(Form1->btnSWRouting);
        ASSERT_TRUE(dlg->isVisible());
    }
    static void Save(QWidget* w, const char* name)
    {
        // The pictures are there to be looked at; no check depends on them, and a failed save goes
        // unnoticed.
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    // The window SetUp created, not owned here: it is deleted through SWRoutingDlg.
    TSWRoutingDlg* dlg = nullptr;
};

TEST_F(RoutingWeatherViewTest, TablesReadBackTheAnswerAndMarkTheLimits)
{
    // An ASSERT that fails inside a helper returns from that helper alone; the wrapper is what
    // stops the test too.
    ASSERT_NO_FATAL_FAILURE(ReceiveAnswer("4711", PassageRoutingWeatherViewTest()));
    ASSERT_NO_FATAL_FAILURE(OpenWithRoutingButton());
    ASSERT_EQ(dlg->PageControlMain->currentWidget(), dlg->TabSheetTable);
    const QTableWidget* legs = dlg->sgRouteTab;
    ASSERT_EQ(legs->rowCount(), 6) << "header and one row per waypoint";
    const int wind = Column(legs, QStringLiteral("Wind speed (kn)"));
    const int waves = Column(legs, QStringLiteral("Total waves (m)"));
    const int speed = Column(legs, QStringLiteral("Speed (kn)"));
    const int hfo = Column(legs, QStringLiteral("HFO (t)"));
    const int pressure = Column(legs, QStringLiteral("Pressure (hPa)"));
    // Column gives -1 for a missing header, and column 0 holds the waypoint number, so each of
    // these has to lie above 0.
    ASSERT_TRUE(wind > 0 && waves > 0 && speed > 0 && hfo > 0 && pressure > 0);
    // Expected texts by grid row, with marks of 1 for a value over its limit. With limits of 40 kn
    // and 8 m, 44.0 kn marks row 2 and 8.5 m marks row 3, while 38.0 kn and 7.5 m stay unmarked.
    // Row 5 is the final waypoint, which has no leg and hence no values.
    const struct {
        int row;
        const char *wind, *waves, *speed, *hfo, *pressure;
        int windMark, waveMark;
    } rows[] = {
        {1, "21.5", "3.2", "12.5", "15.0", "1012", 0, 0},
        {2, "44.0", "7.5", "11.0", "16.0", "998", 1, 0},
        {3, "38.0", "8.5", "10.0", "16.5", "995", 0, 1},
        {4, "25.0", "4.0", "12.0", "15.5", "1004", 0, 0},
        {5, "", "", "", "", "", 0, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Cell(legs, r.row, wind), QString::fromLatin1(r.wind)) << r.row;
        EXPECT_EQ(Cell(legs, r.row, waves), QString::fromLatin1(r.waves)) << r.row;
        EXPECT_EQ(Cell(legs, r.row, speed), QString::fromLatin1(r.speed)) << r.row;
        EXPECT_EQ(Cell(legs, r.row, hfo), QString::fromLatin1(r.hfo)) << r.row;
        EXPECT_EQ(Cell(legs, r.row, pressure), QString::fromLatin1(r.pressure)) << r.row;
        EXPECT_EQ(RoutingCellMark(legs, r.row, wind), r.windMark) << r.row;
        EXPECT_EQ(RoutingCellMark(legs, r.row, waves), r.waveMark) << r.row;
        // The mark is data on the cell; the background has to agree with it, light red when marked
        // and white otherwise.
        EXPECT_EQ(legs->item(r.row, wind)->background().color(),
                  r.windMark ? QColor(255, 180, 180) : QColor(Qt::white));
    }
    EXPECT_EQ(RoutingCellMark(legs, 0, wind), 1) << "the header of a column with a value over the limit";

    const QTableWidget* sum = dlg->sgRouteSum;
    ASSERT_EQ(sum->columnCount(), 2);
    EXPECT_EQ(Cell(sum, 0, 1), QStringLiteral("Route 1 (Evaluated)"));
    EXPECT_EQ(Cell(sum, Row(sum, QStringLiteral("Route name")), 1), QStringLiteral("Channel passage"));
    EXPECT_EQ(Cell(sum, Row(sum, QStringLiteral("Distance")), 1), QStringLiteral("160.50 NM"));
    // The total is the one stated in the answer, not a sum over the table: the four legs add up to
    // 63.0 t.
    EXPECT_EQ(Cell(sum, Row(sum, QStringLiteral("HFO cons.")), 1), QStringLiteral("62.5 t"));
    // From midnight on 1 March to midnight on 3 March, four legs of 12 hours.
    EXPECT_EQ(Cell(sum, Row(sum, QStringLiteral("Duration")), 1), QStringLiteral("2 days"));
    EXPECT_EQ(Cell(sum, Row(sum, QStringLiteral("Draught")), 1), QStringLiteral("9.29 m"));
    Save(dlg, "routing_tables.png");

    // The selected leg is drawn in its fill; its over-limit mark keeps its red; other legs stay white.
    dlg->sgRouteTab->setCurrentCell(2, speed);
    // Reads the colour actually painted, since the selection's fill is not part of the item's
    // background. It scrolls first, because the cell's rectangle is relative to the viewport and
    // changes with scrolling. The sample lies 2 pixels inside the corner, off the grid line and
    // the text.
    const auto pixel = [&](int row, int col) {
        dlg->sgRouteTab->scrollToItem(dlg->sgRouteTab->item(row, col));
        const QImage drawn = dlg->sgRouteTab->viewport()->grab().toImage();
        const QRect cell = dlg->sgRouteTab->visualItemRect(dlg->sgRouteTab->item(row, col));
        return drawn.pixelColor(cell.left() + 2, cell.top() + 2);
    };
    EXPECT_EQ(pixel(2, speed), QColor(255, 235, 180));
    EXPECT_EQ(pixel(2, wind), QColor(255, 180, 180));
    EXPECT_EQ(pixel(3, speed), QColor(Qt::white));

    // Limits down: the limit row shows; stepping the wind limit down to 35 kn marks the 38 kn leg too.
    EXPECT_FALSE(dlg->lblWindAlarm->isVisible());
    // The limit fields stay hidden until this button is pressed, as the check before the click
    // shows.
    QTest::mouseClick(dlg->btnTLimits, Qt::LeftButton);
    ASSERT_TRUE(dlg->udWindAlarm->isVisible());
    EXPECT_TRUE(dlg->lblWindAlarm->isVisible());
    EXPECT_EQ(dlg->lblWindAlarm->text(), QStringLiteral("Wind "));
    EXPECT_EQ(dlg->lblWaveAlarm->text(), QStringLiteral("Waves"));
    EXPECT_EQ(dlg->edWindAlarm->text(), QStringLiteral("40 kn"));
    EXPECT_EQ(dlg->edWaveAlarm->text(), QStringLiteral("8.0 m"));
    // Five steps of 1 kn take the limit from 40 to 35.
    for (int i = 0; i < 5; ++i)
        dlg->udWindAlarm->stepDown();
    EXPECT_EQ(dlg->edWindAlarm->text(), QStringLiteral("35 kn"));
    EXPECT_EQ(dlg->udGWindAlarm->value(), 35) << "the graph page's twin follows";
    EXPECT_DOUBLE_EQ(RoutingManager()->GetWindLimit(), 35.0);
    // The marks follow the new limit without reloading the answer: 38.0 kn in row 3 was under 40
    // and is over 35.
    EXPECT_EQ(RoutingCellMark(dlg->sgRouteTab, 3, wind), 1);
    // Position 0 stands for no limit.
    dlg->udWaveAlarm->setValue(0);
    EXPECT_EQ(dlg->edWaveAlarm->text(), QStringLiteral("0.0 m"));
    // The field goes on showing 0.0 m while the manager holds 99.0, a height the passage never
    // reaches, so the 8.5 m in row 3 loses its mark.
    EXPECT_DOUBLE_EQ(RoutingManager()->GetWaveLimit(), 99.0);
    EXPECT_EQ(RoutingCellMark(dlg->sgRouteTab, 3, waves), 0);
    Save(dlg, "routing_tables_limits.png");
}

TEST_F(RoutingWeatherViewTest, TablesAreSavedAsSemicolonSeparatedText)
{
    ASSERT_NO_FATAL_FAILURE(ReceiveAnswer("4712", PassageRoutingWeatherViewTest()));
    ASSERT_NO_FATAL_FAILURE(OpenWithRoutingButton());
    const QString file = QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("routing_table.csv"));
    // A file left by an earlier run would otherwise satisfy the checks even if nothing were saved.
    QFile::remove(file);
    {
        // Has to exist before the click that brings up the file dialog; what the dialog showed is
        // read from it once the click has returned.
        testsupport::FileDialogAnswer answer(file);
        QTest::mouseClick(dlg->btnTSave, Qt::LeftButton);
        EXPECT_EQ(answer.shown().title, QStringLiteral("Save routing table data"));
        EXPECT_TRUE(answer.shown().fileName.contains(QStringLiteral("Channel passage routing data")))
            << answer.shown().fileName.toStdString();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the line ends arrive as written and splitting at CR
    // LF also checks them.
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("WP;ETA;Speed (kn);Prop, (rpm);"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2;"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral(";11,0;"))) << lines[2].toStdString();
    // The summary is saved in the same file after the leg rows. The list's contains compares whole
    // lines, so nothing may follow the final semicolon.
    EXPECT_TRUE(lines.contains(QStringLiteral("Distance;160,50 NM;")));
}

TEST_F(RoutingWeatherViewTest, ParameterListSwitchesTheGraphsCurves)
{
    ASSERT_NO_FATAL_FAILURE(ReceiveAnswer("4713", PassageRoutingWeatherViewTest()));
    ASSERT_NO_FATAL_FAILURE(OpenWithRoutingButton());
    QTest::mouseClick(dlg->btnTGraph, Qt::LeftButton);
    ASSERT_EQ(dlg->PageControlMain->currentWidget(), dlg->TabSheetGraph);
    QTableWidget* params = dlg->sgParams;
    QStringList names;
    for (int r = 0; r < params->rowCount(); ++r)
        names << Cell(params, r, 0);
    // The order matters further down, where rows are clicked by number: 0 is the pressure, 3 the
    // wind and 5 the periods.
    EXPECT_EQ(names, (QStringList{"Pressure", "Swell Waves", "Total Waves", "Wind", "(Rel.Dir)", "(Periods)"}));
    const WeatherGraph* graph = dlg->graphView->graph;
    // A series that does not exist counts as not visible. The clicks below turn the hidden ones
    // on, which proves that they do exist.
    const auto visible = [graph](int cls, int attr) {
        const WeatherGraph::Series* s = graph->Find(cls, attr);
        return s && s->visible;
    };
    // Wind and total waves are shown from the start, their periods not; the alarm zone always.
    EXPECT_TRUE(visible(4, 15));
    EXPECT_TRUE(visible(10, 25));
    EXPECT_FALSE(visible(10, 28));
    EXPECT_FALSE(visible(1, 5));
    EXPECT_TRUE(visible(15, 38));
    // The graph's values are the answer's, one per leg.
    const WeatherGraph::Series* wind = graph->Find(4, 15);
    ASSERT_TRUE(wind);
    // Five waypoints give four points, as the last one carries no weather.
    ASSERT_EQ(wind->points.size(), 4u);
    EXPECT_NEAR(wind->points[1].value, 44.0, 1e-9);

    // Clicks 6 pixels from the cell's left edge, on the check box, and so toggles the row; a
    // second click on the same row undoes the first.
    const auto click = [params](int row) {
        const QRect cell = params->visualItemRect(params->item(row, 0));
        QTest::mouseClick(params->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 6, cell.center().y()));
    };
    click(0); // Pressure on
    EXPECT_TRUE(visible(1, 5));
    EXPECT_TRUE(GridCellIsChecked(params, 0, 0));
    click(5); // (Periods) on
    EXPECT_TRUE(visible(10, 28));
    EXPECT_TRUE(dlg->graphView->showPeriods);
    // Showing the periods adds the same 45 pixels to the list and to its value column, giving 282
    // and 133, so the other columns keep their widths.
    EXPECT_EQ(params->maximumWidth(), 237 + 20 + 25);
    EXPECT_EQ(params->columnWidth(2), 88 + 20 + 25);
    click(3); // Wind off
    // One row governs more than one curve: switching the wind off hides both of these series.
    EXPECT_FALSE(visible(4, 15));
    EXPECT_FALSE(visible(4, 14));
    Save(dlg, "routing_graph.png");

    // The cursor over the second leg reads its values into the list.
    click(3);
    WeatherGraph* w = dlg->graphView->graph;
    // Times are counted in days, so 0.1 is 2.4 hours: the cursor lands at 14:24, well inside the
    // leg that runs from 12:00 to midnight.
    const double secondLeg = wind->points[1].time + 0.1;
    int x = 0;
    // Finds the first pixel column at or after that time by asking the graph itself, so the test
    // does not depend on the axis layout. Times from kNoValueAbove upwards are passed over. If no
    // column fits, x ends at the width and the assertion below stops the test.
    for (; x < w->width(); ++x)
        if (w->TimeAtX(x) >= secondLeg && w->TimeAtX(x) < kNoValueAbove)
            break;
    ASSERT_LT(x, w->width());
    // The mouse moving over the curves, as the window system delivers it.
    const QPointF at(x, w->height() / 2);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the list can be read straight away.
    QApplication::sendEvent(w, &move);
    // Only the start of the text is compared, which leaves room for whatever follows the speed in
    // the same cell.
    EXPECT_TRUE(Cell(params, 3, 2).startsWith(QStringLiteral("44.0 kn"))) << Cell(params, 3, 2).toStdString();
    EXPECT_TRUE(Cell(params, 0, 2).startsWith(QStringLiteral("998 hPa"))) << Cell(params, 0, 2).toStdString();
    // 44.0 kn at the cursor is over the limit of 40, which also turns the row's title red.
    EXPECT_TRUE(dlg->graphView->windOverLimit);
    EXPECT_EQ(params->item(3, 0)->foreground().color(), QColor(Qt::red));
    // A click on its value does not mark the row: red text on the list's own background.
    QTest::mouseClick(params->viewport(), Qt::LeftButton, {},
                      params->visualItemRect(params->item(3, 2)).center());
    const QRect cell = params->visualItemRect(params->item(3, 0));
    const QImage shown = params->viewport()->grab(cell).toImage();
    // Sampled near the right edge, beyond the title's text. A selected row would show the
    // highlight colour here instead of the list's base colour.
    EXPECT_EQ(shown.pixelColor(shown.width() - 3, shown.height() / 2), params->palette().color(QPalette::Base));
    bool redText = false;
    // Both loops stop at the first pure red pixel. They have to, because redText is assigned anew
    // for each pixel and the next one would overwrite a hit.
    for (int y = 0; y < shown.height() && !redText; ++y)
        for (int x = 0; x < shown.width() && !redText; ++x)
            redText = shown.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_TRUE(redText);
    Save(dlg, "routing_graph_cursor.png");
}

TEST_F(RoutingWeatherViewTest, TimeAxisIsLabelledEveryDayInTheFormatOfItsWidth)
{
    ASSERT_NO_FATAL_FAILURE(ReceiveAnswer("4714", PassageRoutingWeatherViewTest()));
    ASSERT_NO_FATAL_FAILURE(OpenWithRoutingButton());
    QTest::mouseClick(dlg->btnTGraph, Qt::LeftButton);
    ASSERT_EQ(dlg->PageControlMain->currentWidget(), dlg->TabSheetGraph);
    // The graph page asks for a height of 332, unless the window's contents need more.
    EXPECT_EQ(dlg->height(), std::max(332, dlg->minimumSizeHint().height()));
    ASSERT_TRUE(dlg->LabelGraphDays);
    EXPECT_EQ(dlg->LabelGraphDays->text(), QStringLiteral("Days"));
    WeatherGraph* graph = dlg->graphView->graph;
    const WeatherGraph::Series* wind = graph->Find(4, 15);
    ASSERT_TRUE(wind);
    // The whole part of a time is its midnight, so adding 1 gives the next day's label.
    const double firstDay = std::floor(wind->points.front().time);

    // The page's width chooses the layout; every midnight gets its label in the layout's format.
    for (const int width : {600, 1700}) {
        SCOPED_TRACE(width);
        dlg->resize(width, dlg->height());
        QApplication::processEvents();
        dlg->WGudDays->setValue(13);
        // Worked out from the graph's own width after the resize has been processed, as the graph
        // need not be as wide as the window.
        const GraphDayLayout layout = RoutingGraphDayLayout(13, graph->width());
        EXPECT_EQ(graph->StepHours(), layout.step);
        const std::vector<WeatherGraph::DayLabel> labels = graph->DayLabels();
        // Days labelled wherever the label before leaves room, not only every step-th day.
        ASSERT_GE(labels.size(), 6u);
        EXPECT_EQ(labels[0].text, WeatherGraph::FormatTime(firstDay, layout.dateFormat));
        // With 960 pixels or more, all 13 days have room, so the second label must be the very
        // next day. On a narrower graph labels may be left out, and only the first one's text is
        // certain.
        if (graph->width() >= 960) {
            ASSERT_GE(labels.size(), 13u);
            EXPECT_EQ(labels[1].text, WeatherGraph::FormatTime(firstDay + 1, layout.dateFormat));
        }
        // Moves the number of days away from 13, so that setting it in the next pass is a change
        // again.
        dlg->WGudDays->setValue(3);
    }
    // Pins the format to fixed text: the passage starts on 1 March 2026, a Sunday, and day and
    // month are padded to two digits.
    EXPECT_EQ(WeatherGraph::FormatTime(firstDay, QStringLiteral("%a %d/%m")), QStringLiteral("Sun 01/03"));
}

} // namespace
