// ce-render <database folder> <picture.png> [options]
// Draws a view of a chart database to a PNG as a chart view draws it, and prints what the view holds:
// objects per class, drawing instructions per kind and every object that fell back (portrayed by the
// presentation library's tables), the objects the engine's class rules mark as unknown, and the drawing
// time. The exit status is non-zero when the database cannot be opened or the picture not written.
#include "engine/ChartEngineClasses.h"
#include "engine/GeoDispParams.h"
#include "engine/GeoDrawContext.h"
#include "engine/IGeoDatabaseQuery.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/IGeoViewingGroups.h"
#include "engine/IMapViewport.h"
#include "engine/core/CellData.h"
#include "engine/core/GeoDatabase.h"
#include "engine/core/QueryDraw.h"
#include "engine/core/ScaleLevels.h"
#include "engine/import/S57Dictionary.h"
#include "engine/present/DisplaySettings.h"
#include "engine/present/TablePortrayal.h"
#include "engine/render/Projection.h"
#include "engine/render/Viewport.h"
#include "platform/com/ClassRegistry.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

// The parsed command line. The initial values are the defaults: ParseOptions overwrites a field
// only when its option is given, apart from safetyDepth and the switches, which it always sets.
struct Options {
    QString database;
    QString picture;
    double lon = 0.0;
    double lat = 0.0;
    std::int32_t scale = 20000;
    double rotation = 0.0;
    int width = 1920;
    int height = 1080;
    // Index into the scheme names in ParseOptions, day being 0 and night 4.
    std::int32_t scheme = 0;
    int category = 3; // 1 base, 2 standard, 3 other (everything)
    double safetyContour = 10.0;
    double safetyDepth = 10.0;
    double shallowContour = 2.0;
    double deepContour = 20.0;
    bool twoShades = false;
    bool simplified = false;
    bool plain = false;
    bool fullSectors = false;
};

// Reads two finite numbers around one separator, such as 1920x1080. With any other number of
// parts, as in 1,2,3, both flags stay false and a and b are untouched; after a failed conversion
// they may have been overwritten, so callers must not use them.
bool ParsePair(const QString& text, QChar separator, double& a, double& b)
{
    const QStringList parts = text.split(separator);
    bool okA = false, okB = false;
    if (parts.size() == 2) {
        a = parts[0].toDouble(&okA);
        b = parts[1].toDouble(&okB);
    }
    return okA && okB && std::isfinite(a) && std::isfinite(b);
}

