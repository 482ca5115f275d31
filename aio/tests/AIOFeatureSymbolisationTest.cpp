// Symbolisation of overlay notices: styles by kind, selection and options, the affected cells an ENCAFF text
// names, each overlay class drawn into a picture in its colours in day, dusk and night, and the selection
// pattern over a selected notice.
#include "aio/AIOFeatureSymbolisation.h"
#include "aio/SelectionPatternBrush.h"
#include "aio/tests/SymbolSetHost.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/present/S52Colours.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using aiotest::SymbolSetHost;

// The expected commands show how a style is chosen. The class code picks the colours, and for
// 21386 the name decides further: "(EP)" gives RESBL, while "(P)", an empty name and lower-case
// "(ep)" give CHGRN, so the match is case-sensitive. Emphasis changes just the first parameter of
// the area command, from 0 to 3, and leaves the outline as it was. Code 42 falls back to the
// question-mark pair, with or without emphasis.
TEST(AIOFeatureSymbolisation, StyleCommandsByKindAndEmphasis)
{
    struct Case {
        std::int32_t code;
        const char* name;
        bool emphasised;
        std::vector<std::string> commands;
    } cases[] = {
        {21385, "", false, {"SDL(aio.AP_AOI_NOTICE,0,s52.CHRED)", "SDL(s52.LS,5,s52.CHRED)"}},
        {21385, "", true, {"SDL(aio.AP_AOI_NOTICE,3,s52.CHRED)", "SDL(s52.LS,5,s52.CHRED)"}},
        {21384, "X", false, {"SDL(aio.AP_AOI_NOTICE,0,s52.CHGRF)", "SDL(s52.LS,5,s52.CHGRD)"}},
        {21386,
         "NM 12/26 (EP) Dover",
         false,
         {"SDL(aio.AP_AOI_NOTICE,0,s52.RESBL)", "SDL(s52.LS,5,s52.RESBL)"}},
        {21386,
         "NM 13/26 (P) Dover",
         true,
         {"SDL(aio.AP_AOI_NOTICE,3,s52.CHGRN)", "SDL(s52.LS,5,s52.CHGRN)"}},
        {21386, "", false, {"SDL(aio.AP_AOI_NOTICE,0,s52.CHGRN)", "SDL(s52.LS,5,s52.CHGRN)"}},
        {21386, "NM 14/26 (ep)", false, {"SDL(aio.AP_AOI_NOTICE,0,s52.CHGRN)", "SDL(s52.LS,5,s52.CHGRN)"}},
        {42, "", false, {"SDL(s52.LC_QUESMRK1)", "SDL(s52.QUESMRK1)"}},
        {42, "", true, {"SDL(s52.LC_QUESMRK1)", "SDL(s52.QUESMRK1)"}},
    };
    // The lists are compared element by element, so the order counts too: the area command has to
    // come before the line command.
    for (const Case& c : cases)
        EXPECT_EQ(aio::StyleCommands(c.code, c.name, c.emphasised), c.commands) << c.code << " " << c.name;
}

TEST(AIOFeatureSymbolisation, OptionsChooseWhetherAndHowSymbolised)
{
    // The rows keep two rules apart. One of the three flags is enough to symbolise a notice, but
    // emphasis needs fill or selection: areas alone gives symbolised without emphasised, the third
    // row.
    struct Case {
        bool areas, fill, selected, symbolised, emphasised;
    } cases[] = {
        {false, false, false, false, false}, {false, false, true, true, true},
        {true, false, false, true, false},   {true, true, false, true, true},
        {false, true, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aio::IsSymbolised(c.areas, c.fill, c.selected), c.symbolised);
        EXPECT_EQ(aio::IsEmphasised(c.fill, c.selected), c.emphasised);
    }
}

