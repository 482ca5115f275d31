// The routing window on its own: SWRouting.ini read and written, the exchange folder and demo mode decided,
// and the request documents written for the edited route.
#include "routing/SWRoutingDlg.h"
#include "routing/SWRoutingManager.h"

#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "state/RouteRecords.h"
#include "weatherdl/WeatherDLFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a real dialog in a temporary program folder. The dialog takes its settings from
// SWRouting.ini there and the route from global records, so a test first writes the file, then
// calls Open, and edits the route before it asks for a request.
class SWRoutingDlgTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The route records are global and outlive the test; clearing them keeps this test's
        // waypoints out of the next one. The dialog goes first, so that no window is open while
        // the route changes under it.
        dlg.reset();
        ClearRoute(PrimaryRoute);
        CurrentRoute = &PrimaryRoute;
    }
    QString Ini() const { return home.file(QStringLiteral("SWRouting.ini")); }
    void Open()
    {
        // Assigning alone would build the new dialog before the old one is destroyed. The reset
        // keeps two from existing at once.
        dlg.reset();
        dlg = std::make_unique<TSWRoutingDlg>();
    }
    // The edited route: waypoints (lat, lon) with their own speed (tenths), delay (minutes) and leg type.
    struct Wp {
        double lat, lon;
        // A speed of 0 writes no speed for the leg and leaves it to the optimiser, except at the
        // last waypoint. Leg type 0 is written as RL and 1 as GC.
        int speed = 0, delay = 0, legType = 0;
        float course = 45.0f;
    };
    static void EditRoute(const char* name, const std::vector<Wp>& points)
    {
        ClearRoute(PrimaryRoute);
        PrimaryRoute.id = 7;
        std::strncpy(PrimaryRoute.name, name, sizeof PrimaryRoute.name - 1);
        PrimaryRoute.count = static_cast<int>(points.size());
        PrimaryRoute.defaultSpeed = 125;
        for (std::size_t i = 0; i < points.size(); ++i) {
            WP_typ& w = PrimaryRoute.wp[i];
            w.lat = deg2nrm(points[i].lat);
            w.lon = deg2nrm(points[i].lon);
            w.speed = static_cast<std::uint16_t>(points[i].speed);
            w.delay = static_cast<std::int16_t>(points[i].delay);
            w.legType = static_cast<std::uint8_t>(points[i].legType);
            w.course = points[i].course;
            w.legDist = 10.0f;
        }
        CurrentRoute = &PrimaryRoute;
    }
    // The request written for the edited route with the choice given; empty when none was written.
    QString Request(int choice)
    {
        // ShowNewRequest is called only when the request page is not yet shown. A test can thus
        // call it itself, change a field afterwards and find that change in the request.
        if (!dlg->isVisible() || !dlg->IsRequestPageActive())
            dlg->ShowNewRequest();
        dlg->cmbReqPriority->setCurrentIndex(choice);
        QString path;
        if (!dlg->WriteRequest(path))
            return {};
        std::string text;
        EXPECT_TRUE(LoadTextFile(path, text));
        QFile::remove(path);
        return QString::fromLatin1(text.c_str());
    }

    testsupport::TempProgramFolder home;
    std::unique_ptr<TSWRoutingDlg> dlg;
};

