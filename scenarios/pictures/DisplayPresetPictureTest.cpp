// The display presets and the chart settings panel reach the chart engine: a real harbour cell drawn through
// the main chart view, changed only through the preset switch and the panel's controls.
#include "engine/tests/ChartDatabases.h"
#include "chartengine/tests/ViewHarness.h"

#include "mainwindow/Form1.h"
#include "common/DayCountDate.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/IGeoAttribute.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/core/Catalogue.h"
#include "engine/present/S52Colours.h"
#include "engine/present/S57Codes.h"
#include "engine/store/MetricsBlob.h"
#include "engine/store/ObjectId.h"
#include "overlays/ChartSettingsPanel.h"
#include "overlays/DisplayPresetApply.h"
#include "platform/com/SafeArray.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/RouteCommandState.h"
#include "state/SetupParameters.h"
#include "state/StartupSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

using namespace present::s57;
using present::ColourToken;

constexpr const char* kCell = "US5AK5SI";
// Homer harbour and the spit, most of the cell in a 1024 x 768 picture.
constexpr double kCentreLon = -151.43, kCentreLat = 59.595;
constexpr double kScale = 20000.0; // the 1:12,000 cell is drawn up to here

// The cell imported once for the suite.
std::unique_ptr<chartdb::TestDatabase> Homer;

std::optional<double> Number(IGeoObject* o, std::int32_t code)
{
    RefPtr<IGeoAttribute> a;
    Variant value;
    if (FAILED(o->GetAttribute(code, a.Put())) || !a || FAILED(a->GetValue(&value)))
        return std::nullopt;
    const double d = value.ToDouble(std::numeric_limits<double>::quiet_NaN());
    return std::isnan(d) ? std::nullopt : std::optional<double>(d);
}

// The depth areas of the cell as polygons with their depth range.
struct DepthArea {
    ce::CoveragePolygon polygon;
    GeoRect box;
    double drval1 = 0.0, drval2 = 0.0;
};

std::vector<DepthArea> DepthAreas(IGeoDatabase2* db)
{
    std::vector<DepthArea> out;
    RefPtr<IGeoDataSet> ds;
    EXPECT_EQ(db->OpenDataSet(ce::MakeDatasetKey(kCell), ds.Put()), S_OK);
    if (!ds)
        return out;
    RefPtr<IGeoObjectIterator> it;
    EXPECT_EQ(ds->GetObjectIterator(DEPARE, 0, it.Put()), S_OK);
    RefPtr<IGeoObject> o;
    while (it && it->Next(1, o.Put(), nullptr) == S_OK) {
        SAFEARRAY* blob = nullptr;
        if (o->GetMetricsBlob(&blob) != S_OK || !blob)
            continue;
        ce::MetricsGeometry g;
        const bool ok = ce::DecodeMetrics(blob->data.data(), blob->data.size(), &g);
        SafeArrayDestroy(blob);
        const auto d1 = Number(o.Get(), DRVAL1), d2 = Number(o.Get(), DRVAL2);
        if (!ok || g.type != kGeoMetricsArea || !d1 || !d2)
            continue;
        DepthArea area;
        area.drval1 = *d1;
        area.drval2 = *d2;
        for (const auto& face : g.faces)
            for (const auto& ring : face.rings) {
                std::vector<GeoPoint> points;
                for (const auto& e : ring.edges) {
                    if (e.word & kEdgeReversed)
                        points.insert(points.end(), e.points.rbegin(), e.points.rend());
                    else
                        points.insert(points.end(), e.points.begin(), e.points.end());
                }
                area.polygon.push_back(points);
            }
        if (ce::GeometryBounds(g, &area.box))
            out.push_back(std::move(area));
    }
    return out;
}

// The S-52 depth-area shade of a depth range for the mariner's contours.
ColourToken ExpectedShade(double d1, double d2, double shallow, double safety, double deep, bool four)
{
    const auto deeper = [&](double limit) { return d1 >= limit && d2 > limit; };
    ColourToken c = present::DEPIT;
    if (deeper(0.0))
        c = present::DEPVS;
    if (!four)
        return deeper(safety) ? present::DEPDW : c;
    if (deeper(shallow))
        c = present::DEPMS;
    if (deeper(safety))
        c = present::DEPMD;
    if (deeper(deep))
        c = present::DEPDW;
    return c;
}