TEST(AIOFeatureSymbolisation, AffectedCellsFromEncaff)
{
    // A name in the text counts if it equals a visible cell as a whole. GB10000 and GB1000022 are
    // one character shorter and longer than a cell name and match nothing, though GB1000022 begins
    // with the visible GB100002.
    const std::set<std::wstring> visibleCells = {L"GB100002", L"GB100003"};
    const auto visible = [&](const std::wstring& cell) { return visibleCells.count(cell) > 0; };
    struct Case {
        const wchar_t* encaff;
        bool hasText;
        std::set<std::wstring> cells;
    } cases[] = {
        {L"GB100001;GB100002", true, {L"GB100002"}},
        {L"GB100001 GB100009", true, {}},
        {L",;  ;", true, {}},
        {L"", false, {}},
        {L"GB10000,GB1000022,GB100003", true, {L"GB100003"}},
        {L"GB100002,,GB100003", true, {L"GB100002", L"GB100003"}},
        {L"GB100002, GB100003;GB100002", true, {L"GB100002", L"GB100003"}},
    };
    for (const Case& c : cases) {
        // Seeded with the opposite of the expected value, so the check below fails if the function
        // leaves the flag unwritten. The flag tells whether the text is non-empty, not whether it
        // names a cell: ",;  ;" sets it and still yields no cells.
        bool hasText = !c.hasText;
        EXPECT_EQ(aio::AffectedENCDatasets(c.encaff, visible, &hasText), c.cells);
        EXPECT_EQ(hasText, c.hasText);
    }
}

namespace {

// Starts out white and opaque, so a pixel that is still white afterwards counts as not drawn on.
// An image filled with no colour would hold undefined pixels.
struct Picture {
    QImage image{200, 200, QImage::Format_ARGB32_Premultiplied};
    Picture() { image.fill(Qt::white); }
};

// Drawn in the colour: within a step or two that the pattern tile's rounding leaves.
bool Near(QRgb a, QRgb b)
{
    // Each channel is compared on its own and alpha is left out: red 230 against 233 matches, 230
    // against 234 does not, whatever the other channels do.
    return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
           std::abs(qBlue(a) - qBlue(b)) <= 3;
}

// The rectangle has to lie within the image, since pixel() is asked for each of its points without
// clipping.
int CountColour(const QImage& image, QRgb colour, const QRect& within)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside, hence <=. QRect(70, 70, 60,
    // 60) runs from 70 to 129 both ways and gives 3600 pixels.
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            n += Near(image.pixel(x, y), colour);
    return n;
}

// Writes a picture for viewing. No expectation reads the file again, so the tests' outcome rests
// on the image in memory.
void Save(const QImage& image, const QString& name)
{
    image.save(testsupport::TestOutputDir() + "/" + name + ".png");
}

} // namespace

// Each overlay class drawn over a square: the outline in its line colour, the inside hatched in its area
// colour (only sparsely: the chart stays visible), an emphasised notice with a band inside its edge; the
// colours are the main view's for the chart's scheme.
TEST(AIOFeatureSymbolisation, EachClassInItsColoursPerScheme)
{
    // The host is shared with the symbol sets, so a scheme set on it later reaches the sets that
    // already exist.
    auto host = std::make_shared<SymbolSetHost>();
    aio::AIOSymbolSets sets(host);
    struct Kind {
        std::int32_t code;
        const char* name;
        present::ColourToken area, line;
    } kinds[] = {{21384, "", present::CHGRF, present::CHGRD},
                 {21385, "", present::CHRED, present::CHRED},
                 {21386, "(EP) notice", present::RESBL, present::RESBL},
                 {21386, "(P) notice", present::CHGRN, present::CHGRN}};
    QPainterPath square;
    square.addRect(QRectF(40, 40, 120, 120));
    // Begins 30 pixels inside the square's edge, beyond the reach of the outline and the emphasis
    // band, so what is counted here is the hatching alone.
    const QRect inside(70, 70, 60, 60);
    // These are the scheme numbers for which the symbolizer takes the DAY, DUSK and NIGHT
    // palettes.
    for (const int scheme : {0, 3, 4}) {
        host->scheme = scheme;
        for (const Kind& k : kinds) {
            for (const bool emphasised : {false, true}) {
                SCOPED_TRACE(testing::Message() << "scheme " << scheme << " class " << k.code << " " << k.name
                                                << (emphasised ? " emphasised" : ""));
                Picture p;
                {
                    // The painter lives in a block of its own, so that it has finished with the
                    // image before the pixels are read below.
                    QPainter painter(&p.image);
                    std::string error;
                    ASSERT_EQ(
                        aio::SymbolizeAIOFeature(sets, k.code, k.name, emphasised, square, painter, &error),
                        sdkr::kOk)
                        << error;
                }
                const QRgb line = present::S52Colour(scheme, k.line);
                const QRgb area = present::S52Colour(scheme, k.area);
                // Both points lie on the square's edge, halfway down the left side and halfway
                // along the top, away from the corners.
                EXPECT_TRUE(Near(p.image.pixel(40, 100), line));
                EXPECT_TRUE(Near(p.image.pixel(100, 40), line));
                // Of the 3600 pixels, more than 20 and fewer than 1800 may carry the area colour.
                // The lower bound catches a missing hatch, the upper one a solid fill.
                const int hatched = CountColour(p.image, area, inside);
                EXPECT_GT(hatched, 20);
                EXPECT_LT(hatched, inside.width() * inside.height() / 2);
                // The strip covers x from 0 to 29. The outline is centred on x = 40 and reaches
                // 3.2 pixels outwards, to 36.8, so the strip must still be entirely white: 6000
                // pixels.
                EXPECT_EQ(CountColour(p.image, qRgb(255, 255, 255), QRect(0, 0, 30, 200)), 30 * 200)
                    << "nothing drawn outside the notice";
                // The band of the emphasised look: six line units (1.92 mm at 4 px/mm) inside the edge, wider
                // than the line's inner half (0.8 mm).
                EXPECT_EQ(Near(p.image.pixel(46, 100), area), emphasised);
                if (emphasised && k.code == 21385)
                    Save(p.image, QString("aio-temporary-notice-scheme%1").arg(scheme));
            }
        }
    }
}

