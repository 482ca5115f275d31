// The object information window of the started program: query mode and a click on a mariner's symbol open
// it; its name and notes are stored when it closes, a picture is linked, shown and its link removed.
#include "scenarios/fixture/StartupFixture.h"

#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "devtools/testsupport/FileDialogAnswer.h"
#include "overlays/ObjPic.h"
#include "platform/vcl/MessageBox.h"
#include "sensors/OperatorKeypad.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/TrackDialogOptions.h"
#include "userdb/QueryDlg.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstring>

namespace {

// Runs the started program with its object information window and picture viewer. A test stores a
// symbol under a chosen pixel with StoreSymbol, clicks the same pixel with QueryMiddle, then
// compares what the window shows with what the user database holds. Message boxes are answered by
// a handler and collected in boxes, so a test can check both their text and their number.
class QueryDlgTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // After the main window, in the program's creation order.
        new TQueryDlg();
        // Neither new window's pointer is kept here: the tests reach the two through the globals
        // QueryDlg and ObjPic, and TearDown deletes them through the same globals.
        new TObjPic();
        ASSERT_TRUE(WaitForSettledChart());
        // Every box is answered with yes at once, so the question about removing a picture link
        // counts as confirmed. An entry reads "caption: text".
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned) {
            boxes.push_back(caption + QStringLiteral(": ") + text);
            return IDYES;
        });
    }
    void TearDown() override
    {
        // The handler captures this, so it has to go before the fixture does.
        SetMessageBoxHandler({});
        // The windows go in the reverse order of their creation, and before the base fixture's own
        // teardown.
        delete ObjPic;
        delete QueryDlg;
        // This global is 2 while the window shows. Setting it back keeps a test that stopped with
        // the window open from passing text entry on to the next one.
        OperatorKeypad.PanelEntryMode = 0;
        StartupFixture::TearDown();
    }
    // A symbol at the middle of the chart window, or `dx` pixels right of it.
    UserObjectRecord StoreSymbol(const char* name, int dx = 0)
    {
        TPoint middle{Form1->MapPanel->width() / 2 + dx, Form1->MapPanel->height() / 2};
        GeoPoint at;
        // EXPECT and not ASSERT, because ASSERT macros return without a value and so only compile
        // in void functions.
        EXPECT_TRUE(g_map->PointToGeo(&middle, &at));
        UserObjectRecord r{};
        r.kind = kObjSymbol;
        r.id = DbObj.NewObjectId(kObjSymbol);
        // The record takes file units while the chart gives engine units. First and last position
        // are equal because the symbol is a single point.
        r.firstLat = r.lastLat = EngineToFileUnits(at.lat);
        r.firstLon = r.lastLon = EngineToFileUnits(at.lon);
        r.type = 5;
        r.count = 52;
        // At most size - 1 characters are copied, and the record was zeroed above, so the name
        // stays terminated; a longer one is cut.
        std::strncpy(r.name, name, sizeof r.name - 1);
        EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        return r;
    }
    // Query mode with the symbols shown, and a click on the middle of the chart (or `dx` pixels right).
    static void QueryMiddle(int dx = 0)
    {
        TForm1& f = *Form1;
        // The buttons toggle, so each is clicked only when it is off. A second call in the same
        // test would otherwise switch symbols or query mode off again.
        if (!f.SymbolBtn->isChecked())
            QTest::mouseClick(f.SymbolBtn, Qt::LeftButton);
        QAbstractButton* query = f.QueryBtn->isVisible() ? static_cast<QAbstractButton*>(f.QueryBtn)
                                                         : static_cast<QAbstractButton*>(f.QueryBtn2);
        if (!query->isChecked())
            QTest::mouseClick(query, Qt::LeftButton);
        // Must stay the same formula as in StoreSymbol: with a panel 800 pixels wide and dx 60,
        // both give x = 460.
        const QPoint at(f.MapPanel->width() / 2 + dx, f.MapPanel->height() / 2);
        // The detour of 30 pixels makes the next move a real change of position, even if the
        // cursor already stood on the spot.
        QTest::mouseMove(f.MapBox, at + QPoint(30, 30));
        QTest::mouseMove(f.MapBox, at);
        QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, at);
    }
    // Writes a real PNG into the test's home and returns its path. The viewer test relies on the
    // size of 320 x 200.
    QString Picture(const char* name) const
    {
        const QString path = home.file(QString::fromLatin1(name));
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        EXPECT_TRUE(picture.save(path, "png"));
        return path;
    }
    static void Save(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    std::vector<QString> boxes;
};

