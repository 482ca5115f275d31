// Labels of the mariner's symbols in the running program: the name given in the information window, " (!)"
// once notes are written there, the date of an unnamed symbol after "Show time" in the display filter
// window, and no labels at all at the smaller scales above step 14.
#include "scenarios/fixture/RouteBarFixture.h"

#include "overlays/AutoMode.h"
#include "userdb/QueryDlg.h"
#include "windows/userdb/SymbDlg.h"
#include "overlays/UserObjectPasses.h"
#include "userdb/UserObjectDrawing.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <cstring>

namespace {

class UserObjectLabelTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        filterBefore = UserDrawing.UserObjectFilter;
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        ASSERT_NO_FATAL_FAILURE(StartUp());
        new TQueryDlg(); // after the main window, as the program creates its windows
        symbDlg = new TSymbDlg();
        SetAutoMode(false);
        UserDrawing.UserObjectFilter = {};
    }
    void TearDown() override
    {
        delete symbDlg;
        delete QueryDlg;
        UserDrawing.UserObjectFilter = filterBefore;
        RouteBarFixture::TearDown();
    }
    static GeoPoint GeoAt(TPoint p)
    {
        GeoPoint g{};
        EXPECT_TRUE(g_map->PointToGeo(&p, &g));
        return g;
    }
    // An unnamed blue symbol of the symbol bar's first kind at the chart window's point p.
    static std::int32_t StoreSymbol(TPoint p)
    {
        const GeoPoint g = GeoAt(p);
        UserObjectRecord r{};
        r.kind = kObjSymbol;
        r.id = DbObj.NewObjectId(kObjSymbol);
        r.firstLat = r.lastLat = EngineToFileUnits(g.lat);
        r.firstLon = r.lastLon = EngineToFileUnits(g.lon);
        r.type = 2;
        r.count = 1;
        r.time = static_cast<std::uint32_t>(tickClock.TickTime);
        EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        return r.id;
    }
    // What the operator writes into the information window of the symbol at p.
    static void Describe(TPoint p, const char* name, const char* notes)
    {
        TForm1& f = *Form1;
        QAbstractButton* query = f.QueryBtn->isVisible() ? static_cast<QAbstractButton*>(f.QueryBtn)
                                                         : static_cast<QAbstractButton*>(f.QueryBtn2);
        if (!query->isChecked())
            Click(query);
        ClickChart(p);
        ASSERT_TRUE(QueryDlg->isVisible());
        QTest::keyClicks(QueryDlg->Text, QString::fromLatin1(name));
        QTest::keyClicks(QueryDlg->ObjInfo, QString::fromLatin1(notes));
        Click(QueryDlg->OKBtn);
        ASSERT_FALSE(QueryDlg->isVisible());
        if (query->isChecked())
            Click(query);
    }
    static QImage Redrawn()
    {
        ChartRedrawPending = true;
        EXPECT_TRUE(WaitForSettledChart());
        return ChartPicture();
    }
    // Pixels of the label colour where a symbol's label stands, right of and above it.
    static int LabelPixels(const QImage& picture, TPoint symbol)
    {
        const QColor wanted = ToQColor(CurrentUserObjectColours().label);
        const QRect box = QRect(symbol.x + 9, symbol.y - 14, 130, 26).intersected(picture.rect());
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                count += std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green()) +
                                     std::abs(c.blue() - wanted.blue()) <=
                                 30
                             ? 1
                             : 0;
            }
        return count;
    }

    TSymbDlg* symbDlg = nullptr;
    UserObjectFilterState filterBefore;
};

TEST_F(UserObjectLabelTest, SymbolsShowNameNotesMarkAndDateUpToScaleStepFourteen)
{
    const int cx = Form1->MapBox->width() / 2, cy = Form1->MapBox->height() / 2;
    const TPoint noted{cx - 160, cy - 70}, plain{cx - 160, cy}, unnamed{cx - 160, cy + 70};
    const std::int32_t notedId = StoreSymbol(noted);
    StoreSymbol(plain);
    StoreSymbol(unnamed);
    if (!Form1->SymbolBtn->isChecked())
        Click(Form1->SymbolBtn);
    const QImage bare = Redrawn();
    const int bareCounts[] = {LabelPixels(bare, noted), LabelPixels(bare, plain), LabelPixels(bare, unnamed)};

    ASSERT_NO_FATAL_FAILURE(Describe(noted, "Wreck", "Divers down"));
    ASSERT_NO_FATAL_FAILURE(Describe(plain, "Wreck", ""));
    ASSERT_TRUE(DbObj.HasObjectNotes(notedId, 0));
    QImage picture = Redrawn();
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("user_symbol_labels.png")));
    const int notedCount = LabelPixels(picture, noted), plainCount = LabelPixels(picture, plain);
    EXPECT_GT(plainCount, bareCounts[1] + 30) << "the name";
    EXPECT_GT(notedCount, plainCount + 10) << "the same name and \" (!)\"";
    EXPECT_LE(LabelPixels(picture, unnamed), bareCounts[2] + 3) << "unnamed, no notes, dates off";

    // "Show time" of the display filter window dates the unnamed symbol; names stay.
    Click(Form1->SymbolBtn);
    ASSERT_TRUE(symbDlg->isVisible());
    ClickBox(symbDlg->ckShowDate);
    ASSERT_TRUE(UserDrawing.UserObjectFilter.ShowTrackTime);
    Click(symbDlg->btnShow);
    picture = Redrawn();
    EXPECT_GT(LabelPixels(picture, unnamed), bareCounts[2] + 30) << "its date";
    EXPECT_NEAR(LabelPixels(picture, plain), plainCount, 3);

    // Zoomed out step by step: labels to step 14, none beyond.
    auto* zoomOut = Form1->findChild<QToolButton*>(
        Form1->ToolBar1->isVisible() ? QStringLiteral("ZoomOutBtn") : QStringLiteral("ZoomOutBtn2"));
    ASSERT_NE(zoomOut, nullptr);
    const GeoPoint notedAt = GeoAt(noted);
    auto notedNow = [&] {
        TPoint p;
        g_map->GeoToPoint(&notedAt, &p);
        return p;
    };
    ASSERT_LT(StartupSteps.ScaleStepIndex, 14);
    for (int guard = 0; StartupSteps.ScaleStepIndex < 14 && guard < 20; ++guard)
        QTest::mouseClick(zoomOut, Qt::LeftButton);
    ASSERT_EQ(StartupSteps.ScaleStepIndex, 14);
    picture = Redrawn();
    const int atFourteen = LabelPixels(picture, notedNow());
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    ASSERT_EQ(StartupSteps.ScaleStepIndex, 15);
    picture = Redrawn();
    picture.save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("user_symbol_labels_step15.png")));
    EXPECT_LT(LabelPixels(picture, notedNow()), atFourteen - 30) << "no labels above step 14";
}

} // namespace