// Code 42 has no style of its own, so this draws the fallback commands from end to end, from the
// command text to pixels.
TEST(AIOFeatureSymbolisation, OtherClassesDrawnWithQuestionMarks)
{
    auto host = std::make_shared<SymbolSetHost>();
    aio::AIOSymbolSets sets(host);
    QPainterPath square;
    square.addRect(QRectF(40, 40, 120, 120));
    Picture p;
    {
        QPainter painter(&p.image);
        ASSERT_EQ(aio::SymbolizeAIOFeature(sets, 42, "", false, square, painter), sdkr::kOk);
    }
    // Counted over the whole picture, so the check does not depend on where along the outline or
    // inside it the question marks are placed.
    EXPECT_GT(CountColour(p.image, present::S52Colour(0, present::CHMGD), p.image.rect()), 50);
}

TEST(AIOFeatureSymbolisation, FailsCleanlyWithoutSymbolSets)
{
    auto host = std::make_shared<SymbolSetHost>();
    // Taken out before the first request. The catalogue is built when drawing asks for it, so the
    // missing key shows up as a failed draw and not when the sets are constructed.
    host->config.erase("portrayal/s52/path");
    aio::AIOSymbolSets sets(host);
    QPainterPath square;
    square.addRect(QRectF(40, 40, 120, 120));
    Picture p;
    // Declared after the picture and therefore destroyed before it; a QPainter must not outlive
    // the image it paints on.
    QPainter painter(&p.image);
    std::string error;
    EXPECT_EQ(aio::SymbolizeAIOFeature(sets, 21385, "", false, square, painter, &error), sdkr::kInternal);
    EXPECT_EQ(error, "Failed to obtain an instance of SDK symbol-set catalog");

    // What the manager hands out, either missing.
    aio::AIOSymbolSets good(std::make_shared<SymbolSetHost>());
    // Both objects come from a second, intact set, so that the overload taking them directly can
    // be given one without the other.
    std::shared_ptr<sdl::SymbolSetCatalog> catalogue;
    std::shared_ptr<sdl::Symbolizer> symbolizer;
    ASSERT_EQ(good.GetSymbolSetCatalog(&catalogue), sdkr::kOk);
    ASSERT_EQ(good.GetSymbolizer(&symbolizer), sdkr::kOk);
    const std::tuple<bool, bool, const char*> cases[] = {
        {false, true, "Failed to obtain an instance of SDK symbol-set catalog"},
        {true, false, "Failed to obtain an instance of SDL symbolizer"},
        {true, true, ""},
    };
    // The row with both present and an empty text is the control: the same call with the same
    // arguments succeeds once neither pointer is null.
    for (const auto& [withCatalogue, withSymbolizer, text] : cases) {
        // The string is reused between rows. Without clearing, the successful last row would still
        // hold the message of the row before.
        error.clear();
        const SDKResult r = aio::SymbolizeAIOFeature(withCatalogue ? catalogue : nullptr,
                                                     withSymbolizer ? symbolizer : nullptr, 21385, "", false,
                                                     square, painter, &error);
        EXPECT_EQ(r, *text ? sdkr::kInternal : sdkr::kOk) << text;
        EXPECT_EQ(error, text);
    }
}