// One object the engine finds drawn: its class and its minimum scale (0 for none).
struct Drawn {
    std::int32_t classCode = 0;
    double scamin = 0.0;
};

// Resets the five presets to their start: default trees with their display categories, default tables.
void ResetPresets()
{
    for (int i = 0; i < kDisplayPresetCount; ++i) {
        DisplayPresets.ViewingGroupPresets[i].Clear();
        DisplayPresets.ViewingGroupPresets[i].BuildDefaultTree();
        ApplyDisplayCategoryDefaults(DisplayPresets.ViewingGroupPresets[i], PresetDisplayCategory(i));
        MapConfigs.MapConfigPresets[i].BuildTable();
        MapConfigs.MapConfigPresets[i].SyncWithViewingGroups(DisplayPresets.ViewingGroupPresets[i]);
    }
    SelectDisplayPreset(2);
    MapConfigs.DisplayPresetsChanged = false;
}

// The main window over a chart view of the harness as its main view.
class MainWindowView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPresets();
        SetupParameters.safety = 10;
        SetupParameters.safety_depth = 10;
        SetupParameters.pres_mode = 0;
        RouteCommand.StandbyModeTicked = false;
        MainIniValues.HarbourModeSafetyContour = 5;
        StartupSteps.ScaleStepIndex = 10;
    }
    void TearDown() override
    {
        g_map = nullptr;
        delete Form1;
        ResetPresets();
        RouteCommand.StandbyModeTicked = false;
    }
    // Binds the view (to the database, or to none) and makes it the main window's main view.
    void Start(IGeoDatabase* database)
    {
        ASSERT_TRUE(h.InitAndAttach());
        TMapViewInitialValues v;
        v.centreLon = deg2nrm(kCentreLon);
        v.centreLat = deg2nrm(kCentreLat);
        v.scale = kScale;
        h.Bind(database, v);
        Form1 = new TForm1();
        g_map = &h.view;
        panel = Form1->pnCSMain;
        ASSERT_NE(panel, nullptr);
        Form1->ShowChartSettings();
    }
    // What the one-second timer does until the countdown a changed setting started runs out; the preset
    // commands apply at once.
    void RunCountdown()
    {
        if (Form1->displayController.DisplayApplyCountdown > 0) {
            Form1->DisplaySettingsTick();
            EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 1);
            Form1->DisplaySettingsTick();
        } else {
            Form1->ApplyDisplaySettings();
        }
        EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 0);
    }

    testsupport::TempProgramFolder home;
    viewtest::ViewHarness h{1024, 768};
    TChartSettingsPanel* panel = nullptr;
};

class PresetPicture : public MainWindowView {
protected:
    static void SetUpTestSuite()
    {
        const QString root = testsupport::SharedDataFile(QStringLiteral("enc/US5AK5SI_ENC_ROOT"));
        if (!root.isEmpty())
            Homer = std::make_unique<chartdb::TestDatabase>("Homer", QStringList{root});
    }
    static void TearDownTestSuite() { Homer.reset(); }

    void SetUp() override
    {
        MainWindowView::SetUp();
        if (!Homer)
            GTEST_SKIP() << "shared data not present: enc/US5AK5SI_ENC_ROOT";
        ASSERT_NE(Homer->Get(), nullptr);
        Start(Homer->Get());
        ASSERT_TRUE(h.WaitForPictures(1));
        Apply();
    }