TEST_F(SWRoutingDlgTest, FirstStartTakesTheDefaultsAndWritesNothing)
{
    Open();
    EXPECT_FALSE(dlg->IsEnabled());
    EXPECT_TRUE(dlg->demoMode);
    // Without a setting the exchange folder lies in the program folder, under the name that stands
    // for demo mode. This default folder is made at once, unlike a configured one.
    const QString demo = home.file(QStringLiteral("Routing Brenvik Directory")) + QLatin1Char('/');
    EXPECT_EQ(dlg->exchangeFolder, demo);
    EXPECT_TRUE(QDir(demo).exists());
    EXPECT_TRUE(QDir(home.file(QStringLiteral("Routing"))).exists());
    QLocale locale;
    // The fields show their numbers in the locale's own form but without group separators. Without
    // this option the expected text for 40594 could contain one.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const struct {
        QLineEdit* edit;
        double value;
    } numbers[] = {{dlg->edtReqDraught, 9.29}, {dlg->edtReqTrim, 0},   {dlg->edtReqDispl, 40594},
                   {dlg->edtReqLCG, -5.91},    {dlg->edtReqTPI, 58.4}, {dlg->edtReqFuelCosts, 0}};
    for (const auto& n : numbers)
        EXPECT_EQ(n.edit->text(), locale.toString(n.value, 'g', 15)) << qPrintable(n.edit->objectName());
    EXPECT_TRUE(dlg->edtReqContainers->text().isEmpty());
    EXPECT_FALSE(dlg->edtReqContainers->isEnabled());
    EXPECT_FALSE(dlg->lblReqContainers->isEnabled());
    EXPECT_EQ(dlg->cmbReqPriority->currentText(), QStringLiteral("Evaluate existing route"));
    EXPECT_EQ(dlg->edtReqMaxWaves->text(), QStringLiteral("8.0 m"));
    EXPECT_EQ(dlg->edtReqSpeedMin->text(), QStringLiteral("16.0 kn"));
    EXPECT_EQ(dlg->edtReqSpeedMax->text(), QStringLiteral("19.0 kn"));
    EXPECT_EQ(dlg->cmbReqAccuracy->currentText(), QStringLiteral("High"));
    EXPECT_EQ(dlg->cmbReqGeoSpread->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(dlg->edWindAlarm->text(), QStringLiteral("40 kn"));
    EXPECT_EQ(dlg->edGWaveAlarm->text(), QStringLiteral("8.0 m"));
    // Hiding the window is what saves the settings, as SettingsReadAndSaved shows. Here there is
    // no settings file yet, so the same steps must not create one.
    dlg->show();
    dlg->hide();
    EXPECT_FALSE(QFile::exists(Ini())) << "the installation makes the file";
}

TEST_F(SWRoutingDlgTest, ConfiguredFolderAndDemoMode)
{
    const struct {
        const char* configured;
        const char* folder;
        bool demo;
    } cases[] = {
        {"/data/ROUTING BRENVIK DIRECTORY", "/data/ROUTING BRENVIK DIRECTORY/", true},
        {"/srv/exchange/", "/srv/exchange/", false},
        {"D:\\Exchange\\", "D:\\Exchange\\", false},
    };
    for (const auto& c : cases) {
        // Written before Open, since the dialog decides on its folder when it is built. A slash is
        // added where the path has no separator at its end, a slash or backslash already there is
        // kept, and capitals in the folder name do not prevent demo mode.
        IniFile(Ini()).WriteString("Settings", "BrenvikDir", c.configured);
        Open();
        EXPECT_EQ(dlg->exchangeFolder, QString::fromLatin1(c.folder));
        EXPECT_EQ(dlg->demoMode, c.demo) << c.configured;
        EXPECT_FALSE(QDir(QString::fromLatin1(c.folder)).exists()) << "neither tested nor made";
    }
}

TEST_F(SWRoutingDlgTest, SettingsReadAndSaved)
{
    IniFile ini(Ini());
    ini.WriteBool("Settings", "Enabled", true);
    ini.WriteBool("LoadingConditions", "UseContainers", true);
    ini.WriteInteger("LoadingConditions", "NumContainers", 5);
    ini.WriteInteger("OptSettings", "OptimizeFor", 3);
    // One value in three forms: the text is rounded to 36, the spin box holds 35, and saving gives
    // back 35.7. The value read must therefore be kept apart from both controls, as saving either
    // of them would lose the fraction.
    ini.WriteString("Limits", "WindLimitKn", "35.7");
    ini.WriteString("Limits", "WaveLimitM", "x");
    ini.WriteInteger("Settings", "RelativeDirectionMode", 9);
    Open();
    EXPECT_TRUE(dlg->IsEnabled());
    EXPECT_TRUE(dlg->edtReqContainers->isEnabled());
    EXPECT_EQ(dlg->edtReqContainers->text(), QStringLiteral("5"));
    EXPECT_EQ(dlg->cmbReqPriority->currentIndex(), 3);
    EXPECT_EQ(dlg->edWindAlarm->text(), QStringLiteral("36 kn"));
    EXPECT_EQ(dlg->udWindAlarm->value(), 35);
    // The box counts half metres, so the default of 8.0 m is 16 steps.
    EXPECT_EQ(dlg->udGWaveAlarm->value(), 16) << "an unreadable value gives the default";

    // Text that is no number and an empty field are both saved as 0. The fallback of -1 in the
    // reads below tells that 0 from a key that was not written.
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* key;
        double saved;
    } fields[] = {{dlg->edtReqDraught, "9.5", "MeanDraught", 9.5},
                  {dlg->edtReqTrim, "abc", "Trim", 0.0},
                  {dlg->edtReqDispl, "", "Displacement", 0.0},
                  {dlg->edtReqLCG, "-6.25", "LCG", -6.25}};
    for (const auto& f : fields)
        f.edit->setText(QString::fromLatin1(f.typed));
    // A container count is cut to a whole number, not rounded: 7.9 is saved as 7.
    dlg->edtReqContainers->setText(QStringLiteral("7.9"));
    dlg->show();
    dlg->hide();
    for (const auto& f : fields)
        EXPECT_DOUBLE_EQ(ini.ReadFloat("LoadingConditions", f.key, -1.0), f.saved) << f.key;
    EXPECT_EQ(ini.ReadInteger("LoadingConditions", "NumContainers", -1), 7);
    // The mode read as 9 was brought down to 2, the highest there is, and goes back to the file in
    // that form.
    EXPECT_EQ(ini.ReadInteger("Settings", "RelativeDirectionMode", -1), 2);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Limits", "WindLimitKn", -1.0), 35.7);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Limits", "WaveLimitM", -1.0), 8.0);
    EXPECT_EQ(ini.ReadString("Settings", "BrenvikDir", "none"), "none") << "never written";
}

