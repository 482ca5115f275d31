// The view's colour table and the dialog colours while the calibrated colours are on.
#include "ViewHarness.h"

#include "DemoDatabase.h"
#include "chartengine/MapManager.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "engine/present/S52Colours.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using viewtest::ViewHarness;

namespace {

// Packs red into the lowest byte, then green, then blue, which is the layout GetColorEntry answers
// in. Rgb(1, 2, 3) is 0x030201.
std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16;
}

class CalibratedColoursView : public cetest::DemoDatabaseSuite {
protected:
    void SetUp() override
    {
        // The folder and its colour files are in place before the view is initialised, so they are
        // there whenever the view comes to read them.
        ASSERT_TRUE(QDir().mkpath(home_.file("Color")));
        // Day tables only: CHRED and RES05 calibrated, one token the engine does not know.
        Write("S52-DAY.PAL", "Table: DAY\n\nCHRED;r;0;0;0;1;2;3\nLAND9;x;0;0;0;9;9;9\nRES05;x;0;0;0;4;5;6\n");
        // CHRED has other numbers here than in the S-52 file, 7 8 9 against 1 2 3, so a result
        // tells which of the two lists it came from.
        Write("INT1-DAY.PAL", "Table: DAY\n\nCHRED;r;0;0;0;7;8;9\nRES05;x;0;0;0;4;5;6\n");
        ASSERT_NE(Database(), nullptr);
        ASSERT_TRUE(h.InitAndAttach());
        TMapViewInitialValues v;
        v.scale = 12000;
        v.centreLon = deg2nrm(demochart::kStartCentre.lon);
        v.centreLat = deg2nrm(demochart::kStartCentre.lat);
        h.Bind(Database(), v);
        ASSERT_TRUE(h.WaitForPictures(1));
        h.WaitUntilIdle();
    }
    void Write(const char* name, const char* text)
    {
        QFile f(home_.file(QStringLiteral("Color/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text is sure to be on disk only when f goes out of scope and closes, which happens
        // before Write returns.
        f.write(text);
    }
    std::vector<std::uint32_t> Table(int scheme)
    {
        // 63 colours of three bytes each, red first: entry i starts at byte 3 * i, so the last
        // one, 62, takes bytes 186 to 188.
        std::uint8_t bytes[189] = {};
        EXPECT_TRUE(h.view.GetColorTable(scheme, bytes));
        std::vector<std::uint32_t> out;
        for (int i = 0; i < 63; ++i)
            out.push_back(Rgb(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]));
        return out;
    }

    // Declared before the harness, so it is built first and destroyed last, and the folder
    // outlives the view.
    testsupport::TempProgramFolder home_;
    ViewHarness h;
};

TEST_F(CalibratedColoursView, CalibratedColoursTakeThePlacesOfTheirIndexes)
{
    // The baseline is read before calibration is switched on. Later comparisons rest on it, so it
    // must stay ahead of the next line.
    const std::vector<std::uint32_t> own = Table(0);
    h.manager.calibrated = true;
    std::vector<std::uint32_t> expected = own;
    // A calibrated colour goes to the index of its token and not to its row in the file: RES05 is
    // the third row but lands at present::RES05.
    expected[present::CHRED] = Rgb(1, 2, 3);
    expected[present::RES05] = Rgb(4, 5, 6);
    EXPECT_EQ(Table(0), expected); // the unknown token changes nothing

    // One entry: the S-52 list for the "S52" presentation, else the INT-1 list.
    EXPECT_EQ(h.view.GetColorEntry(present::CHRED, 0), Rgb(1, 2, 3));
    h.view.SetPresentationName("C-Map");
    EXPECT_EQ(h.view.GetColorEntry(present::CHRED, 0), Rgb(7, 8, 9));
    EXPECT_EQ(Table(0)[present::CHRED], Rgb(1, 2, 3)); // the table is always the S-52 one
    h.view.SetPresentationName("S52");

    // Dusk has no table and cannot be computed: the library's own colours stay.
    const std::vector<std::uint32_t> dusk = Table(3);
    // dusk was read with calibration on, so finding the same table with it off shows that scheme 3
    // was never replaced. The day colours also return, so calibration overlays the library's table
    // and does not overwrite it.
    h.manager.calibrated = false;
    EXPECT_EQ(Table(3), dusk);
    EXPECT_EQ(Table(0), own);
    EXPECT_EQ(h.view.GetColorEntry(present::CHRED, 0), own[present::CHRED]);
}

TEST_F(CalibratedColoursView, DialogColoursOnlyWithACalibratedTable)
{
    MapManager manager;
    // Starts with three unrelated entries to show that the call replaces the contents: exactly 20
    // colours come back, not 23.
    std::vector<std::uint32_t> colours(3, 7u);
    int scheme = 0;
    bool s52 = true;
    ASSERT_TRUE(manager.GetDialogColors(scheme, colours, s52));
    ASSERT_EQ(colours.size(), 20u);
    // The expected colours come from the running application's palette, so the test does not
    // depend on the desktop theme.
    const QPalette p = QGuiApplication::palette();
    const auto ref = [](const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); };
    EXPECT_EQ(colours[0], ref(p.color(QPalette::WindowText)));
    EXPECT_EQ(colours[15], ref(p.color(QPalette::Base)));
    EXPECT_EQ(colours[19], ref(p.color(QPalette::Base)));
    EXPECT_EQ(colours[7], ref(p.color(QPalette::Button)));
    EXPECT_EQ(colours[17], ref(p.color(QPalette::Mid)));
    s52 = false;
    EXPECT_TRUE(manager.GetDialogColors(scheme, colours, s52));
    // These schemes have no calibrated table. The first failure meets a vector still holding 20
    // colours and must empty it, so a caller cannot go on with those of the scheme before.
    for (const int without : {3, 4, 7}) {
        scheme = without;
        EXPECT_FALSE(manager.GetDialogColors(scheme, colours, s52)) << without;
        EXPECT_TRUE(colours.empty());
    }
}

} // namespace
