// Query mode in the started program over a real cell: a click on a buoy, a light, a wreck and a depth area
// of the cell opens the chart object inspector with every attribute of the objects as GDAL reads them from
// the cell, enumerated values with their S-57 meanings; selecting an object highlights it in the main and
// the overview chart.
#include "mainwindow/Form1.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/testsupport/StartupFlagsReset.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/controls/XObjectInspector.h"
#include "overlays/CM93Inspector.h"
#include "overlays/ChartRedrawSteps.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "senc/Splash.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/DrawingColours.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/SetupParametersFile.h"
#include "state/StartupState.h"
#include "targets/TargetTable.h"
#include "userdb/ChartPick.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <gdal.h>
#include <ogr_api.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each test reads objects from a real S-57 cell through GDAL, starts the main window on a
// temporary program folder with that cell, and drives it with simulated mouse and key events.
// ReadCatalogue and ReadCellObject supply the expected attributes and meanings, and ObjectIdOf
// turns a record into the identifier the inspector's items carry. The fixture's Start must run
// before the helpers that use Form1, g_map or CM93Inspector. Start also stops the timers, so
// afterwards the waits and the tests advance the program by calling its timer handler themselves.
constexpr const char* kCellChartQueryInspectorTest = "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000";

// Fields of GDAL's S-57 layers that are record keys, not attributes.
const std::set<std::string> kRecordFields = {"RCID", "PRIM", "GRUP", "OBJL",      "RVER",     "AGEN",
                                             "FIDN", "FIDS", "LNAM", "LNAM_REFS", "FFPT_RIND"};

// One object of the cell as GDAL reads it: the identifier parts, a point on it and its attributes as
// the cell encodes them.
struct CellObject {
    std::string layer;
    // The three parts of the S-57 feature object identifier, which ObjectIdOf packs into the
    // identifier the inspector uses.
    int agen = 0, fidn = 0, fids = 0;
    // Degrees; callers convert with deg2nrm before handing them to the chart.
    double lon = 0.0, lat = 0.0;
    std::map<std::string, std::string> attributes; // acronym -> value text
    // A real attribute is in both maps: its text in attributes makes it count as a row, and the
    // number here is what is compared, because equal reals can be printed differently.
    std::map<std::string, double> reals;           // acronym -> value of a real attribute
};

// The S-57 catalogue as GDAL installs it: attribute types and the meanings of enumerated values.
struct Catalogue {
    std::map<std::string, char> types;                   // acronym -> E, L, F, I, A, S
    std::map<std::string, int> codes;                    // acronym -> code
    // The key needs the attribute code as well as the value, since the same number means different
    // things for different attributes.
    std::map<std::pair<int, int>, std::string> meanings; // (code, value) -> meaning
};

// Splits one line at commas, keeping quoted text whole and empty fields in place, so a column
// keeps its index: a,"b,c",,d gives the four fields a, b,c, an empty one and d.
std::vector<std::string> CsvFields(const char* line)
{
    std::vector<std::string> out;
    char** tokens = CSLTokenizeString2(line, ",", CSLT_HONOURSTRINGS | CSLT_ALLOWEMPTYTOKENS);
    for (char** t = tokens; t && *t; ++t)
        out.emplace_back(*t);
    // The fields have been copied into the vector, so the list allocated by GDAL can be freed
    // here.
    CSLDestroy(tokens);
    return out;
}