    // The next picture after the main window applied the preset: at once for a preset command, then for as
    // long as the one-second timer's countdown runs (a newly current table takes today's periods, which
    // starts it again).
    QImage Apply(bool presetCommand = false)
    {
        const int before = h.Pictures();
        if (presetCommand)
            Form1->ApplyDisplaySettings();
        for (int tick = 0; tick < 10 && Form1->displayController.DisplayApplyCountdown > 0; ++tick)
            Form1->DisplaySettingsTick();
        EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 0);
        EXPECT_TRUE(h.WaitForPictures(before + 1));
        h.WaitUntilIdle();
        QImage image(h.window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        EXPECT_EQ(h.view.Paint(&painter), 0);
        return image;
    }
    // The objects the engine finds drawn anywhere in the picture.
    std::vector<Drawn> DrawnObjects()
    {
        std::vector<Drawn> out;
        Variant v;
        if (!h.view.GetObjectsAt({deg2nrm(kCentreLon), deg2nrm(kCentreLat)}, 700, &v))
            return out;
        constexpr std::size_t kRecord = sizeof(IGeoDatabase*) + sizeof(GUID);
        for (std::size_t at = 0; at + kRecord <= v.parray->data.size(); at += kRecord) {
            IGeoDatabase* db = nullptr;
            GUID id;
            std::memcpy(&db, v.parray->data.data() + at, sizeof db);
            std::memcpy(&id, v.parray->data.data() + at + sizeof db, sizeof id);
            RefPtr<IGeoObject> object;
            Drawn d;
            if (db && SUCCEEDED(db->GetObject(id, object.Put())) && object) {
                object->GetClassCode(&d.classCode);
                d.scamin = Number(object.Get(), SCAMIN).value_or(0.0);
            }
            if (db)
                db->Release();
            out.push_back(d);
        }
        return out;
    }
    static int Count(const std::vector<Drawn>& drawn, const std::vector<std::int32_t>& classes)
    {
        int n = 0;
        for (const Drawn& d : drawn)
            n += std::find(classes.begin(), classes.end(), d.classCode) != classes.end() ? 1 : 0;
        return n;
    }
    static int Differences(const QImage& a, const QImage& b)
    {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return n;
    }
    QRgb Token(ColourToken token)
    {
        const std::uint32_t c = h.view.GetColorEntry(token, -1);
        return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                    static_cast<int>((c >> 16) & 0xFF));
    }
    static void Save(const QImage& image, const QString& name)
    {
        image.save(QDir(testsupport::TestOutputDir()).filePath(name));
    }
};

// Each group of settings on the panel, switched away from the preset's value and back: the classes it
// hides are no longer among what the engine draws, or, for texts and symbol styles, the picture changes.
TEST_F(PresetPicture, EachSettingGroupOnThePanelChangesTheNextPicture)
{
    enum class Expect { Gone, Fewer, OnlyStyle };
    const struct {
        const char* what;
        QCheckBox* TChartSettingsPanel::*box;
        std::vector<std::int32_t> classes; // hidden by the change (empty: every class)
        Expect expect;
    } groups[] = {
        {"spot soundings", &TChartSettingsPanel::ckCSSoundings, {SOUNDG}, Expect::Gone},
        // The safety contour stays whatever the setting.
        {"all depth contours", &TChartSettingsPanel::ckCSAllContours, {DEPCNT}, Expect::Fewer},
        {"cables and pipes",
         &TChartSettingsPanel::ckCSCablesPipes,
         {CBLSUB, CBLARE, PIPSOL, PIPARE},
         Expect::Gone},
        // Rocks, wrecks and obstructions deeper than the safety contour go; the dangerous ones stay.
        {"all dangers", &TChartSettingsPanel::ckCSAllDng, {WRECKS, OBSTRN, UWTROC}, Expect::Fewer},
        {"accuracy", &TChartSettingsPanel::ckCSAccuracy, {M_QUAL}, Expect::Gone},
        {"scale min", &TChartSettingsPanel::ckCSScaleMin, {}, Expect::Fewer},
        {"shallow water dangers", &TChartSettingsPanel::ckCSShallowDng, {}, Expect::OnlyStyle},
        {"other text", &TChartSettingsPanel::ckCSTextOther, {}, Expect::OnlyStyle},
        {"light description", &TChartSettingsPanel::ckCSLightChar, {}, Expect::OnlyStyle},
        {"names for position reports", &TChartSettingsPanel::ckCSPosReportNames, {}, Expect::OnlyStyle},
        {"plain boundaries", &TChartSettingsPanel::ckCSPlainBound, {}, Expect::OnlyStyle},
        {"shallow pattern", &TChartSettingsPanel::ckCSShallowPattern, {}, Expect::OnlyStyle},
        {"four shades", &TChartSettingsPanel::ckCSFourShades, {}, Expect::OnlyStyle},
    };
    const QImage start = Apply(true);
    Save(start, QStringLiteral("preset-user1.png"));
    const std::vector<Drawn> startDrawn = DrawnObjects();
    ASSERT_GT(startDrawn.size(), 100u);
    for (const auto& g : groups) {
        SCOPED_TRACE(g.what);
        QCheckBox* box = panel->*g.box;
        const int id = TChartSettingsPanel::Tag(box);
        const bool was = MapConfigs.CurrentMapConfig->GetBool(id);
        box->click();
        ASSERT_EQ(MapConfigs.CurrentMapConfig->GetBool(id), !was);
        ASSERT_EQ(Form1->displayController.DisplayApplyCountdown, 2);
        const QImage changed = Apply();
        const std::vector<Drawn> drawn = DrawnObjects();
        Save(changed, QStringLiteral("preset-user1-%1.png").arg(box->objectName()));
        const std::vector<std::int32_t>& classes = g.classes;
        switch (g.expect) {
        case Expect::Gone:
            EXPECT_GT(Count(startDrawn, classes), 0);
            EXPECT_EQ(Count(drawn, classes), 0);
            break;
        case Expect::Fewer:
            if (classes.empty()) {
                // Scale min: what stays has no minimum scale or one this scale reaches.
                EXPECT_LT(drawn.size(), startDrawn.size());
                for (const Drawn& d : drawn)
                    EXPECT_TRUE(d.scamin <= 0.0 || d.scamin >= kScale) << d.classCode << " " << d.scamin;
            } else {
                EXPECT_LT(Count(drawn, classes), Count(startDrawn, classes));
                EXPECT_GT(Count(drawn, classes), 0);
            }
            break;
        case Expect::OnlyStyle:
            EXPECT_EQ(drawn.size(), startDrawn.size());
            break;
        }
        // (the few pixels of a pipeline this view shows lie under the library's isolated-danger symbol: the
        // cables and pipes are checked by what the engine draws)
        if (g.box != &TChartSettingsPanel::ckCSCablesPipes) {
            EXPECT_GT(Differences(start, changed), 0);
        }
        // And back: the preset's picture again.
        box->click();
        const QImage back = Apply();
        EXPECT_EQ(DrawnObjects().size(), startDrawn.size());
        EXPECT_EQ(Differences(start, back), 0);
    }
}