TEST_F(SWRoutingDlgTest, RequestDocumentOfTheEditedRoute)
{
    // A folder other than the default turns demo mode off, so that a real request is written. The
    // test makes the folder itself because the dialog does not make a configured one.
    IniFile(Ini()).WriteString("Settings", "BrenvikDir", home.file(QStringLiteral("exchange")).toStdString());
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("exchange"))));
    Open();
    // Each waypoint serves a rule. The first has no speed of its own and course 0, the second has
    // 12.5 kn, a stay of 90 minutes (1.5 hours) and a great circle, and the third is there as the
    // last one. The ampersand in the name must come out escaped.
    EditRoute("A & B", {{0.0, 5.0, 0, 0, 0, 0.0f}, {1.0, 5.0, 125, 90, 1}, {2.0, 6.0}});
    const QString evaluation = Request(0);
    ASSERT_FALSE(evaluation.isEmpty());
    EXPECT_TRUE(evaluation.startsWith(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Request xmlns:xsi="
                       "\"http://www.w3.org/2001/XMLSchema-instance\"><requestID>")));
    const QStringList expected = {
        QStringLiteral("<requestType>EvaluateRoute</requestType>"),
        QStringLiteral("<RouteId>A &amp; B</RouteId><RouteSpeedSetting>12.5</RouteSpeedSetting>"),
        // Left to the optimiser where the waypoint has no speed or lane of its own.
        QStringLiteral("<LegIsSpeedOptimizable>true</LegIsSpeedOptimizable><LegIsTrackOptimizable>true"
                       "</LegIsTrackOptimizable><LegType>RL</LegType>"),
        // Its own speed and a stay of 90 minutes.
        QStringLiteral(
            "<LegIsSpeedOptimizable>false</LegIsSpeedOptimizable><LegIsTrackOptimizable>true"
            "</LegIsTrackOptimizable><LegSpeedSetting>12.5</LegSpeedSetting><LegType>GC</LegType>"),
        QStringLiteral(
            "<StoppageDuration>1.5</StoppageDuration><Time xsi:nil=\"true\"></Time><WaypointType>Stop"),
        // The binding writes every member a waypoint and a loading condition must have, zero too.
        QStringLiteral("<Waypoint><Lat>0.0</Lat><LegCourse>0.0</LegCourse><LegDistance>10.0</LegDistance>"),
        QStringLiteral("<Trim>0.0</Trim>"),
        QStringLiteral("<Displacement>40594.0</Displacement>"),
    };
    for (const QString& part : expected)
        EXPECT_TRUE(evaluation.contains(part)) << qPrintable(part) << "\n" << qPrintable(evaluation);
    EXPECT_EQ(evaluation.count(QStringLiteral("<Waypoint>")), 3);
    // The last waypoint is never left to the optimiser.
    EXPECT_TRUE(evaluation.contains(
        QStringLiteral("<LegIsSpeedOptimizable>false</LegIsSpeedOptimizable>"
                       "<LegIsTrackOptimizable>false</LegIsTrackOptimizable><LegType>RL")));
    EXPECT_FALSE(evaluation.contains(QStringLiteral("<optSettings>")));

    dlg->edtReqFuelCosts->setText(QStringLiteral("500"));
    dlg->edtReqRtName->clear();
    // A target arrival time is written for goals 1 and 4, costs for goal 4 alone. The one fuel
    // price of 500 then appears in five cost elements, and it has to survive each ShowNewRequest
    // to be counted there.
    const struct {
        int choice;
        bool costs, arrival;
        const char* priority;
    } goals[] = {{1, false, true, "FixedTargetArrivalTime"},
                 {2, false, false, "ShortestSailingTime"},
                 {3, false, false, "LowestFuelConsumption"},
                 {4, true, true, "LowestTotalCost"}};
    for (const auto& g : goals) {
        dlg->ShowNewRequest();
        // The name is cleared after ShowNewRequest, and Request leaves a page already shown alone.
        // The empty name therefore reaches WriteRequest, which puts a default with today's date in
        // its place.
        dlg->edtReqRtName->clear();
        const QString text = Request(g.choice);
        EXPECT_TRUE(text.contains(QStringLiteral("<requestType>OptimizeRoute</requestType>")));
        EXPECT_TRUE(text.contains(QStringLiteral("<Priority>%1</Priority>").arg(QLatin1String(g.priority))));
        EXPECT_EQ(text.contains(QStringLiteral("<TargetArrivalTime>")), g.arrival) << g.priority;
        EXPECT_EQ(text.contains(QStringLiteral("<Costs>")), g.costs) << g.priority;
        EXPECT_EQ(text.count(QStringLiteral("500.0</")), g.costs ? 5 : 0) << g.priority;
        EXPECT_TRUE(text.contains(QStringLiteral("<Accuracy>High</Accuracy>")));
        EXPECT_TRUE(text.contains(QStringLiteral("<MaxSpeed>19.0</MaxSpeed>")));
        EXPECT_FALSE(text.contains(QStringLiteral("<MaxWaveHeightConstraint>"))) << "box not ticked";
        const QString today = QLocale().toString(QDate::currentDate(), QStringLiteral("d'.' MMM"));
        EXPECT_TRUE(text.contains(QStringLiteral("<RouteId>Route for optimization %1</RouteId>").arg(today)))
            << qPrintable(text);
    }

    // A route of one waypoint, and no route at all, give no request.
    EditRoute("Short", {{60.0, 5.0}});
    EXPECT_TRUE(Request(0).isEmpty());
    // CurrentRoute still points to the record, so this is the case of a cleared route, not of a
    // null pointer.
    ClearRoute(PrimaryRoute);
    EXPECT_TRUE(Request(0).isEmpty());
    EXPECT_TRUE(QDir(home.file(QStringLiteral("exchange"))).entryList(QDir::Files).isEmpty());
}

