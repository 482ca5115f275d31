// Chart information on the started program over a NOAA harbour cell: the lights of the view read as GDAL
// reads the cell, the legend of the cell at the centre, the grid following the view and the INT-1
// dictionary opened from the chart page.
#include "overlays/ChartInformation.h"
#include "chartengine/LightDescription.h"
#include "chartengine/MapView.h"
#include "chartengine/ViewLights.h"
#include "common/DayCountDate.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/controls/XObjectInspector.h"
#include "engine/import/S57Dictionary.h"
#include "mainwindow/Form1.h"
#include "overlays/AutoMode.h"
#include "overlays/CM93Inspector.h"
#include "overlays/ChartComposition.h"
#include "overlays/ChartLightPicks.h"
#include "overlays/ChartLights.h"
#include "overlays/ChartNoticeStates.h"
#include "overlays/ChartNotices.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ChartSettingsPanel.h"
#include "overlays/DisplayPresetApply.h"
#include "overlays/LatLonGrid.h"
#include "overlays/PaletteColours.h"
#include "overlays/ScaleSteps.h"
#include "overlays/SimulationMark.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Timers.h"
#include "presentation/MapConfig.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/Splash.h"
#include "settings/HighlightNotices.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/StartupState.h"
#include "state/StartupSteps.h"
#include "state/UiColours.h"
#include "userdb/ChartPick.h"
#include "windows/overlays/Int1Dic.h"
#include "windows/overlays/LegendWindow.h"

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_api.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPalette>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives the started main window over one ENC cell and compares what it shows with the same cell
// read through GDAL. SetUp reads the cell into cellLights_ and header_, starts the program and
// saves the settings the tests switch; the tests then take the GDAL values as the expected ones. A
// test usually places the view with ShowChart, acts on it with clicks, keys or settings, and
// checks global program state or pixels of the composed chart bitmap. Nothing advances without the
// main cycle, so ShowChart and TakeRedrawUp call its timer handler by hand until the chart has
// settled. As that state is global, TearDown puts the saved settings back.
constexpr const char* kCell = "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000";

// One LIGHTS feature as GDAL's S-57 driver reads it.
struct CellLight {
    GeoPoint position;
    std::string description;
    // Sector limits are in tenths of a degree, so 1800 is 180 degrees. ReadCell assigns each field
    // of this struct, which leaves the initial values to a CellLight that has not been filled.
    std::int32_t sectorFrom = 1800, sectorTo = 1800;
    int colourCode = 5;
    // Range is in tenths of a nautical mile. The initial 90 and 255 here are the same values
    // ReadCell falls back on when VALNMR or SIGPER is absent.
    std::int16_t range = 90;
    std::uint8_t period = 255;
};

// Gives the numbers of a list attribute such as COLOUR. An unknown field (index -1), an unset one
// and a null one all give an empty vector, so callers can loop without a check. The string list
// belongs to the feature: it is copied into integers here and must not be freed.
std::vector<int> Codes(OGRFeatureH f, int field)
{
    std::vector<int> out;
    if (field < 0 || !OGR_F_IsFieldSetAndNotNull(f, field))
        return out;
    if (char** list = OGR_F_GetFieldAsStringList(f, field))
        for (; *list; ++list)
            out.push_back(std::atoi(*list));
    return out;
}

// Reads a numeric attribute and gives kLightMissing when the field is unknown, unset or null, so
// that an absent value stays distinct from a real zero. The index is tested first because the OGR
// calls need a valid one.
double Real(OGRFeatureH f, int field)
{
    return field >= 0 && OGR_F_IsFieldSetAndNotNull(f, field) ? OGR_F_GetFieldAsDouble(f, field)
                                                              : kLightMissing;
}

// The cell's lights and its header values, read by GDAL; the description built from its attribute values.
bool ReadCell(const QString& cell, std::vector<CellLight>* lights, std::map<std::string, std::string>* header)
{
    // Drivers have to be registered before the first GDALOpenEx, or no driver would take the cell.
    // ZocAt opens the cell again without registering and relies on this call having run in SetUp.
    GDALAllRegister();
    GDALDatasetH ds = GDALOpenEx(cell.toLocal8Bit().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
                                 nullptr, nullptr);
    if (!ds)
        return false;
    if (OGRLayerH layer = GDALDatasetGetLayerByName(ds, "LIGHTS")) {
        OGR_L_ResetReading(layer);
        // Each feature returned here belongs to the caller. All values are copied into the
        // CellLight before OGR_F_Destroy at the end of the loop body, as the geometry and the
        // string lists go with the feature.
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            const OGRFeatureDefnH d = OGR_F_GetDefnRef(f);
            // Looks the field up by name in this feature's definition. An unknown name gives -1,
            // which Codes, Real and the checks on litchr and siggrp accept as an absent value.
            const auto at = [d](const char* name) { return OGR_FD_GetFieldIndex(d, name); };
            OGRGeometryH g = OGR_F_GetGeometryRef(f);
            CellLight l;
            // GDAL gives degrees, x being the longitude. They are converted to normalised integer
            // coordinates because the tests compare positions with the program's lights by exact
            // equality, without a tolerance.
            l.position = {deg2nrm(OGR_G_GetX(g, 0)), deg2nrm(OGR_G_GetY(g, 0))};
            std::uint16_t flags = 0;
            int colour = 0;
            const std::vector<int> colours = Codes(f, at("COLOUR"));
            // The flags collect the bits of all colours, while `colour` keeps just the last one.
            // That is enough, because it is used only for a light with no more than one colour.
            for (int c : colours) {
                flags |= LightColourFlag(c);
                colour = c == 9 || c == 10 ? 5 : c;
            }
            static const int kDisplay[12] = {5, 4, 5, 1, 3, 5, 4, 5, 5, 5, 5, 4};
            // A light with several colours gets code 5. A single one goes through the table:
            // COLOUR 3 gives kDisplay[3] = 1, and COLOUR 9 was turned into 5 above and gives
            // kDisplay[5] = 5. Without any COLOUR the index stays 0, which gives 5 as well, and
            // the range check keeps codes above 11 out of the table.
            l.colourCode = colours.size() > 1 ? 5 : colour >= 0 && colour <= 11 ? kDisplay[colour] : 5;
            // CATLIT is a list, so one light can be directional and aeronautical at once; the bits
            // are added up. Codes without a flag add 0 and leave the result alone.
            for (int c : Codes(f, at("CATLIT")))
                flags |= c == 1 ? kLightDirectional : c == 5 ? kLightAero : c == 7 ? kLightFogDetector : 0;
            for (int s : Codes(f, at("STATUS")))
                flags |= s == 2    ? kLightOccasional
                         : s == 7  ? kLightTemporary
                         : s == 8  ? kLightPrivate
                         : s == 11 ? kLightExtinguished
                         : s == 17 ? kLightUnwatched
                                   : 0;
            const int litchr = at("LITCHR");
            // 9999 is handed to the description builder for a light that has no LITCHR value,
            // since 0 or any small number could be taken for a code.
            const std::int32_t character = litchr >= 0 && OGR_F_IsFieldSetAndNotNull(f, litchr)
                                               ? OGR_F_GetFieldAsInteger(f, litchr)
                                               : 9999;
            const int siggrp = at("SIGGRP");
            const std::string group =
                siggrp >= 0 && OGR_F_IsFieldSetAndNotNull(f, siggrp) ? OGR_F_GetFieldAsString(f, siggrp) : "";
            const double period = Real(f, at("SIGPER")), range = Real(f, at("VALNMR"));
            // The expected text comes from the chart engine's own builder, fed with GDAL's values.
            // The comparison therefore tests the attribute values that go into the text; a change
            // of wording in the builder changes the expectation along with it.
            l.description =
                BuildLightDescription(character, group, period, Real(f, at("HEIGHT")), range, flags);
            l.sectorFrom = LightSectorTenths(Real(f, at("SECTR1")));
            l.sectorTo = LightSectorTenths(Real(f, at("SECTR2")));
            // Miles become tenths, cut off and not rounded up: a VALNMR of 4.5 gives 45. A light
            // without a range gets 90, which has to agree with what the program lists for such a
            // light.
            l.range = range == kLightMissing ? 90 : static_cast<std::int16_t>(range * 10.0);
            // Fractions of a second are dropped, so a SIGPER of 2.5 is compared as 2. The absent
            // value is replaced before the cast, because kLightMissing must not be squeezed into
            // eight bits.
            l.period = period == kLightMissing ? 255 : static_cast<std::uint8_t>(period);
            lights->push_back(l);
            OGR_F_Destroy(f);
        }
    }
    if (OGRLayerH layer = GDALDatasetGetLayerByName(ds, "DSID")) {
        OGR_L_ResetReading(layer);
        // The first record of the DSID layer is the one taken. Its fields are kept as text, which
        // lets the legend test compare them directly and convert to numbers only where it needs a
        // code.
        if (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            const OGRFeatureDefnH d = OGR_F_GetDefnRef(f);
            for (const char* name : {"DSID_DSNM", "DSID_EDTN", "DSID_UPDN", "DSID_ISDT", "DSPM_CSCL",
                                     "DSPM_HDAT", "DSPM_VDAT", "DSPM_SDAT", "DSPM_DUNI", "DSPM_HUNI"})
                (*header)[name] = OGR_F_GetFieldAsString(f, OGR_FD_GetFieldIndex(d, name));
            OGR_F_Destroy(f);
        }
    }
    GDALClose(ds);
    // A cell that opens but holds no lights counts as a failure too. SetUp stops on it, and this
    // is what keeps LightsMiddle from dividing by zero.
    return !lights->empty();
}