// Joins two tables of the GDAL installation through the numeric attribute code: the first gives
// code, acronym and type, the second code, value and meaning. Returns false before filling
// anything if either file is missing or can't be opened.
bool ReadCatalogue(Catalogue* c)
{
    const char* attributes = CPLFindFile("gdal", "s57attributes.csv");
    const char* values = attributes ? CPLFindFile("gdal", "s57expectedinput.csv") : nullptr;
    if (!attributes || !values)
        return false;
    // Looked up again and copied into a QString at once, because the returned name lies in storage
    // that GDAL owns and may reuse for a later result.
    QFile a(QString::fromLocal8Bit(CPLFindFile("gdal", "s57attributes.csv")));
    QFile v(QString::fromLocal8Bit(CPLFindFile("gdal", "s57expectedinput.csv")));
    if (!a.open(QIODevice::ReadOnly) || !v.open(QIODevice::ReadOnly))
        return false;
    while (!a.atEnd()) {
        const auto f = CsvFields(a.readLine().trimmed().constData());
        // The digit test skips the heading line and blank lines, so std::stoi below gets a field
        // that starts with a number. The cast is needed because std::isdigit is undefined for
        // negative char values.
        if (f.size() >= 4 && !f[0].empty() && std::isdigit(static_cast<unsigned char>(f[0][0]))) {
            // An attribute without a type is taken as 'S', which the test compares as plain text.
            c->types[f[2]] = f[3].empty() ? 'S' : f[3][0];
            c->codes[f[2]] = std::stoi(f[0]);
        }
    }
    while (!v.atEnd()) {
        const auto f = CsvFields(v.readLine().trimmed().constData());
        if (f.size() >= 3 && !f[0].empty() && std::isdigit(static_cast<unsigned char>(f[0][0])))
            c->meanings[{std::stoi(f[0]), std::stoi(f[1])}] = f[2];
    }
    return true;
}

// The first object of the layer, with its attributes as GDAL gives them.
bool ReadCellObject(const QString& cell, const char* layerName, CellObject* out)
{
    GDALAllRegister();
    GDALDatasetH ds = GDALOpenEx(cell.toLocal8Bit().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
                                 nullptr, nullptr);
    if (!ds)
        return false;
    // Stays false when the layer is missing or empty, or when its first feature has no geometry;
    // later features are not tried.
    bool found = false;
    OGRLayerH layer = GDALDatasetGetLayerByName(ds, layerName);
    OGRFeatureH f = layer ? OGR_L_GetNextFeature(layer) : nullptr;
    if (f && OGR_F_GetGeometryRef(f)) {
        out->layer = layerName;
        const OGRFeatureDefnH defn = OGR_F_GetDefnRef(f);
        for (int i = 0; i < OGR_FD_GetFieldCount(defn); ++i) {
            const OGRFieldDefnH field = OGR_FD_GetFieldDefn(defn, i);
            const std::string name = OGR_Fld_GetNameRef(field);
            if (name == "AGEN")
                out->agen = OGR_F_GetFieldAsInteger(f, i);
            else if (name == "FIDN")
                out->fidn = OGR_F_GetFieldAsInteger(f, i);
            else if (name == "FIDS")
                out->fids = OGR_F_GetFieldAsInteger(f, i);
            // This comes after the identifier parts are read, since AGEN, FIDN and FIDS are
            // themselves in kRecordFields and would be skipped. Unset and null fields are left out
            // too, so that the number of attributes can be compared with the number of rows shown.
            if (kRecordFields.count(name) || !OGR_F_IsFieldSetAndNotNull(f, i))
                continue;
            std::string text;
            switch (OGR_Fld_GetType(field)) {
            // List values are joined with commas and no spaces, so "1" and "4" become "1,4", the
            // form the test later splits again to look up each meaning.
            case OFTStringList: {
                char** list = OGR_F_GetFieldAsStringList(f, i);
                for (char** s = list; s && *s; ++s)
                    text += (text.empty() ? "" : ",") + std::string(*s);
                break;
            }
            case OFTIntegerList: {
                int n = 0;
                const int* list = OGR_F_GetFieldAsIntegerList(f, i, &n);
                for (int k = 0; k < n; ++k)
                    text += (text.empty() ? "" : ",") + std::to_string(list[k]);
                break;
            }
            // Stored as a number for the comparison and as text so that the attribute is counted
            // like the others.
            case OFTReal:
                out->reals[name] = OGR_F_GetFieldAsDouble(f, i);
                text = OGR_F_GetFieldAsString(f, i);
                break;
            default:
                text = OGR_F_GetFieldAsString(f, i);
            }
            // A field that is set but has no text counts as absent, so no row is expected for it.
            if (!text.empty())
                out->attributes[name] = text;
        }
        // A point of the object: the point itself, or a point inside the area.
        OGRGeometryH g = OGR_F_GetGeometryRef(f);
        // For an area this gives a point certain to lie in it, which a centroid or a corner would
        // not. If no point comes back, the geometry itself is used and its first position is read.
        OGRGeometryH inside = OGR_G_PointOnSurface(g);
        OGRGeometryH p = inside ? inside : g;
        out->lon = OGR_G_GetX(p, 0);
        out->lat = OGR_G_GetY(p, 0);
        // Only the computed point is owned here; g belongs to the feature and is freed with it.
        if (inside)
            OGR_G_DestroyGeometry(inside);
        found = true;
    }
    // The feature is released before its dataset is closed, because it refers to the definition of
    // a layer that the dataset owns.
    if (f)
        OGR_F_Destroy(f);
    GDALClose(ds);
    return found;
}