// The safety contour of the settings (or of harbour mode) and the panel's shallow and deep contours and
// four shades give each depth area of the cell the S-52 shade of its depth range.
TEST_F(PresetPicture, ContoursChooseTheDepthAreaShades)
{
    // Soundings, contours, texts and quality marks off, so the areas show their plain colour.
    for (QCheckBox* box : {panel->ckCSSoundings, panel->ckCSAllContours, panel->ckCSTextOther,
                           panel->ckCSPosReportNames, panel->ckCSLightChar, panel->ckCSAccuracy})
        if (box->isChecked())
            box->click();
    Apply(Form1->displayController.DisplayApplyCountdown == 0);
    GeoRect window;
    ASSERT_TRUE(h.view.GetVisibleRect(&window));
    const std::vector<DepthArea> areas = DepthAreas(Homer->Get());
    ASSERT_GE(areas.size(), 20u);
    // Places on a grid over each area whose neighbourhood (about five pixels) lies inside it.
    const std::int32_t margin =
        deg2nrm(5 * kScale / 3780.0 / (111320.0 * std::cos(kCentreLat * M_PI / 180.0)));
    struct Place {
        GeoPoint at;
        const DepthArea* area;
    };
    std::vector<Place> places;
    for (const DepthArea& a : areas)
        for (int i = 1; i < 10; ++i)
            for (int j = 1; j < 10; ++j) {
                const GeoPoint p{
                    a.box.west + static_cast<std::int32_t>((std::int64_t(a.box.east) - a.box.west) * i / 10),
                    a.box.south +
                        static_cast<std::int32_t>((std::int64_t(a.box.north) - a.box.south) * j / 10)};
                const GeoRect near{p.lon - margin, p.lat - margin, p.lon + margin, p.lat + margin};
                if (cross__GeoPoint_GeoRect(&p, &window) && ce::PolygonContainsRect(a.polygon, near))
                    places.push_back({p, &a});
            }
    ASSERT_GE(places.size(), 50u);
    // Rocks, wrecks and obstructions: the library's symbols (an isolated danger is a filled octagon of
    // seven millimetres) cover the places around them.
    std::vector<GeoPoint> hazards;
    for (std::int32_t objl : {UWTROC, OBSTRN, WRECKS})
        chartdb::ForEachObject(Homer->Get(), kCell, objl, [&](IGeoObject*, const ce::MetricsGeometry& g) {
            if (g.type == kGeoMetricsNode)
                hazards.push_back(g.node.position);
        });
    const auto nearHazard = [&](int x, int y) {
        for (const GeoPoint& p : hazards) {
            int hx = -1, hy = -1;
            if (h.view.GeoToScreen(p.lat, p.lon, &hx, &hy) == S_OK && std::abs(hx - x) <= 24 &&
                std::abs(hy - y) <= 24)
                return true;
        }
        return false;
    };

    const struct {
        const char* what;
        int shallow, deep, safety;
        bool four, harbour;
    } cases[] = {
        {"defaults", 10, 30, 10, true, false},
        {"shallow 2, deep 20", 2, 20, 10, true, false},
        {"safety contour 5", 2, 20, 5, true, false},
        {"deep 60, safety 30", 4, 60, 30, true, false},
        {"two shades", 2, 20, 10, false, false},
        {"harbour mode takes its own safety contour", 2, 20, 30, true, true},
    };
    std::set<int> tokensSeen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetupParameters.safety = static_cast<std::int16_t>(c.safety);
        RouteCommand.StandbyModeTicked = c.harbour;
        panel->udCSShallowCont->setValue(c.shallow);
        panel->udCSDeepCont->setValue(c.deep);
        if (panel->ckCSFourShades->isChecked() != c.four)
            panel->ckCSFourShades->click();
        EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgShallowContour), c.shallow);
        EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDeepContour), c.deep);
        // The safety contour and harbour mode are no panel settings: their change alone starts no countdown.
        const QImage image = Apply(Form1->displayController.DisplayApplyCountdown == 0);
        Save(image, QStringLiteral("preset-shades-%1.png").arg(&c - cases));
        const double safety = c.harbour ? MainIniValues.HarbourModeSafetyContour : c.safety;
        std::map<int, std::pair<int, int>> byToken; // token: matching, all
        for (const Place& p : places) {
            const ColourToken expected =
                ExpectedShade(p.area->drval1, p.area->drval2, c.shallow, safety, c.deep, c.four);
            int x = -1, y = -1;
            ASSERT_EQ(h.view.GeoToScreen(p.at.lat, p.at.lon, &x, &y), S_OK);
            if (!image.rect().contains(x, y) || nearHazard(x, y))
                continue;
            auto& [matching, all] = byToken[expected];
            ++all;
            matching += (image.pixel(x, y) | 0xFF000000u) == Token(expected) ? 1 : 0;
        }
        for (const auto& [token, counts] : byToken) {
            tokensSeen.insert(token);
            // Symbols and area boundaries stand on a few places.
            EXPECT_GE(counts.first * 10, counts.second * 8)
                << present::ColourTokenName(static_cast<ColourToken>(token)) << ": " << counts.first << " of "
                << counts.second;
        }
    }
    // The cases between them showed every shade of water.
    for (ColourToken t : {present::DEPIT, present::DEPVS, present::DEPMS, present::DEPMD, present::DEPDW})
        EXPECT_TRUE(tokensSeen.count(t)) << t;
}