// The zone of confidence (CATZOC) of the cell's quality area holding the position, as GDAL reads it; 0 for
// none.
int ZocAt(const QString& cell, double lon, double lat)
{
    GDALDatasetH ds = GDALOpenEx(cell.toLocal8Bit().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
                                 nullptr, nullptr);
    if (!ds)
        return 0;
    int zoc = 0;
    OGRGeometryH point = OGR_G_CreateGeometry(wkbPoint);
    // The point takes longitude as x and latitude as y, in plain degrees, to match the order of
    // the cell's geometries. Callers with normalised coordinates convert them first.
    OGR_G_SetPoint_2D(point, 0, lon, lat);
    if (OGRLayerH layer = GDALDatasetGetLayerByName(ds, "M_QUAL")) {
        OGR_L_ResetReading(layer);
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            const int field = OGR_FD_GetFieldIndex(OGR_F_GetDefnRef(f), "CATZOC");
            OGRGeometryH g = OGR_F_GetGeometryRef(f);
            // The first area that contains the point and has a non-zero CATZOC wins; an area
            // without a value reads as 0 and lets the search go on. The loop runs to the end even
            // after a hit, so that each feature is destroyed.
            if (!zoc && g && field >= 0 && OGR_G_Contains(g, point))
                zoc = OGR_F_GetFieldAsInteger(f, field);
            OGR_F_Destroy(f);
        }
    }
    OGR_G_DestroyGeometry(point);
    GDALClose(ds);
    return zoc;
}

// Fixture for all tests here. It holds what GDAL read from the cell and the program settings to be
// put back. Both the legend and the dictionary window are created anew for each test and deleted
// after it.
class ChartInformationTest : public StartupFixture {
protected:
    // The order matters: the cell is read and the home folder prepared before the main window
    // starts, the settings are saved once a current map configuration exists, and the chart has to
    // settle before a test moves it.
    void SetUp() override
    {
        StartupFixture::SetUp();
        cell_ = testsupport::SharedDataFile(QString::fromLatin1(kCell));
        if (cell_.isEmpty())
            GTEST_SKIP() << "shared data not present: " << kCell;
        // Set after the skip above and before the program is started. TearDown uses it to tell a
        // skipped run, in which there is no configuration to restore and no window to delete.
        started_ = true;
        ASSERT_TRUE(ReadCell(cell_, &cellLights_, &header_));
        std::string error;
        ASSERT_TRUE(demohome::Prepare(home.path(), QFileInfo(cell_).absolutePath(), &error)) << error;

        // A fatal assertion inside a called function ends only that function. The macro checks for
        // such a failure and leaves SetUp as well, so the lines below do not run on a window that
        // failed to start.
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(mainWindowState.InitialsLoaded);
        ASSERT_NE(g_map, nullptr);
        ASSERT_NE(MapConfigs.CurrentMapConfig, nullptr);
        // The pointer is kept so that TearDown can compare it with the configuration that is
        // current by then. Saved values go back only into the configuration they were read from.
        config_ = MapConfigs.CurrentMapConfig;
        for (int id : kSettings)
            saved_[id] = MapConfigs.CurrentMapConfig->GetBool(id);
        savedDateChoice_ = MapConfigs.CurrentMapConfig->GetInt(kCfgDateDepIndex);
        for (int id : {kCfgDateDepStart, kCfgDateDepStop})
            savedFloat_[id] = MapConfigs.CurrentMapConfig->GetFloat(id);
        savedEcs_ = MainIniValues.EcsMode;
        // The start-up's own moves of the chart are over before the test places it.
        ASSERT_TRUE(WaitForSettledChart());
        // After the main window, in the program's creation order.
        Legend = new TLegend();
        Int1Dic = new TInt1Dic();
    }
    void TearDown() override
    {
        // A test skipped for want of the shared data changed nothing of the program's state.
        if (!started_) {
            StartupFixture::TearDown();
            return;
        }
        // The display settings the tests switch are the next test's as the start-up left them.
        if (config_ == MapConfigs.CurrentMapConfig && config_)
            for (const auto& [id, on] : saved_)
                MapConfigs.CurrentMapConfig->SetBool(id, on);
        // The date range is restored as a whole: the chosen item together with its start and stop,
        // which the date test changes through the panel, a notice click and direct writes.
        if (config_ == MapConfigs.CurrentMapConfig && config_) {
            MapConfigs.CurrentMapConfig->SetInt(kCfgDateDepIndex, savedDateChoice_);
            MapConfigs.CurrentMapConfig->SetFloat(kCfgDateDepStart, savedFloat_[kCfgDateDepStart]);
            MapConfigs.CurrentMapConfig->SetFloat(kCfgDateDepStop, savedFloat_[kCfgDateDepStop]);
        }
        // LightFeaturesOn and the chosen display preset are not among the values put back here. A
        // test that depends on the lights group sets it itself before it places the chart.
        MainIniValues.EcsMode = savedEcs_;
        // The simulation test switches dead reckoning on with a key press. If it stops at a failed
        // assertion before the second press, this ends the simulated run all the same.
        mainWindowState.DeadReckoningActive = false;
        // The windows go in the reverse order of their creation and before the base class takes
        // the program down.
        delete Int1Dic;
        delete Legend;
        StartupFixture::TearDown();
    }
    // The view at `centre` and scale step `step`, all chart objects shown, drawn and taken up by the main
    // cycle (which fetches the lights and paints the static layer).
    static bool ShowChart(const GeoPoint& centre, int step)
    {
        // Taken before the view is changed. The wait below can then tell a picture published for
        // the new view from the one that was already there.
        const int before = g_map->PublishedCount();
        g_map->BeginUpdate();
        // SetCentre takes a pointer to a modifiable point, so the caller's constant centre is
        // copied first.
        GeoPoint c = centre;
        g_map->SetCentre(&c);
        g_map->SetScale(ScaleSteps[step], 0);
        g_map->PutDisplay(2);
        g_map->EndUpdate(false);
        // The scale was set directly on the map, so the program's own index of the scale step has
        // to be brought into line by hand. Otherwise the two would disagree about the step in use.
        StartupSteps.ScaleStepIndex = step;
        // A higher count alone is not enough, as the newly published picture may still belong to
        // an earlier state of the view; PictureIsCurrent has to hold as well. On a timeout the
        // method returns false, which callers turn into a failed assertion.
        if (!testsupport::WaitUntil(
                [before] { return g_map->PublishedCount() > before && g_map->PictureIsCurrent(); }))
            return false;
        // The main cycle takes the drawing up: it fetches the lights and paints the static layer.
        if (!testsupport::WaitUntil([] {
                // The timer handler is called inside the condition, so each poll runs one main
                // cycle. Waiting without this call would not bring the lights in.
                Form1->iTimers1Timer1(nullptr);
                return ChartSettled();
            }))
            return false;
        Form1->RedrawChart();
        return true;
    }
    // The main cycle takes a requested chart redraw up.
    static bool TakeRedrawUp()
    {
        // The handler runs before the condition is looked at, so at least one cycle takes place
        // even if nothing was requested. Clearing the request is not sufficient: the chart also
        // has to be settled before its pixels can be compared.
        return testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            return !mainWindowState.ChartRedrawRequest && ChartSettled();
        });
    }
    GeoPoint LightsMiddle() const
    {
        // The sums are 64 bits wide because normalised coordinates use much of the 32-bit range:
        // two longitudes of 1,500,000,000 already add up to more than 2,147,483,647. The result is
        // the mean of the lights, not the middle of their bounds, so a dense group pulls it
        // closer.
        std::int64_t lon = 0, lat = 0;
        for (const CellLight& l : cellLights_) {
            lon += l.position.lon;
            lat += l.position.lat;
        }
        const auto n = static_cast<std::int64_t>(cellLights_.size());
        return {static_cast<std::int32_t>(lon / n), static_cast<std::int32_t>(lat / n)};
    }
    static void Save(const QImage& image, const char* name)
    {
        image.save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    QString cell_;
    // grid_lines, lights_active, full_light_lines, lights_cursor
    static constexpr int kSettings[] = {10, 13, 21, 12};
    TMapConfig* config_ = nullptr;
    std::map<int, bool> saved_;
    std::map<int, double> savedFloat_;
    bool savedEcs_ = false;
    bool started_ = false;
    int savedDateChoice_ = 0;
    std::vector<CellLight> cellLights_;
    std::map<std::string, std::string> header_;
};