TEST(AIOFeatureSymbolisation, SelectionPatternOverSelectedNotice)
{
    auto host = std::make_shared<SymbolSetHost>();
    aio::AIOSymbolSets sets(host);
    QPainterPath square;
    square.addRect(QRectF(40, 40, 120, 120));
    // One brush serves both schemes, which is what makes the build count at the end meaningful.
    aio::SelectionPatternBrush brush;
    for (const int scheme : {0, 4}) {
        SCOPED_TRACE(scheme);
        const QRgb magenta = present::S52Colour(scheme, present::CHMGD);
        Picture p;
        {
            QPainter painter(&p.image);
            ASSERT_EQ(aio::SymbolizeAIOFeature(sets, 21384, "", true, square, painter), sdkr::kOk);
            // Drawn after the notice so that the mark lies on top. Class 21384 is styled in CHGRF
            // and CHGRD, so the CHMGD pixels counted below come from the mark.
            ASSERT_EQ(aio::RenderSelectionMark(brush, QColor::fromRgb(magenta), square, painter), sdkr::kOk);
        }
        const QRect inside(70, 70, 60, 60);
        const int marked = CountColour(p.image, magenta, inside);
        // For the 3600 pixels inside, the count must lie between 180 and 2700.
        EXPECT_GT(marked, inside.width() * inside.height() / 20) << "the diamond edges cover the notice";
        EXPECT_LT(marked, inside.width() * inside.height() * 3 / 4) << "and leave the chart visible between";
        EXPECT_EQ(CountColour(p.image, magenta, QRect(0, 0, 39, 200)), 0);
        Save(p.image, QString("aio-selection-mark-scheme%1").arg(scheme));
    }
    // One build for each of the two colours.
    EXPECT_EQ(brush.BuildCount(), 2);
}

TEST(AIOFeatureSymbolisation, SelectionBrushKeptUntilColourChanges)
{
    aio::SelectionPatternBrush brush;
    QBrush first, second;
    ASSERT_EQ(brush.GetSelectionBrush(QColor(197, 69, 195), &first), sdkr::kOk);
    ASSERT_EQ(brush.GetSelectionBrush(QColor(197, 69, 195), &second), sdkr::kOk);
    EXPECT_EQ(brush.BuildCount(), 1);
    // QImage compares by content, so this shows equal tiles; the build count above is what shows
    // that the second request made no new one.
    EXPECT_EQ(first.textureImage(), second.textureImage());
    // The tile: transparent but for the diamond's edge in the colour.
    const QImage tile = first.textureImage();
    ASSERT_EQ(tile.size(), QSize(7, 7));
    // The tile's last corner pixel, which must stay transparent for the chart to show through
    // between the diamonds.
    EXPECT_EQ(qAlpha(tile.pixel(6, 6)), 0);
    // The two pixels mirror each other across the tile's diagonal. Taking the sum accepts the edge
    // in either of them.
    EXPECT_GT(qAlpha(tile.pixel(2, 1)) + qAlpha(tile.pixel(1, 2)), 0);

    ASSERT_EQ(brush.GetSelectionBrush(QColor(52, 18, 52), &second), sdkr::kOk);
    EXPECT_EQ(brush.BuildCount(), 2);
    // The brush handed out earlier is a value of its own and keeps its tile when the cached one is
    // replaced by another colour.
    EXPECT_NE(first.textureImage(), second.textureImage());

    QBrush none;
    // An invalid colour is refused with the same code as a missing output pointer, and the
    // caller's brush stays as it was, without a style.
    EXPECT_EQ(brush.GetSelectionBrush(QColor(), &none), sdkr::kNullPointer);
    EXPECT_EQ(none.style(), Qt::NoBrush);
    EXPECT_EQ(brush.GetSelectionBrush(QColor(52, 18, 52), nullptr), sdkr::kNullPointer);
}