// On false, error holds the message to print and o may be partly filled, so it must not be used.
// Every numeric option is checked for range here, and main relies on that without checking again.
bool ParseOptions(const QStringList& arguments, Options& o, QString& error)
{
    QCommandLineParser p;
    p.addPositionalArgument("database", "chart database folder");
    p.addPositionalArgument("picture", "PNG file to write");
    const QCommandLineOption centre("centre", "centre of the view, degrees", "lon,lat");
    const QCommandLineOption scale("scale", "scale denominator (default 20000)", "n");
    const QCommandLineOption rotation("rotation", "rotation, degrees clockwise (default 0)", "deg");
    const QCommandLineOption size("size", "picture size (default 1920x1080)", "WxH");
    const QCommandLineOption scheme("scheme", "colour scheme: day, blackback, whiteback, dusk, night",
                                    "name");
    const QCommandLineOption category("category", "display category: base, standard, other (default)",
                                      "name");
    const QCommandLineOption safety("safety", "safety contour and safety depth, metres (default 10)", "m");
    const QCommandLineOption shallow("shallow", "shallow contour, metres (default 2)", "m");
    const QCommandLineOption deep("deep", "deep contour, metres (default 20)", "m");
    const QCommandLineOption twoShades("two-shades", "two depth shades");
    const QCommandLineOption simplified("simplified", "simplified point symbols");
    const QCommandLineOption plain("plain", "plain area boundaries");
    const QCommandLineOption fullSectors("full-sectors", "light sector legs as long as the lights reach");
    p.addOptions({centre, scale, rotation, size, scheme, category, safety, shallow, deep, twoShades,
                  simplified, plain, fullSectors});
    // parse only reports a problem, where process would print it and end the program; this way
    // main chooses the message prefix and exit status.
    if (!p.parse(arguments)) {
        error = p.errorText();
        return false;
    }
    if (p.positionalArguments().size() != 2 || !p.isSet(centre)) {
        error =
            "usage: ce-render <database folder> <picture.png> --centre lon,lat [--scale n] [--rotation deg] "
            "[--size WxH] [--scheme day|blackback|whiteback|dusk|night] [--category base|standard|other] "
            "[--safety m] [--shallow m] [--deep m] [--two-shades] [--simplified] [--plain] [--full-sectors]";
        return false;
    }
    o.database = p.positionalArguments()[0];
    o.picture = p.positionalArguments()[1];
    // ParsePair has to come first: it rejects NaN, which would pass both range comparisons.
    if (!ParsePair(p.value(centre), ',', o.lon, o.lat) || std::fabs(o.lat) > 85.0 ||
        std::fabs(o.lon) > 180.0) {
        error = "bad centre " + p.value(centre);
        return false;
    }
    bool ok = true;
    if (p.isSet(scale)) {
        o.scale = p.value(scale).toInt(&ok);
        if (!ok || o.scale < 100 || o.scale > 50000000) {
            error = "bad scale " + p.value(scale);
            return false;
        }
    }
    if (p.isSet(rotation)) {
        o.rotation = p.value(rotation).toDouble(&ok);
        if (!ok || !std::isfinite(o.rotation)) {
            error = "bad rotation " + p.value(rotation);
            return false;
        }
    }
    if (p.isSet(size)) {
        // Read as doubles and range-checked before the conversion to int, so a huge value cannot
        // overflow it. A fraction is cut off: 100.5x50 becomes 100 by 50.
        double w = 0, h = 0;
        if (!ParsePair(p.value(size), 'x', w, h) || w < 16 || h < 16 || w > 8192 || h > 8192) {
            error = "bad size " + p.value(size);
            return false;
        }
        o.width = static_cast<int>(w);
        o.height = static_cast<int>(h);
    }
    if (p.isSet(scheme)) {
        // The position in this list is the scheme number handed to the drawing parameters, so the
        // order matters. An unknown name gives -1.
        const QStringList names = {"day", "blackback", "whiteback", "dusk", "night"};
        o.scheme = static_cast<std::int32_t>(names.indexOf(p.value(scheme)));
        if (o.scheme < 0) {
            error = "bad scheme " + p.value(scheme);
            return false;
        }
    }
    if (p.isSet(category)) {
        const QStringList names = {"base", "standard", "other"};
        // Adding 1 maps base, standard and other to 1, 2 and 3. An unknown name gives -1 + 1 = 0,
        // which the next test refuses.
        o.category = static_cast<int>(names.indexOf(p.value(category))) + 1;
        if (o.category < 1) {
            error = "bad category " + p.value(category);
            return false;
        }
    }
    // The three depth options share one check. The pairs hold pointers, so the loop writes
    // straight into o and the copies made by auto do no harm.
    for (auto [option, target] : {std::pair{&safety, &o.safetyContour},
                                  std::pair{&shallow, &o.shallowContour}, std::pair{&deep, &o.deepContour}}) {
        if (!p.isSet(*option))
            continue;
        *target = p.value(*option).toDouble(&ok);
        if (!ok || !std::isfinite(*target) || *target < 0.0) {
            error = "bad depth " + p.value(*option);
            return false;
        }
    }
    // One option sets both values, so this has to follow the loop that reads it.
    o.safetyDepth = o.safetyContour;
    o.twoShades = p.isSet(twoShades);
    o.simplified = p.isSet(simplified);
    o.plain = p.isSet(plain);
    o.fullSectors = p.isSet(fullSectors);
    return true;
}

// A code the dictionary lacks is shown as its number, so such objects still get a line of their
// own in the report.
std::string ClassName(std::int32_t objl)
{
    const ce::S57ClassInfo* c = ce::S57Dictionary::Instance().ClassByCode(objl);
    return c ? c->acronym : std::to_string(objl);
}

// Names the kind of an instruction for the report. The text is also the key under which main
// counts, so two operations with the same text would be added together.
const char* OpName(const present::Instruction& in)
{
    using present::Op;
    // Only lines are told apart by this: one with a library symbol is complex, one without is
    // simple.
    const bool library = in.librarySymbol >= 0;
    switch (in.op) {
    case Op::AreaColour:
        return "area colour (AC)";
    case Op::AreaPattern:
        return "area pattern (AP)";
    case Op::Line:
        return library ? "complex line (LC)" : "simple line (LS)";
    case Op::Symbol:
        return "symbol (SY)";
    case Op::Text:
        return "text (TX, TE)";
    case Op::LightSector:
        return "light sector";
    case Op::Coverage:
        return "coverage";
    }
    return "other";
}

} // namespace

