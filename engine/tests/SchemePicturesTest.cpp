// Day, dusk and night pictures of one harbour view use the colours of their own colour table only: every
// pixel is a colour of the scheme, or a mix of two of them where an edge, a text or a transparent fill is
// smoothed. A colour of another scheme, or one made up by the drawing, shows as a pixel of neither.
#include "ChartDatabases.h"
#include "ChartPictures.h"
#include "devtools/testsupport/TestSupport.h"

#include "engine/present/PortrayalLibrary.h"

#include <QDir>

#include <gtest/gtest.h>

#include <unordered_map>
#include <unordered_set>

using namespace chartpic;

namespace {

// Whether c lies between a and b (each channel at the same share of the way, within a tolerance).
bool MixOf(QRgb c, QRgb a, QRgb b)
{
    constexpr int kTolerance = 6;
    const int ca[3] = {qRed(a), qGreen(a), qBlue(a)};
    const int cb[3] = {qRed(b), qGreen(b), qBlue(b)};
    const int cc[3] = {qRed(c), qGreen(c), qBlue(c)};
    // the share from the channel that differs most
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(cb[i] - ca[i]) > std::abs(cb[k] - ca[k]))
            k = i;
    const int span = cb[k] - ca[k];
    if (span == 0)
        return SameColour(c, a, kTolerance);
    const double t = static_cast<double>(cc[k] - ca[k]) / span;
    if (t < -0.05 || t > 1.05)
        return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(ca[i] + t * (cb[i] - ca[i]) - cc[i]) > kTolerance)
            return false;
    return true;
}

struct Census {
    int pixels = 0;
    int own = 0;   // a colour of the scheme
    int mixed = 0; // a mix of two colours of the scheme
    int other = 0; // neither
    QRgb example = 0;
    int exampleCount = 0;
};

Census TakeCensus(const QImage& image, std::int32_t scheme)
{
    const present::PortrayalLibrary& library = present::PortrayalLibrary::Builtin();
    std::vector<QRgb> table;
    for (std::int32_t t = 0; t < present::kColourTokenCount; ++t)
        table.push_back(library.Colour(scheme, static_cast<present::ColourToken>(t)) | 0xFF000000u);
    std::unordered_map<QRgb, int> histogram;
    const QImage picture = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            ++histogram[row[x] | 0xFF000000u];
    }
    Census c;
    for (const auto& entry : histogram) {
        const QRgb colour = entry.first;
        const int n = entry.second;
        c.pixels += n;
        if (std::any_of(table.begin(), table.end(), [&](QRgb t) { return SameColour(colour, t, 2); })) {
            c.own += n;
            continue;
        }
        bool mix = false;
        for (std::size_t i = 0; i < table.size() && !mix; ++i)
            for (std::size_t j = i + 1; j < table.size() && !mix; ++j)
                mix = MixOf(colour, table[i], table[j]);
        if (mix) {
            c.mixed += n;
        } else {
            if (n > c.exampleCount) { // the commonest such colour
                c.example = colour;
                c.exampleCount = n;
            }
            c.other += n;
        }
    }
    return c;
}

TEST(SchemePictures, DayDuskAndNightUseOnlyTheirOwnTable)
{
    CORVI_REQUIRE_SHARED(harbour, "enc/US5AK5SI_ENC_ROOT");
    CORVI_REQUIRE_SHARED(approach, "enc/US4AK4PH_ENC_ROOT");
    chartdb::TestDatabase db("SchemePictures", {harbour, approach});
    ASSERT_TRUE(db.Get());

    struct Scheme {
        std::int32_t scheme;
        const char* file;
    };
    const Scheme schemes[] = {
        {0, "scheme-homer-day.png"}, {3, "scheme-homer-dusk.png"}, {4, "scheme-homer-night.png"}};
    for (const Scheme& s : schemes) {
        SCOPED_TRACE(s.file);
        ChartView v;
        v.scale = 20000;
        v.lon = -151.425;
        v.lat = 59.5875;
        v.scheme = s.scheme;
        const ChartPicture pic = DrawChart({db.Get()}, v);
        ASSERT_EQ(pic.queryDraw, S_OK);
        ASSERT_EQ(pic.play, S_OK);
        EXPECT_TRUE(pic.image.save(QDir(testsupport::TestOutputDir()).filePath(s.file)));
        const Census c = TakeCensus(pic.image, s.scheme);
        // Where three colours meet a smoothed pixel mixes all three: a few such pixels are allowed.
        EXPECT_LE(c.other, c.pixels / 2000)
            << c.other << " of " << c.pixels << " pixels, such as " << std::hex << c.example;
        EXPECT_GT(c.own, c.pixels / 2);
        // The check tells the tables apart: measured against another scheme's table the picture fails.
        const Census wrong = TakeCensus(pic.image, s.scheme == 4 ? 0 : 4);
        EXPECT_GT(wrong.other, wrong.pixels / 100) << wrong.other << " of " << wrong.pixels;
    }
}

} // namespace