TEST_F(SWRoutingDlgTest, DemoModeCopiesTheCannedAnswer)
{
    const QString canned = home.file(QStringLiteral("Routing Demo"));
    ASSERT_TRUE(QDir().mkpath(canned));
    // The dialog looks for its canned pair under this fixed identifier, and the copies keep it as
    // their file name. Both files are needed, as an answer is read together with its request.
    const QString id = QStringLiteral("f41ec8c2-b982-4577-a872-1a89989773c0");
    for (const char* ext : {".prc", ".rsp"})
        ASSERT_TRUE(SaveTextFileUtf16(canned + QLatin1Char('/') + id + QLatin1String(ext), "<canned/>"));
    Open();
    ASSERT_TRUE(dlg->demoMode);
    EditRoute("Case1 EU-US", {{50.0, -5.0}, {45.0, -30.0}});
    dlg->ShowNewRequest();
    QString path;
    // The first goal, evaluation, is still chosen. The call succeeds but gives no path, because
    // the answer is already in the exchange folder and there is nothing to send.
    ASSERT_TRUE(dlg->WriteRequest(path));
    EXPECT_TRUE(path.isEmpty()) << "no request file";
    EXPECT_EQ(QDir(dlg->exchangeFolder).entryList(QDir::Files),
              (QStringList{id + QStringLiteral(".prc"), id + QStringLiteral(".rsp")}));

    // Another goal is asked of the service under an identifier of its own.
    dlg->cmbReqPriority->setCurrentIndex(2);
    ASSERT_TRUE(dlg->WriteRequest(path));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".req")));
    // 36 characters are an identifier of 32 hexadecimal digits and four hyphens, without braces.
    EXPECT_EQ(QFileInfo(path).completeBaseName().size(), 36);
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