// Runs in two passes over one query. The first draws the picture and is timed; the second portrays
// the same objects through the tables to count classes, instructions and fallbacks. Bad options
// end with status 2, and a failed start, database or query with status 1, before any picture is
// written.
int main(int argc, char** argv)
{
    // Has to be set before QGuiApplication is constructed, because Qt picks its platform plugin
    // there. Offscreen lets the tool run without a display; a platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Options o;
    QString error;
    if (!ParseOptions(QCoreApplication::arguments(), o, error)) {
        std::fprintf(stderr, "ce-render: %s\n", qPrintable(error));
        return 2;
    }

    // Registers the engine's classes, which the CoCreateInstance calls below look up by class id.
    RegisterChartEngineClasses();
    RefPtr<ce::GeoDatabase> db = MakeComObject<ce::GeoDatabase>();
    if (!db || FAILED(db->OpenFolder(o.database, "Render"))) {
        std::fprintf(stderr, "ce-render: cannot open the database %s\n", qPrintable(o.database));
        return 1;
    }
    RefPtr<IGeoProjection2> projection;
    RefPtr<IMapViewport> viewport;
    RefPtr<IGeoPresentationSet> set;
    RefPtr<IGeoInfo> info;
    RefPtr<IGeoViewingGroups> groups;
    RefPtr<IGeoPresentationLibrary> library;
    RefPtr<IGeoDraw> drawer;
    // The order matters: the presentation set must exist before its library and drawer are
    // requested. The chain stops at the first failure, so no call is made through a pointer that
    // was not filled.
    if (FAILED(CoCreateInstance(CLSID_GeoProjection, &projection)) ||
        FAILED(CoCreateInstance(CLSID_MapViewport, &viewport)) ||
        FAILED(CoCreateInstance(CLSID_GeoPresentationSet, &set)) ||
        FAILED(CoCreateInstance(CLSID_GeoInfo, &info)) ||
        FAILED(CoCreateInstance(CLSID_GeoViewingGroups, &groups)) ||
        FAILED(set->LoadLibrary(nullptr, "S52", nullptr, library.Put())) ||
        FAILED(set->GetDrawer(drawer.Put()))) {
        std::fprintf(stderr, "ce-render: the chart engine did not start\n");
        return 1;
    }
    // A plain pointer for the call below; db keeps the ownership.
    IGeoDatabase2* database = db.Get();
    groups->Bind(database);
    // Comes before the switching below, which changes the groups set up here. With category 1
    // (base) the loop switches 20000 and 30000; with 3 it does nothing.
    groups->Init();
    // Categories above the one asked for are switched off.
    for (int c = o.category + 1; c <= 3; ++c)
        groups->Switch(0, c * 10000, kViewingGroupCategory);

    TGeoProjectionInit init;
    init.scale = o.scale;
    init.centre = {deg2nrm(o.lon), deg2nrm(o.lat)};
    // 3780 pixels per metre is 96 per inch. At 1:20000 one pixel then stands for 20000 / 3780,
    // about 5.3 metres.
    init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
    projection->PutInit(&init);
    viewport->SetRotation(o.rotation);

    QImage image(o.width, o.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // Half the picture, since view coordinates are counted from its centre: 960 and 540 for the
    // default size.
    const std::int32_t hw = o.width / 2, hh = o.height / 2;
    // Each id belongs to the value at the same position in values below, so an entry must be added
    // to or removed from both lists together.
    std::vector<std::int32_t> ids = {kDispShallowContour,     kDispSafetyContour,       kDispDeepContour,
                                     kDispSafetyDepth,        kDispDepthShades,         kDispShallowPattern,
                                     kDispSimplifiedSymbols,  kDispPlainBoundaries,     kDispColourScheme,
                                     kDispPictureWidthMinus1, kDispPictureHeightMinus1, kDispTextGroupMask,
                                     kDispShowUnknownObjects, kDispFullLengthSectors};
    // The Variant types differ on purpose by parameter: R4 for depths, UI4 for the scheme, I4 for
    // the rest. Width and height are passed minus 1, as their ids say.
    std::vector<Variant> values = {Variant::R4(static_cast<float>(o.shallowContour)),
                                   Variant::R4(static_cast<float>(o.safetyContour)),
                                   Variant::R4(static_cast<float>(o.deepContour)),
                                   Variant::R4(static_cast<float>(o.safetyDepth)),
                                   Variant::I4(o.twoShades ? 1 : 0),
                                   Variant::I4(0),
                                   Variant::I4(o.simplified ? 1 : 0),
                                   Variant::I4(o.plain ? 1 : 0),
                                   Variant::UI4(static_cast<std::uint32_t>(o.scheme)),
                                   Variant::I4(o.width - 1),
                                   Variant::I4(o.height - 1),
                                   Variant::I4(0xFFF),
                                   Variant::I4(1),
                                   Variant::I4(o.fullSectors ? 1 : 0)};
    // Holds bare pointers into both vectors. They must not grow or go away while params is in use,
    // which lasts until the second pass is done.
    GeoDispParams params{values.data(), ids.data(), static_cast<std::uint32_t>(values.size()),
                         static_cast<std::uint32_t>(ids.size())};

    QPainter painter(&image);
    // The clock starts before the backdrop, so the time reported covers the backdrop, the query
    // and the drawing, but neither the table pass nor writing the PNG.
    const auto start = std::chrono::steady_clock::now();
    painter.save();
    // Moves the origin to the centre and turns y upwards: (x, y) lands on pixel (hw + x, hh - y),
    // so y = 540 is the top edge of a 1080 high picture. The enclosing save and restore keep this
    // transform from the chart drawing.
    painter.setTransform(QTransform().translate(hw, hh).scale(1, -1));
    // A closed ring, its first corner repeated as the fifth point.
    const QPoint backdrop[5] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
    library->FillArea(&painter, backdrop, 5, 22, &params);
    library->FillArea(&painter, backdrop, 5, 23, &params);
    painter.restore();

    // With y upwards, top is the larger value. The 10 extra pixels on each side take in objects
    // that lie just outside the picture.
    TMSRect rect{-hw - 10, hh + 10, hw + 10, -hh - 10};
    TMSRect square = rect;
    if (o.rotation != 0.0) {
        // Half the diagonal reaches every corner at any angle. For 1920x1080 the diagonal is cut
        // to 2202, so d = 1101 + 10 = 1111. Only the query area grows; the drawing context keeps
        // rect.
        const std::int32_t d = static_cast<std::int32_t>(std::hypot(o.width, o.height)) / 2 + 10;
        square = {-d, d, d, -d};
    }
    // Converts in place: square holds view coordinates before the call and projected ones after
    // it.
    viewport->DevRectToProj(&square, &square, 1);
    GeoRect area;
    area.west = -0x7FFFFFFF;
    area.east = 0x7FFFFFFF;
    projection->ProjRectToGeo(&square, &area, 1);
    GeoCover cover;
    GeoCover__asn_GeoRect(&cover, &area);
    RefPtr<IGeoDatabaseQuery> query;
    // The steps build on each other: create, prepare with the viewing groups, open for the area
    // and scales, execute. The groups must already be switched to the requested category when
    // Prepare gets them.
    if (FAILED(db->CreateQuery(query.Put())) || FAILED(query->Prepare(groups.Get())) ||
        FAILED(query->OpenByScales(
            &cover, ce::LowerQueryScaleAt(*db, init.centre, static_cast<std::uint32_t>(o.scale)),
            static_cast<std::uint32_t>(o.scale), kQueryNoUpperScale)) ||
        FAILED(query->Execute(0))) {
        std::fprintf(stderr, "ce-render: the chart query failed\n");
        return 1;
    }

    // Ties the picture, the view and the engine objects together for the draw calls. It owns
    // nothing: the RefPtr variables, painter and image must outlive its use.
    GeoDrawContext context;
    context.device = &painter;
    context.image = &image;
    context.left = rect.left;
    context.top = rect.top;
    context.right = rect.right;
    context.bottom = rect.bottom;
    context.drawer = drawer.Get();
    context.projection = projection.Get();
    context.viewport = viewport.Get();
    context.info = info.Get();
    info->Clear();
    IGeoDatabaseQuery* queries[] = {query.Get()};
    // The results of drawing and playing are kept rather than ending the program, so the report is
    // still printed and names the outcome as failed.
    const HRESULT drawn = library->QueryDrawExt(queries, 1, &context, &params);
    const HRESULT played = drawer->Play(&context, &params);
    drawer->End();
    // Ends painting before the time is taken and before the image is saved, so that nothing is
    // still being painted into it.
    painter.end();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    // What the view holds, portrayed by the tables.
    const present::DisplaySettings settings = present::DisplaySettings::FromParams(&params);
    const present::PortrayalLibrary& tables = present::PortrayalLibrary::Builtin();
    std::map<std::string, int> perClass, perKind;
    std::map<std::string, std::map<std::string, int>> fallbacks; // class -> what fell back -> objects
    int objects = 0;
    // The second pass gets a one-pixel image of its own, so nothing it does can touch the finished
    // picture.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter scratchPainter(&scratch);
    // The copied device is the painter that has already ended, so it has to be replaced. Drawer
    // and info are cleared, as this pass only counts.
    GeoDrawContext walk = context;
    walk.device = &scratchPainter;
    walk.image = &scratch;
    walk.drawer = nullptr;
    walk.info = nullptr;
    // A set, because one cell can turn up in several batches; it also sorts the names for the
    // report.
    std::set<std::string> cells;
    // Goes through the same query again, so the query must stay open until this returns. The
    // function returns S_OK for every batch, whatever was found in it.
    ce::ForEachQueryBatch(queries, 1, &walk, &params, false, [&](const ce::QueryBatch& batch) {
        if (batch.cell)
            cells.insert(batch.cell->cell);
        for (const RenderFeature* f : batch.features) {
            ++objects;
            const std::string name = ClassName(f->objl);
            ++perClass[name];
            // Portrayed from the tables, the settings and a default FeatureContext. One object
            // adds 1 to its class but as many to the kinds as it has instructions, so the two
            // lists have different totals.
            const present::Portrayal p =
                present::PortrayByTables(tables, *f, settings, present::FeatureContext{});
            for (const present::Instruction& in : p.instructions)
                ++perKind[OpName(in)];
            // An object can count under several reasons: once for its class and once for each
            // entry in missing.
            if (p.classFallback)
                ++fallbacks[name]["class not in the tables"];
            for (const std::string& m : p.missing)
                ++fallbacks[name][m];
        }
        return S_OK;
    });
    scratchPainter.end();
    query->Close();

    // Saved even when drawing reported a failure, so whatever was drawn can still be looked at.
    const bool saved = image.save(o.picture, "PNG");
    // A picture of no chart object holds only the backdrop: not a drawing of the charts.
    const char* outcome = !saved || FAILED(drawn) || FAILED(played) ? "failed"
                          : objects == 0 ? "no chart objects at this place and scale"
                                         : "drawn";
    std::printf("picture %s %dx%d, scale 1:%d, centre %.6f %.6f, rotation %g, scheme %d, category %d: %s\n",
                qPrintable(o.picture), o.width, o.height, o.scale, o.lon, o.lat, o.rotation, o.scheme,
                o.category, outcome);
    std::printf("drawing time %.1f ms\n", ms);
    std::printf("objects %d\n", objects);
    // Joins the names with commas; only the first goes without a separator in front.
    std::string cellList;
    for (const std::string& c : cells)
        cellList += (cellList.empty() ? "" : ", ") + c;
    std::printf("cells %s\n", cells.empty() ? "none" : cellList.c_str());
    std::printf("objects per class:\n");
    for (const auto& [name, n] : perClass)
        std::printf("  %-8s %d\n", name.c_str(), n);
    std::printf("instructions per kind (tables):\n");
    for (const auto& [name, n] : perKind)
        std::printf("  %-20s %d\n", name.c_str(), n);
    std::printf("fell back (tables):\n");
    // Both map levels are sorted by name, so the lines come out grouped by class and in the same
    // order on each run.
    for (const auto& [name, what] : fallbacks)
        for (const auto& [reason, n] : what)
            std::printf("  %-8s %-28s %d\n", name.c_str(), reason.c_str(), n);
    std::fflush(stdout);
    // Status 1 means the picture was not saved, 2 that it was saved but the view held no chart
    // object, and 0 anything else.
    return !saved ? 1 : objects == 0 ? 2 : 0;
}