// The comparison goes both ways. Each cell light inside the window must be found in the program's
// list with equal values, and the list must then be exactly as long as the number found, so a
// light too few and a light too many both fail.
TEST_F(ChartInformationTest, LightsOfTheViewReadAsTheCellHoldsThem)
{
    MapConfigs.CurrentMapConfig->SetBool(13, true); // lights_active
    MapConfigs.CurrentMapConfig->SetBool(21, true); // full_light_lines
    Form1->displayController.presetApply.LightFeaturesOn = true;
    // A view wide enough for all the harbour's lights.
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    ASSERT_FALSE(Form1->chartLights.Lights.empty()) << "the main cycle fetched the lights of the view";

    // Every light on screen is a light of the cell, with the cell's character, period, range, sectors
    // and colour; flood lights aside, every light of the cell inside the window is there.
    const TRect client = ChartRedraw.ChartRect;
    int onScreen = 0;
    for (const CellLight& c : cellLights_) {
        TPoint at;
        GeoPoint p = c.position;
        // The window's right and bottom edges are exclusive, as usual for a TRect: in a window
        // from 0 to 1000 a light at x 999 counts and one at x 1000 does not. GeoToPoint can also
        // refuse a position, which skips the light.
        if (!g_map->GeoToPoint(&p, &at) || at.x < client.left || at.x >= client.right || at.y < client.top ||
            at.y >= client.bottom)
            continue;
        ++onScreen;
        // Position alone does not identify a light, since several sector lights may stand on one
        // point with different characters or limits. The text and both sector limits are therefore
        // part of the match; the remaining values are compared afterwards to give a clear message.
        const LightEntry* match = nullptr;
        for (const LightEntry& l : Form1->chartLights.Lights)
            if (l.position == c.position && l.text == c.description && l.sectorFrom == c.sectorFrom &&
                l.sectorTo == c.sectorTo)
                match = &l;
        ASSERT_NE(match, nullptr) << "light " << c.description << " at " << at.x << "," << at.y;
        EXPECT_EQ(match->range, c.range) << c.description;
        EXPECT_EQ(match->period, c.period) << c.description;
        EXPECT_EQ(match->colourCode, c.colourCode) << c.description;
        EXPECT_EQ(match->screenX, at.x);
        EXPECT_EQ(match->screenY, at.y);
    }
    // Guards against an empty comparison: with no cell light in the window the loop above would
    // pass without having checked anything.
    EXPECT_GE(onScreen, 2);
    EXPECT_EQ(static_cast<int>(Form1->chartLights.Lights.size()), onScreen);
    const bool sectorLight = std::any_of(Form1->chartLights.Lights.begin(), Form1->chartLights.Lights.end(),
                                         [](const LightEntry& l) { return l.HasSector(); });
    EXPECT_TRUE(sectorLight) << "the harbour has a sector light";

    // The flashing lights its rings in the window by the phases of their characters.
    bool lit = false;
    // A single tick proves nothing, as a flashing light may be in its dark phase. The phases are
    // advanced and the rings refreshed up to 75 times, in that order, until one light reports that
    // it is drawn.
    for (int tick = 0; tick < 75 && !lit; ++tick) {
        Form1->iThreadTimers1Timer2(nullptr); // the blink tick advances the phases
        RefreshFlashingLights();
        lit = std::any_of(Form1->chartLights.Lights.begin(), Form1->chartLights.Lights.end(),
                          [](const LightEntry& l) { return l.drawnOn; });
    }
    EXPECT_TRUE(lit);
    Save(Form1->MapPanel->grab().toImage(), "chart_lights.png");
}

TEST_F(ChartInformationTest, ALightAboveTheWindowIsNotAmongTheLightsOfTheView)
{
    Form1->displayController.presetApply.LightFeaturesOn = true;
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    TRect client;
    ASSERT_TRUE(g_map->ClientRect(&client));
    // For a window of 1200 by 800 the square of its width reaches 200 pixels above the top edge,
    // and a quarter of the difference puts the light 100 pixels above it, halfway into that strip.
    const int width = client.right - client.left, height = client.bottom - client.top;
    // Above the top edge, though inside the square of the window's width around its middle.
    const int above = (width - height) / 4;
    // The strip has to be wide enough to hold the light clearly, so the window must be at least 80
    // pixels wider than it is high. Otherwise the test stops here and does not report a misleading
    // result.
    ASSERT_GE(above, 20) << width << "x" << height;
    const CellLight& light = cellLights_.front();
    GeoPoint at = light.position;
    TPoint screen;
    ASSERT_TRUE(g_map->GeoToPoint(&at, &screen));
    const TPoint middle{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    // The new centre is the old one shifted by the distance between the light and its target spot.
    // With top 0, middle y 400, `above` 100 and the light at y 300, the centre becomes y 800; the
    // light is 500 pixels above that and lands at 400 - 500 = -100.
    const TPoint centre{middle.x + screen.x - middle.x, middle.y + screen.y - (client.top - above)};
    GeoPoint moved;
    ASSERT_TRUE(g_map->PointToGeo(&centre, &moved));
    ASSERT_TRUE(ShowChart(moved, 4));
    // The position is computed again for the moved view, and the assertion after it confirms that
    // the light really is above the window before its absence is tested.
    ASSERT_TRUE(g_map->GeoToPoint(&at, &screen));
    ASSERT_LT(screen.y, client.top);

    std::vector<TMapLightDisplay> display;
    std::vector<std::string> names;
    std::vector<GeoPoint> positions;
    // The lights are asked for directly from the map and not read from the list the main cycle
    // keeps. Display entries and description positions are separate results, so both are searched
    // for the light.
    GetViewLights(g_map, &display, &names, &positions, 1.0f);
    for (const TMapLightDisplay& d : display)
        EXPECT_FALSE(d.lon == at.lon && d.lat == at.lat) << d.description << " at " << d.screenX << ","
                                                         << d.screenY;
    for (const GeoPoint& p : positions)
        EXPECT_FALSE(p.lon == at.lon && p.lat == at.lat);
}

TEST_F(ChartInformationTest, LightsGroupOffGivesNoLights)
{
    // Switched off before the view is placed, because the lights are fetched by the main cycle
    // that ShowChart runs.
    Form1->displayController.presetApply.LightFeaturesOn = false;
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    EXPECT_TRUE(Form1->chartLights.Lights.empty());
}

TEST_F(ChartInformationTest, LegendOfTheCellAtTheCentreMatchesItsHeader)
{
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    Form1->btnLegend->click();
    ASSERT_NE(Legend, nullptr);
    ASSERT_TRUE(Legend->isVisible());
    ASSERT_FALSE(Legend->records.empty());
    // The header holds a file name with its extension and the legend shows the bare cell name:
    // US5AK5SI.000 becomes US5AK5SI.
    const auto cellOf = [](const std::string& file) {
        return QFileInfo(QString::fromStdString(file)).completeBaseName();
    };
    EXPECT_EQ(Legend->Grid->item(0, 1)->text(), cellOf(header_["DSID_DSNM"]));
    EXPECT_EQ(Legend->Grid->item(1, 1)->text(), QStringLiteral("Edition %1, Update %2")
                                                    .arg(QString::fromStdString(header_["DSID_EDTN"]))
                                                    .arg(QString::fromStdString(header_["DSID_UPDN"])));
    EXPECT_EQ(Legend->Grid->item(3, 1)->text(),
              QStringLiteral("1:") + QString::fromStdString(header_["DSPM_CSCL"]));
    // Just the beginning is compared, as further text may follow the scale. The step is the one
    // given to ShowChart at the top of the test, so the two have to be changed together.
    EXPECT_TRUE(Legend->Grid->item(4, 1)->text().startsWith(QStringLiteral("1:%1").arg(ScaleSteps[4])));
    // The safety contour set, and the contour the engine drew for the cell where that differs.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9.]+m( \\(displayed [0-9.]+m\\))?$"))
                    .match(Legend->Grid->item(9, 1)->text())
                    .hasMatch())
        << Legend->Grid->item(9, 1)->text().toStdString();
    // Units, datums and the quality at the centre: the cell's own parameter record and quality areas, named
    // by the object catalogue's value texts.
    const ce::S57Dictionary& names = ce::S57Dictionary::Instance();
    // Turns a numeric header code into the text the legend should show: the attribute's acronym
    // gives its code, and code and value give the catalogue's text. The spelling is then adapted,
    // so that a text "Meters" is expected as "metres". The header value has to be a number, as
    // std::stoi throws on empty text.
    const auto named = [&](const char* attribute, const char* field) {
        const std::string text =
            names.ValueText(names.AttributeByAcronym(attribute)->code, std::stoi(header_[field]));
        return QString::fromStdString(text).replace(QStringLiteral("Meters"), QStringLiteral("metres"));
    };
    if (!ce::S57Dictionary::GdalCatalogueFolder().isEmpty()) {
        // Checked first because two empty texts would be equal. Without a text from the catalogue
        // the comparisons below would pass on an empty legend.
        EXPECT_FALSE(named("DUNITS", "DSPM_DUNI").isEmpty());
        EXPECT_EQ(Legend->Grid->item(11, 1)->text(), named("DUNITS", "DSPM_DUNI"));
        EXPECT_EQ(Legend->Grid->item(12, 1)->text(), named("HUNITS", "DSPM_HUNI"));
        // The sounding datum and the vertical datum come from different header fields but share
        // the value list of VERDAT, hence the same attribute in this row and the next.
        EXPECT_EQ(Legend->Grid->item(13, 1)->text(), named("VERDAT", "DSPM_SDAT"));
        EXPECT_EQ(Legend->Grid->item(14, 1)->text(), named("VERDAT", "DSPM_VDAT"));
        EXPECT_EQ(Legend->Grid->item(15, 1)->text(), named("HORDAT", "DSPM_HDAT"));
        // The map's own centre is used and not LightsMiddle, so that the area looked up is the one
        // at the position the view really has.
        const int zoc = ZocAt(cell_, nrm2deg(g_map->centre.lon), nrm2deg(g_map->centre.lat));
        EXPECT_EQ(Legend->Grid->item(6, 1)->text(),
                  zoc ? QString::fromStdString(names.ValueText(names.AttributeByAcronym("CATZOC")->code, zoc))
                      : QString());
    }
    // The issue date is compared only for a cell without updates. The C locale gives English month
    // names on any machine: 20200315 is expected as "15. Mar 2020".
    if (header_["DSID_UPDN"] == "0") {
        EXPECT_EQ(Legend->Grid->item(2, 1)->text(),
                  QLocale::c().toString(QDate::fromString(QString::fromStdString(header_["DSID_ISDT"]),
                                                          QStringLiteral("yyyyMMdd")),
                                        QStringLiteral("dd. MMM yyyy")));
    }
    EXPECT_TRUE(Legend->Grid->item(16, 1)->text().startsWith(QStringLiteral("Preslib ")));
    EXPECT_TRUE(Legend->windowTitle().startsWith(QStringLiteral("Legend")));
    Save(Legend->grab().toImage(), "legend_window.png");

    // Esc closes it and releases the button.
    QTest::keyClick(Legend, Qt::Key_Escape);
    EXPECT_FALSE(Legend->isVisible());
    EXPECT_FALSE(Form1->btnLegend->isChecked());
}