TEST(AIOFeatureSymbolisation, ColoursWithinTheToleranceAreEqual)
{
    // Near 0.5 and 0.75 neighbouring floats are about 6e-8 apart. Adding 5e-8 therefore moves a
    // channel by one step, which still counts as equal, while 1e-6 moves it by about 17 steps and
    // does not. The last row shows that alpha is compared as well.
    const std::array<float, 4> a{0.5f, 0.25f, 0.75f, 1.0f};
    struct Case {
        std::array<float, 4> b;
        bool same;
    } cases[] = {
        {a, true},
        {{0.5f + 5e-8f, 0.25f, 0.75f, 1.0f}, true},
        {{0.5f, 0.25f, 0.75f + 1e-6f, 1.0f}, false},
        {{0.5f, 0.25f, 0.75f, 0.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aio::SameRgba(a, c.b), c.same);
}

TEST(AIOFeatureSymbolisation, CatalogueCommandsParsedOrRefused)
{
    auto host = std::make_shared<SymbolSetHost>();
    aio::AIOSymbolSets sets(host);
    std::shared_ptr<sdl::SymbolSetCatalog> catalogue;
    ASSERT_EQ(sets.GetSymbolSetCatalog(&catalogue), sdkr::kOk);
    // Parsing looks up the set and the symbol name and splits off the rest as text; it does not
    // check the number of parameters, so "SDL(aio.LS)" is accepted with none. An unknown name, an
    // unknown set, a missing bracket or another prefix is refused.
    struct Case {
        const char* text;
        bool parsed;
        std::vector<std::string> parameters;
    } cases[] = {
        {"SDL(aio.AP_AOI_NOTICE,3,s52.CHRED)", true, {"3", "s52.CHRED"}},
        {"SDL(s52.LS,5,s52.CHRED)", true, {"5", "s52.CHRED"}},
        {"SDL(s52.QUESMRK1)", true, {}},
        {"SDL(s52.LC_QUESMRK1)", true, {}},
        {"SDL(aio.AOI_POINT)", true, {}},
        {"SDL(aio.LS)", true, {}},
        {"SDL(s52.NOSUCH1)", false, {}},
        {"SDL(xyz.LS)", false, {}},
        {"SDL()", false, {}},
        {"SDL(s52.LS", false, {}},
        {"LS(SOLD,1,CHRED)", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // Both outputs start with values no row expects, so a result that was never written cannot
        // pass for a right one: a refusal has to set the id to 0, and a command without parameters
        // has to empty the list.
        std::uint16_t id = 99;
        std::vector<std::string> parameters{"x"};
        const SDKResult r = catalogue->ParseCommand(0, c.text, &id, &parameters);
        EXPECT_EQ(SDKSucceeded(r) && id != 0, c.parsed) << c.text;
        if (c.parsed) {
            EXPECT_EQ(parameters, c.parameters) << c.text;
        } else {
            EXPECT_EQ(id, 0) << c.text;
        }
    }
    // A symbolizer refuses a parameter that names no colour of its palette.
    std::shared_ptr<sdl::Symbolizer> symbolizer;
    ASSERT_EQ(sets.GetSymbolizer(&symbolizer), sdkr::kOk);
    std::uint16_t id = 0;
    std::vector<std::string> parameters;
    // Accepted here although the colour does not exist, because parameters are passed on unread;
    // the refusal comes when the object is created.
    ASSERT_EQ(catalogue->ParseCommand(0, "SDL(s52.LS,5,s52.NOCOL)", &id, &parameters), sdkr::kOk);
    std::unique_ptr<sdl::VisualObject> object;
    EXPECT_EQ(symbolizer->CreateVisualObject(id, parameters, 1.0, &object), sdkr::kWrongArgument);
    EXPECT_FALSE(object);
    // Id 0 is what a refused parse leaves behind, so passing it on unchecked ends in an error too.
    EXPECT_EQ(symbolizer->CreateVisualObject(0, {}, 1.0, &object), sdkr::kWrongArgument);
}