// The five presets, each with its own tree and table, switched as the preset commands do.
TEST_F(PresetPicture, SwitchingPresetsChangesTheNextPicture)
{
    // User 2 without soundings, user 3 in two shades: set on the panel while each is current.
    SelectDisplayPreset(3);
    Form1->ShowChartSettings();
    panel->ckCSSoundings->click();
    SelectDisplayPreset(4);
    Form1->ShowChartSettings();
    panel->ckCSFourShades->click();

    const std::vector<std::int32_t> aids = {BOYLAT, BCNLAT, LIGHTS, DAYMAR};
    const struct {
        int preset;
        bool aids, soundings, four;
    } presets[] = {
        {0, false, false, true}, // base: neither aids to navigation nor soundings
        {1, true, false, true},  // standard: aids, no "Other"
        {2, true, true, true},   // user 1: all
        {3, true, false, true},  // user 2: all but soundings
        {4, true, true, false},  // user 3: all, two shades
        {2, true, true, true},
    };
    QImage previous;
    for (const auto& p : presets) {
        SCOPED_TRACE(p.preset);
        SelectDisplayPreset(p.preset);
        const QImage image = Apply(true);
        Save(image, QStringLiteral("preset-%1.png").arg(p.preset));
        const std::vector<Drawn> drawn = DrawnObjects();
        EXPECT_EQ(Count(drawn, aids) > 0, p.aids);
        EXPECT_EQ(Count(drawn, {SOUNDG}) > 0, p.soundings);
        // The panel shows the preset's table.
        EXPECT_EQ(panel->ckCSSoundings->isChecked(), p.soundings);
        EXPECT_EQ(panel->ckCSFourShades->isChecked(), p.four);
        Variant shades;
        ASSERT_EQ(h.view.GetDisplayParam(3, &shades), S_OK);
        EXPECT_EQ(shades.ToDouble(-1), p.four ? 0.0 : 1.0);
        if (!previous.isNull()) {
            EXPECT_GT(Differences(previous, image), 0);
        }
        previous = image;
    }
}