// The identifier the chart database gives the object: its FOID, then the cell name.
std::string ObjectIdOf(const CellObject& o)
{
    // The 16 bytes are filled as follows: AGEN in bytes 0 and 1, FIDN in 2 to 5, FIDS in 6 and 7,
    // and the cell name in 8 to 15. The numbers are copied in the machine's own byte order.
    GUID id{};
    std::uint8_t* b = reinterpret_cast<std::uint8_t*>(&id);
    const std::uint16_t agen = static_cast<std::uint16_t>(o.agen), fids = static_cast<std::uint16_t>(o.fids);
    const std::uint32_t fidn = static_cast<std::uint32_t>(o.fidn);
    std::memcpy(b, &agen, 2);
    std::memcpy(b + 2, &fidn, 4);
    std::memcpy(b + 6, &fids, 2);
    // Exactly eight characters, copied without the terminating zero. The name must agree with the
    // cell in kCellChartQueryInspectorTest, or no item will match.
    std::memcpy(b + 8, "US5AK5SI", 8);
    return id.ToString();
}

// Starts the program anew for each test and takes it down afterwards, because the windows, cursor
// modes and start-up flags are globals that would otherwise carry over into the next test.
class ChartQueryTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Runs even when an assertion ended the test early. The inspector was created after the
        // main window and is deleted before it.
        delete CM93Inspector;
        ResetCursorModes();
        SetMessageBoxHandler({});
        delete Form1;
        DestroySplash();
        testsupport::ResetStartupFlags();
    }
    // The program folder with the cell as its chart database and the ship away from the objects, so that
    // its past track is not what a click reports; then the started main window, the inspector created after
    // it as the program creates its windows.
    void Start(const QString& cell, double shipLon, double shipLat)
    {
        testsupport::ResetStartupFlags();
        // Answers each message box with OK at once, so that no box waits for a user and blocks the
        // run.
        SetMessageBoxHandler([](const QString&, const QString&, unsigned) { return IDOK; });
        std::string error;
        // A failed ASSERT only leaves Start, not the test that called it, which is why the callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(demohome::Prepare(home_.path(), QFileInfo(cell).absolutePath(), &error)) << error;
        const QString file = home_.file(QStringLiteral("dta4.res"));
        // The settings are read, changed and written back, so that all but the past track stays as
        // Prepare left it. This happens before the window is created, so the start finds the
        // changed file.
        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
        record.secondary_track_count = 1;
        record.secondary_track[0].lon = deg2nrm(shipLon);
        record.secondary_track[0].lat = deg2nrm(shipLat);
        ASSERT_TRUE(WriteSettingsFile(file, record));

        Form1 = new TForm1();
        startupState.FormsCreated = true;
        Form1->show();
        // Waits for the window to be on screen, since the later clicks and grabs need it laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        // The start-up ticks are made by hand, and the timers are then stopped so that no tick can
        // fall between a test's steps. The checks below confirm that two ticks were enough to load
        // the initial state.
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        Form1->StopTimers();
        ASSERT_FALSE(startupState.FatalStop);
        ASSERT_TRUE(mainWindowState.InitialsLoaded);
        // The pointer is not kept: the tests reach the window through the global CM93Inspector,
        // and TearDown deletes it through that.
        new TCM93Inspector();
        ASSERT_NE(g_map, nullptr);
        ASSERT_NE(g_mini, nullptr);
    }
    // Runs the main cycle until the main view's newest picture shows the view as it stands.
    static bool WaitForSettledChart()
    {
        // Each pass runs one cycle and then tests the conditions, all of which must hold together:
        // a picture has been published, it matches the present view, and MainChartImageReady is
        // down again. The result is returned rather than asserted, so callers wrap it in
        // ASSERT_TRUE.
        return testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            return g_map->PublishedCount() > 0 && g_map->PictureIsCurrent() &&
                   !ChartRedraw.MainChartImageReady;
        });
    }
    // The main view on the position at the cell's scale with every chart object shown.
    static void ShowChartAt(double lon, double lat)
    {
        const GeoPoint centre{deg2nrm(lon), deg2nrm(lat)};
        // Taken before the view changes, so that the wait below can tell a picture drawn for the
        // new view from one published earlier.
        const int before = g_map->PublishedCount();
        // Centre, scale and display level are set inside one update, so they take effect as one
        // change of view.
        g_map->BeginUpdate();
        g_map->SetCentre(&centre);
        g_map->SetScale(12000, 0);
        g_map->PutDisplay(2);
        g_map->EndUpdate(false);
        // Two waits in turn: this one needs a newly published picture and runs no main cycle; the
        // next runs the cycle until the window has caught up with it.
        ASSERT_TRUE(testsupport::WaitUntil(
            [before] { return g_map->PublishedCount() > before && g_map->PictureIsCurrent(); }));
        ASSERT_TRUE(WaitForSettledChart());
    }
    // Valid only for the present view, so it has to be called again after the chart moves or
    // changes scale. The check is an EXPECT because ASSERT can't be used in a function that
    // returns a value.
    static QPoint PixelOf(double lon, double lat)
    {
        GeoPoint g{deg2nrm(lon), deg2nrm(lat)};
        TPoint at;
        EXPECT_TRUE(g_map->GeoToPoint(&g, &at));
        return {at.x, at.y};
    }
    // The main window has two query buttons, and the second is used when the first is hidden,
    // since a simulated click must go to a visible widget. The casts give both branches a common
    // type.
    static QAbstractButton* VisibleQueryButton()
    {
        return Form1->QueryBtn->isVisible() ? static_cast<QAbstractButton*>(Form1->QueryBtn)
                                            : static_cast<QAbstractButton*>(Form1->QueryBtn2);
    }
    // Pixels of the highlight colour around the object in the chart window (the view may have moved to
    // bring the object into the uncovered part of the window).
    static int HighlightPixels(TForm1& f, const CellObject& o)
    {
        const QPoint at = PixelOf(o.lon, o.lat);
        // A square of 61 by 61 pixels: 30 on each side of the object and the centre one.
        const QImage around = f.MapBox->grab(QRect(at - QPoint(30, 30), QSize(61, 61))).toImage();
        const TColor ninfo = DrawingColours.NINFO;
        // qRgb gives an opaque colour, so the pixels below have their alpha byte set to 0xFF
        // before they are compared; otherwise the unused byte of the grabbed image could spoil the
        // match.
        const QRgb highlight = qRgb(RedOf(ninfo), GreenOf(ninfo), BlueOf(ninfo));
        int count = 0;
        for (int y = 0; y < around.height(); ++y)
            for (int x = 0; x < around.width(); ++x)
                count += (around.pixel(x, y) | 0xFF000000u) == highlight;
        return count;
    }
    // Finds the top-level item whose user data in column 0 is the given identifier, or returns -1.
    // The index holds only until the list is filled again, so look it up after each query.
    static int ItemOf(const std::string& id)
    {
        TXObjectInspector* control = CM93Inspector->XObjectInspector1;
        for (int i = 0; i < control->topLevelItemCount(); ++i)
            if (control->topLevelItem(i)->data(0, Qt::UserRole).toString().toStdString() == id)
                return i;
        return -1;
    }

    testsupport::TempProgramFolder home_;
};