// From the inspector the legend reports the dataset under the picked position.
TEST_F(ChartInformationTest, PickReportLegendShowsTheCellAtThePickedPosition)
{
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    // The picked position is set directly, without a click on the chart, so the inspector opens on
    // a known point inside the cell.
    ChartPick.PickPosition = LightsMiddle();
    auto inspector = std::make_unique<TCM93Inspector>();
    inspector->show();
    // The fonts are taken over when the window shows, so the checks below have to wait until it is
    // really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
    // The listing takes the chart manager's fonts as it shows.
    EXPECT_EQ(inspector->XObjectInspector1->font().pointSize(), 12);
    EXPECT_EQ(inspector->XObjectInspector1->header()->font().pointSize(), 18);
    EXPECT_TRUE(inspector->XObjectInspector1->header()->font().bold());

    QTest::mouseClick(inspector->sbLegend, Qt::LeftButton);
    ASSERT_TRUE(Legend->isVisible());
    EXPECT_TRUE(Legend->pickReportMode);
    EXPECT_TRUE(Legend->pickRecord.atPosition);
    EXPECT_EQ(Legend->windowTitle(), QStringLiteral("Pick report legend"));
    EXPECT_EQ(Legend->Grid->item(0, 1)->text(),
              QFileInfo(QString::fromStdString(header_["DSID_DSNM"])).completeBaseName());

    // The legend button takes the view's legend over it; "Show legend" turns it back.
    Form1->btnLegend->click();
    ASSERT_TRUE(Legend->isVisible());
    EXPECT_FALSE(Legend->pickReportMode);
    EXPECT_TRUE(Legend->windowTitle().startsWith(QStringLiteral("Legend")));
    // The inspector's button has to take the same window over a second time. The test thereby
    // covers both directions of the change between the view's legend and the pick report.
    QTest::mouseClick(inspector->sbLegend, Qt::LeftButton);
    EXPECT_TRUE(Legend->pickReportMode);
    EXPECT_EQ(Legend->windowTitle(), QStringLiteral("Pick report legend"));

    // Closing the inspector closes its pick report legend, not the view's.
    QTest::keyClick(inspector.get(), Qt::Key_Escape);
    EXPECT_FALSE(Legend->isVisible());
    Form1->btnLegend->click();
    ASSERT_TRUE(Legend->isVisible());
    // At this point the legend shows the view again. Hiding the inspector may close only a legend
    // in pick report mode, so this one has to survive.
    inspector->show();
    inspector->hide();
    EXPECT_TRUE(Legend->isVisible());
    Legend->hide();
    // The picked position is global and TearDown does not reset it, so it is cleared here for the
    // tests that follow.
    ChartPick.PickPosition = {};
}

TEST_F(ChartInformationTest, GridFollowsTheView)
{
    MapConfigs.CurrentMapConfig->SetBool(10, true); // grid_lines
    const GeoPoint first = LightsMiddle();
    // The second centre is moved in both directions, 0.01 degrees of longitude and 0.005 of
    // latitude. A grid that kept its old pixel positions would then miss the lines computed for
    // the new view.
    const GeoPoint second{first.lon + deg2nrm(0.01), first.lat + deg2nrm(0.005)};
    for (const GeoPoint& centre : {first, second}) {
        ASSERT_TRUE(ShowChart(centre, 4));
        const OverlayContext view = MakeOverlayContext(g_map, ChartRedraw.ChartRect);
        GridAxis lat, lon;
        // The same planning function gives the line positions that the picture is checked against.
        // It takes degrees, while the extent is kept in normalised units, hence the conversions.
        ASSERT_TRUE(PlanGrid(nrm2deg(ChartRedraw.ViewExtent.west), nrm2deg(ChartRedraw.ViewExtent.south),
                             nrm2deg(ChartRedraw.ViewExtent.east), nrm2deg(ChartRedraw.ViewExtent.north),
                             &lat, &lon));
        // The first labelled latitude inside the window lies on a grid-coloured line.
        const QImage chart = MainChartComposition().ChartBitmap().convertToFormat(QImage::Format_RGB32);
        const QRgb grid = ToQColor(DrawingColours.SNDG1).rgb();
        int checked = 0;
        for (int k = 0; k < 200 && checked == 0; k += 5) {
            // Line positions are counted in grid units and are divided by kGridUnitsPerDegree for
            // the screen conversion. Only the y of the result is used, so the western edge serves
            // as longitude. Every fifth minor step is looked at until one is more than 30 pixels
            // from the top and bottom edges.
            const double v = lat.first + k * lat.minor;
            const int y = view.Screen({ChartRedraw.ViewExtent.west, deg2nrm(v / kGridUnitsPerDegree)}).y;
            if (y < 30 || y >= chart.height() - 30)
                continue;
            // Samples every seventh pixel across the middle half of the line: a chart 1000 pixels
            // wide gives 72 samples from x 250 to 747. More than 10 in the grid colour are enough,
            // as chart symbols and text may cover parts of the line.
            int onLine = 0;
            for (int x = chart.width() / 4; x < chart.width() * 3 / 4; x += 7)
                onLine += chart.pixel(x, y) == grid ? 1 : 0;
            EXPECT_GT(onLine, 10) << "latitude line at y " << y;
            ++checked;
        }
        // Proves that a line was found and examined. Without it a plan with no usable latitude
        // inside the window would pass unnoticed.
        EXPECT_EQ(checked, 1);
        Save(chart, centre == first ? "chart_grid.png" : "chart_grid_moved.png");
    }
}

// Over the "Base" display preset the grid is left out even with its setting on.
TEST_F(ChartInformationTest, NoGridOverTheBasePreset)
{
    // Clicking the button runs the program's own preset handling; setting a flag would not put the
    // preset into effect in the same way.
    Form1->rbBase->click();
    ASSERT_TRUE(Form1->rbBase->isChecked());
    QImage pictures[2];
    for (const bool grid : {false, true}) {
        MapConfigs.CurrentMapConfig->SetBool(10, grid); // grid_lines
        // Both passes place the same centre and scale, so the redraw is requested explicitly. The
        // second picture then reflects the changed setting and is not merely the first one kept.
        mainWindowState.ChartRedrawRequest = true;
        ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
        pictures[grid] = MainChartComposition().ChartBitmap().convertToFormat(QImage::Format_RGB32);
    }
    // Both pictures were converted to the same format, so the comparison is exact for each pixel.
    // Something animated on the chart bitmap would make it fail as well.
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the grid setting changes nothing";
    // The preset is not part of what TearDown restores, so the standard one is selected again
    // here.
    Form1->rbStd->click();
}