TEST_F(QueryDlgTest, AQueriedSymbolIsShownRenamedAnnotatedAndStoredOnClose)
{
    const UserObjectRecord symbol = StoreSymbol("Old name");
    ASSERT_NO_FATAL_FAILURE(QueryMiddle());
    ASSERT_TRUE(QueryDlg->isVisible());
    EXPECT_TRUE(QueryDlg->windowTitle().startsWith(
        QStringLiteral("Mariner object: SYMBOL  (id: %1)  ").arg(symbol.id)))
        << QueryDlg->windowTitle().toStdString();
    EXPECT_EQ(QueryDlg->Text->text(), QStringLiteral("Old name"));
    EXPECT_TRUE(QueryDlg->ObjData->toPlainText().contains(QStringLiteral("' N  ")));
    EXPECT_EQ(OperatorKeypad.PanelEntryMode, 2) << "text entry while the window shows";
    EXPECT_EQ(QueryDlg->FileBtn->text(), QStringLiteral("Add Picture"));
    Save(QueryDlg, "object_information_window.png");

    // With the old name selected, the typed text replaces it instead of being added to it.
    QueryDlg->Text->selectAll();
    QTest::keyClicks(QueryDlg->Text, QStringLiteral("Wreck buoy"));
    QueryDlg->ObjInfo->setFocus();
    QTest::keyClicks(QueryDlg->ObjInfo, QStringLiteral("Seen 2 m under water"));
    QTest::mouseClick(QueryDlg->OKBtn, Qt::LeftButton);

    EXPECT_FALSE(QueryDlg->isVisible());
    EXPECT_EQ(OperatorKeypad.PanelEntryMode, 0);
    // Read back from the database, so the checks prove the storing and not just the window's
    // fields.
    UserObjectRecord stored{};
    ASSERT_TRUE(DbObj.ReadObject(kObjSymbol, symbol.id, &stored));
    EXPECT_STREQ(stored.name, "Wreck buoy");
    EXPECT_EQ(DbObj.ReadObjectNotes(symbol.id, 0), "Seen 2 m under water");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(QueryDlgTest, APictureIsLinkedShownInTheViewerAndItsLinkRemovedThere)
{
    const UserObjectRecord symbol = StoreSymbol("Pier");
    // Stored before the click, because the window reads the notes when it opens.
    DbObj.SaveObjectNotes(symbol.id, 0, "Fuel berth");
    const QString picture = Picture("pier.png");
    ASSERT_NO_FATAL_FAILURE(QueryMiddle());
    ASSERT_TRUE(QueryDlg->isVisible());
    EXPECT_EQ(QueryDlg->ObjInfo->toPlainText(), QStringLiteral("Fuel berth"));

    {
        // The answer must be in place before the click that opens the file dialog.
        testsupport::FileDialogAnswer answer(picture);
        QTest::mouseClick(QueryDlg->FileBtn, Qt::LeftButton);
        EXPECT_TRUE(answer.shown().nameFilters.value(0).startsWith(QStringLiteral("Image (*.png *.jpg ")))
            << answer.shown().nameFilters.join(QStringLiteral(";;")).toStdString();
    }
    EXPECT_EQ(QueryDlg->FileBtn->text(), QStringLiteral("Show Picture"));
    // The link is kept inside the notes, as a first line of its own: "{IM}", the path, then "\r\n"
    // before the operator's text.
    EXPECT_EQ(DbObj.ReadObjectNotes(symbol.id, 0), "{IM}" + picture.toStdString() + "\r\nFuel berth");

    // The same button that added the picture now opens it, as a link exists.
    QTest::mouseClick(QueryDlg->FileBtn, Qt::LeftButton);
    ASSERT_TRUE(ObjPic->isVisible());
    EXPECT_EQ(ObjPic->windowTitle(), picture);
    EXPECT_EQ(ObjPic->picture.size(), QSize(320, 200));
    EXPECT_TRUE(ObjPic->ButtonRemovePic->isVisible());
    Save(ObjPic, "object_picture.png");

    QTest::mouseClick(ObjPic->ButtonRemovePic, Qt::LeftButton);
    // ASSERT, since boxes[0] below needs an entry.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              QStringLiteral("Remove Picture link?: Are you sure you want to remove this picture link?"));
    EXPECT_FALSE(ObjPic->isVisible());
    EXPECT_EQ(QueryDlg->FileBtn->text(), QStringLiteral("Add Picture"));
    EXPECT_EQ(DbObj.ReadObjectNotes(symbol.id, 0), "Fuel berth");
}

// Links to files that are gone are removed with a message, whether the tag or a bracket at the head of the
// notes names them; a bracketed file that exists becomes the link.
TEST_F(QueryDlgTest, PictureLinksFromTheNotesAreCheckedWhenTheWindowOpens)
{
    const QString picture = Picture("chart.png");
    // The notes as stored before the window opens, the notes expected in the database afterwards,
    // and whether a message box is expected.
    struct Case {
        std::string note;
        std::string stored;
        bool message;
    } cases[] = {
        {"{IM}" + home.file(QStringLiteral("gone.png")).toStdString() + "\r\nNotes", "Notes", true},
        {"<" + home.file(QStringLiteral("gone.png")).toStdString() + ">Notes", "Notes", true},
        {"<" + picture.toStdString() + ">Notes", "{IM}" + picture.toStdString() + "\r\nNotes", false},
    };
    int dx = -60; // each case's symbol a place of its own, so that no click repeats the one before
    for (const Case& c : cases) {
        boxes.clear();
        // Starting from -60, the three cases get dx 0, 60 and 120.
        dx += 60;
        const UserObjectRecord symbol = StoreSymbol("Mark", dx);
        DbObj.SaveObjectNotes(symbol.id, 0, c.note);
        ASSERT_NO_FATAL_FAILURE(QueryMiddle(dx));
        ASSERT_TRUE(QueryDlg->isVisible()) << c.note;
        EXPECT_EQ(QueryDlg->ObjInfo->toPlainText(), QStringLiteral("Notes")) << c.note;
        // Checked while the window is still open: opening alone has already rewritten the notes.
        EXPECT_EQ(DbObj.ReadObjectNotes(symbol.id, 0), c.stored) << c.note;
        ASSERT_EQ(boxes.size(), c.message ? 1u : 0u) << c.note;
        if (c.message) {
            EXPECT_EQ(boxes[0],
                      QStringLiteral("Removing invalid Picture link: Link to missing picture file removed."));
        }
        // Hidden so that the next case's visibility check proves that its own click opened the
        // window.
        QueryDlg->hide();
    }
}

// A point of the secondary past track under the cursor: the window names it "Secondary Past Track" while
// that track is shown on the chart, "Past Track" otherwise.
TEST_F(QueryDlgTest, APastTrackPointIsNamedAfterTheTrackShown)
{
    // The set-up is global, so the whole of it is copied here and put back at the end.
    const TSetupParameters saved = SetupParameters;
    TPoint middle{Form1->MapPanel->width() / 2, Form1->MapPanel->height() / 2};
    GeoPoint at;
    ASSERT_TRUE(g_map->PointToGeo(&middle, &at));
    // The track takes the engine units as they come from the chart, without the conversion
    // StoreSymbol needs.
    SetupParameters.secondary_track[0].lon = at.lon;
    SetupParameters.secondary_track[0].lat = at.lat;
    SetupParameters.secondary_track_count = 1;
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        SetupParameters.ship_pos2_show = shown;
        TrackDialogOption(6) = 1;
        // Both rounds click the same pixel, so the id reported last is cleared before each click.
        cursorModes.chartQuery.LastReportedId = 0;
        QueryMiddle();
        ASSERT_TRUE(QueryDlg->isVisible());
        EXPECT_EQ(QueryDlg->windowTitle(),
                  shown ? QStringLiteral("Secondary Past Track") : QStringLiteral("Past Track"));
        EXPECT_TRUE(QueryDlg->ObjData->toPlainText().startsWith(QStringLiteral(" Point: 1")));
        QueryDlg->hide();
    }
    TrackDialogOption(6) = 0;
    SetupParameters = saved;
}

} // namespace