// Every one of the 34 settings, changed through its control (national language, which has none, through
// the table), reaches the main view: its viewing groups, its engine parameters or the program's own flags.
TEST_F(MainWindowView, EverySettingReachesTheMainView)
{
    Start(nullptr);
    RunCountdown();
    const double today = std::floor(DayCountNow());
    const auto param = [&](int id) {
        Variant v;
        EXPECT_EQ(h.view.GetDisplayParam(id, &v), S_OK) << id;
        return v.ToDouble(-1);
    };
    const auto group = [&](std::int32_t number) {
        TMapViewingGroup tree;
        EXPECT_TRUE(h.view.GetViewingGroups(&tree));
        return tree.IsOn(number, false);
    };
    const auto click = [&](QCheckBox* TChartSettingsPanel::*box) {
        return [&, box] { (panel->*box)->click(); };
    };
    const auto choose = [&](QComboBox* TChartSettingsPanel::*combo, int index) {
        return [&, combo, index] {
            (panel->*combo)->setCurrentIndex(index);
            emit(panel->*combo)->activated(index);
        };
    };
    using P = TChartSettingsPanel;
    // For a Bool setting `shown` is the view's state of it, which must follow the table's new value; for the
    // others it says whether the new value is in the view. Light tools are switched back after their row so
    // each starts with all of them off.
    enum Kind { Bool, Value, Light, ProgramOnly };
    const struct {
        int id;
        Kind kind;
        std::function<void()> change;
        std::function<bool()> shown;
    } rows[] = {
        {0, Bool, click(&P::ckCSShallowDng), [&] { return group(24020) && group(24050) && param(75) == 1; }},
        {1, Bool, click(&P::ckCSAllDng), [&] { return group(13) && group(34050); }},
        {2, Bool, click(&P::ckCSSoundings), [&] { return group(33010); }},
        {3, Bool, click(&P::ckCSAllContours), [&] { return group(33020); }},
        {4, Bool, click(&P::ckCSCablesPipes), [&] { return group(12) && group(34070); }},
        {5, Bool, click(&P::ckCSTextImportant), [&] { return group(1100) && param(8) == 1; }},
        {6, Bool, click(&P::ckCSTextOther), [&] { return group(1212) && group(1235); }},
        {7, Bool, click(&P::ckCSPosReportNames), [&] { return group(1211); }},
        {8, Bool, click(&P::ckCSBerthNum), [&] { return group(1213); }},
        {9, Bool,
         [&] {
             MapConfigs.CurrentMapConfig->SetBool(kCfgNationalLanguage,
                                                  !MapConfigs.CurrentMapConfig->GetBool(9));
         },
         [&] { return group(1236) && param(60) == 1; }},
        {10, ProgramOnly, click(&P::ckCSGrid), {}},
        {11, Bool, click(&P::ckCSLightChar), [&] { return group(1220) && param(11) == 1; }},
        {12, Light, click(&P::ckCSLightCursor),
         [&] { return Form1->displayController.presetApply.LightFeaturesOn; }},
        {13, Light, click(&P::ckCSLightActive),
         [&] { return Form1->displayController.presetApply.LightFeaturesOn; }},
        {14, Light, click(&P::ckCSLightSectors),
         [&] { return Form1->displayController.presetApply.LightFeaturesOn; }},
        {15, Bool, click(&P::ckCSScaleMin), [&] { return param(65) == 0; }},
        {16, Bool, click(&P::ckCSSimpleSymb), [&] { return param(5) == 1; }},
        {17, Bool, click(&P::ckCSPlainBound), [&] { return param(6) == 1; }},
        {18, Bool, click(&P::ckCSAccuracy), [&] { return group(31010) && group(31011); }},
        {19, Bool, click(&P::ckCSHighlightInfo), [&] { return group(31030); }},
        {20, Bool, click(&P::ckCSHighlightDoc), [&] { return group(31031); }},
        {21, Light, click(&P::ckCSLightFullLines),
         [&] { return Form1->displayController.presetApply.LightFeaturesOn; }},
        {22, Bool, click(&P::ckCSUnknown), [&] { return group(21010) && param(54) == 1 && param(55) == 1; }},
        {23, Bool, click(&P::ckCSShallowPattern), [&] { return param(4) == 1; }},
        {24, Bool, click(&P::ckCSHighlightDate), [&] { return param(119) == 1; }},
        {25, Value, [&] { panel->udCSShallowCont->setValue(4); }, [&] { return param(0) == 4.0; }},
        {26, Value,
         [&] {
             panel->edCSDeepCont->setText(QStringLiteral("50"));
             emit panel->edCSDeepCont->editingFinished();
         },
         [&] { return param(2) == 50.0; }},
        {27, Value, choose(&P::cbCSDateDep, 6), [&] { return param(51) == today && param(52) == today + 7; }},
        {28, Value,
         [&] {
             choose(&P::cbCSDateDep, 10)();
             SetPickerDay(panel->dtpCSDateDepStart, 45000);
         },
         [&] { return param(51) == 45000; }},
        {29, Value, [&] { SetPickerDay(panel->dtpCSDateDepStop, 45003); },
         [&] { return param(52) == 45003; }},
        {30, Value, choose(&P::cbCSUpdate, 2),
         [&] { return param(127) == 1 && param(128) == today - 7 && param(129) == today + 2; }},
        {31, Value,
         [&] {
             choose(&P::cbCSUpdate, 10)();
             SetPickerDay(panel->dtpCSUpdateStart, 45100);
         },
         [&] { return param(127) == 1 && param(128) == 45100; }},
        {32, Value, [&] { SetPickerDay(panel->dtpCSUpdateStop, 45110); },
         [&] { return param(129) == 45111; }},
        {33, Bool, click(&P::ckCSFourShades), [&] { return param(3) == 0; }},
    };
    std::set<int> ids;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        ids.insert(r.id);
        Form1->displayController.DisplayApplyCountdown = 0;
        MapConfigs.DisplayPresetsChanged = false;
        r.change();
        EXPECT_TRUE(MapConfigs.DisplayPresetsChanged);
        EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 2);
        switch (r.kind) {
        case Bool: {
            const bool value = MapConfigs.CurrentMapConfig->GetBool(r.id);
            EXPECT_NE(r.shown(), value) << "before the countdown ran out";
            RunCountdown();
            EXPECT_EQ(r.shown(), value);
            break;
        }
        case Light:
            EXPECT_FALSE(r.shown()) << "before the countdown ran out";
            RunCountdown();
            EXPECT_TRUE(r.shown());
            r.change();
            RunCountdown();
            EXPECT_FALSE(r.shown());
            break;
        case Value:
            EXPECT_FALSE(r.shown()) << "before the countdown ran out";
            RunCountdown();
            EXPECT_TRUE(r.shown());
            break;
        case ProgramOnly:
            // Read by the program's own drawing, not by the engine.
            EXPECT_TRUE(MapConfigs.CurrentMapConfig->GetBool(r.id));
            RunCountdown();
            break;
        }
    }
    EXPECT_EQ(ids.size(), 34u);
}

} // namespace