TEST_F(ChartInformationTest, NoticeOfTheInt1PresentationFollowsTheViewAndClicksBackToS52)
{
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    Form1->btnInt1->click();
    ASSERT_EQ(SetupParameters.pres_mode, 1);
    const GeoPoint moved{LightsMiddle().lon + deg2nrm(0.01), LightsMiddle().lat};
    for (const GeoPoint& centre : {LightsMiddle(), moved}) {
        ASSERT_TRUE(ShowChart(centre, 4));
        const ChartNotice* notice = nullptr;
        for (const ChartNotice& n : Form1->chartNotices.Notices())
            if (n.key == 2 && n.visible)
                notice = &n;
        ASSERT_NE(notice, nullptr) << "ENC data in the INT-1 presentation";
        EXPECT_EQ(notice->text, QStringLiteral("Non-ECDIS presentation, non SOLAS mode"));
        // The notice is centred in the chart, and its rectangle is relative to the chart's left
        // edge, so half the width is compared. The tolerance of 3 pixels takes up rounding of the
        // box width.
        EXPECT_NEAR(notice->rect.center().x(), (ChartRedraw.ChartRect.right - ChartRedraw.ChartRect.left) / 2,
                    3);
        // The pixel halfway down the left side lies on the frame and not on the text. Reading it
        // from the composed bitmap shows that the notice was painted there and not merely listed.
        const QImage chart = MainChartComposition().ChartBitmap();
        EXPECT_EQ(chart.pixelColor(notice->rect.left(), notice->rect.center().y()),
                  ToQColor(DrawingColours.CHBLK))
            << "the box's frame is painted into the chart picture";
    }
    Save(Form1->MapPanel->grab().toImage(), "chart_notice.png");
    // Looked up again after the loop, because the pointer used there was local to each pass. If
    // there is no such notice the point is 0,0, the click misses and the expectation below fails.
    const QPoint at = [] {
        for (const ChartNotice& n : Form1->chartNotices.Notices())
            if (n.key == 2)
                return n.rect.center();
        return QPoint();
    }();
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, at);
    EXPECT_EQ(SetupParameters.pres_mode, 0) << "the notice's click went back to the S-52 presentation";
}

TEST_F(ChartInformationTest, Int1DictionaryOpensFromTheChartPageWithEveryClass)
{
    auto* button = Form1->findChild<QAbstractButton*>(QStringLiteral("btnInt1Dic"));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_NE(Int1Dic, nullptr);
    ASSERT_TRUE(Int1Dic->isVisible());
    EXPECT_EQ(Int1Dic->windowTitle(), QStringLiteral("INT-1 Dictionary"));
    EXPECT_EQ(Int1Dic->Grid->horizontalHeaderItem(0)->text(), QStringLiteral("INT-1"));
    EXPECT_EQ(Int1Dic->Grid->horizontalHeaderItem(1)->text(), QStringLiteral("Description"));

    // Every object class of the S-57 catalogue, by acronym and name.
    const char* csv = CPLFindFile("gdal", "s57objectclasses.csv");
    // GDAL's copy of the catalogue is the reference, found through its own search path. If it is
    // not there the test fails and is not skipped.
    ASSERT_NE(csv, nullptr);
    QFile file(QString::fromLocal8Bit(csv));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QString, QString> catalogue;
    // The first line holds the column titles and is dropped.
    file.readLine();
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        // Code,"Name",Acronym,... (names with commas are quoted)
        QString name, acronym;
        const int firstComma = line.indexOf(QLatin1Char(','));
        QString rest = line.mid(firstComma + 1);
        // A quoted name may contain commas, so it is cut at the closing quote; `close + 2` steps
        // over that quote and the comma after it. For 7,"A, b",ABCDEF,x the closing quote is at
        // index 5, the name is A, b and the rest starts at ABCDEF.
        if (rest.startsWith(QLatin1Char('"'))) {
            const int close = rest.indexOf(QLatin1Char('"'), 1);
            name = rest.mid(1, close - 1);
            rest = rest.mid(close + 2);
        } else {
            name = rest.section(QLatin1Char(','), 0, 0);
            rest = rest.section(QLatin1Char(','), 1);
        }
        acronym = rest.section(QLatin1Char(','), 0, 0);
        // Six-letter acronyms: the catalogue's classes (its other lines carry notes).
        static const QRegularExpression kAcronym(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_]{5}$"));
        if (kAcronym.match(acronym).hasMatch())
            catalogue[acronym] = name;
    }
    // Guards the parsing: if the lines were split wrongly the map would be almost empty, and the
    // comparison below would pass with hardly anything checked.
    ASSERT_GT(catalogue.size(), 150u);
    // Acronym and name are kept as pairs, so the order of the rows does not matter, but a right
    // acronym beside a wrong name is still noticed. Rows beyond those of the catalogue are
    // allowed.
    std::set<std::pair<QString, QString>> shown;
    for (int row = 0; row < Int1Dic->Grid->rowCount(); ++row)
        shown.insert({Int1Dic->Grid->item(row, 0)->text(), Int1Dic->Grid->item(row, 1)->text()});
    EXPECT_GE(static_cast<std::size_t>(Int1Dic->Grid->rowCount()), catalogue.size());
    for (const auto& [acronym, name] : catalogue)
        EXPECT_TRUE(shown.count({acronym, name})) << acronym.toStdString() << " " << name.toStdString();
    Int1Dic->Grid->scrollToBottom();
    Save(Int1Dic->grab().toImage(), "int1_dictionary.png");
}

} // namespace