// One long run on a single window: each section starts from the state the section before it left,
// so their order can't be changed freely.
TEST_F(ChartQueryTest, QueryClicksOpenTheInspectorWithTheCellsAttributesAndHighlightThePick)
{
    CORVI_REQUIRE_SHARED(cell, kCellChartQueryInspectorTest);
    Catalogue catalogue;
    ASSERT_TRUE(ReadCatalogue(&catalogue)) << "GDAL's S-57 catalogue files not found";
    std::vector<CellObject> objects;
    // The order counts: the ship is placed relative to the first object, the buoy, and the
    // sections after the loop use the last one, the depth area.
    for (const char* layer : {"BOYLAT", "LIGHTS", "WRECKS", "DEPARE"}) {
        CellObject o;
        ASSERT_TRUE(ReadCellObject(cell, layer, &o)) << layer;
        objects.push_back(o);
    }
    // The ship lies 0.02 degrees of latitude, or 1.2 nautical miles, north of the buoy and also to
    // the east of it.
    ASSERT_NO_FATAL_FAILURE(Start(cell, objects[0].lon + 0.05, objects[0].lat + 0.02));
    ASSERT_TRUE(WaitForSettledChart());
    TForm1& f = *Form1;

    // The chart stays where the test puts it: automatic mode, which follows the ship, off.
    for (QAbstractButton* autoButton :
         {static_cast<QAbstractButton*>(f.AutoBtn), static_cast<QAbstractButton*>(f.AutoBtn2)})
        if (autoButton->isVisible() && autoButton->isChecked())
            QTest::mouseClick(autoButton, Qt::LeftButton);
    // AutoBtn is checked even if AutoBtn2 was the one clicked, so this also expects the two
    // buttons to share one state.
    ASSERT_FALSE(f.AutoBtn->isChecked());

    // Query mode from its tool-bar button.
    QTest::mouseClick(VisibleQueryButton(), Qt::LeftButton);
    ASSERT_TRUE(f.QueryBtn->isChecked());
    ASSERT_TRUE(cursorModes.ChartTools.queryMode);

    for (const CellObject& o : objects) {
        SCOPED_TRACE(o.layer);
        ASSERT_NO_FATAL_FAILURE(ShowChartAt(o.lon, o.lat));
        const QPoint at = PixelOf(o.lon, o.lat);
        // A click outside the widget would not test the pick, so a bad position has to stop the
        // test here.
        ASSERT_TRUE(f.MapBox->rect().contains(at)) << o.layer << " " << at.x() << "," << at.y();
        QTest::mouseMove(f.MapBox, at + QPoint(40, 40)); // the mouse comes from elsewhere
        QTest::mouseMove(f.MapBox, at);
        QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, at);
        EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::QueryPick);
        ASSERT_TRUE(CM93Inspector->isVisible());
        EXPECT_TRUE(CM93Inspector->windowTitle().startsWith(QStringLiteral("Cursor pick report at  ")))
            << CM93Inspector->windowTitle().toStdString();
        // The pick must have been made at the position the cursor stands on.
        EXPECT_EQ(ChartPick.PickPosition, CursorGeo);

        // The object is listed, with every attribute GDAL reads from the cell, meanings appended.
        const std::string id = ObjectIdOf(o);
        const int item = ItemOf(id);
        // Runs only when the object is missing, and writes each listed layer and identifier into
        // the failure report.
        if (item < 0)
            for (int i = 0; i < CM93Inspector->XObjectInspector1->topLevelItemCount(); ++i) {
                QTreeWidgetItem* listed = CM93Inspector->XObjectInspector1->topLevelItem(i);
                ADD_FAILURE() << "listed " << listed->text(1).toStdString() << " "
                              << listed->data(0, Qt::UserRole).toString().toStdString();
            }
        ASSERT_GE(item, 0) << "object " << id << " not listed";
        QTreeWidgetItem* top = CM93Inspector->XObjectInspector1->topLevelItem(item);
        EXPECT_EQ(top->text(1).toStdString(), o.layer);
        // Child rows hold the acronym in column 1 and the value in column 2.
        std::map<std::string, std::string> shown;
        for (int r = 0; r < top->childCount(); ++r)
            shown[top->child(r)->text(1).toStdString()] = top->child(r)->text(2).toStdString();
        // Equal sizes together with the lookup of each expected acronym below show that none is
        // missing and that no other acronym appears.
        EXPECT_EQ(shown.size(), o.attributes.size());
        for (const auto& [acronym, value] : o.attributes) {
            const auto row = shown.find(acronym);
            ASSERT_NE(row, shown.end()) << acronym << " not shown";
            // An acronym the catalogue lacks gives a zero type here, matches none of the cases
            // below and is compared as plain text.
            const char type = catalogue.types[acronym];
            // Compared as numbers, since the inspector may format a real differently from GDAL.
            if (type == 'F') {
                EXPECT_DOUBLE_EQ(std::stod(row->second), o.reals.at(acronym)) << acronym;
                continue;
            }
            std::string expected = value;
            // The meanings follow the coded value in brackets, in the order of the codes: "1"
            // becomes "1 (white)", and the list "1,4" becomes "1,4 (white, green)".
            if (type == 'E' || type == 'L') {
                std::string meaning;
                for (const QString& v : QString::fromStdString(value).split(QLatin1Char(','))) {
                    const auto m = catalogue.meanings.find({catalogue.codes[acronym], v.toInt()});
                    // A code without a listed meaning is expected to stand for itself inside the
                    // brackets.
                    const std::string text = m != catalogue.meanings.end() ? m->second : v.toStdString();
                    meaning += (meaning.empty() ? "" : ", ") + text;
                }
                expected += " (" + meaning + ")";
            }
            EXPECT_EQ(row->second, expected) << acronym;
        }

        // The colours of the light and the buoy are also checked against fixed texts, so an error
        // shared by the catalogue lookup and the inspector would still show.
        if (o.layer == "LIGHTS") {
            EXPECT_EQ(shown["COLOUR"], "1 (white)") << "the cell's first light is white";
        }
        if (o.layer == "BOYLAT") {
            EXPECT_EQ(shown["COLOUR"], "4 (green)") << "the cell's buoy is green";
        }

        // Selecting the object highlights it in the main and the overview chart.
        ASSERT_TRUE(WaitForSettledChart());
        // The highlight colour may already occur in the chart near the object, so the test asks
        // for an increase over this count and not just for a count above zero.
        const int highlightBefore = HighlightPixels(f, o);
        QTreeWidget* tree = CM93Inspector->XObjectInspector1;
        // The item must be scrolled into view first, because its rectangle is given in viewport
        // coordinates and the click goes to the viewport, not to the tree.
        tree->scrollToItem(top, QAbstractItemView::PositionAtTop);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(top).center());
        // Turns the text back into the form the charts hold, so both can be compared with it.
        const std::optional<GUID> guid = GUID::Parse(id);
        ASSERT_TRUE(guid);
        EXPECT_EQ(g_map->SelectedObject(), *guid);
        EXPECT_EQ(g_mini->SelectedObject(), *guid);
        // The title for an area speaks of its center, while the three other objects are reported
        // at their own position.
        const QString prefix = o.layer == "DEPARE"
                                   ? QStringLiteral("Pick report - Selected object center at ")
                                   : QStringLiteral("Pick report - Selected object at ");
        EXPECT_TRUE(CM93Inspector->windowTitle().startsWith(prefix))
            << CM93Inspector->windowTitle().toStdString();
        ASSERT_TRUE(WaitForSettledChart());
        // One more main cycle after the chart has settled, before the window is grabbed.
        f.iTimers1Timer1(nullptr);
        EXPECT_GT(HighlightPixels(f, o), highlightBefore) << "no highlight drawn at the object";
        if (o.layer == "LIGHTS") {
            CM93Inspector->grab().save(
                QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("chart_object_inspector.png")));
            f.grab().save(QDir(testsupport::TestOutputDir())
                              .filePath(QStringLiteral("chart_object_inspector_pick.png")));
        }
    }

    // A change of colour scheme queries the pick position again: the list stays, the highlight goes.
    std::vector<std::string> listed;
    for (int i = 0; i < CM93Inspector->XObjectInspector1->topLevelItemCount(); ++i)
        listed.push_back(CM93Inspector->XObjectInspector1->topLevelItem(i)
                             ->data(0, Qt::UserRole)
                             .toString()
                             .toStdString());
    // Makes the wait below meaningful: with nothing selected beforehand it would succeed at once,
    // without a new query.
    ASSERT_NE(g_map->SelectedObject(), GUID{});
    QComboBox* scheme = f.Daylight->isVisible() ? f.Daylight : f.Daylight2;
    scheme->setFocus();
    // One key press moves the selection from item 0 to item 1, and the press of Up further on
    // restores it.
    QTest::keyClick(scheme, Qt::Key_Down);
    ASSERT_EQ(scheme->currentIndex(), 1);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        f.iTimers1Timer1(nullptr);
        return g_map->SelectedObject() == GUID{};
    }));
    ASSERT_TRUE(CM93Inspector->isVisible());
    std::vector<std::string> again;
    for (int i = 0; i < CM93Inspector->XObjectInspector1->topLevelItemCount(); ++i)
        again.push_back(CM93Inspector->XObjectInspector1->topLevelItem(i)
                            ->data(0, Qt::UserRole)
                            .toString()
                            .toStdString());
    // The vectors compare the identifiers and their order, so a list with the same objects in
    // another order fails as well.
    EXPECT_EQ(again, listed);
    QTest::keyClick(scheme, Qt::Key_Up);
    ASSERT_EQ(scheme->currentIndex(), 0);
    ASSERT_TRUE(WaitForSettledChart());

    // Releasing "Value descriptions" shows the coded values alone.
    const int areaItem = ItemOf(ObjectIdOf(objects.back()));
    // The list still comes from the pick on the depth area, the last object of the loop, but its
    // index is looked up again because the scheme change ran a new query.
    ASSERT_GE(areaItem, 0);
    QTest::mouseClick(CM93Inspector->sbValDescript, Qt::LeftButton);
    EXPECT_FALSE(CM93Inspector->sbValDescript->isChecked());
    QTreeWidgetItem* area = CM93Inspector->XObjectInspector1->topLevelItem(areaItem);
    // Meanings are shown in brackets, so a value without an opening bracket is a code alone.
    for (int r = 0; r < area->childCount(); ++r)
        EXPECT_FALSE(area->child(r)->text(2).contains(QLatin1Char('(')))
            << area->child(r)->text(1).toStdString();
    // Pressed again, so the rest of the test runs with the descriptions switched back on.
    QTest::mouseClick(CM93Inspector->sbValDescript, Qt::LeftButton);

    // Esc hides the inspector; the highlight goes with it and the list is emptied.
    QTest::keyClick(CM93Inspector, Qt::Key_Escape);
    EXPECT_FALSE(CM93Inspector->isVisible());
    EXPECT_EQ(g_map->SelectedObject(), GUID{});
    EXPECT_EQ(g_mini->SelectedObject(), GUID{});
    EXPECT_EQ(CM93Inspector->XObjectInspector1->topLevelItemCount(), 0);

    // A right click ends query mode.
    const QPoint at = PixelOf(objects.back().lon, objects.back().lat);
    QTest::mouseMove(f.MapBox, at + QPoint(40, 40));
    QTest::mouseMove(f.MapBox, at);
    QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, at);
    ASSERT_TRUE(CM93Inspector->isVisible())
        << static_cast<int>(cursorRows.LastCursorRow) << " " << cursorModes.ChartTools.queryMode;
    QTest::mouseClick(f.MapBox, Qt::RightButton, {}, at);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::QueryEnd);
    EXPECT_FALSE(f.QueryBtn->isChecked());
    EXPECT_FALSE(f.QueryBtn2->isChecked());
    EXPECT_FALSE(CM93Inspector->isVisible());
}

} // namespace