namespace {

// Finds a notice by its key and gives null when it is not listed or not visible. The pointer
// refers to the program's own list, so callers look the notice up again after a redraw and do not
// keep it.
const ChartNotice* VisibleNotice(int key)
{
    for (const ChartNotice& n : Form1->chartNotices.Notices())
        if (n.key == key && n.visible)
            return &n;
    return nullptr;
}

// Sends a move event with no button held straight to the widget, without touching the real mouse
// pointer. sendEvent returns after the widget has handled it, so the tool tip can be checked on
// the next line.
void MoveMouse(QWidget* box, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(box->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
}

TEST_F(ChartInformationTest, NoticesOfVectorsAndEcsModeShowHintsAndAct)
{
    MainIniValues.EcsMode = true;
    // If relative vectors are already on they are switched off first. The click that follows is
    // then a real change to "on", whatever the start-up left, and runs the handler that updates
    // the setting.
    if (Form1->ckAisRelCrs->isChecked())
        Form1->ckAisRelCrs->click();
    Form1->ckAisRelCrs->click();
    ASSERT_TRUE(MainIniValues.TargetsShowRelCourse);
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    const ChartNotice* relative = VisibleNotice(14);
    ASSERT_NE(relative, nullptr);
    ASSERT_NE(VisibleNotice(15), nullptr);
    EXPECT_EQ(VisibleNotice(15)->text, QStringLiteral("ECS : NOT TO BE USED FOR NAVIGATION"));
    Save(MainChartComposition().ChartBitmap(), "chart_notices_vectors_ecs.png");

    // The mouse resting on a notice gives the chart its hint; off the notices there is none.
    const QPoint on = relative->rect.center();
    MoveMouse(Form1->MapBox, on);
    EXPECT_EQ(Form1->MapBox->toolTip(),
              QStringLiteral("Target vectors are relative. Click to set true (ground stabilized) vectors"));
    // 200 pixels further down is well below the row of notices, so the hint set by the move before
    // has to be cleared again.
    MoveMouse(Form1->MapBox, QPoint(on.x(), on.y() + 200));
    EXPECT_TRUE(Form1->MapBox->toolTip().isEmpty());
    // Between two boxes inside the row nothing is hit.
    const ChartNotice* ecs = VisibleNotice(15);
    // Tested only when the ECS box lies left of the vector box with a gap of more than 2 pixels;
    // in any other arrangement there is no free spot between the two to aim at.
    if (ecs->rect.right() + 2 < relative->rect.left()) {
        MoveMouse(Form1->MapBox, QPoint(ecs->rect.right() + 2, ecs->rect.center().y()));
        EXPECT_TRUE(Form1->MapBox->toolTip().isEmpty());
    }

    // Its click sets true vectors; the next look at the states takes the notice off.
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, on);
    EXPECT_FALSE(Form1->ckAisRelCrs->isChecked());
    EXPECT_FALSE(MainIniValues.TargetsShowRelCourse);
    // The order counts: the second tick looks at the states again and drops the notice, and the
    // main cycle then draws the chart without it. Taking the redraw up first would leave the old
    // state in place.
    Form1->ChartInformationSecondTick();
    ASSERT_TRUE(TakeRedrawUp());
    EXPECT_EQ(VisibleNotice(14), nullptr);
    EXPECT_NE(VisibleNotice(15), nullptr) << "the ECS notice has no click and stays";
}

TEST_F(ChartInformationTest, NotRealTimeNoticeExtendsTheDateRangeToToday)
{
    TChartSettingsPanel* panel = Form1->pnCSMain;
    ASSERT_NE(panel, nullptr);
    // The custom range is the last entry of the list and the route's range the one before it, so
    // both indexes are derived from the count.
    const int custom = panel->cbCSDateDep->count() - 1;
    ASSERT_GE(custom, 1);
    panel->cbCSDateDep->setCurrentIndex(custom);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user. The
    // signal is sent by hand so that the panel reacts as it would to such a choice.
    emit panel->cbCSDateDep->activated(custom);
    const QDate today = QDate::currentDate();
    panel->dtpCSDateDepStart->setDate(today.addDays(-10));
    panel->dtpCSDateDepStop->setDate(today.addDays(-5));
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    const ChartNotice* notice = VisibleNotice(9);
    ASSERT_NE(notice, nullptr) << "a custom range that ended five days ago";
    EXPECT_EQ(notice->text, QStringLiteral("Display not real time"));
    EXPECT_TRUE(notice->hint.startsWith(QStringLiteral("Display is based on viewing date range from ")));
    EXPECT_TRUE(notice->hint.endsWith(QStringLiteral("\nClick to extend range to current date.")));

    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, notice->rect.center());
    // Dates are stored as day counts with the time of day as the fraction. The click has to store
    // the start of the current day, so the fraction is cut off before comparing.
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStop), std::floor(DayCountNow()));
    EXPECT_EQ(panel->dtpCSDateDepStop->date(), today) << "the panel shows the extended range";
    EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 2);
    EXPECT_EQ(Form1->displayController.ChartRefreshCountdown, 2);
    // The seconds that follow apply the period; the chart drawn for it is real time again.
    ASSERT_TRUE(testsupport::WaitUntil([] {
        // Each poll stands for a second of the running program: timer, main cycle and the look at
        // the notices. The countdowns of 2 checked above need several such rounds before the new
        // period is applied, so one pass is not enough.
        Form1->iTimers1->Fire(3);
        Form1->iTimers1Timer1(nullptr);
        Form1->ChartInformationSecondTick();
        return ChartSettled() && VisibleNotice(9) == nullptr;
    }));

    // A route's date range becomes the custom range before it is stretched; without a route editor to
    // ask, the stored period is stretched.
    const int routeItem = custom - 1;
    MapConfigs.CurrentMapConfig->SetInt(kCfgDateDepIndex, routeItem);
    const double day = std::floor(DayCountNow());
    // The period lies wholly in the future here, from day + 3 to day + 6. Stretching it to take in
    // today moves the start back to `day` and leaves the stop alone; in the first half of the
    // test, with a range in the past, it was the stop that moved.
    MapConfigs.CurrentMapConfig->SetFloat(kCfgDateDepStart, day + 3);
    MapConfigs.CurrentMapConfig->SetFloat(kCfgDateDepStop, day + 6);
    EXPECT_TRUE(Form1->RefreshDateHighlight());
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetInt(kCfgDateDepIndex), custom);
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStart), day);
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStop), day + 6);
    EXPECT_EQ(panel->cbCSDateDep->currentIndex(), custom);
    // Any other period is left alone.
    MapConfigs.CurrentMapConfig->SetInt(kCfgDateDepIndex, 0);
    EXPECT_FALSE(Form1->RefreshDateHighlight());
}

TEST_F(ChartInformationTest, BetterEncNoticeSetsTheScaleOfTheBetterChart)
{
    // Zoomed out far enough that a coarser band is selected, the harbour cell is the better ENC.
    bool found = false;
    // The loop ends at the first step that shows the notice, so the chart stays at that scale for
    // the checks and the click below.
    for (int step = 8; step <= 16 && !found; ++step) {
        ASSERT_TRUE(ShowChart(LightsMiddle(), step));
        found = VisibleNotice(3) != nullptr;
    }
    ASSERT_TRUE(found) << "no step shows a better ENC than the selected band";
    // The better scale is copied before the click, since the states may be evaluated anew once the
    // view changes. kNoBetterScale marks that there is none, so a usable value has to be below it.
    const std::uint32_t better = VrlNoticeStates.BetterScale;
    ASSERT_LT(better, kNoBetterScale);
    EXPECT_EQ(VisibleNotice(3)->hint, BetterEncHint(VrlNoticeStates.AtOwnShip, better));
    Save(MainChartComposition().ChartBitmap(), "chart_notice_better_enc.png");
    // The notice is looked up again for the click, so that its current rectangle is used.
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, VisibleNotice(3)->rect.center());
    // The map keeps its scale as a floating value and the state as an integer; a difference of up
    // to 1 is therefore accepted.
    EXPECT_NEAR(g_map->GetScale(), better, 1.0);
}

TEST_F(ChartInformationTest, PickedLightShowsItsLegsAndRangeCircleUntilPickedAgain)
{
    // The chart stays where the test puts it, so the second click hits the light again.
    SetAutoMode(false);
    MapConfigs.CurrentMapConfig->SetBool(12, true); // lights_cursor
    Form1->displayController.presetApply.LightFeaturesOn = true;
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    // Picks a sector light at least 60 pixels inside the window on each side, so that the click
    // certainly lands on the chart. It must have a height, as the radius of the range circle is
    // computed from it. The last match in the list is the one used.
    const LightEntry* target = nullptr;
    for (const LightEntry& l : Form1->chartLights.Lights)
        if (l.HasSector() && l.height > 0 && ChartRedraw.ChartRect.left + 60 < l.screenX &&
            l.screenX < ChartRedraw.ChartRect.right - 60 && ChartRedraw.ChartRect.top + 60 < l.screenY &&
            l.screenY < ChartRedraw.ChartRect.bottom - 60)
            target = &l;
    ASSERT_NE(target, nullptr) << "a sector light with a height inside the window";
    // The position is copied because `target` points into the program's list of lights, which
    // later main cycles may fill again.
    const GeoPoint position = target->position;
    // The click is 5 pixels off the light in both directions, which tests that a near hit picks it
    // too.
    const QPoint at(target->screenX + 5, target->screenY - 5);
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, at);
    ASSERT_TRUE(Form1->lightPicks.PickedLightSlots[2].inUse);
    EXPECT_EQ(Form1->lightPicks.PickedLightSlots[2].position, position);
    EXPECT_EQ(mainWindowState.RedrawReason, 31);
    ASSERT_TRUE(TakeRedrawUp());

    // The range at which the light shows from the bridge, for the circle drawn round it.
    const OverlayContext view = MakeOverlayContext(g_map, ChartRedraw.ChartRect);
    // The same function gives the radius from the pixels per mile, the height of the bridge and
    // the height of the light. Only a usable size is required here; the pixels of the circle are
    // compared in the next test.
    const int r = LightHorizonRadius(view.pixelsPerNm, SetupParameters.conn_height,
                                     Form1->lightPicks.PickedLightSlots[2].height);
    ASSERT_GT(r, 10);
    const QImage picked = MainChartComposition().ChartBitmap().convertToFormat(QImage::Format_RGB32);
    Save(picked, "chart_picked_light.png");
    // A second click on the same spot takes the pick off. It depends on the chart not having moved
    // in between, for which the automatic mode was switched off at the start.
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, at);
    EXPECT_FALSE(Form1->lightPicks.PickedLightSlots[2].inUse);
    ASSERT_TRUE(TakeRedrawUp());
}

// Boxes of 5 x 5 pixels around the points that differ between two pictures somewhere.
int ChangedAround(const QImage& before, const QImage& after, const std::vector<QPoint>& points)
{
    // Counts each point once at most, however many pixels in its box differ. The 2 pixels on each
    // side absorb rounding between the computed curve and the drawn one. Pixels outside the first
    // picture are skipped; the second is expected to have the same size.
    int changed = 0;
    for (const QPoint& p : points) {
        bool differs = false;
        for (int y = p.y() - 2; y <= p.y() + 2 && !differs; ++y)
            for (int x = p.x() - 2; x <= p.x() + 2 && !differs; ++x)
                differs = before.rect().contains(x, y) && before.pixel(x, y) != after.pixel(x, y);
        changed += differs ? 1 : 0;
    }
    return changed;
}