namespace {

// The ship's track point and the buoy share one position, so a click there has two possible
// answers, and the test checks that they take turns.
TEST_F(ChartQueryTest, ClicksOnAPastTrackPointAlternateWithThePickReport)
{
    CORVI_REQUIRE_SHARED(cell, kCellChartQueryInspectorTest);
    CellObject buoy;
    ASSERT_TRUE(ReadCellObject(cell, "BOYLAT", &buoy));
    // The ship's past track holds one point, on the buoy.
    ASSERT_NO_FATAL_FAILURE(Start(cell, buoy.lon, buoy.lat));
    ASSERT_TRUE(WaitForSettledChart());
    TForm1& f = *Form1;
    for (QAbstractButton* autoButton :
         {static_cast<QAbstractButton*>(f.AutoBtn), static_cast<QAbstractButton*>(f.AutoBtn2)})
        if (autoButton->isVisible() && autoButton->isChecked())
            QTest::mouseClick(autoButton, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ShowChartAt(buoy.lon, buoy.lat));
    QTest::mouseClick(VisibleQueryButton(), Qt::LeftButton);
    ASSERT_TRUE(cursorModes.ChartTools.queryMode);
    const QPoint at = PixelOf(buoy.lon, buoy.lat);

    // Two full rounds: the first click reports the track point, the second opens the inspector,
    // and the third and fourth repeat this, which shows that the alternation starts over.
    const bool reportsPickExpected[] = {false, true, false, true};
    for (bool reportsPick : reportsPickExpected) {
        // Hidden before each click, so that a visible inspector can only come from the click under
        // test.
        CM93Inspector->hide();
        QTest::mouseMove(f.MapBox, at + QPoint(40, 40));
        QTest::mouseMove(f.MapBox, at);
        QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, at);
        EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::QueryPick);
        EXPECT_EQ(CM93Inspector->isVisible(), reportsPick);
        // The last reported id is what tells the two answers apart: kPastTrackReported after the
        // track point, 0 after a pick report.
        EXPECT_EQ(cursorModes.chartQuery.LastReportedId, reportsPick ? 0 : kPastTrackReported);
    }
}

} // namespace

namespace {

// A left click outside every mode picks an AIS target within 11 pixels and zooms in otherwise.
TEST_F(ChartQueryTest, ClickOutsideQueryModePicksTheTargetUnderIt)
{
    CORVI_REQUIRE_SHARED(cell, kCellChartQueryInspectorTest);
    CellObject buoy;
    ASSERT_TRUE(ReadCellObject(cell, "BOYLAT", &buoy));
    ASSERT_NO_FATAL_FAILURE(Start(cell, buoy.lon + 0.05, buoy.lat + 0.02));
    ASSERT_TRUE(WaitForSettledChart());
    TForm1& f = *Form1;
    ASSERT_FALSE(cursorModes.ChartTools.queryMode);
    if (!f.AisBtn->isChecked())
        QTest::mouseClick(f.AisBtn->isVisible() ? f.AisBtn : f.AisBtn2, Qt::LeftButton);
    ASSERT_TRUE(f.AisBtn->isChecked());

    const QPoint centre = f.MapBox->rect().center();
    constexpr int kSlot = 5;
    // A reference into the global table, so the values set here are what the click code sees.
    // ResetTargetTable at the end clears them, as TearDown does not.
    Arpa_typ& target = TargetTable[kSlot];
    target.id = 257000001;
    target.mmsi = 257000001;
    target.kind = kKindAisVessel;
    target.active = 1;
    target.screen = {centre.x(), centre.y()};
    TargetTable.ShownTarget = -1;

    // The two sides of the limit: the click moves only sideways, so dx is the whole distance, and
    // 11 pixels still pick while 12 do not.
    const struct {
        int dx;
        bool picked;
    } cases[] = {{11, true}, {12, false}};
    for (const auto& c : cases) {
        TargetTable.ShownTarget = -1;
        // Read before the click, because a click that picks nothing must lower the scale step by
        // exactly one.
        const int step = StartupSteps.ScaleStepIndex;
        const QPoint at = centre + QPoint(c.dx, 0);
        QTest::mouseMove(f.MapBox, at + QPoint(40, 40));
        QTest::mouseMove(f.MapBox, at);
        QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, at);
        EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::LeftFallback) << c.dx;
        EXPECT_EQ(TargetTable.ShownTarget, c.picked ? kSlot : -1) << c.dx;
        EXPECT_EQ(cursorRows.LastCursorTailRun, !c.picked)
            << "only a click that picks nothing zooms, " << c.dx;
        if (!c.picked) {
            EXPECT_EQ(StartupSteps.ScaleStepIndex, step - 1);
        }
        ASSERT_TRUE(WaitForSettledChart());
        target.screen = {centre.x(), centre.y()}; // the cycle placed it from its (empty) position
    }
    // The shown target clicked again stays shown.
    TargetTable.ShownTarget = kSlot;
    // With the target already shown, the click must neither clear it nor go on to zoom.
    QTest::mouseMove(f.MapBox, centre + QPoint(40, 40));
    QTest::mouseMove(f.MapBox, centre);
    QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, centre);
    EXPECT_EQ(TargetTable.ShownTarget, kSlot);
    EXPECT_FALSE(cursorRows.LastCursorTailRun);
    ResetTargetTable();
    TargetTable.ShownTarget = -1;
}

} // namespace