// The picked lights' legs and range circles are in the chart picture and in what the chart window shows.
// The circle is the range at which a light shows above the horizon from the bridge: at the harbour scales
// where the cell's lights are listed it is wider than the window (zooming out selects another usage band,
// which lets the picks go), so the view puts an all-round light near its top left corner, where the arc
// crosses the window. A sector light picked with Shift gets its legs of every colour. Every box on the arc
// and along the leg differs from the view before the picks, and is as before once both are picked again.
TEST_F(ChartInformationTest, PickedLightLegsAndRangeCircleAreInThePicture)
{
    // The chart stays where the test puts it (pictures compared pixel by pixel, clicks aimed).
    SetAutoMode(false);
    MapConfigs.CurrentMapConfig->SetBool(12, true); // lights_cursor
    Form1->displayController.presetApply.LightFeaturesOn = true;
    constexpr int kStep = 6;
    ASSERT_TRUE(ShowChart(LightsMiddle(), kStep));
    // Lights that a click on their point picks: no light listed before them is as close.
    const auto picksFirst = [](std::size_t i) {
        // Tells whether the light at index i would be the one picked by a click on its exact
        // point. Only lights earlier in the list are examined: one of these within the tolerance
        // in both directions would be taken instead, while later ones do not matter.
        const LightEntry& l = Form1->chartLights.Lights[i];
        return std::none_of(Form1->chartLights.Lights.begin(),
                            Form1->chartLights.Lights.begin() + static_cast<std::ptrdiff_t>(i),
                            [&l](const LightEntry& o) {
                                return std::abs(o.screenX - l.screenX) < kLightPickTolerance &&
                                       std::abs(o.screenY - l.screenY) < kLightPickTolerance;
                            });
    };
    // Copies are kept and not pointers, because the chart is placed again below and the list of
    // lights is filled anew.
    std::optional<LightEntry> sector, allRound;
    // A loaded machine may take the lights up with a later picture: the view is drawn again until they come.
    for (int attempt = 0; attempt < 5 && !(sector && allRound); ++attempt) {
        if (attempt > 0) {
            // Each new attempt shifts the centre slightly to the east, 0.0002 degrees for the
            // first and 0.0004 for the second. The view really differs from the one before and a
            // new picture is drawn.
            const GeoPoint nudged{LightsMiddle().lon + deg2nrm(0.0002 * attempt), LightsMiddle().lat};
            ASSERT_TRUE(ShowChart(nudged, kStep));
        }
        // Choices from an earlier attempt are dropped, since the screen positions they hold belong
        // to the earlier view.
        sector.reset();
        allRound.reset();
        for (std::size_t i = 0; i < Form1->chartLights.Lights.size(); ++i) {
            const LightEntry& l = Form1->chartLights.Lights[i];
            if (!picksFirst(i) || l.height <= 0)
                continue;
            // The first suitable sector light is taken, but of the all-round lights the lowest
            // one: its horizon is the nearest, so its circle is the smallest and the most likely
            // to cross the window.
            if (l.HasSector() && !sector)
                sector = l;
            else if (!l.HasSector() && (!allRound || l.height < allRound->height))
                allRound = l;
        }
    }
    ASSERT_TRUE(sector && allRound) << "a sector light and an all-round light with heights";
    // The legs run to the shortest range of the lights at the sector light's point.
    int legRange = sector->range;
    // Lights on the same screen point are treated as one group. If one has a range of 90 and
    // another of 70, the legs are taken to end at 70, that is 7 miles.
    for (const LightEntry& l : Form1->chartLights.Lights)
        if (l.screenX == sector->screenX && l.screenY == sector->screenY && l.HasSector())
            legRange = std::min<int>(legRange, l.range);

    // The all-round light 200 pixels from the window's top left corner, below the notices.
    OverlayContext view = MakeOverlayContext(g_map, ChartRedraw.ChartRect);
    const int w = ChartRedraw.ChartRect.right - ChartRedraw.ChartRect.left,
              h = ChartRedraw.ChartRect.bottom - ChartRedraw.ChartRect.top;
    // The new centre puts the light 200 pixels from the left and top. With a width of 1000 and the
    // light at x 700 the centre becomes 700 - 200 + 500 = 1000; the light is 300 left of it and
    // lands at 500 - 300 = 200.
    ASSERT_TRUE(
        ShowChart(view.Geo({allRound->screenX - 200 + w / 2, allRound->screenY - 200 + h / 2}), kStep));
    // The conversion belongs to one view, so it has to be made again after the move. The lambda
    // below refers to this variable and would otherwise give positions of the old view.
    view = MakeOverlayContext(g_map, ChartRedraw.ChartRect);
    const auto screen = [&view](const GeoPoint& g) {
        const TPoint p = view.Screen(g);
        return QPoint(p.x, p.y);
    };
    const QPoint round = screen(allRound->position), light = screen(sector->position);
    // The margin of 5 pixels keeps the boxes of 5 by 5 around the sample points fully inside the
    // picture.
    const QRect inside(5, 5, w - 10, h - 10);
    ASSERT_TRUE(inside.contains(round) && inside.contains(light));
    const int r = LightHorizonRadius(view.pixelsPerNm, SetupParameters.conn_height, allRound->height);
    std::vector<QPoint> arc;
    // Samples the circle every half degree, 720 points in all, and keeps those inside the window.
    // Points near the sector light are left out, because its own legs and symbol change the
    // picture there and would be counted as circle.
    for (int tenth = 0; tenth < 3600; tenth += 5) {
        const double a = tenth / 10.0 * M_PI / 180.0;
        const QPoint p(round.x() + static_cast<int>(std::lround(r * std::cos(a))),
                       round.y() + static_cast<int>(std::lround(r * std::sin(a))));
        if (inside.contains(p) && (p - light).manhattanLength() > 40)
            arc.push_back(p);
    }
    ASSERT_GT(arc.size(), 20u) << "the arc of radius " << r << " crosses the window";
    // Along the leg at the sector's start, from outside the light's own symbol.
    GeoPoint far;
    // A point at distance 1.0 in the direction of the sector's start gives both the direction of
    // the leg on screen and, by its length in pixels, the scale for the range. The sector limit is
    // in tenths of a degree and is divided by 10 first.
    DirPosComputation(&sector->position, &far, deg2rad(sector->sectorFrom / 10.0), 1.0, 0);
    const QPoint towards = screen(far);
    const double dx = towards.x() - light.x(), dy = towards.y() - light.y(), length = std::hypot(dx, dy);
    ASSERT_GT(length, 0.0);
    std::vector<QPoint> leg;
    // Sampling starts 25 pixels out and stops 5 before the end of the leg, or at 300. With 40
    // pixels per unit and a range of 70 the leg is 280 long, so d runs from 25 to 271 in steps of
    // 6, which gives 42 points.
    for (int d = 25; d < std::min(300, static_cast<int>(length * legRange / 10.0) - 5); d += 6) {
        const QPoint p(light.x() + static_cast<int>(std::lround(dx / length * d)),
                       light.y() + static_cast<int>(std::lround(dy / length * d)));
        if (inside.contains(p) && (p - round).manhattanLength() > 40)
            leg.push_back(p);
    }
    // Enough samples are required for the nine-tenths limits below to mean something, here and for
    // the arc above.
    ASSERT_GT(leg.size(), 5u);

    const auto chart = [] {
        return MainChartComposition().ChartBitmap().convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = chart();
    const QImage shownBefore = ChartPicture();
    // The first pick has to be drawn before the second click is sent. Run once this sets both
    // picks; run again with the same clicks it takes both off. Its assertions end only the lambda,
    // so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    const auto pickBoth = [&] {
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, round);
        ASSERT_TRUE(TakeRedrawUp());
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, Qt::ShiftModifier, light);
        ASSERT_TRUE(TakeRedrawUp());
    };
    ASSERT_NO_FATAL_FAILURE(pickBoth());
    ASSERT_TRUE(Form1->lightPicks.PickedLightSlots[1].inUse && Form1->lightPicks.PickedLightSlots[2].inUse)
        << Form1->lightPicks.PickedLightSlots[1].inUse << Form1->lightPicks.PickedLightSlots[2].inUse
        << " row " << static_cast<int>(cursorRows.LastCursorRow) << " at " << round.x() << "," << round.y()
        << " and " << light.x() << "," << light.y();
    // The latest pick is expected in slot 2 and the one before it in slot 1, so the all-round
    // light picked first has moved up by the time both are set. The mode tells a plain click, 0,
    // from one with Shift, 1.
    EXPECT_EQ(Form1->lightPicks.PickedLightSlots[1].position, allRound->position);
    EXPECT_EQ(Form1->lightPicks.PickedLightSlots[1].mode, 0);
    EXPECT_EQ(Form1->lightPicks.PickedLightSlots[2].position, sector->position);
    EXPECT_EQ(Form1->lightPicks.PickedLightSlots[2].mode, 1);
    const QImage picked = chart();
    const QImage shown = ChartPicture();
    Save(shown, "chart_picked_lights.png");
    const int arcBoxes = static_cast<int>(arc.size()), legBoxes = static_cast<int>(leg.size());
    // Nine tenths of the boxes are enough, as the line can coincide with pixels of its own colour
    // or be covered by something drawn later. For 25 boxes integer division makes the limit 22.
    EXPECT_GE(ChangedAround(before, picked, arc), arcBoxes * 9 / 10) << "range circle of radius " << r;
    EXPECT_GE(ChangedAround(shownBefore, shown, arc), arcBoxes * 9 / 10) << "the window shows the circle";
    EXPECT_GE(ChangedAround(before, picked, leg), legBoxes * 9 / 10) << "the sector light's leg";
    EXPECT_GE(ChangedAround(shownBefore, shown, leg), legBoxes * 9 / 10) << "the window shows the leg";

    // Picked again: taken off, the view is as before.
    ASSERT_NO_FATAL_FAILURE(pickBoth());
    EXPECT_FALSE(Form1->lightPicks.PickedLightSlots[1].inUse || Form1->lightPicks.PickedLightSlots[2].inUse);
    // A loaded machine may compose the picture without the picks a few cycles later.
    QImage after = chart();
    // The result of the wait is not used: if the time runs out, the two expectations below fail
    // and report how many boxes still differ. Up to 2 boxes may, to allow for small unrelated
    // changes in the picture.
    testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        after = chart();
        return ChangedAround(before, after, arc) <= 2 && ChangedAround(before, after, leg) <= 2;
    });
    EXPECT_LE(ChangedAround(before, after, arc), 2);
    EXPECT_LE(ChangedAround(before, after, leg), 2);
}

TEST_F(ChartInformationTest, CameraAimedAtALightCaptionsItsCharacter)
{
    MapConfigs.CurrentMapConfig->SetBool(13, true); // lights_active
    Form1->displayController.presetApply.LightFeaturesOn = true;
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    // An all-round light with no other light close by.
    const LightEntry* target = nullptr;
    for (const LightEntry& l : Form1->chartLights.Lights) {
        if (l.HasSector() || l.text.empty())
            continue;
        // A light counts as alone if no other lies within 40 pixels in both directions. The aim
        // could otherwise settle on a neighbour and caption that one.
        const bool alone = std::none_of(Form1->chartLights.Lights.begin(), Form1->chartLights.Lights.end(),
                                        [&l](const LightEntry& o) {
                                            return &o != &l && std::abs(o.screenX - l.screenX) < 40 &&
                                                   std::abs(o.screenY - l.screenY) < 40;
                                        });
        const bool inside = l.screenX > 60 && l.screenY > 60 &&
                            l.screenX < ChartRedraw.ChartRect.right - 200 &&
                            l.screenY < ChartRedraw.ChartRect.bottom - 80;
        if (alone && inside)
            target = &l;
    }
    ASSERT_NE(target, nullptr);
    // Position, character and name are copied before the clicks, since the redraws they cause may
    // fill the list again and leave `target` pointing at something else.
    const QPoint light(target->screenX, target->screenY);
    const std::string character = target->text;
    const std::string name = LightDescriptionAt(*target, Form1->chartLights.LightDescriptionTexts,
                                                Form1->chartLights.LightDescriptionPositions);

    // Camera control on: the aim waits in the corner, a click there lets it follow the cursor, the next
    // click fixes it.
    Form1->ckCamera->setEnabled(true);
    // The box is enabled and shown by hand because click() does nothing on a disabled button. It
    // is clicked only when unchecked, as a click on a checked box would switch the camera control
    // off.
    Form1->ckCamera->show();
    if (!Form1->ckCamera->isChecked())
        Form1->ckCamera->click();
    ASSERT_TRUE(Form1->ckCamera->isChecked());
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(chartCursor.CameraAimFollows);
    // While the aim follows the cursor, the move brings it to the light and the click then fixes
    // it there. The move has to come first.
    MoveMouse(Form1->MapBox, light);
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, light);
    ASSERT_FALSE(chartCursor.CameraAimFollows);
    // The captions are worked out during a redraw, so one is needed before the index is read. A
    // negative index means that no light is aimed at.
    Form1->RedrawChart();
    ASSERT_GE(Form1->lightPicks.CameraLight.index, 0);
    // With a name the caption has the name on the first line and the character on the second.
    // Without one the character moves up and the second line stays empty, so no gap appears above
    // it.
    if (name.empty()) {
        EXPECT_EQ(Form1->lightPicks.CameraLight.line1, character);
        EXPECT_EQ(Form1->lightPicks.CameraLight.line2, "");
    } else {
        EXPECT_EQ(Form1->lightPicks.CameraLight.line1, name);
        EXPECT_EQ(Form1->lightPicks.CameraLight.line2, character);
    }
    Form1->RefreshChartScreen(false);
    Save(Form1->MapPanel->grab().toImage(), "chart_camera_light.png");
    Form1->ckCamera->click();
    Form1->RedrawChart();
    EXPECT_LT(Form1->lightPicks.CameraLight.index, 0) << "camera control off: no captions";
}

TEST_F(ChartInformationTest, NorthArrowOfThePaperChartPresentationAndDepthUnitLabel)
{
    Form1->btnInt1->click();
    ASSERT_EQ(SetupParameters.pres_mode, 1);
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    QImage chart = MainChartComposition().ChartBitmap().convertToFormat(QImage::Format_RGB32);
    // The two sample points lie 15 pixels above and below y 50 on the same vertical, one in each
    // half of the arrow. The user colours are read from the program and not written out, so a
    // changed palette does not break the test.
    EXPECT_EQ(chart.pixel(50, 35), ToQColor(UiColours.UserColours[1]).rgb())
        << "northern half red, pointing up";
    EXPECT_EQ(chart.pixel(50, 65), ToQColor(UiColours.UserColours[2]).rgb()) << "southern half blue";
    Save(chart, "chart_north_arrow.png");

    // The depth unit label stands on a button-face box in the bottom right corner.
    const QRgb face = QGuiApplication::palette().color(QPalette::Button).rgb();
    // Counts button-face pixels in the bottom right corner, an area of 100 by 50. More than 50 of
    // the 5000 are required, which leaves room for the text and for a box smaller than the area.
    int onBox = 0;
    for (int x = chart.width() - 100; x < chart.width(); ++x)
        for (int y = chart.height() - 50; y < chart.height(); ++y)
            onBox += chart.pixel(x, y) == face ? 1 : 0;
    EXPECT_GT(onBox, 50);

    // Goes back to the S-52 presentation, both to check that the arrow disappears and to leave the
    // mode as the other tests expect it.
    Form1->btnS52->click();
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    chart = MainChartComposition().ChartBitmap().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(chart.pixel(50, 35), ToQColor(UiColours.UserColours[1]).rgb())
        << "no arrow in the S-52 presentation";
}

// S from the keyboard without a position fix moves a simulated ship: an "S" stands beside the
// dead-reckoning panel at the top of the chart until S ends it.
TEST_F(ChartInformationTest, SimulatedShipIsMarkedWithAnSWhileDeadReckoningRunsFromTheKeyboard)
{
    // The flag is saved and put back at the end of the test. It has to be off, as the key starts a
    // simulated ship only without a position fix.
    const bool fix = mainWindowState.LivePositionReceived;
    mainWindowState.LivePositionReceived = false;
    mainWindowState.DeadReckoningActive = false;
    ASSERT_TRUE(ShowChart(LightsMiddle(), 4));
    const QRgb text = ToQColor(clWindowText).rgb();
    // Counts pixels in the window text colour in a strip 45 wide and 60 high from the given left
    // edge. Points outside the bitmap are skipped, so a mark near the right edge does no harm.
    const auto markPixels = [text](int left) {
        const QImage chart = MainChartComposition().ChartBitmap().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = left; x < left + 45; ++x)
                n += chart.rect().contains(x, y) && chart.pixel(x, y) == text ? 1 : 0;
        return n;
    };
    // The key goes to the native window and not to a particular widget, so it passes through the
    // application's usual key handling before it reaches the form.
    QTest::keyClick(Form1->windowHandle(), Qt::Key_S);
    ASSERT_TRUE(mainWindowState.DeadReckoningActive);
    ASSERT_TRUE(Form1->pnDR->isVisible());
    ASSERT_TRUE(TakeRedrawUp());
    Form1->RedrawChart();
    // The place of the mark is computed while the dead-reckoning panel is visible, as it depends
    // on the panel. The same value is used again after the panel has gone, so both counts look at
    // the same strip.
    const int left = SimulationMarkLeft(Form1, Form1->pnDR, Form1->MainPanel, Form1->ToolBar2);
    EXPECT_GT(left, 0);
    EXPECT_LT(left + 40, MainChartComposition().ChartBitmap().width()) << "inside the chart";
    const int marked = markPixels(left);
    EXPECT_GT(marked, 60) << "an S of 48 points";
    Save(ChartPicture(), "chart_simulation_mark.png");

    QTest::keyClick(Form1->windowHandle(), Qt::Key_S);
    EXPECT_FALSE(mainWindowState.DeadReckoningActive);
    ASSERT_TRUE(TakeRedrawUp());
    Form1->RedrawChart();
    // Compared with the earlier count and not with zero, because the chart itself may have pixels
    // of the text colour there. If 200 were counted with the mark, fewer than 50 may remain.
    EXPECT_LT(markPixels(left), marked / 4) << "gone with the dead reckoning";
    mainWindowState.LivePositionReceived = fix;
}

} // namespace
