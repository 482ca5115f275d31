// The manual update window of the started program, opened from the setup page's chart menu: a buoy added by
// chart clicks, a light moved and a wreck deleted after choosing them with the object inspector, an attribute
// changed on an object chosen in the history; shown marked on the chart, listed in the history, kept over a
// restart and taken back in service mode, with the imported cell unchanged; a newer issue of the cell
// imported since flags the updates made on the older one. And the chart update dialog.
#include "alerts/AlarmManager.h"
#include "scenarios/fixture/RouteBarFixture.h"

#include "chartengine/MapViewUpdateReview.h"
#include "chartlibrary/FormMU.h"
#include "chartlibrary/FormMUMessage.h"
#include "chartlibrary/FormMUModifiedBy.h"
#include "chartlibrary/ManualUpdateHelpers.h"
#include "common/IntGeoObject.h"
#include "engine/IEnumGeoObjectRelations.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/controls/XObjectInspector.h"
#include "engine/core/ManualUpdate.h"
#include "engine/import/S57Dictionary.h"
#include "engine/import/S57Values.h"
#include "engine/present/ReviewHighlight.h"
#include "engine/store/DatasetRecord.h"
#include "engine/store/ManualUpdateStore.h"
#include "engine/store/ObjectId.h"
#include "engine/tests/TestCellWriter.h"
#include "engine/tests/TestUpdateWriter.h"
#include "overlays/AutoMode.h"
#include "overlays/CM93Inspector.h"
#include "overlays/ChartSettingsPanel.h"
#include "platform/win/IniDocument.h"
#include "platform/win/Registry.h"
#include "settings/SetupMenus.h"
#include "state/ServiceMarkers.h"
#include "windows/chartlibrary/Cm93Update.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>

namespace {

// In US5AK5SI: a light and a wreck (from the cell), and open water beside them.
constexpr LatLon kLight{59.6019489, -151.4213749};
constexpr LatLon kLightMovedTo{59.6030, -151.4190};
constexpr LatLon kWreck{59.6104645, -151.4383088};
constexpr LatLon kNewBuoy{59.6060, -151.4300};
constexpr LatLon kCentre{59.6060, -151.4290};

// Takes the class name from the S-57 dictionary, so the expected history lines and captions follow
// the dictionary's wording and not a copy kept here. The lookup result is used straight away, so
// the code has to be one the dictionary knows; the tests pass 17, 18, 75, 112, 144 and 159.
QString ClassNameOf(std::int32_t objl)
{
    return QString::fromStdString(ce::S57Dictionary::Instance().ClassByCode(objl)->name);
}

// Works the manual update window with mouse and keys and reads the outcome back in three places:
// the window's widgets, the history tree and the records of the database's update store. The usual
// order is Start, Open, then Inspect or a click in the history to choose an object, then the
// action. An answer to the "Modified By" question has to be armed before the click that saves,
// because that click returns after the question is dealt with.
class ManualUpdateWindowTest : public RouteBarFixture {
protected:
    // The timer stops first, because its callback reads the message form and writes to the
    // recorded boxes, which must not happen while the program is taken down. ServiceMode is a
    // global flag that would otherwise carry over into the next test, where Reject is expected to
    // be off.
    void TearDown() override
    {
        messages.stop();
        delete CM93Inspector;
        ServiceMarkers.ServiceMode = false;
        RouteBarFixture::TearDown();
    }
    // `prepare` is given the database folder before the program starts.
    void Start(const QStringList& cells, bool withCatalogue = true,
               const std::function<void(const QString&)>& prepare = {})
    {
        // `prepare` gets the database folder that this call lays out, so it runs after it and
        // before StartUp. The test with the damaged update file depends on that: its files must
        // lie in the folder when the program opens the database for the first time.
        ASSERT_NO_FATAL_FAILURE(PrepareNoaaHome(cells, kCentre));
        if (prepare)
            prepare(QDir(home.path()).filePath(QStringLiteral("Charts/Noaa")));
        // The object catalogue as installed beside the program.
        if (withCatalogue) {
            // The catalogue is optional so that one test can start without it and see what the
            // window says when it finds none.
            ASSERT_TRUE(QFile::copy(QStringLiteral(CORVI_MANUAL_UPDATE_CATALOGUE),
                                    home.file(QStringLiteral("ManUpdate.htm"))));
        }
        ASSERT_NO_FATAL_FAILURE(StartUp());
        // From here on a message of the window gets its click from the timer. Without it, the
        // first message shown inside a button click would leave the test waiting there.
        AnswerMessages();
        // The pointer returned by new is not kept: the helpers go on through the global
        // CM93Inspector, and TearDown deletes that one. The check avoids a second inspector when
        // the program has made its own.
        if (!CM93Inspector)
            new TCM93Inspector();
        ASSERT_NO_FATAL_FAILURE(ShowChartAt(kCentre));
    }
    // The base cell alone, without the updates beside it in the shared folder.
    QString BaseCellAlone(const QString& base)
    {
        // The tests that bring in the .001 file do so as a later step of their own, to compare the
        // time before with the time after. It must therefore not lie beside the base file when the
        // database is first built.
        const QString folder = home.file(QStringLiteral("BaseCell"));
        QDir().mkpath(folder);
        const QString copy = QDir(folder).filePath(QFileInfo(base).fileName());
        QFile::copy(base, copy);
        return copy;
    }
    // Opens the window through the setup page's list and makes Noaa the current database, sending
    // keys just when another one is current. It ends on the initial page, where the history and
    // the object buttons are, and the tests take that as their starting point.
    static void Open()
    {
        Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
        ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbSetup, kSetupManualUpdates));
        ASSERT_TRUE(FormMU && FormMU->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FormMU));
        const int noaa = FormMU->ComboMUDatabase->findText(QStringLiteral("Noaa"));
        ASSERT_GE(noaa, 0);
        if (FormMU->ComboMUDatabase->currentIndex() != noaa) {
            ASSERT_NO_FATAL_FAILURE(ChooseByKeys(FormMU->ComboMUDatabase, noaa));
        }
        ASSERT_EQ(FormMU->ComboMUDatabase->currentText(), QStringLiteral("Noaa"));
        ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageInitial);
    }
    // Picks the object of a class at a chart position with the inspector, as the operator does in query mode.
    static void Inspect(LatLon at, const char* acronym)
    {
        // The query button is a toggle, so it has to be up on entry: a second Inspect without
        // EndQuery in between would switch query mode off instead of on, and the chart click would
        // pick nothing.
        ASSERT_FALSE(Form1->QueryBtn->isChecked());
        // A change just made is drawn first: the click lands where the operator sees the object.
        ASSERT_TRUE(WaitForSettledChart());
        Click(Form1->QueryBtn);
        ClickChart(ScreenOf(at));
        // A loaded machine may take a moment over the pick.
        ASSERT_TRUE(QTest::qWaitFor([] { return CM93Inspector->isVisible(); }, 5000));
        // The list is clicked once its window is laid out on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(CM93Inspector));
        TXObjectInspector* list = CM93Inspector->XObjectInspector1;
        // The chart manager's display fonts: entries in the small one, the column header in the large one.
        EXPECT_EQ(list->font().family(), QStringLiteral("Arial Narrow"));
        EXPECT_EQ(list->font().pointSize(), 12);
        EXPECT_EQ(list->header()->font().pointSize(), 18);
        EXPECT_EQ(list->header()->font().weight(), QFont::Bold);
        // One click can pick several objects lying on top of each other; at kWreck the list holds
        // both WRECKS and DEPARE. The acronym stands in column 1, and the first line carrying it
        // is taken.
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < list->topLevelItemCount() && !found; ++i)
            if (list->topLevelItem(i)->text(1) == QString::fromLatin1(acronym))
                found = list->topLevelItem(i);
        ASSERT_TRUE(found) << acronym;
        list->scrollToItem(found);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found).center());
        ASSERT_TRUE(CM93Inspector->selectedObject);
    }
    // Looks at the button before clicking it, so a call with query mode already off does not turn
    // it on.
    static void EndQuery()
    {
        if (Form1->QueryBtn->isChecked())
            Click(Form1->QueryBtn);
    }
    // Selecting the old text first makes the typed keys replace it. An empty text sends no keys at
    // all, so this helper does not clear a field; the notice test passes an empty text while its
    // field has not been filled yet.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The window's messages and questions, shown on its message form, are recorded with the message boxes
    // and answered as the operator does: Ok, and Yes (or No) to questions.
    void AnswerMessages()
    {
        // Old connections are dropped first, so that calling this again does not leave two
        // callbacks that each record and answer the same message.
        messages.disconnect();
        QObject::connect(&messages, &QTimer::timeout, [this] {
            if (!FormMUMessage || !FormMUMessage->isVisible())
                return;
            // The form serves for plain messages and for questions, and the visible buttons tell
            // which it is. Yes and Ok must not be shown together, nor both be missing.
            const bool question = FormMUMessage->BtnYes->isVisible();
            EXPECT_NE(question, FormMUMessage->BtnOk1->isVisible());
            // Recorded before the click, since the click lets the waiting code go on and the tests
            // read boxes.back() as soon as their own click returns. The MB_YESNO or MB_OK flag
            // keeps the entry in the same form as a recorded message box.
            boxes.push_back({FormMUMessage->LabelMessage->text(), QStringLiteral("Manual Update"),
                             question ? unsigned(MB_YESNO) : unsigned(MB_OK)});
            // The picture name serves for one message: it is cleared after use, so the messages
            // that follow are not saved over the same file.
            if (!messagePicture.isEmpty()) {
                SavePicture(FormMUMessage, messagePicture.toStdString().c_str());
                messagePicture.clear();
            }
            QTest::mouseClick(question ? (answerYes ? FormMUMessage->BtnYes : FormMUMessage->BtnNo)
                                       : FormMUMessage->BtnOk1,
                              Qt::LeftButton);
        });
        // A timer is used because a message is shown while the test is still inside the click that
        // caused it. Qt timers keep firing in the loop that waits for the answer, so the poll
        // every 5 ms reaches the form there.
        messages.start(5);
    }
    // Answers the "Modified By" question of the save that follows, as the operator does.
    static void AnswerModifiedBy(const QString& name, const QString& information = QString(),
                                 int tries = 2000)
    {
        // Each try comes 5 ms after the one before and arms the next if the dialog is not there
        // yet; 2000 repeats make about 10 seconds, after which it gives up quietly and the test's
        // later checks fail. An answer that was not used stays armed for that time and would go to
        // the next question, so arm it right before the save it is meant for. FormMU as context
        // drops a waiting try when the window is destroyed.
        QTimer::singleShot(5, FormMU, [=] {
            if (!FormMUModifiedBy->isVisible()) {
                if (tries > 0)
                    AnswerModifiedBy(name, information, tries - 1);
                return;
            }
            SavePicture(FormMUModifiedBy, "manual_update_modified_by.png");
            FormMUModifiedBy->m_list->setEditText(name);
            FormMUModifiedBy->EditInfo->setText(information);
            QTest::mouseClick(FormMUModifiedBy->m_ok, Qt::LeftButton);
        });
    }
    // Searches the whole tree, groups included, for an exact name and insists on one hit, so a
    // name used twice in the catalogue fails here and not later with the wrong class. The last
    // check proves that the click really landed on the item.
    static void ChooseType(const QString& name)
    {
        const auto found = FormMU->TreeObjectTypes->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        FormMU->TreeObjectTypes->scrollToItem(found[0]);
        QTest::mouseClick(FormMU->TreeObjectTypes->viewport(), Qt::LeftButton, {},
                          FormMU->TreeObjectTypes->visualItemRect(found[0]).center());
        ASSERT_EQ(FormMU->TreeObjectTypes->currentItem(), found[0]);
    }
    // Clicks by position in the list, so callers depend on the order of the lines. The row has to
    // exist and be in view: there is no null check and no scrolling.
    static void ChooseRow(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    // The history's updates in tree order (dataset, object, update), each as its object's name and the
    // update's operation.
    static QList<QTreeWidgetItem*> Nodes(int depth)
    {
        // Depth 1 gives the objects, another depth their updates; the datasets are not returned.
        // The result is one flat list over the tree, so an index counts across objects. With a
        // buoy updated once, a light twice and a wreck once, the wreck is object 2 but its update
        // is number 3.
        QList<QTreeWidgetItem*> nodes;
        QTreeWidget* tree = FormMU->TreeUpdateHistory;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) {
                QTreeWidgetItem* object = tree->topLevelItem(i)->child(j);
                if (depth == 1)
                    nodes << object;
                else
                    for (int k = 0; k < object->childCount(); ++k)
                        nodes << object->child(k);
            }
        return nodes;
    }
    // Cuts each update's text at its first run of three spaces, which leaves the operation word.
    // The time, the author and a remark about an older issue of the cell fall away, so the
    // expected lists do not depend on when the test runs.
    static QStringList History()
    {
        QStringList lines;
        for (QTreeWidgetItem* change : Nodes(2))
            lines << change->parent()->text(0) + QStringLiteral(": ") +
                         change->text(0).section(QStringLiteral("   "), 0, 0);
        return lines;
    }
    // Gives null for a number past the end, which ClickNodeOf turns into a test failure instead of
    // a crash. The item belongs to the tree, so look it up again after a change to the history and
    // do not keep it.
    static QTreeWidgetItem* HistoryLine(int n)
    {
        const QList<QTreeWidgetItem*> changes = Nodes(2);
        return n < changes.size() ? changes[n] : nullptr;
    }
    // The item's rectangle is taken after scrolling, because the place of the click depends on the
    // scroll position. The check on the current item catches a click that landed on a neighbour.
    static void ClickNodeOf(QTreeWidgetItem* item)
    {
        ASSERT_TRUE(item);
        QTreeWidget* tree = FormMU->TreeUpdateHistory;
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        ASSERT_EQ(tree->currentItem(), item);
    }
    static void ClickDataset(int n) { ClickNodeOf(FormMU->TreeUpdateHistory->topLevelItem(n)); }
    static void ClickObject(int n)
    {
        const QList<QTreeWidgetItem*> objects = Nodes(1);
        ClickNodeOf(n < objects.size() ? objects[n] : nullptr);
    }
    static void ClickHistory(int n) { ClickNodeOf(HistoryLine(n)); }
    // Renders the icon at a fixed 16 by 16, so that two icons can be compared pixel by pixel and
    // not by their handles.
    static QImage PictureOf(const QTreeWidgetItem* item) { return item->icon(0).pixmap(16, 16).toImage(); }
    // The history after the buoy added (by Mate), the light moved (by Master) and changed (by Mate) and the
    // wreck deleted (by Mate): cell, objects, updates with their pictures; and what choosing each shows.
    void CheckHistoryLevels()
    {
        QTreeWidget* tree = FormMU->TreeUpdateHistory;
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        const QTreeWidgetItem* cell = tree->topLevelItem(0);
        EXPECT_EQ(cell->text(0), QStringLiteral("US5AK5SI"));
        EXPECT_FALSE(PictureOf(cell).isNull());
        struct Change {
            const char* word;
            const char* author;
        };
        struct Object {
            std::int32_t objl;
            std::vector<Change> changes;
        };
        // The expected tree in the order in which the objects were first updated: buoy 17, light
        // 75 and wreck 159. The light comes second though its last update is the newest of the
        // four, since later updates join the object's existing node.
        const Object objects[] = {{17, {{"Added", "Mate"}}},
                                  {75, {{"Moved", "Master"}, {"Modified", "Mate"}}},
                                  {159, {{"Deleted", "Mate"}}}};
        ASSERT_EQ(cell->childCount(), 3);
        // The operation word, the time and the author, parted by three spaces; History cuts at the
        // same separator, so a change of this format concerns both. The two captures feed the
        // checks on word and author.
        const QRegularExpression form(
            QStringLiteral("^(\\w+)   \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d   Updated by : (\\w+)$"));
        // Keyed by the operation word, so the four updates must leave four entries: Added, Moved,
        // Modified and Deleted. The pairwise comparison below then makes sure that no two
        // operations share an icon.
        std::map<QString, QImage> pictures; // of each operation
        for (int i = 0; i < 3; ++i) {
            const QTreeWidgetItem* object = cell->child(i);
            EXPECT_EQ(object->text(0), ClassNameOf(objects[i].objl));
            EXPECT_EQ(PictureOf(object), PictureOf(cell->child(0))); // all points
            EXPECT_NE(PictureOf(object), PictureOf(cell));
            ASSERT_EQ(object->childCount(), static_cast<int>(objects[i].changes.size()));
            for (int j = 0; j < object->childCount(); ++j) {
                const QRegularExpressionMatch m = form.match(object->child(j)->text(0));
                ASSERT_TRUE(m.hasMatch()) << object->child(j)->text(0).toStdString();
                EXPECT_EQ(m.captured(1), QString::fromLatin1(objects[i].changes[j].word));
                EXPECT_EQ(m.captured(2), QString::fromLatin1(objects[i].changes[j].author));
                EXPECT_EQ(object->child(j)->childCount(), 0);
                pictures[m.captured(1)] = PictureOf(object->child(j));
            }
        }
        ASSERT_EQ(pictures.size(), 4u);
        for (auto a = pictures.begin(); a != pictures.end(); ++a)
            for (auto b = std::next(a); b != pictures.end(); ++b)
                EXPECT_NE(a->second, b->second) << a->first.toStdString() << " " << b->first.toStdString();

        // The cell: its details, nothing to work on.
        ASSERT_NO_FATAL_FAILURE(ClickDataset(0));
        // The positions matter as well as the texts: eleven lines, the scale in the fifth and the
        // edition number in the tenth. A line added to the cell's details shifts these indexes.
        const QStringList details = FormMU->MemoMUHistory->toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(details.size(), 11) << details.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(details[0].startsWith(QStringLiteral("DataSet filename : US5AK5SI.")));
        EXPECT_EQ(details[4], QStringLiteral("Scale : 12000"))
            << details.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(details[9].startsWith(QStringLiteral("Edition number : ")));
        EXPECT_EQ(FormMU->windowTitle(), QStringLiteral("Manual Update"));
        for (QPushButton* b : {FormMU->BtnMUHighlight, FormMU->BtnMUAttributesEdit, FormMU->BtnMUMetricsEdit,
                               FormMU->BtnMUDeleteObject, FormMU->BtnMUShowHideObject})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

        // The light: as its latest update left it; one of its updates: that update's description.
        const QString light = QStringLiteral("Manual Update - Manual update '") + ClassNameOf(75) +
                              QStringLiteral("' object selected");
        // The light has updates by two authors, which tells the levels apart. The object itself
        // must show Mate, who changed it last, its first update Master and its second Mate again;
        // a description taken from the wrong update would carry the other name.
        const struct {
            int object, update; // update -1: the object itself
            const char* author;
        } chosen[] = {{1, -1, "Mate"}, {1, 0, "Master"}, {1, 1, "Mate"}};
        for (const auto& c : chosen) {
            if (c.update < 0) {
                ASSERT_NO_FATAL_FAILURE(ClickObject(c.object));
            } else {
                ASSERT_NO_FATAL_FAILURE(ClickNodeOf(cell->child(c.object)->child(c.update)));
            }
            const QString memo = FormMU->MemoMUHistory->toPlainText();
            EXPECT_TRUE(memo.contains(QStringLiteral("User code : ") + QString::fromLatin1(c.author)))
                << c.update << memo.toStdString();
            EXPECT_TRUE(memo.contains(QStringLiteral("\nDate : "))) << memo.toStdString();
            EXPECT_EQ(FormMU->windowTitle(), light);
            for (QPushButton* b :
                 {FormMU->BtnMUHighlight, FormMU->BtnMUAttributesEdit, FormMU->BtnMUMetricsEdit,
                  FormMU->BtnMUDeleteObject, FormMU->BtnMUShowHideObject})
                EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        }
        // The deleted wreck may only be hidden or shown.
        ASSERT_NO_FATAL_FAILURE(ClickObject(2));
        for (QPushButton* b :
             {FormMU->BtnMUAttributesEdit, FormMU->BtnMUMetricsEdit, FormMU->BtnMUDeleteObject})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(FormMU->BtnMUShowHideObject->isEnabled());
        // The light is left chosen, so the picture of the history that the caller saves next shows
        // an object with its description.
        ASSERT_NO_FATAL_FAILURE(ClickObject(1));
    }
    static RefPtr<IGeoDatabase> Noaa()
    {
        // Asked of the chart manager on each call, so that the tests hold no database pointer
        // across the restart in the middle of the first test.
        IGeoDatabase* db = nullptr; // lent by the manager
        EXPECT_EQ(g_MapManager->GetDatabase("Noaa", &db, nullptr), S_OK);
        return RefPtr<IGeoDatabase>(db);
    }
    // An object the database does not have gives 0xFFFFFFFF. That value has every status bit set,
    // so where it matters whether the object is there, compare the whole number and not a single
    // bit.
    static std::uint32_t StatusOf(const GUID& id)
    {
        RefPtr<IGeoObject> o;
        if (Noaa()->GetObject(id, o.Put()) != S_OK)
            return 0xFFFFFFFFu;
        Variant v;
        o->GetProperty(kObjectPropertyStatus, &v);
        return v.ulVal;
    }
    // The poll behind AnswerMessages: started by it and stopped in TearDown.
    QTimer messages;
    // The answer to yes-or-no questions from now on. It holds until it is set again, so a test
    // that says No sets it back before the next question it wants confirmed.
    bool answerYes = true;
    // File name for a picture of the next message; empty means that none is taken.
    QString messagePicture;

    // Copies the updates out of the running database, in the order they were made. A list taken
    // earlier does not follow later changes, so the tests call this again after each save. Without
    // engine state or an update store the list is empty, the same as with no updates.
    static std::vector<ce::ManualUpdateRecord> Records()
    {
        const auto state = ce::EngineStateOf(Noaa().Get());
        return state && state->manualUpdates ? state->manualUpdates->Records()
                                             : std::vector<ce::ManualUpdateRecord>{};
    }
};

// Follows updates through their whole life: added, moved, deleted, modified, kept over a restart,
// then rejected, hidden and shown. The steps build on each other, so the line numbers and counts
// further down hold just for the history that the steps above have made; a step put in between
// shifts them.
TEST_F(ManualUpdateWindowTest, BuoyLightWreckAndAttributeOnANoaaCellAreShownKeptAndTakenBack)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(FormMU->windowTitle(), QStringLiteral("Manual Update"));
    EXPECT_TRUE(History().isEmpty());
    EXPECT_FALSE(FormMU->BtnMUReject->isEnabled()); // outside service mode

    // A lateral buoy: type found by name, placed by a chart click, named.
    Click(FormMU->BtnMUAddNew);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAdd);
    EXPECT_FALSE(FormMU->ComboMUDatabase->isEnabled());
    Type(FormMU->EditMUAddFind, QStringLiteral("lateral"));
    QTest::keyClick(FormMU->EditMUAddFind, Qt::Key_Return);
    ASSERT_TRUE(FormMU->TreeObjectTypes->currentItem());
    EXPECT_TRUE(FormMU->RadioMUAddPoint->isChecked());
    EXPECT_FALSE(FormMU->RadioMUAddArea->isEnabled());
    SavePicture(FormMU, "manual_update_add.png");
    Click(FormMU->BtnMUAddOk);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageMetrics);
    // The attributes of the new object come next.
    EXPECT_EQ(FormMU->BtnMUMetricsSave->text(), QStringLiteral("Continue"));
    ClickChart(ScreenOf(kNewBuoy));
    ASSERT_EQ(FormMU->GridMUMetrics->rowCount(), 3); // captions, the buoy, "*"
    EXPECT_NEAR(nrm2deg(TFormMU::ParseLatitudeText(FormMU->GridMUMetrics->item(1, 1)->text())), kNewBuoy.lat,
                0.001);
    EXPECT_NEAR(nrm2deg(TFormMU::ParseLongitudeText(FormMU->GridMUMetrics->item(1, 2)->text())), kNewBuoy.lon,
                0.001);
    SavePicture(FormMU, "manual_update_metrics.png");
    Click(FormMU->BtnMUMetricsSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    ChooseRow(FormMU->ListMUAttributes, 0); // object name
    Type(FormMU->EditMUAttrValue, QStringLiteral("Test buoy"));
    // The category is one of its values, chosen by name; nothing is typed.
    ChooseRow(FormMU->ListMUAttributes, 1);
    ASSERT_TRUE(FormMU->ComboMUAttrValue->isVisible());
    EXPECT_FALSE(FormMU->EditMUAttrValue->isVisible());
    EXPECT_EQ(FormMU->ComboMUAttrValue->count(), 4);
    EXPECT_EQ(FormMU->ComboMUAttrValue->itemText(0),
              QString::fromStdString(ce::S57Dictionary::Instance().ValueText(36, 1)));
    ASSERT_NO_FATAL_FAILURE(Choose(FormMU->ComboMUAttrValue, FormMU->ComboMUAttrValue->findData(2)));
    ChooseRow(FormMU->ListMUAttributes, 2); // buoy shape
    ASSERT_NO_FATAL_FAILURE(Choose(FormMU->ComboMUAttrValue, FormMU->ComboMUAttrValue->findData(2)));
    // The row was left and is now chosen again, so the 2 shown here comes from what the page kept
    // for the attribute and not from the list's last state. The value is then changed to 1, which
    // the text of the list line has to follow.
    ChooseRow(FormMU->ListMUAttributes, 1);
    EXPECT_EQ(FormMU->ComboMUAttrValue->currentData().toInt(), 2);
    ASSERT_NO_FATAL_FAILURE(Choose(FormMU->ComboMUAttrValue, FormMU->ComboMUAttrValue->findData(1)));
    ChooseRow(FormMU->ListMUAttributes, 0);
    EXPECT_EQ(FormMU->EditMUAttrValue->text(), QStringLiteral("Test buoy"));
    EXPECT_TRUE(
        FormMU->ListMUAttributes->item(1)->text().startsWith(QStringLiteral("Category of lateral mark : 1")));
    SavePicture(FormMU, "manual_update_attributes.png");
    // The name is armed before the save, because Click returns with the question already answered
    // and the next line checks the page.
    AnswerModifiedBy(QStringLiteral("Mate"), QStringLiteral("NtM 12/26"));
    Click(FormMU->BtnMUAttrSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageInitial);
    ASSERT_EQ(Records().size(), 1u);
    // The new object and the update that made it share this id, so it finds the buoy through the
    // database as well as in the records.
    const GUID buoy = Records()[0].updateId;
    {
        // Who made it and why are kept with the update.
        ce::BlobAttributes attributes;
        ASSERT_TRUE(ce::DecodeAttributeList(Records()[0].attributes.data(), Records()[0].attributes.size(),
                                            &attributes));
        std::map<std::int32_t, std::u16string> texts;
        for (const ce::BlobAttribute& a : attributes)
            if (a.value.vt == VT_BSTR)
                texts[a.code] = a.value.bstrVal;
        // Code 45004 holds the name given in the question and 45002 its information text. Both are
        // stored as attributes of the update, next to those of the buoy.
        EXPECT_EQ(texts[45004], u"Mate");
        EXPECT_EQ(texts[45002], u"NtM 12/26");
    }
    // The id of an added object names the cell it was put into, though the cell's own file knows
    // nothing of it.
    EXPECT_EQ(ce::CellNameOf(buoy), "US5AK5SI");
    EXPECT_EQ(StatusOf(buoy), kObjectStatusManualUpdate | kObjectStatusAdded);

    // The light moved: chosen with the inspector, placed by a chart click.
    ASSERT_NO_FATAL_FAILURE(Inspect(kLight, "LIGHTS"));
    // The id is taken while the inspector still holds the light. Later the light is found by it,
    // after it has moved away from kLight.
    GUID light;
    CM93Inspector->selectedObject->GetGuid(&light);
    Click(FormMU->BtnMUMetricsEdit);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageMetrics);
    EXPECT_EQ(FormMU->BtnMUMetricsSave->text(), QStringLiteral("Save"));
    ASSERT_EQ(FormMU->GridMUMetrics->rowCount(), 3);
    // Query mode is left before the chart is clicked, since clicks in that mode are picks for the
    // inspector.
    EndQuery();
    ClickChart(ScreenOf(kLightMovedTo));
    AnswerModifiedBy(QStringLiteral("Master"));
    Click(FormMU->BtnMUMetricsSave);
    EXPECT_NE(StatusOf(light) & kObjectStatusChanged, 0u);

    // The wreck deleted after the operator says yes.
    ASSERT_NO_FATAL_FAILURE(Inspect(kWreck, "WRECKS"));
    GUID wreck;
    CM93Inspector->selectedObject->GetGuid(&wreck);
    // Deleting asks twice. The yes or no on the message form is answered by the messages timer,
    // and the name by this call, which keeps trying until that first question is out of the way.
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUDeleteObject);
    EXPECT_EQ(boxes.back().text, QStringLiteral("Do you really want to Delete of object?"));
    EndQuery();
    CM93Inspector->hide();
    EXPECT_NE(StatusOf(wreck) & kObjectStatusDeleted, 0u);

    // The moved light's name changed, the light chosen in the history.
    ASSERT_EQ(History().size(), 3);
    ASSERT_NO_FATAL_FAILURE(ClickHistory(1));
    EXPECT_TRUE(FormMU->MemoMUHistory->toPlainText().contains(QStringLiteral("Light")))
        << FormMU->MemoMUHistory->toPlainText().toStdString();
    Click(FormMU->BtnMUAttributesEdit);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    ChooseRow(FormMU->ListMUAttributes, 0);
    Type(FormMU->EditMUAttrValue, QStringLiteral("Moved light"));
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUAttrSave);
    const QStringList history = History();
    ASSERT_EQ(history.size(), 4) << history.join(QLatin1Char('\n')).toStdString();
    // Under the cell each object once, under it its updates in the order they were made.
    EXPECT_EQ(history, (QStringList{ClassNameOf(17) + QStringLiteral(": Added"),
                                    ClassNameOf(75) + QStringLiteral(": Moved"),
                                    ClassNameOf(75) + QStringLiteral(": Modified"),
                                    ClassNameOf(159) + QStringLiteral(": Deleted")}));
    EXPECT_NE(StatusOf(light) & kObjectStatusModified, 0u);
    ASSERT_NO_FATAL_FAILURE(CheckHistoryLevels());
    SavePicture(FormMU, "manual_update_history.png");
    // Asks for a fresh drawing, so that the wait covers one made after the last change and the
    // picture shows the updates.
    ChartRedrawPending = true;
    ASSERT_TRUE(WaitForSettledChart());
    SavePicture(Form1->MapPanel, "manual_update_chart.png");

    // The cell as imported is unchanged underneath.
    {
        // Opens the chart store directly, below the layer that adds the manual updates. There the
        // buoy must be missing and the wreck must not be marked deleted, although the running
        // program shows both changes.
        auto store = ce::ChartStore::Open(QDir(home.path()).filePath(QStringLiteral("Charts/Noaa")), false);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->FeatureByGuid(buoy));
        const auto storedWreck = store->FeatureByGuid(wreck);
        ASSERT_TRUE(storedWreck);
        EXPECT_EQ(storedWreck->flags & kObjectStatusDeleted, 0u);
    }

    // The program started again: the updates are there, and in service mode one is taken back.
    FormMU->hide();
    // The inspector outlives the main window in this test, so the object it holds is let go before
    // the program that supplied it is taken down.
    CM93Inspector->selectedObject.Reset();
    delete AlarmDlg;
    delete Form1;
    ResetStartupState();
    // A service marker on a drive.
    const QString drive = home.file(QStringLiteral("drive_D"));
    ASSERT_TRUE(QDir().mkpath(drive));
    // The Drives section points letter D at a folder of the test home, so the search for the
    // marker needs no real drive. An empty file is enough: its name is what counts, and
    // ServiceMode is checked once the window is open.
    ASSERT_TRUE(EditIniFile(home.file(QStringLiteral("Corvana.ini")), [&](IniDocument& doc) {
        doc.SetValue("Drives", "D", drive.toStdString());
        return true;
    }));
    QFile marker(QDir(drive).filePath(QStringLiteral("dravn.xxx")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // StartUp alone and not Start, which would lay out the home folder again: the second run has
    // to find the update file just as the first one left it.
    ASSERT_NO_FATAL_FAILURE(StartUp());
    EXPECT_EQ(StatusOf(buoy), kObjectStatusManualUpdate | kObjectStatusAdded);
    EXPECT_NE(StatusOf(wreck) & kObjectStatusDeleted, 0u);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(ServiceMarkers.ServiceMode);
    ASSERT_EQ(History().size(), 4);
    // An object's updates go back from the object, the latest first; an update alone is not taken back.
    ASSERT_NO_FATAL_FAILURE(ClickHistory(3));
    EXPECT_FALSE(FormMU->BtnMUReject->isEnabled());
    ASSERT_NO_FATAL_FAILURE(ClickObject(2));
    ASSERT_TRUE(FormMU->BtnMUReject->isEnabled());
    Click(FormMU->BtnMUReject);
    EXPECT_EQ(History().size(), 3);
    // The two rejections end differently. The wreck is part of the cell and simply loses its
    // deleted mark, while the buoy existed as a manual update alone, so the database no longer has
    // it and StatusOf gives 0xFFFFFFFF.
    EXPECT_EQ(StatusOf(wreck) & kObjectStatusDeleted, 0u);
    ASSERT_NO_FATAL_FAILURE(ClickObject(0));
    Click(FormMU->BtnMUReject);
    EXPECT_EQ(StatusOf(buoy), 0xFFFFFFFFu);
    EXPECT_EQ(History().size(), 2);

    // The light hidden, then shown again: the button says what it will do, the light's name says it is
    // hidden while it is.
    ASSERT_NO_FATAL_FAILURE(ClickObject(0));
    EXPECT_EQ(FormMU->BtnMUShowHideObject->text(), QStringLiteral("Hide"));
    Click(FormMU->BtnMUShowHideObject);
    EXPECT_NE(StatusOf(light) & kObjectStatusRemoved, 0u);
    ASSERT_EQ(Nodes(1).size(), 1);
    EXPECT_EQ(Nodes(1)[0]->text(0), ClassNameOf(75) + QStringLiteral(" (Removed from display)"));
    ASSERT_NO_FATAL_FAILURE(ClickHistory(2));
    EXPECT_EQ(FormMU->BtnMUShowHideObject->text(), QStringLiteral("Show"));
    Click(FormMU->BtnMUShowHideObject);
    EXPECT_EQ(StatusOf(light) & kObjectStatusRemoved, 0u);
    // Showing the light again adds a fourth update and leaves the Hidden one in place: the history
    // keeps what was done, and the status of the object gives the sum of it.
    EXPECT_EQ(History(), (QStringList{ClassNameOf(75) + QStringLiteral(": Moved"),
                                      ClassNameOf(75) + QStringLiteral(": Modified"),
                                      ClassNameOf(75) + QStringLiteral(": Hidden"),
                                      ClassNameOf(75) + QStringLiteral(": Shown")}));
    EXPECT_EQ(Nodes(1)[0]->text(0), ClassNameOf(75));
    // The history read again has nothing chosen: nothing to work on.
    EXPECT_EQ(FormMU->windowTitle(), QStringLiteral("Manual Update"));
    for (QPushButton* b : {FormMU->BtnMUHighlight, FormMU->BtnMUAttributesEdit, FormMU->BtnMUMetricsEdit,
                           FormMU->BtnMUDeleteObject, FormMU->BtnMUShowHideObject})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// A name is changed on the base edition, then the cell's own updates are imported over it. The
// change must still apply, and the history must warn that it was made on an older issue.
TEST_F(ManualUpdateWindowTest, AnUpdateImportedSinceFlagsTheManualUpdatesOfTheOlderIssue)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    CORVI_REQUIRE_SHARED(first, "enc/US4MD81M/US4MD81M.001");
    ASSERT_NO_FATAL_FAILURE(Start({BaseCellAlone(base)}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // Any light of the cell, renamed.
    RefPtr<IGeoDataSet> ds;
    ASSERT_EQ(Noaa()->OpenDataSet(ce::MakeDatasetKey("US4MD81M"), ds.Put()), S_OK);
    RefPtr<IGeoObjectIterator> it;
    ASSERT_EQ(ds->GetObjectIterator(75, 0, it.Put()), S_OK); // LIGHTS
    RefPtr<IGeoObject> light;
    ASSERT_EQ(it->Next(1, light.Put(), nullptr), S_OK);
    GUID id;
    light->GetGuid(&id);
    // The change goes straight through the update interface, without the window and its questions.
    // The window does not learn of it by itself here, hence the ReloadHistory call after the
    // commit.
    RefPtr<IManualUpdate> updates = Noaa().As<IManualUpdate>();
    std::int32_t code[] = {116};
    Variant value[] = {Variant::Bstr(u"Renamed")};
    // Values and codes run in parallel, followed by how many pairs to take: here one, code 116
    // (the object's name) with "Renamed".
    const GeoAttributeArrays attributes{value, code, 1, 0};
    ASSERT_EQ(updates->UpdateObject(nullptr, &id, kUpdateAttributes, 0, &attributes, 0, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(updates->CommitUpdates(nullptr), S_OK);
    FormMU->ReloadHistory();
    EXPECT_EQ(History(), QStringList{ClassNameOf(75) + QStringLiteral(": Modified")});

    // The cell's updates, as the chart loader imports them; the database opened again.
    {
        // Store and importer live in this block, so both are closed before the running database is
        // opened again to read the new issue. The importer works on the store and must not outlive
        // it.
        auto store = ce::ChartStore::Open(QDir(home.path()).filePath(QStringLiteral("Charts/Noaa")), false);
        ce::Importer importer(*store);
        // Any status but Refused will do, because the shared folder also holds the base cell that
        // the database already has.
        for (const auto& r : importer.Import(QFileInfo(first).absolutePath()))
            ASSERT_NE(r.status, ce::ImportResult::Status::Refused) << r.Summary();
    }
    ASSERT_EQ(Noaa()->Open(u"Noaa"), S_OK);
    FormMU->ReloadHistory();
    ASSERT_EQ(History().size(), 1);
    EXPECT_TRUE(
        HistoryLine(0)->text(0).endsWith(QStringLiteral(" (made on an older issue of the cell: check)")))
        << HistoryLine(0)->text(0).toStdString();
    // Still applied: the light keeps its new name.
    RefPtr<IGeoObject> again;
    // Found by the id from before the import. The same object must still carry the changed name,
    // so the manual update is laid over the new issue and not replaced by it.
    ASSERT_EQ(Noaa()->GetObject(id, again.Put()), S_OK);
    RefPtr<IGeoAttribute> name;
    Variant v;
    ASSERT_EQ(again->GetAttribute(116, name.Put()), S_OK);
    name->GetValue(&v);
    EXPECT_EQ(v.bstrVal, u"Renamed");
}

// The dialog is worked like an operator would: database, a wrong folder, then the right one. The
// messages at the end are raised by calling the dialog's own handlers, so they do not depend on an
// import that fails.
TEST_F(ManualUpdateWindowTest, ChartUpdateDialogAppliesUpdateFilesAndShowsUpdatedObjects)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    CORVI_REQUIRE_SHARED(first, "enc/US4MD81M/US4MD81M.001");
    ASSERT_NO_FATAL_FAILURE(Start({BaseCellAlone(base)}));
    Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
    ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbSetup, kSetupCm93Update));
    ASSERT_TRUE(Cm93Update && Cm93Update->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Cm93Update));
    EXPECT_EQ(
        Cm93Update->windowTitle(),
        QStringLiteral("C-Map CM93/3 update (send email update orders to updates@chart-service.example)"));
    TUpdatesPanel* panel = Cm93Update->UpdatesPanelAX1;
    EXPECT_EQ(panel->font().family(), QStringLiteral("Arial Narrow")) << "the chart manager's small font";
    EXPECT_EQ(panel->font().pointSize(), 12);
    // The panel offers the chart manager's loaded databases in its order.
    std::string offered;
    for (int i = 0; i < panel->ComboUpdDatabase->count(); ++i)
        offered += panel->ComboUpdDatabase->itemText(i).toStdString() + ";";
    EXPECT_EQ(offered, g_MapManager->GetDatabaseList());
    const int noaa = panel->ComboUpdDatabase->findText(QStringLiteral("Noaa"));
    ASSERT_GE(noaa, 0);
    panel->ComboUpdDatabase->setCurrentIndex(noaa);
    EXPECT_EQ(Cm93Update->currentDatabase, "Noaa");

    // A folder that is not there: the system's text for a missing file.
    Type(panel->EditUpdFolder, QStringLiteral("/nowhere/at/all"));
    Click(panel->BtnUpdApply);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, QStringLiteral("CMap Update"));
    EXPECT_EQ(boxes.back().text, QStringLiteral("No such file or directory"));

    // The cell's updates applied.
    Type(panel->EditUpdFolder, QFileInfo(first).absolutePath());
    Click(panel->BtnUpdApply);
    SAFEARRAY* info = nullptr;
    ASSERT_EQ(Noaa()->GetDataSetInfo(ce::MakeDatasetKey("US4MD81M"), &info), S_OK);
    std::uint16_t update = 0;
    // The cell's update number stands in bytes 26 and 27 of the dataset information. It is copied
    // out because the data is a plain run of bytes. A cell without updates has 0 there, so any
    // number above it shows that the files were applied.
    std::memcpy(&update, info->data.data() + 26, 2);
    SafeArrayDestroy(info);
    EXPECT_GT(update, 0);
    SavePicture(Cm93Update, "chart_update_dialog.png");

    // Remarks and the question box.
    const QString empty;
    Cm93Update->UpdatesPanelAX1Notify(1, &empty);
    EXPECT_EQ(boxes.back().text, QStringLiteral("No Remark"));
    // The start value 7 shows whether a call writes the result. Progress code 4 must leave it
    // alone, while code 8 opens the box and must replace it with the answer, which is 2 for the
    // third button.
    int result = 7;
    Cm93Update->UpdatesPanelAX1S57UpdatesProgress(4, result, QStringLiteral("ignored"));
    EXPECT_EQ(result, 7);
    auto* box = Cm93Update->findChild<TUpdateMsgDlg*>(QStringLiteral("UpdateMsgDlg"));
    ASSERT_TRUE(box);
    // Armed before the call that opens the box, since that call returns when the box has been
    // answered. The timer fires in the loop in which the box waits.
    QTimer::singleShot(0, box, [box] {
        SavePicture(box, "update_message.png");
        QTest::mouseClick(box->Button3, Qt::LeftButton);
    });
    Cm93Update->UpdatesPanelAX1S57UpdatesProgress(8, result,
                                                  QStringLiteral("US4MD81M.002 cannot be applied"));
    EXPECT_EQ(result, 2);
    Cm93Update->hide();
}

} // namespace

// Looks for the catalogue of object types in both places where it may lie, then uses the one it
// found to check the Add page: groups, geometry buttons, text search and the default values of a
// new object.
TEST_F(ManualUpdateWindowTest, ObjectTypesComeFromTheCatalogueOfTheProgramOrTheChartSystemFolder)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}, false));
    // Neither in the program folder nor in the chart system's: said, and nothing to add.
    const std::size_t before = boxes.size();
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().text, QStringLiteral("Error: Couldn't read SYSTEM\\HTML\\ManUpdate.htm"));
    EXPECT_EQ(boxes.back().caption, QStringLiteral("Manual Update"));
    Click(FormMU->BtnMUAddNew);
    EXPECT_EQ(FormMU->TreeObjectTypes->topLevelItemCount(), 0);
    EXPECT_FALSE(FormMU->BtnMUAddOk->isEnabled());
    Click(FormMU->BtnMUAddCancel);
    FormMU->hide();

    // In the chart system's folder: read from there without a word, the next time the window opens.
    const QString system = home.file(QStringLiteral("ChartSystem"));
    ASSERT_TRUE(QDir().mkpath(system + QStringLiteral("/SYSTEM/HTML")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVI_MANUAL_UPDATE_CATALOGUE),
                            system + QStringLiteral("/SYSTEM/HTML/ManUpdate.htm")));
    // The chart system's folder is given by the KeyPath value of the registry. The length passed
    // includes the closing null, as a REG_SZ value needs, and the path ends with a slash, to which
    // SYSTEM/HTML/ManUpdate.htm is added.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, ce::DatabaseRegistry::kEnumKey, 0, nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string folder = system.toStdString() + "/";
    ASSERT_EQ(RegSetValueEx(key, "KeyPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                            DWORD(folder.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // The window was hidden, so opening it makes it look for the catalogue again. An unchanged
    // number of boxes proves that this time it was found and nothing was said.
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(boxes.size(), before + 1);
    Click(FormMU->BtnMUAddNew);
    QStringList groups;
    for (int i = 0; i < FormMU->TreeObjectTypes->topLevelItemCount(); ++i)
        groups << FormMU->TreeObjectTypes->topLevelItem(i)->text(0);
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Buoys"), QStringLiteral("Beacons"),
                                   QStringLiteral("Lights"), QStringLiteral("Dangers"),
                                   QStringLiteral("Areas and lines"), QStringLiteral("Other objects")}));
    // A group is no type to add.
    ChooseType(QStringLiteral("Buoys"));
    EXPECT_FALSE(FormMU->BtnMUAddOk->isEnabled());

    // Geometry buttons from the type's letters: each letter enables its own, the last one is chosen.
    struct Case {
        const char* type;
        bool point, line, area;
        QRadioButton* chosen;
    };
    // Wreck and Anchorage area both allow a point and an area, yet the first starts on the point
    // and the second on the area. That difference comes from the order of the letters in the
    // catalogue, so a type's letters must not be sorted.
    const Case cases[] = {
        {"Wreck", true, false, true, FormMU->RadioMUAddPoint},
        {"Obstruction", true, true, true, FormMU->RadioMUAddPoint},
        {"Anchorage area", true, false, true, FormMU->RadioMUAddArea},
        {"Submarine cable", false, true, false, FormMU->RadioMUAddLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_NO_FATAL_FAILURE(ChooseType(QString::fromLatin1(c.type)));
        EXPECT_EQ(FormMU->RadioMUAddPoint->isEnabled(), c.point);
        EXPECT_EQ(FormMU->RadioMUAddLine->isEnabled(), c.line);
        EXPECT_EQ(FormMU->RadioMUAddArea->isEnabled(), c.area);
        EXPECT_TRUE(c.chosen->isChecked());
        EXPECT_TRUE(FormMU->BtnMUAddOk->isEnabled());
    }

    // Find goes on from the chosen node, round to the start; text found nowhere is said.
    Type(FormMU->EditMUAddFind, QStringLiteral("CARDINAL"));
    QTest::keyClick(FormMU->EditMUAddFind, Qt::Key_Return);
    ASSERT_TRUE(FormMU->TreeObjectTypes->currentItem());
    EXPECT_EQ(FormMU->TreeObjectTypes->currentItem()->text(0), QStringLiteral("Cardinal buoy"));
    Click(FormMU->BtnMUAddFind);
    EXPECT_EQ(FormMU->TreeObjectTypes->currentItem()->text(0), QStringLiteral("Cardinal beacon"));
    Click(FormMU->BtnMUAddFind);
    EXPECT_EQ(FormMU->TreeObjectTypes->currentItem()->text(0), QStringLiteral("Cardinal buoy"));
    Type(FormMU->EditMUAddFind, QStringLiteral("Zebra"));
    Click(FormMU->BtnMUAddFind);
    // The message quotes the text in small letters although "Zebra" was typed, so the expected
    // text has to be written that way.
    EXPECT_EQ(boxes.back().text, QStringLiteral("Cannot find the item 'zebra' you're searching for"));

    // A safe water buoy starts with the catalogue's defaults: spherical, red and white.
    ASSERT_NO_FATAL_FAILURE(ChooseType(QStringLiteral("Safe water buoy")));
    Click(FormMU->BtnMUAddOk);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageMetrics);
    ClickChart(ScreenOf(kNewBuoy));
    Click(FormMU->BtnMUMetricsSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    QStringList lines;
    for (int i = 0; i < FormMU->ListMUAttributes->count(); ++i)
        lines << FormMU->ListMUAttributes->item(i)->text();
    ASSERT_GE(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Buoy shape : 3"))) << lines[1].toStdString();
    // Lists show their values' meanings.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Colour : ") +
                                    QString::fromStdString(ce::S57Dictionary::Instance().ValueText(75, 3))))
        << lines[2].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("Colour pattern : ") +
                            QString::fromStdString(ce::S57Dictionary::Instance().ValueText(76, 2)));
    SavePicture(FormMU, "manual_update_catalogue_defaults.png");
    // Cancelled, not saved; then answered.
    QTimer::singleShot(0, FormMU, [] {
        if (FormMUModifiedBy->isVisible())
            QTest::mouseClick(FormMUModifiedBy->m_cancel, Qt::LeftButton);
    });
    // The timer above cancels the question that this click opens. No record may be made, and the
    // attributes page must stay open with its entries, so that the next click can save the same
    // object.
    Click(FormMU->BtnMUAttrSave);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    AnswerModifiedBy(QStringLiteral("Bosun"));
    Click(FormMU->BtnMUAttrSave);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].objl, 18); // BOYSAW
    EXPECT_EQ(History(), QStringList{ClassNameOf(18) + QStringLiteral(": Added")});

    // An object of a class the catalogue does not name cannot be changed: the button is off.
    ASSERT_NO_FATAL_FAILURE(Inspect(kWreck, "DEPARE"));
    EXPECT_FALSE(FormMU->BtnMUAttributesEdit->isEnabled());
    // Clicks the button although it is off: the page must not change even then, which covers more
    // than the look of the button.
    Click(FormMU->BtnMUAttributesEdit);
    EXPECT_EQ(FormMU->CurrentPage(), TFormMU::kPageInitial);
    EndQuery();
    CM93Inspector->hide();
}

// Two names are remembered before the dialog opens, so the one offered tells whether the latest
// counts. The typed "Pilot" must then become a remembered name as well.
TEST_F(ManualUpdateWindowTest, ModifiedByOffersTheLatestRespondentAndNeedsAName)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(RememberRespondent("Master"));
    ASSERT_TRUE(RememberRespondent("Mate"));
    ASSERT_NO_FATAL_FAILURE(Inspect(kWreck, "WRECKS"));
    // The latest respondent is offered; an empty name is refused and the dialog stays; then one is typed.
    QString offered;
    int asked = 0;
    // The function posts itself again until the dialog is visible, which is why it is a
    // std::function that refers to itself. It works on locals of the test by reference; that holds
    // because the Click below returns after the dialog has been answered.
    std::function<void()> answer = [&] {
        if (!FormMUModifiedBy->isVisible()) {
            QTimer::singleShot(0, FormMU, answer);
            return;
        }
        offered = FormMUModifiedBy->m_list->currentText();
        // Text and chosen line are both cleared, since the box could otherwise still hand over the
        // name of the line that was chosen.
        FormMUModifiedBy->m_list->setEditText(QString());
        FormMUModifiedBy->m_list->setCurrentIndex(-1);
        QTest::mouseClick(FormMUModifiedBy->m_ok, Qt::LeftButton);
        // The refusal is the newest box at this moment, so the count remembered here points just
        // past it, and the check after the click reads entry asked - 1. Later boxes do not disturb
        // that.
        asked = static_cast<int>(boxes.size());
        EXPECT_TRUE(FormMUModifiedBy->isVisible());
        FormMUModifiedBy->m_list->setEditText(QStringLiteral("Pilot"));
        QTest::mouseClick(FormMUModifiedBy->m_ok, Qt::LeftButton);
    };
    // Armed before the delete. The question whether to delete comes first and is answered by the
    // messages timer, while this function keeps posting itself until the name is asked for.
    QTimer::singleShot(0, FormMU, answer);
    Click(FormMU->BtnMUDeleteObject);
    EndQuery();
    CM93Inspector->hide();
    EXPECT_EQ(offered, QStringLiteral("Mate"));
    ASSERT_GE(asked, 1);
    EXPECT_EQ(boxes[static_cast<std::size_t>(asked) - 1].text, QStringLiteral("Name is Mandatory Attribute"));
    ASSERT_EQ(Records().size(), 1u);
    std::string latest;
    EXPECT_EQ(RespondentNames(&latest), (std::vector<std::string>{"Master", "Mate", "Pilot"}));
    EXPECT_EQ(latest, "Pilot");
    // Hiding asks nobody.
    ASSERT_NO_FATAL_FAILURE(ClickHistory(0));
    // No answer is armed for this click, so the second record can be there on return just because
    // hiding does not ask for a name.
    Click(FormMU->BtnMUShowHideObject);
    EXPECT_EQ(Records().size(), 2u);
}

namespace {

// The values of a list attribute as the update stored them.
std::vector<int> StoredList(const ce::ManualUpdateRecord& r, std::int32_t code)
{
    // A list is stored as 16-bit numbers with the low byte first, so the bytes 3, 0, 4, 0 give {3,
    // 4}. A single byte left at the end is ignored. The result is empty when the attributes cannot
    // be read, when the code is absent and when the list holds nothing, so an empty result does
    // not tell these apart.
    ce::BlobAttributes attributes;
    std::vector<int> out;
    if (!ce::DecodeAttributeList(r.attributes.data(), r.attributes.size(), &attributes))
        return out;
    for (const ce::BlobAttribute& a : attributes)
        if (a.code == code && (a.value.vt & VT_ARRAY) && a.value.parray)
            for (std::size_t i = 0; i + 1 < a.value.parray->data.size(); i += 2)
                out.push_back(a.value.parray->data[i] | (a.value.parray->data[i + 1] << 8));
    return out;
}

// The lines show the names of the values, while the numbers stand in the items' user data. They
// come back in the order of the lines, which for chosen values is the order that gets stored.
std::vector<int> ListValues(QListWidget* list)
{
    std::vector<int> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->data(Qt::UserRole).toInt());
    return out;
}

// Finds a line by its value, because lines move up as others are taken out of the list. The tests
// also use the -1 to show that a value is no longer offered.
int LineOfValue(QListWidget* list, int value)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == value)
            return i;
    return -1;
}

// Gives the first text stored under the code. An attribute that is absent, or is stored as
// something other than text, gives an empty string.
std::u16string StoredText(const ce::ManualUpdateRecord& r, std::int32_t code)
{
    ce::BlobAttributes attributes;
    if (ce::DecodeAttributeList(r.attributes.data(), r.attributes.size(), &attributes))
        for (const ce::BlobAttribute& a : attributes)
            if (a.code == code && a.value.vt == VT_BSTR)
                return a.value.bstrVal;
    return {};
}

} // namespace

// Adds an object of a class from the catalogue's group "Other objects". What its attributes page
// offers is compared with the dictionary, so the test covers classes for which no default values
// or rows are written down here.
TEST_F(ManualUpdateWindowTest, AClassBeyondTheMarksIsAddedWithTheAttributesAndValuesOfItsClass)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    constexpr std::int32_t kCategoryOfMooring = 40;
    // The chart stays where it is for the click that places the object, and takes it as a click.
    SetAutoMode(false);
    if (AlarmMgr)
        AlarmMgr->AcknowledgeAll();
    Click(FormMU->BtnMUAddNew);
    // A class the harbour cell holds: found by name, any geometry, a point at first.
    Type(FormMU->EditMUAddFind, QStringLiteral("mooring/warping"));
    QTest::keyClick(FormMU->EditMUAddFind, Qt::Key_Return);
    ASSERT_TRUE(FormMU->TreeObjectTypes->currentItem());
    EXPECT_EQ(FormMU->TreeObjectTypes->currentItem()->text(0), QStringLiteral("Mooring/warping facility"));
    ASSERT_TRUE(FormMU->TreeObjectTypes->currentItem()->parent());
    EXPECT_EQ(FormMU->TreeObjectTypes->currentItem()->parent()->text(0), QStringLiteral("Other objects"));
    EXPECT_TRUE(FormMU->RadioMUAddLine->isEnabled());
    EXPECT_TRUE(FormMU->RadioMUAddArea->isEnabled());
    EXPECT_TRUE(FormMU->RadioMUAddPoint->isChecked());
    SavePicture(FormMU, "manual_update_add_other_object.png");
    Click(FormMU->BtnMUAddOk);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageMetrics);
    ClickChart(ScreenOf(kNewBuoy));
    Click(FormMU->BtnMUMetricsSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);

    // The class's own attributes; the category offers the values of the class, by name.
    QStringList lines;
    // The row is looked for by its caption, since its place depends on how many attributes the
    // class has before it. A -1 left here fails the check after the loop, which then prints the
    // lines that were found.
    int category = -1;
    for (int i = 0; i < FormMU->ListMUAttributes->count(); ++i) {
        lines << FormMU->ListMUAttributes->item(i)->text();
        if (lines.back().startsWith(QStringLiteral("Category of mooring/warping facility")))
            category = i;
    }
    ASSERT_GE(category, 0) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(lines.size(), 10);
    ChooseRow(FormMU->ListMUAttributes, category);
    ASSERT_TRUE(FormMU->ComboMUAttrValue->isVisible());
    EXPECT_EQ(FormMU->ComboMUAttrValue->count(), 7);
    EXPECT_EQ(FormMU->ComboMUAttrValue->itemText(FormMU->ComboMUAttrValue->findData(3)),
              QString::fromStdString(ce::S57Dictionary::Instance().ValueText(kCategoryOfMooring, 3)));
    ASSERT_NO_FATAL_FAILURE(Choose(FormMU->ComboMUAttrValue, FormMU->ComboMUAttrValue->findData(3)));
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUAttrSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageInitial);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(History(), QStringList{QStringLiteral("Mooring/warping facility: Added")});
    ce::BlobAttributes attributes;
    ASSERT_TRUE(
        ce::DecodeAttributeList(Records()[0].attributes.data(), Records()[0].attributes.size(), &attributes));
    const auto stored = std::find_if(attributes.begin(), attributes.end(),
                                     [](const ce::BlobAttribute& a) { return a.code == kCategoryOfMooring; });
    ASSERT_NE(stored, attributes.end());
    // The -1 is what comes back for a value that is not a number, so a category stored in an
    // unusable form fails this check as well.
    EXPECT_EQ(stored->value.ToInt64(-1), 3);
}

// The window's own words when the chosen object has gone.
TEST_F(ManualUpdateWindowTest, WithoutAChosenObjectNothingIsChangedAndTheWindowSaysHowToChooseOne)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    SetAutoMode(false);
    if (AlarmMgr)
        AlarmMgr->AcknowledgeAll();
    // Returns the text of a message raised by this very click, or nothing when the number of boxes
    // did not grow. Without the count, a message from an earlier round of the loop would pass for
    // a new one.
    const auto said = [&](QPushButton* button) {
        const std::size_t before = boxes.size();
        Click(button);
        return boxes.size() > before ? boxes.back().text : QString();
    };
    const QString noSelection = QStringLiteral("There is no selected object! \n\rTo select an object please "
                                               "select an update object on the history tree.");
    // The inspector picked the wreck, then went away: the buttons stay, the object is gone; after the
    // message the window works on the history's choice, which is none.
    for (QPushButton* button :
         {FormMU->BtnMUDeleteObject, FormMU->BtnMUAttributesEdit, FormMU->BtnMUMetricsEdit}) {
        // The wreck is picked afresh for each button, because after the message the window falls
        // back on the history's choice and the buttons go off. Hiding the inspector is what takes
        // the object away.
        ASSERT_NO_FATAL_FAILURE(Inspect(kWreck, "WRECKS"));
        EndQuery();
        CM93Inspector->hide();
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_EQ(said(button), noSelection) << button->objectName().toStdString();
        EXPECT_EQ(FormMU->CurrentPage(), TFormMU::kPageInitial);
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    }

    EXPECT_TRUE(Records().empty());
}

// Four corners typed anticlockwise are kept as one closed ring running clockwise; edited again, the area
// shows its four corners, not the closing point.
TEST_F(ManualUpdateWindowTest, AnAreaOfFourCornersIsKeptAsAClosedClockwiseRingAndEditedAsItsCorners)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    SetAutoMode(false);
    if (AlarmMgr)
        AlarmMgr->AcknowledgeAll();
    Click(FormMU->BtnMUAddNew);
    ASSERT_NO_FATAL_FAILURE(ChooseType(QStringLiteral("Anchorage area")));
    Click(FormMU->RadioMUAddArea);
    Click(FormMU->BtnMUAddOk);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageMetrics);
    // Half the side of the square in degrees. The corners go south-west, south-east, north-east,
    // north-west, which is anticlockwise on the chart, so the save has to turn the ring round.
    constexpr double d = 0.002;
    for (const LatLon at :
         {LatLon{kNewBuoy.lat - d, kNewBuoy.lon - d}, LatLon{kNewBuoy.lat - d, kNewBuoy.lon + d},
          LatLon{kNewBuoy.lat + d, kNewBuoy.lon + d}, LatLon{kNewBuoy.lat + d, kNewBuoy.lon - d}})
        ClickChart(ScreenOf(at));
    Click(FormMU->BtnMUMetricsSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUAttrSave);
    ASSERT_EQ(Records().size(), 1u);

    // The stored shape is taken apart down to its points: type 3 is an area, with one face, one
    // ring and one edge. Five points for four corners means that the first is repeated at the end
    // to close the ring.
    IntGeoObject::CMetricsEntry stored;
    const ce::Bytes blob = Records()[0].metrics;
    ASSERT_GT(stored.Read(blob.data(), blob.size()), 0u);
    ASSERT_EQ(stored.Type(), 3);
    ASSERT_EQ(stored.Faces()->Count(), 1);
    const IntGeoObject::CRingEntry* ring = stored.Faces()->First()->rings.First();
    ASSERT_TRUE(ring);
    ASSERT_EQ(ring->edges.Count(), 1);
    const IntGeoObject::CEdgeEntry* edge = ring->edges.First();
    ASSERT_EQ(edge->pointCount, 5);
    EXPECT_EQ(edge->points[0], edge->points[4]);
    // The closing point is left out of the call, so the direction is worked out from the four
    // corners. The result is nonzero for a clockwise ring.
    EXPECT_NE(GetRingOrientation(edge->points.get(), 4), 0) << "clockwise";

    ASSERT_NO_FATAL_FAILURE(ClickHistory(0));
    ASSERT_TRUE(FormMU->BtnMUMetricsEdit->isEnabled());
    Click(FormMU->BtnMUMetricsEdit);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageMetrics);
    // Captions, four corners, the place of a new one, "*".
    EXPECT_EQ(FormMU->GridMUMetrics->rowCount(), 7);
    Click(FormMU->BtnMUMetricsCancel);
}

TEST_F(ManualUpdateWindowTest, ColoursOfABuoyAreChosenOnTheMultiAttributePageStoredShownAndChangedAgain)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // An attribute code. The same number 75 elsewhere in these tests is the class code of lights;
    // the two number ranges have nothing to do with each other.
    constexpr std::int32_t kColour = 75;
    Click(FormMU->BtnMUAddNew);
    ASSERT_NO_FATAL_FAILURE(ChooseType(QStringLiteral("Lateral buoy")));
    Click(FormMU->BtnMUAddOk);
    ClickChart(ScreenOf(kNewBuoy));
    Click(FormMU->BtnMUMetricsSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    // Colour holds a list: shown, not typed; "Edit" opens its page.
    ChooseRow(FormMU->ListMUAttributes, 3);
    EXPECT_TRUE(FormMU->ListMUAttributes->item(3)->text().startsWith(QStringLiteral("Colour")));
    EXPECT_TRUE(FormMU->EditMUAttrValue->isReadOnly());
    ASSERT_TRUE(FormMU->BtnMUAttrValueEdit->isVisible());
    Click(FormMU->BtnMUAttrValueEdit);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageMultiAttribute);
    EXPECT_TRUE(FormMU->LblMultiAttrCaption->text().startsWith(QStringLiteral("Edit Attribute: Colour")));
    // Every allowed value is offered (1 to 13), none chosen yet.
    EXPECT_EQ(FormMU->ListMultiAttrAvailable->count(), 13);
    EXPECT_EQ(FormMU->ListMultiAttrSelected->count(), 0);
    // Red by a double click, green with the arrow; chosen in that order.
    QListWidget* available = FormMU->ListMultiAttrAvailable;
    const int red = LineOfValue(available, 3);
    ASSERT_GE(red, 0);
    // The single click makes red the current line, then the double click moves it over. Green goes
    // the other way, by line and arrow, so both ways of choosing are covered.
    QTest::mouseClick(available->viewport(), Qt::LeftButton, {},
                      available->visualItemRect(available->item(red)).center());
    QTest::mouseDClick(available->viewport(), Qt::LeftButton, {},
                       available->visualItemRect(available->item(red)).center());
    available->setCurrentRow(LineOfValue(available, 4));
    Click(FormMU->BtnMultiAttrAdd);
    // The order of choosing is kept, and a chosen value leaves the offered list: 13 less 2 is 11.
    EXPECT_EQ(ListValues(FormMU->ListMultiAttrSelected), (std::vector<int>{3, 4}));
    EXPECT_EQ(available->count(), 11);
    SavePicture(FormMU, "manual_update_multi_attribute.png");
    // Cancel keeps the value as it was.
    Click(FormMU->BtnMultiAttrCancel);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    EXPECT_TRUE(FormMU->EditMUAttrValue->text().isEmpty());
    // Opened again after Cancel, the page must offer red and green once more. Both are looked up
    // by value, and were one still missing, the lookup would give -1 and the arrow would have no
    // line to move.
    Click(FormMU->BtnMUAttrValueEdit);
    available->setCurrentRow(LineOfValue(available, 3));
    Click(FormMU->BtnMultiAttrAdd);
    available->setCurrentRow(LineOfValue(available, 4));
    Click(FormMU->BtnMultiAttrAdd);
    Click(FormMU->BtnMultiAttrOk);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    const QString shown = FormMU->EditMUAttrValue->text();
    // Two colours are joined by one separator, so a single ", " means that both names are shown.
    // The same text must then end the attribute's line and appear in the history.
    EXPECT_EQ(shown.count(QStringLiteral(", ")), 1) << shown.toStdString();
    EXPECT_TRUE(FormMU->ListMUAttributes->item(3)->text().endsWith(shown));
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUAttrSave);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(StoredList(Records()[0], kColour), (std::vector<int>{3, 4}));
    // The history shows the colours by their names.
    ASSERT_NO_FATAL_FAILURE(ClickHistory(0));
    EXPECT_TRUE(FormMU->MemoMUHistory->toPlainText().contains(QStringLiteral("Colour : ") + shown))
        << FormMU->MemoMUHistory->toPlainText().toStdString();

    // Opened again: the stored values stand chosen in their order; red taken away, then all: no colour.
    Click(FormMU->BtnMUAttributesEdit);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    ChooseRow(FormMU->ListMUAttributes, 3);
    Click(FormMU->BtnMUAttrValueEdit);
    QListWidget* selected = FormMU->ListMultiAttrSelected;
    EXPECT_EQ(ListValues(selected), (std::vector<int>{3, 4}));
    EXPECT_EQ(LineOfValue(available, 3), -1);
    QTest::mouseClick(selected->viewport(), Qt::LeftButton, {},
                      selected->visualItemRect(selected->item(0)).center());
    QTest::mouseDClick(selected->viewport(), Qt::LeftButton, {},
                       selected->visualItemRect(selected->item(0)).center());
    EXPECT_EQ(ListValues(selected), (std::vector<int>{4}));
    EXPECT_GE(LineOfValue(available, 3), 0);
    Click(FormMU->BtnMultiAttrOk);
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUAttrSave);
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(StoredList(Records()[1], kColour), (std::vector<int>{4}));
    ASSERT_NO_FATAL_FAILURE(ClickHistory(1));
    Click(FormMU->BtnMUAttributesEdit);
    ChooseRow(FormMU->ListMUAttributes, 3);
    Click(FormMU->BtnMUAttrValueEdit);
    selected->setCurrentRow(0);
    Click(FormMU->BtnMultiAttrRemove);
    Click(FormMU->BtnMultiAttrOk);
    EXPECT_TRUE(FormMU->EditMUAttrValue->text().isEmpty());
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUAttrSave);
    ASSERT_EQ(Records().size(), 3u);
    EXPECT_TRUE(StoredList(Records()[2], kColour).empty());
}

TEST_F(ManualUpdateWindowTest, AnObjectFromANoticeToMarinersGoesIntoTheChartTheNoticeNames)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    Click(FormMU->BtnMUAddNew);
    ASSERT_NO_FATAL_FAILURE(ChooseType(QStringLiteral("Wreck")));
    QCheckBox* fromNotice = FormMU->CheckMUAddFromNotice;
    // The click goes 6 pixels in from the left edge, onto the box itself. The middle of a wide
    // check box can lie beyond its text, where a click does nothing.
    QTest::mouseClick(fromNotice, Qt::LeftButton, {}, QPoint(6, fromNotice->height() / 2));
    ASSERT_TRUE(fromNotice->isChecked());
    Click(FormMU->BtnMUAddOk);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageFromMariner);
    // The databases, the agencies of their charts with the agency's name, and the charts.
    EXPECT_EQ(FormMU->ComboMUMarinerDatabase->currentText(), QStringLiteral("Noaa"));
    ASSERT_EQ(FormMU->ComboMUMarinerAgency->count(), 1);
    EXPECT_EQ(FormMU->ComboMUMarinerAgency->currentData().toInt(), 550);
    EXPECT_FALSE(FormMU->EditMUMarinerAgency->text().isEmpty());
    EXPECT_EQ(FormMU->ComboMUMarinerSource->currentText(), QStringLiteral("US5AK5SI.000"));
    SavePicture(FormMU, "manual_update_from_notice.png");

    // Missing texts are named; a "No" to the question adds nothing.
    struct Case {
        const char* notice;
        bool yes;
        const char* said;
    };
    // The first case leaves the notice empty, and the message names the missing field; it is a
    // plain message, so the answer does not matter. The second fills the field and says No to the
    // question. In both cases the page stays open.
    const Case cases[] = {
        {"", true, "Please provide valid values for Descriptor "},
        {"NtM 12/26 wreck", false, "Do you want to add an object to the Chart 'US5AK5SI.000'?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        Type(FormMU->EditMUMarinerNotice, QString::fromLatin1(c.notice));
        answerYes = c.yes;
        const std::size_t before = boxes.size();
        Click(FormMU->BtnMUMarinerOk);
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back().text, QString::fromLatin1(c.said));
        EXPECT_EQ(FormMU->CurrentPage(), TFormMU::kPageFromMariner);
    }
    // The notice typed in the last case is still in the field, so only the answer changes before
    // Ok is clicked again. The question is photographed on this pass.
    answerYes = true;
    messagePicture = QStringLiteral("manual_update_message.png");
    Click(FormMU->BtnMUMarinerOk);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageMetrics);
    EXPECT_EQ(FormMU->BtnMUMetricsSave->text(), QStringLiteral("Continue"));
    // The chart was brought into view.
    ChartRedrawPending = true;
    ASSERT_TRUE(WaitForSettledChart());
    ClickChart(ScreenOf(kNewBuoy));
    Click(FormMU->BtnMUMetricsSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUAttrSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageInitial);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(ce::CellNameOf(Records()[0].updateId), "US5AK5SI");
    const std::u16string agency = FormMU->ComboMUMarinerAgency->currentText().toStdU16String();
    // Code 45003 keeps where the object came from: the notice text, two spaces, the agency as the
    // list shows it, a backslash and the chart's file name. The agency is read from the list,
    // which still holds the choice.
    EXPECT_EQ(StoredText(Records()[0], 45003), u"NtM 12/26 wreck  " + agency + u"\\US5AK5SI.000");
    EXPECT_EQ(History(), QStringList{ClassNameOf(159) + QStringLiteral(": Added")});

    // Cancelled on the page: back to the start, nothing added.
    Click(FormMU->BtnMUAddNew);
    ASSERT_NO_FATAL_FAILURE(ChooseType(QStringLiteral("Wreck")));
    // Ticked a second time, and the next page is again the one for the notice, so the Add page has
    // started with the box cleared.
    QTest::mouseClick(fromNotice, Qt::LeftButton, {}, QPoint(6, fromNotice->height() / 2));
    Click(FormMU->BtnMUAddOk);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageFromMariner);
    Click(FormMU->BtnMUMarinerShow);
    Click(FormMU->BtnMUMarinerCancel);
    EXPECT_EQ(FormMU->CurrentPage(), TFormMU::kPageInitial);
    EXPECT_EQ(Records().size(), 1u);
}

TEST_F(ManualUpdateWindowTest, TheUpdateReviewMarksAMovedLightWhereItIsAndWhereItWas)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // The light moved as the operator does it, then the window put away so that the chart shows whole.
    ASSERT_NO_FATAL_FAILURE(Inspect(kLight, "LIGHTS"));
    GUID light;
    CM93Inspector->selectedObject->GetGuid(&light);
    Click(FormMU->BtnMUMetricsEdit);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageMetrics);
    EndQuery();
    ClickChart(ScreenOf(kLightMovedTo));
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUMetricsSave);
    ASSERT_NE(StatusOf(light) & kObjectStatusChanged, 0u);
    CM93Inspector->hide();
    FormMU->hide();

    // The review of the chart settings: the operator's own period around today, one days before, off.
    const double today =
        std::floor(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() / 86400000.0 + 25569.0);
    TChartSettingsPanel* panel = Form1->pnCSMain;
    ASSERT_TRUE(panel);
    // Pixels within 15 of a place: of a colour, or differing from another picture.
    const auto count = [](const QImage& image, TPoint at, const std::function<bool(int, int)>& counts) {
        int n = 0;
        for (int y = at.y - 15; y <= at.y + 15; ++y)
            for (int x = at.x - 15; x <= at.x + 15; ++x)
                n += image.rect().contains(x, y) && counts(x, y) ? 1 : 0;
        return n;
    };
    const auto show = [&](int period, double from, double to) {
        panel->cbCSUpdate->setCurrentIndex(period);
        // Setting the index from code does not make a combo box emit activated, which Qt keeps for
        // a choice by the user, so the signal is sent by hand.
        emit panel->cbCSUpdate->activated(period);
        // The end is set before and again after the start. The pair thus ends up as from and to
        // even if setting one day moves the other, whichever way the period shifts from one call
        // to the next.
        SetPickerDay(panel->dtpCSUpdateStop, to);
        SetPickerDay(panel->dtpCSUpdateStart, from);
        SetPickerDay(panel->dtpCSUpdateStop, to);
        // Runs the timer's work directly instead of waiting for its turn. The next line can then
        // check at once whether the review has followed the settings.
        Form1->iTimers1Timer3(nullptr);
        EXPECT_EQ(updatereview::IsOn(g_map), period != 0);
        ChartRedrawPending = true;
        EXPECT_TRUE(WaitForSettledChart());
        return Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The reference picture, with the review off. It shows the light's old place as it looks
    // without an earlier version drawn there.
    const QImage plain = show(0, today - 1, today + 1);
    // A period around today must mark the light, one that ended two days ago must not, and the
    // first period with the review off must not either. The last case follows marked ones, so it
    // also proves that switching off clears the marks.
    const struct {
        int period; // 0 off, 10 the operator's own
        double from, to;
        bool marked;
    } cases[] = {{10, today - 1, today + 1, true},
                 {10, today - 30, today - 2, false},
                 {0, today - 1, today + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from - today);
        const QImage picture = show(c.period, c.from, c.to);
        const std::vector<GUID> marked = c.marked ? std::vector<GUID>{light} : std::vector<GUID>{};
        EXPECT_EQ(updatereview::ReviewedObjects(g_map), marked);
        EXPECT_EQ(updatereview::ReviewedPreviousVersions(g_map), marked);
        // The light where it is now in the colour of an update; where it was, where nothing is drawn without
        // the review, its earlier version.
        const int now = count(picture, ScreenOf(kLightMovedTo), [&](int x, int y) {
            return picture.pixel(x, y) == present::kReviewUpdatedColour;
        });
        const int before = count(picture, ScreenOf(kLight),
                                 [&](int x, int y) { return picture.pixel(x, y) != plain.pixel(x, y); });
        EXPECT_EQ(now > 0, c.marked) << now;
        // Marked means more than 20 changed pixels, unmarked means fewer than 5. The second check
        // binds just the unmarked cases, for which it puts 0 aside and uses the real count; a
        // count from 5 to 20 therefore fails either way.
        EXPECT_EQ(before > 20, c.marked) << before;
        EXPECT_LT(c.marked ? 0 : before, 5);
        if (c.marked)
            SavePicture(Form1->MapPanel, "update_review_moved_light.png");
    }
}

TEST_F(ManualUpdateWindowTest, TheMessageFormShowsOnlyTheButtonsOfItsKind)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_TRUE(FormMUMessage);
    struct Case {
        int kind;
        bool yes, ok, no;
    };
    // The Ok kind comes twice, around the question, so the last round proves that Yes and No are
    // hidden again and Ok is back. The buttons are asked with isHidden, because isVisible is false
    // for a button whose form is not on the screen.
    for (const Case& c :
         {Case{TFormMUMessage::kOk, false, true, false}, Case{TFormMUMessage::kYesNo, true, false, true},
          Case{TFormMUMessage::kOk, false, true, false}}) {
        FormMUMessage->SetMessage(QStringLiteral("Update is not hidden"), c.kind);
        EXPECT_EQ(FormMUMessage->LabelMessage->text(), QStringLiteral("Update is not hidden"));
        EXPECT_EQ(!FormMUMessage->BtnYes->isHidden(), c.yes);
        EXPECT_EQ(!FormMUMessage->BtnOk1->isHidden(), c.ok);
        EXPECT_EQ(!FormMUMessage->BtnNo->isHidden(), c.no);
        EXPECT_TRUE(FormMUMessage->BtnOk2->isHidden());
        EXPECT_TRUE(FormMUMessage->BtnCancel->isHidden());
    }
}

// Compares the objects the review highlights with a list worked out here from the store's version
// tables, for periods before, on and around the day of the cell's first update.
TEST_F(ManualUpdateWindowTest, TheUpdateReviewHighlightsWhatTheCellsUpdatesOfThePeriodChanged)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    CORVI_REQUIRE_SHARED(first, "enc/US4MD81M/US4MD81M.001");
    ASSERT_NO_FATAL_FAILURE(Start({BaseCellAlone(base)}));
    // The review on with the operator's own period before any update came: the cell is drawn and its
    // database's update list names nothing.
    TChartSettingsPanel* panel = Form1->pnCSMain;
    ASSERT_TRUE(panel);
    const int own = panel->cbCSUpdate->count() - 1;
    ASSERT_EQ(own, 10);
    panel->cbCSUpdate->setCurrentIndex(own);
    emit panel->cbCSUpdate->activated(own);
    const double today =
        std::floor(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() / 86400000.0 + 25569.0);
    SetPickerDay(panel->dtpCSUpdateStop, today);
    // The period reaches back 20000 days, about 54 years, so an empty review cannot be put down to
    // dates outside it. The cause has to be that no updates are there yet.
    SetPickerDay(panel->dtpCSUpdateStart, today - 20000);
    SetPickerDay(panel->dtpCSUpdateStop, today);
    Form1->iTimers1Timer3(nullptr);
    ASSERT_TRUE(updatereview::IsOn(g_map));
    ASSERT_EQ(g_MapManager->CentreViewsOnDataset(27, "Noaa", ce::MakeDatasetKey("US4MD81M")), S_OK);
    ChartRedrawPending = true;
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_TRUE(updatereview::ReviewedObjects(g_map).empty());
    // The cell's updates imported (the import announces the change, so the list is read again); the first
    // one's issue date, and what the updates of a period inserted or changed that is there now.
    double issued = 0.0;
    std::vector<ce::DatasetVersionRow> versions;
    std::vector<ce::FeatureVersionRow> changes;
    {
        auto store = ce::ChartStore::Open(QDir(home.path()).filePath(QStringLiteral("Charts/Noaa")), false);
        ce::Importer importer(*store);
        for (const auto& r : importer.Import(QFileInfo(first).absolutePath()))
            ASSERT_NE(r.status, ce::ImportResult::Status::Refused) << r.Summary();
        // Both tables are copied while the store is open. The expected lists are built from these
        // copies after the store has been closed.
        versions = store->VersionsOfCell("US4MD81M");
        changes = store->FeatureVersionsOfCell("US4MD81M");
    }
    // The day of update 1 is the point from which the periods below are counted. If the import did
    // not bring that update, issued stays 0 and the assertion ends the test.
    for (const ce::DatasetVersionRow& v : versions)
        if (v.updateNumber == 1)
            issued = std::floor(v.issueOleDate);
    ASSERT_GT(issued, 0.0);
    ASSERT_EQ(Noaa()->Open(u"Noaa"), S_OK);
    // A change counts when its update was issued in the period, with the last day included whole:
    // for from and to equal to issued, that is from issued up to but not including issued + 1.
    // Update number 0 is the base edition and is left out, as are deletions (operation 2) and
    // objects no longer in the database. An object changed by two updates is listed once.
    const auto changedWithin = [&](double from, double to) {
        std::vector<GUID> out;
        for (const ce::FeatureVersionRow& f : changes) {
            const bool inPeriod =
                std::any_of(versions.begin(), versions.end(), [&](const ce::DatasetVersionRow& v) {
                    return v.updateNumber == f.updateNumber && v.updateNumber > 0 && v.issueOleDate >= from &&
                           v.issueOleDate < to + 1;
                });
            RefPtr<IGeoObject> o;
            if (inPeriod && f.operation != 2 && std::find(out.begin(), out.end(), f.guid) == out.end() &&
                Noaa()->GetObject(f.guid, o.Put()) == S_OK)
                out.push_back(f.guid);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    // Makes sure that something was changed on that day. With an empty list, the cases that expect
    // a highlight would have nothing to show.
    ASSERT_FALSE(changedWithin(issued, issued).empty());
    ASSERT_EQ(g_MapManager->CentreViewsOnDataset(27, "Noaa", ce::MakeDatasetKey("US4MD81M")), S_OK);

    // The operator's own period: the update's day, or days before it.
    struct Case {
        double from, to;
        bool reviewed;
    };
    // Filled by the first case, whose period ends before the update. The later cases compare their
    // pictures with it, so the case without a highlight has to stay first.
    QImage withoutHighlight;
    for (const Case& c : {Case{issued - 30, issued - 1, false}, Case{issued, issued, true},
                          Case{issued - 1, issued + 4000, true}}) {
        SCOPED_TRACE(c.from - issued);
        SetPickerDay(panel->dtpCSUpdateStop, c.to);
        SetPickerDay(panel->dtpCSUpdateStart, c.from);
        SetPickerDay(panel->dtpCSUpdateStop, c.to);
        Form1->iTimers1Timer3(nullptr);
        ASSERT_TRUE(updatereview::IsOn(g_map));
        ChartRedrawPending = true;
        ASSERT_TRUE(WaitForSettledChart());
        std::vector<GUID> reviewed = updatereview::ReviewedObjects(g_map);
        // The review promises no order that the test could rely on, so both sides are sorted
        // before they are compared.
        std::sort(reviewed.begin(), reviewed.end());
        EXPECT_EQ(reviewed, changedWithin(c.from, c.to));
        EXPECT_EQ(reviewed.empty(), !c.reviewed);
        // The highlight shows on the chart.
        const QImage picture = Form1->MapPanel->grab().toImage();
        if (c.reviewed) {
            EXPECT_NE(picture, withoutHighlight);
            SavePicture(Form1->MapPanel, "update_review_chart.png");
        } else {
            withoutHighlight = picture;
        }
    }
    // Off again: nothing highlighted.
    panel->cbCSUpdate->setCurrentIndex(0);
    emit panel->cbCSUpdate->activated(0);
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(updatereview::IsOn(g_map));
    ChartRedrawPending = true;
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_TRUE(updatereview::ReviewedObjects(g_map).empty());
}

namespace {

// A generated cell of two lateral buoys, Alpha and Bravo, within its coverage.
constexpr LatLon kAlpha{54.500, 10.500};
constexpr LatLon kBravo{54.505, 10.510};

// Writes edition 1 without updates: two buoys on nodes of their own and a coverage area around
// them. Returns false when the writer reports an error at the start or the end, or when no file is
// there afterwards. The writer's state is read before Close.
bool WriteTwoBuoyCell(const QString& path)
{
    cetest::TestCellWriter w(path, {"S57_CSCL=12000", "S57_INTU=5", "S57_AGEN=550", "S57_EDTN=1",
                                    "S57_UPDN=0", "S57_ISDT=20240102", "S57_UADT=20240101"});
    if (!w.ok())
        return false;
    // Longitude comes first in this text form, while LatLon holds latitude first. Alpha becomes
    // "POINT (10.500000 54.500000)".
    const auto point = [](LatLon p) {
        return "POINT (" + std::to_string(p.lon) + " " + std::to_string(p.lat) + ")";
    };
    w.IsolatedNode(1, point(kAlpha).c_str());
    w.IsolatedNode(2, point(kBravo).c_str());
    // Nodes 10 and 11 are opposite corners of the coverage rectangle, and each edge runs from 10
    // to 11 by way of one of the other two. Both buoys lie inside: longitudes 10.500 and 10.510
    // between 10.48 and 10.53, latitudes 54.500 and 54.505 between 54.49 and 54.515.
    w.ConnectedNode(10, 10.48, 54.49);
    w.ConnectedNode(11, 10.53, 54.515);
    w.Edge(20, 10, 11, {{10.53, 54.49}});
    w.Edge(21, 10, 11, {{10.48, 54.515}});
    for (const auto& [fidn, node, name] : {std::tuple{2001, 1, "Alpha"}, std::tuple{2002, 2, "Bravo"}}) {
        cetest::TestFeature buoy = cetest::MakeFeature("BOYLAT", 17, fidn, 1, {{110, node}});
        buoy.attributes = {{"BOYSHP", "2"}, {"CATLAM", "2"}, {"COLOUR", "4"}, {"OBJNAM", name}};
        w.Feature(buoy);
    }
    // Both edges run from node 10 to node 11, so the second is used in reverse (the 2 after 21).
    // The ring then goes out along edge 20 and back along edge 21, and closes.
    cetest::TestFeature coverage =
        cetest::MakeFeature("M_COVR", 302, 2003, 3, {{130, 20, 1, 1}, {130, 21, 2, 1}});
    coverage.attributes = {{"CATCOV", "1"}};
    w.Feature(coverage);
    const bool written = w.ok();
    w.Close();
    return written && QFile::exists(path);
}

} // namespace

// Chart updates imported while the program runs: the first renames buoy Alpha and deletes Bravo, the second
// renames Alpha again. The review of a period highlights Alpha as each update of the period left it and draws
// what they changed or deleted as it was before, Bravo where it was though the chart no longer has it;
// Alpha's change by the first update, changed again by the second, is its previous state then.
TEST_F(ManualUpdateWindowTest, TheUpdateReviewShowsWhatAnUpdateChangedOrDeletedAsItWasBefore)
{
    const QString baseFolder = home.file(QStringLiteral("Generated"));
    const QString updateFolder = home.file(QStringLiteral("GeneratedUpdate"));
    ASSERT_TRUE(QDir().mkpath(baseFolder) && QDir().mkpath(updateFolder));
    const QString base = QDir(baseFolder).filePath(QStringLiteral("ZZ5REVIW.000"));
    ASSERT_TRUE(WriteTwoBuoyCell(base));
    ASSERT_NO_FATAL_FAILURE(Start({base}));
    // Built from the same numbers the cell was written with: agency 550, feature numbers 2001 and
    // 2002, and the cell's name. If one is changed in WriteTwoBuoyCell, these ids no longer match.
    const GUID alpha = ce::MakeObjectGuid(550, 2001, 1, "ZZ5REVIW");
    const GUID bravo = ce::MakeObjectGuid(550, 2002, 1, "ZZ5REVIW");

    // The updates of 1 March and 1 April 2024 imported into the program's database.
    ASSERT_TRUE(cetest::WriteTestUpdate(
        base, QDir(updateFolder).filePath(QStringLiteral("ZZ5REVIW.001")), "ZZ5REVIW", 1, "20240301",
        {{1, 17, 1, 2001, 3, 2, {{116, "Charlie"}}}, {2, 17, 1, 2002, 2, 2, {}}}));
    ASSERT_TRUE(cetest::WriteTestUpdate(base, QDir(updateFolder).filePath(QStringLiteral("ZZ5REVIW.002")),
                                        "ZZ5REVIW", 2, "20240401",
                                        {{1, 17, 1, 2001, 3, 3, {{116, "Delta"}}}}));
    {
        auto store = ce::ChartStore::Open(QDir(home.path()).filePath(QStringLiteral("Charts/Noaa")), false);
        ASSERT_TRUE(store);
        ce::Importer importer(*store);
        // Stricter than the other tests, which accept anything but Refused: this folder holds
        // nothing but the two updates, and both have to be taken in for the expected lists to
        // hold.
        for (const auto& r : importer.Import(updateFolder))
            ASSERT_EQ(r.status, ce::ImportResult::Status::Imported) << r.Summary();
    }
    ASSERT_EQ(Noaa()->Open(u"Noaa"), S_OK);
    RefPtr<IGeoObject> gone;
    ASSERT_NE(Noaa()->GetObject(bravo, gone.Put()), S_OK);
    // Days counted from the OLE day zero, the form in which the pickers take them. The two updates
    // come out as 45352 and 45383, 31 days apart.
    const double first = QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1));
    const double second = QDate(1899, 12, 30).daysTo(QDate(2024, 4, 1));

    // The operator's own period in the chart settings.
    TChartSettingsPanel* panel = Form1->pnCSMain;
    ASSERT_TRUE(panel);
    const int own = panel->cbCSUpdate->count() - 1;
    ASSERT_EQ(own, 10);
    panel->cbCSUpdate->setCurrentIndex(own);
    emit panel->cbCSUpdate->activated(own);
    ASSERT_EQ(g_MapManager->CentreViewsOnDataset(27, "Noaa", ce::MakeDatasetKey("ZZ5REVIW")), S_OK);
    const auto show = [&](double from, double to) {
        SetPickerDay(panel->dtpCSUpdateStop, to);
        SetPickerDay(panel->dtpCSUpdateStart, from);
        SetPickerDay(panel->dtpCSUpdateStop, to);
        Form1->iTimers1Timer3(nullptr);
        EXPECT_TRUE(updatereview::IsOn(g_map));
        ChartRedrawPending = true;
        EXPECT_TRUE(WaitForSettledChart());
        return Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Pixels within 15 of a place that differ between two pictures.
    const auto differing = [](const QImage& a, const QImage& b, TPoint at) {
        int n = 0;
        for (int y = at.y - 15; y <= at.y + 15; ++y)
            for (int x = at.x - 15; x <= at.x + 15; ++x)
                n += a.rect().contains(x, y) && a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return n;
    };
    // The review is on here too, with a period that ends the day before the first update. A
    // difference from this picture thus comes from the objects reviewed and not from switching the
    // review on.
    const QImage plain = show(first - 30, first - 1);
    EXPECT_TRUE(updatereview::ReviewedObjects(g_map).empty());
    EXPECT_TRUE(updatereview::ReviewedPreviousVersions(g_map).empty());
    // On the first day Alpha was changed and Bravo deleted, so there is one updated object and two
    // earlier states. The second day changed Alpha alone. Over both days Alpha is listed twice as
    // updated, once for each update, but once among the earlier states. After the second day
    // nothing is left to show.
    const struct {
        double from, to;
        std::vector<GUID> updated, previous;
    } cases[] = {
        {first, first, {alpha}, {alpha, bravo}},
        {second, second, {alpha}, {alpha}},
        {first, second, {alpha, alpha}, {alpha, bravo}},
        {second + 1, second + 30, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from - first);
        const QImage picture = show(c.from, c.to);
        EXPECT_EQ(updatereview::ReviewedObjects(g_map), c.updated);
        EXPECT_EQ(updatereview::ReviewedPreviousVersions(g_map), c.previous);
        // Two earlier states occur in just those cases whose period holds the deletion, so the
        // size tells whether Bravo has to be drawn. As in the moved light's test, a count from 5
        // to 20 fails either way.
        const bool bravoShown = c.previous.size() == 2;
        const int atBravo = differing(picture, plain, ScreenOf(kBravo));
        EXPECT_EQ(atBravo > 20, bravoShown) << atBravo;
        EXPECT_LT(bravoShown ? 0 : atBravo, 5);
        EXPECT_EQ(differing(picture, plain, ScreenOf(kAlpha)) > 20, !c.updated.empty());
        if (c.from == first && c.to == first)
            SavePicture(Form1->MapPanel, "update_review_deleted_buoy.png");
    }
}

namespace {

// A lateral buoy of US5AK5SI that carries a light.
constexpr LatLon kLightedBuoy{59.5916119, -151.4362822};

// Gives the ids of the objects related to this one, in the order the database lists them; the
// tests compare that order too. The result is empty when the object is gone, when its relations
// cannot be listed and when it has no parts.
std::vector<GUID> PartsOf(IGeoDatabase* db, const GUID& id)
{
    std::vector<GUID> out;
    RefPtr<IGeoObject> o;
    RefPtr<IEnumGeoObjectRelations> related;
    if (db->GetObject(id, o.Put()) != S_OK || o->EnumRelations(related.Put()) != S_OK)
        return out;
    RefPtr<IGeoObject> part;
    while (related->Next(1, part.Put(), nullptr) == S_OK) {
        GUID g;
        part->GetGuid(&g);
        out.push_back(g);
    }
    return out;
}

// Returns the value as stored, with its type. An attribute that is not there gives an empty
// Variant, which is how the date test sees that no date was kept.
Variant StoredValue(const ce::ManualUpdateRecord& r, std::int32_t code)
{
    ce::BlobAttributes attributes;
    if (ce::DecodeAttributeList(r.attributes.data(), r.attributes.size(), &attributes))
        for (const ce::BlobAttribute& a : attributes)
            if (a.code == code)
                return a.value;
    return {};
}

// Works for any tree, since it asks the node for its own. Unlike ClickNodeOf it does not check for
// null or that the click landed, so the caller has to pass an existing node.
void ClickNode(QTreeWidgetItem* node)
{
    QTreeWidget* tree = node->treeWidget();
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

// Aims at the box on the left and not at the middle of the widget, where a wide check box may not
// react.
void ClickMark(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

// A buoy with parts is one object to the operator but several records in the store. The test
// counts both sides through adding, changing and rejecting, and follows the relation between buoy
// and parts.
TEST_F(ManualUpdateWindowTest, ABuoyIsAddedWithItsLightAndTopmarkAsOneObjectChangedAndTakenBackWhole)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // Service mode, as the main window hands it to the window (a marker on a drive, see above).
    FormMU->ServiceMode = true;
    Click(FormMU->BtnMUAddNew);
    ASSERT_NO_FATAL_FAILURE(ChooseType(QStringLiteral("Lateral buoy")));
    Click(FormMU->BtnMUAddOk);
    ClickChart(ScreenOf(kNewBuoy));
    Click(FormMU->BtnMUMetricsSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    // The buoy and the parts it may carry.
    ASSERT_TRUE(FormMU->PanelMUAttrComplex->isVisible());
    EXPECT_FALSE(FormMU->LblMUAttrCaption->isVisible());
    // These widgets stay the same through the test, so the pointers can be kept. The tree's root
    // item is different: it is fetched again when the page has been opened for the second time.
    QTreeWidget* tree = FormMU->TreeComplexAttributes;
    QListWidget* list = FormMU->ListMUAttributes;
    QComboBox* parts = FormMU->ComboMUAttrComplex;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Lateral buoy"));
    EXPECT_FALSE(FormMU->BtnMUAttrComplexDel->isEnabled());
    ASSERT_EQ(parts->count(), 2);
    EXPECT_EQ(parts->itemText(0), QStringLiteral("Light"));
    EXPECT_EQ(parts->itemText(1), QStringLiteral("Topmark"));
    ChooseRow(list, 0);
    Type(FormMU->EditMUAttrValue, QStringLiteral("Lit buoy"));
    // A light and a topmark; a second topmark is refused, a second light is not.
    struct Step {
        const char* part;
        int parts;
    };
    // The expected counts 1, 2, 2, 3 show the refusal: the second topmark leaves the count at 2,
    // while the second light is accepted.
    for (const Step& step : {Step{"Light", 1}, Step{"Topmark", 2}, Step{"Topmark", 2}, Step{"Light", 3}}) {
        ASSERT_NO_FATAL_FAILURE(Choose(parts, parts->findText(QString::fromLatin1(step.part))));
        Click(FormMU->BtnMUAttrComplexAdd);
        EXPECT_EQ(root->childCount(), step.parts) << step.part;
    }
    // The part added is chosen, with its own attributes.
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(tree->currentItem(), root->child(2));
    EXPECT_TRUE(FormMU->BtnMUAttrComplexDel->isEnabled());
    EXPECT_TRUE(list->item(2)->text().startsWith(QStringLiteral("Light characteristic")));
    // The second light taken off again after a yes.
    Click(FormMU->BtnMUAttrComplexDel);
    EXPECT_EQ(boxes.back().text, QStringLiteral("Do you really want to delete the Light ?"));
    EXPECT_EQ(root->childCount(), 2);
    EXPECT_EQ(tree->currentItem(), root);
    // The light's character by name; its period and range typed, numbers read as far as they go.
    ClickNode(root->child(0));
    ChooseRow(list, 2);
    ASSERT_NO_FATAL_FAILURE(Choose(FormMU->ComboMUAttrValue, FormMU->ComboMUAttrValue->findData(2)));
    ChooseRow(list, 4);
    EXPECT_TRUE(FormMU->NumericValue);
    // The number is read up to the first character that does not belong to it: "4.5 s" becomes 4.5
    // and is shown as "4.50" when the row is chosen again, and "12nm" becomes 12. The stored
    // values below are checked as numbers.
    Type(FormMU->EditMUAttrValue, QStringLiteral("4.5 s"));
    ChooseRow(list, 5);
    Type(FormMU->EditMUAttrValue, QStringLiteral("12nm"));
    ChooseRow(list, 4);
    EXPECT_EQ(FormMU->EditMUAttrValue->text(), QStringLiteral("4.50"));
    SavePicture(FormMU, "manual_update_complex_object.png");
    // The buoy keeps its name while its parts are edited.
    ClickNode(root);
    EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("Lit buoy")))
        << list->item(0)->text().toStdString();
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUAttrSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageInitial);
    EXPECT_FALSE(FormMU->PanelMUAttrComplex->isVisible());
    // The buoy is saved first, then its parts in the order of the tree. The ids taken from these
    // three records serve for all the checks that follow.
    auto records = Records();
    ASSERT_EQ(records.size(), 3u);
    const GUID buoy = records[0].updateId, light = records[1].updateId, topmark = records[2].updateId;
    EXPECT_EQ(records[1].objl, 75);                       // LIGHTS
    EXPECT_EQ(records[2].objl, 144);                      // TOPMAR
    EXPECT_EQ(StoredValue(records[1], 107).iVal, 2);      // LITCHR
    EXPECT_EQ(StoredValue(records[1], 142).dblVal, 4.5);  // SIGPER
    EXPECT_EQ(StoredValue(records[1], 178).dblVal, 12.0); // VALNMR
    EXPECT_EQ(PartsOf(Noaa().Get(), buoy), (std::vector<GUID>{light, topmark}));
    EXPECT_EQ(History(), (QStringList{ClassNameOf(17) + QStringLiteral(": Added"),
                                      ClassNameOf(75) + QStringLiteral(": Added"),
                                      ClassNameOf(144) + QStringLiteral(": Added")}));
    ChartRedrawPending = true;
    ASSERT_TRUE(WaitForSettledChart());
    SavePicture(Form1->MapPanel, "manual_update_complex_chart.png");

    // Changed again: the tree holds the parts the chart relates to the buoy; the topmark taken off.
    ASSERT_NO_FATAL_FAILURE(ClickHistory(0));
    Click(FormMU->BtnMUAttributesEdit);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    // The page fills its tree from the chart each time it opens, so the old root is not used any
    // further.
    root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), ClassNameOf(75));
    EXPECT_EQ(root->child(1)->text(0), ClassNameOf(144));
    ClickNode(root->child(1));
    Click(FormMU->BtnMUAttrComplexDel);
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUAttrSave);
    records = Records();
    // Saving writes one record for the buoy and one for each part: the light in record 4 though
    // nothing in it was edited, and the topmark's deletion in record 5. Three earlier records and
    // three new ones make six.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[4].objectId, light);
    EXPECT_EQ(records[5].objectId, topmark);
    EXPECT_EQ(records[5].operation, kUpdateDelete);
    EXPECT_EQ(PartsOf(Noaa().Get(), buoy), (std::vector<GUID>{light}));
    EXPECT_NE(StatusOf(topmark) & kObjectStatusDeleted, 0u);
    // The relations are kept in the update file.
    EXPECT_EQ(
        ce::ManualUpdateStore(QDir(home.path()).filePath(QStringLiteral("Charts/Noaa"))).Relations().size(),
        4u);

    // The change taken back in service mode: the topmark is a part again, with the light's change.
    ASSERT_NO_FATAL_FAILURE(ClickObject(0));
    ASSERT_TRUE(FormMU->BtnMUReject->isEnabled());
    Click(FormMU->BtnMUReject);
    // One Reject takes back the whole last save, so the count falls from 6 to 3 and not to 5. The
    // second Reject does the same for the adding, after which neither buoy nor parts are known to
    // the database.
    EXPECT_EQ(Records().size(), 3u);
    EXPECT_EQ(PartsOf(Noaa().Get(), buoy), (std::vector<GUID>{light, topmark}));
    // The buoy taken back with its parts.
    ASSERT_NO_FATAL_FAILURE(ClickObject(0));
    Click(FormMU->BtnMUReject);
    EXPECT_TRUE(Records().empty());
    for (const GUID& id : {buoy, light, topmark})
        EXPECT_EQ(StatusOf(id), 0xFFFFFFFFu);
}

// Here buoy, light and their relation come from the imported cell. Changing the light through the
// buoy must be kept in the manual updates alone, with the relation neither lost nor doubled.
TEST_F(ManualUpdateWindowTest, TheLightOfABuoyInTheChartIsChangedAsItsPartAndTheCellKeepsItsOwn)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ShowChartAt(kLightedBuoy));
    ASSERT_NO_FATAL_FAILURE(Inspect(kLightedBuoy, "BOYLAT"));
    // The window names the object picked.
    EXPECT_EQ(FormMU->windowTitle(), QStringLiteral("Manual Update - Object inspector '") + ClassNameOf(17) +
                                         QStringLiteral("' object selected"));
    GUID buoy;
    CM93Inspector->selectedObject->GetGuid(&buoy);
    const std::vector<GUID> stored = PartsOf(Noaa().Get(), buoy);
    ASSERT_EQ(stored.size(), 1u);
    const GUID light = stored[0];
    const QString folder = QDir(home.path()).filePath(QStringLiteral("Charts/Noaa"));
    // Counted before the change, in the store itself, so that the end of the test can show that
    // saving added no relation to the imported cell.
    const std::size_t relationsStored = ce::ChartStore::Open(folder, false)->RelationsOf(buoy).size();
    Click(FormMU->BtnMUAttributesEdit);
    // By now the attributes page has taken over the object. The inspector may go from here on;
    // hidden before the click, it would have left the window without a chosen object.
    EndQuery();
    CM93Inspector->hide();
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    QTreeWidgetItem* root = FormMU->TreeComplexAttributes->topLevelItem(0);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childCount(), 1);
    ClickNode(root->child(0));
    ChooseRow(FormMU->ListMUAttributes, 0);
    Type(FormMU->EditMUAttrValue, QStringLiteral("Buoy light"));
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUAttrSave);
    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].objectId, buoy);
    EXPECT_EQ(records[1].objectId, light);
    EXPECT_EQ(StoredValue(records[1], 116).bstrVal, u"Buoy light");
    EXPECT_EQ(PartsOf(Noaa().Get(), buoy), stored);
    // The cell as imported keeps its light as it was, related as it was.
    auto chart = ce::ChartStore::Open(folder, false);
    ASSERT_TRUE(chart);
    const auto row = chart->FeatureByGuid(light);
    ASSERT_TRUE(row);
    // The same light is looked at twice. In the store it must not carry the modified mark, while
    // the running database, which lays the manual updates over the cell, must report it.
    EXPECT_EQ(row->flags & kObjectStatusModified, 0u);
    EXPECT_EQ(chart->RelationsOf(buoy).size(), relationsStored);
    EXPECT_NE(StatusOf(light) & kObjectStatusModified, 0u);
}

TEST_F(ManualUpdateWindowTest, DatesArePickedAPeriodIgnoresItsDayOrMonthAndTheCaptionNamesTheObject)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    Click(FormMU->BtnMUAddNew);
    ASSERT_NO_FATAL_FAILURE(ChooseType(QStringLiteral("Restricted area")));
    EXPECT_TRUE(FormMU->RadioMUAddArea->isChecked());
    Click(FormMU->BtnMUAddOk);
    // Three corners are the fewest an area may have.
    for (const LatLon& at : {kNewBuoy, LatLon{kNewBuoy.lat, kNewBuoy.lon + 0.004},
                             LatLon{kNewBuoy.lat - 0.002, kNewBuoy.lon + 0.002}})
        ClickChart(ScreenOf(at));
    Click(FormMU->BtnMUMetricsSave);
    ASSERT_EQ(FormMU->CurrentPage(), TFormMU::kPageAttributes);
    QListWidget* list = FormMU->ListMUAttributes;
    ASSERT_GE(list->count(), 7);
    // A date of no period: the date and its box, no "Ignore" boxes; no date yet.
    ChooseRow(list, 3);
    EXPECT_TRUE(list->item(3)->text().startsWith(QStringLiteral("Date start")));
    ASSERT_TRUE(FormMU->DateMUAttrValue->isVisible());
    EXPECT_FALSE(FormMU->EditMUAttrValue->isVisible());
    EXPECT_FALSE(FormMU->CheckMUAttrDayWild->isVisible());
    EXPECT_FALSE(FormMU->CheckMUAttrDateSet->isChecked());
    EXPECT_EQ(FormMU->DateMUAttrValue->date(), QDate::currentDate());
    // Setting the day alone does not store it: the tick in the box beside it says that there is a
    // date. The end of the period stays unticked and must come out empty.
    FormMU->DateMUAttrValue->setDate(QDate(2026, 5, 1));
    ClickMark(FormMU->CheckMUAttrDateSet);
    // The start of a period: "Ignore day" and "Ignore month" exclude each other.
    ChooseRow(list, 5);
    ASSERT_TRUE(FormMU->CheckMUAttrDayWild->isVisible());
    ASSERT_TRUE(FormMU->CheckMUAttrMonthWild->isVisible());
    FormMU->DateMUAttrValue->setDate(QDate(2026, 6, 15));
    ClickMark(FormMU->CheckMUAttrDateSet);
    struct Tick {
        QCheckBox* box;
        bool day, month;
    };
    // Day, month and day again: each tick must clear the other box. The row ends with the day
    // ignored, which the stored flags and the reopened page have to show.
    for (const Tick& c :
         {Tick{FormMU->CheckMUAttrDayWild, true, false}, Tick{FormMU->CheckMUAttrMonthWild, false, true},
          Tick{FormMU->CheckMUAttrDayWild, true, false}}) {
        ClickMark(c.box);
        EXPECT_EQ(FormMU->CheckMUAttrDayWild->isChecked(), c.day);
        EXPECT_EQ(FormMU->CheckMUAttrMonthWild->isChecked(), c.month);
    }
    SavePicture(FormMU, "manual_update_period_date.png");
    ChooseRow(list, 0);
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUAttrSave);
    ASSERT_EQ(Records().size(), 1u);
    const double start = StoredValue(Records()[0], 86).date;
    const double period = StoredValue(Records()[0], 119).date;
    // The whole part of a stored date is the day, and what floor cuts off carries the flags. The
    // plain date has 0x06; the start of the period has those bits and 0x28 besides. The day picked
    // is kept although it is ignored, so the page can show it again.
    EXPECT_EQ(ce::FlaggedDateFlags(start), 0x06);
    EXPECT_EQ(std::floor(start), ce::OleDateFromCivil(2026, 5, 1));
    EXPECT_EQ(ce::FlaggedDateFlags(period), 0x2E);
    EXPECT_EQ(std::floor(period), ce::OleDateFromCivil(2026, 6, 15));
    EXPECT_EQ(StoredValue(Records()[0], 118).vt, VT_EMPTY); // the end was left without a date

    // Chosen in the history: the caption names it; changed again, the dates come back as stored.
    ASSERT_NO_FATAL_FAILURE(ClickHistory(0));
    EXPECT_EQ(FormMU->windowTitle(), QStringLiteral("Manual Update - Manual update '") + ClassNameOf(112) +
                                         QStringLiteral("' object selected"));
    Click(FormMU->BtnMUAttributesEdit);
    ChooseRow(list, 5);
    EXPECT_TRUE(FormMU->CheckMUAttrDateSet->isChecked());
    EXPECT_EQ(FormMU->DateMUAttrValue->date(), QDate(2026, 6, 15));
    EXPECT_TRUE(FormMU->CheckMUAttrDayWild->isChecked());
    EXPECT_FALSE(FormMU->CheckMUAttrMonthWild->isChecked());
    // The start's date taken away.
    ChooseRow(list, 3);
    EXPECT_EQ(FormMU->DateMUAttrValue->date(), QDate(2026, 5, 1));
    ClickMark(FormMU->CheckMUAttrDateSet);
    ChooseRow(list, 0);
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUAttrSave);
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(StoredValue(Records()[1], 86).vt, VT_EMPTY);
    // Clearing one date must not touch the other: the start of the period keeps its flags through
    // the second save.
    EXPECT_EQ(ce::FlaggedDateFlags(StoredValue(Records()[1], 119).date), 0x2E);
    // The cell's line: the window's own caption again.
    QTreeWidget* history = FormMU->TreeUpdateHistory;
    ClickNode(history->topLevelItem(0));
    EXPECT_EQ(FormMU->windowTitle(), QStringLiteral("Manual Update"));
}

// Starts the program on an update file that cannot be read. The damaged file must be kept under a
// new name without replacing one kept earlier, the operator must be told once, and new updates
// must still reach the disk.
TEST_F(ManualUpdateWindowTest, ADamagedUpdateFileIsSaidAtStartKeptBesideAnEarlierOneAndWorkGoesOn)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    QString folder;
    // The file closes when the lambda returns, so the content is on the disk before the program
    // starts.
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    ASSERT_NO_FATAL_FAILURE(Start({cell}, true, [&](const QString& noaa) {
        folder = noaa;
        // The name the program would use first is already taken, so the damaged file has to become
        // .bad1. Both contents are compared later, which shows that neither was overwritten.
        write(QDir(noaa).filePath(QStringLiteral("manual-updates.dat.bad")), "set aside before");
        write(QDir(noaa).filePath(QStringLiteral("manual-updates.dat")), "damaged");
    }));
    const QString file = QDir(folder).filePath(QStringLiteral("manual-updates.dat"));
    const QString expected =
        QStringLiteral(
            "The manual updates could not be read and are not shown. The damaged file was kept as ") +
        file + QStringLiteral(".bad1");
    // The message may come after StartUp has returned, so events are processed until the timer has
    // recorded it. It is searched for among the boxes because others may have come before or after
    // it.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        QCoreApplication::processEvents();
        return std::any_of(boxes.begin(), boxes.end(),
                           [&](const RecordedBox& b) { return b.text == expected; });
    }));
    const auto said =
        std::find_if(boxes.begin(), boxes.end(), [&](const RecordedBox& b) { return b.text == expected; });
    EXPECT_EQ(said->caption, QStringLiteral("Manual Update"));
    EXPECT_EQ(
        std::count_if(boxes.begin(), boxes.end(), [&](const RecordedBox& b) { return b.text == expected; }),
        1);
    for (const auto& [name, content] :
         std::vector<std::pair<QString, QByteArray>>{{file + QStringLiteral(".bad"), "set aside before"},
                                                     {file + QStringLiteral(".bad1"), "damaged"}}) {
        QFile kept(name);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(kept.readAll(), content);
    }

    // The operator goes on: an update made now is kept.
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(History().isEmpty());
    ASSERT_NO_FATAL_FAILURE(Inspect(kWreck, "WRECKS"));
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUDeleteObject);
    EndQuery();
    CM93Inspector->hide();
    EXPECT_EQ(Records().size(), 1u);
    // A new store reads the file from the folder, so this record was written to disk. The line
    // above has looked at the running program's own list.
    EXPECT_EQ(ce::ManualUpdateStore(folder).Records().size(), 1u);
}

// Covers who may take back what: outside service mode an object whose update is old, in service
// mode a whole dataset. Each time No must change nothing.
TEST_F(ManualUpdateWindowTest, RejectAsksFirstTakesBackOldUpdatesAndInServiceModeAWholeDataset)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_FALSE(FormMU->ServiceMode);
    // The light renamed 100 days ago, the wreck today; made as the window makes them.
    ASSERT_NO_FATAL_FAILURE(Inspect(kLight, "LIGHTS"));
    GUID light;
    CM93Inspector->selectedObject->GetGuid(&light);
    EndQuery();
    ASSERT_NO_FATAL_FAILURE(Inspect(kWreck, "WRECKS"));
    GUID wreck;
    CM93Inspector->selectedObject->GetGuid(&wreck);
    EndQuery();
    CM93Inspector->hide();
    // Made through the update interface because the window would date both changes now. Code 45001
    // lets the test give the date of the change itself.
    RefPtr<IManualUpdate> updates = Noaa().As<IManualUpdate>();
    std::int32_t codes[] = {116, 45001};
    const double longAgo =
        QDateTime::currentDateTimeUtc().addDays(-100).toMSecsSinceEpoch() / 86400000.0 + 25569.0;
    Variant values[] = {Variant::Bstr(u"Old name"), Variant::Date(longAgo)};
    // Both sets use the same two arrays and differ in the count. With 2, the name and the date of
    // 100 days ago are taken; with 1, the name alone, so the wreck's update is a recent one.
    const GeoAttributeArrays old{values, codes, 2, 0};
    const GeoAttributeArrays recent{values, codes, 1, 0};
    ASSERT_EQ(updates->UpdateObject(nullptr, &light, kUpdateAttributes, 0, &old, 0, nullptr, nullptr), S_OK);
    ASSERT_EQ(updates->UpdateObject(nullptr, &wreck, kUpdateAttributes, 0, &recent, 0, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(updates->CommitUpdates(nullptr), S_OK);
    FormMU->ReloadHistory();
    ASSERT_EQ(History(), (QStringList{ClassNameOf(75) + QStringLiteral(": Modified"),
                                      ClassNameOf(159) + QStringLiteral(": Modified")}));

    // Outside service mode only the old one may be taken back from its object, never from the update
    // itself or the dataset.
    const struct {
        int object; // -1: the dataset
        bool update;
        bool rejectable;
    } cases[] = {{0, false, true}, {1, false, false}, {0, true, false}, {-1, false, false}};
    for (const auto& c : cases) {
        if (c.object < 0) {
            ASSERT_NO_FATAL_FAILURE(ClickDataset(0));
        } else if (c.update) {
            ASSERT_NO_FATAL_FAILURE(ClickNodeOf(Nodes(1)[c.object]->child(0)));
        } else {
            ASSERT_NO_FATAL_FAILURE(ClickObject(c.object));
        }
        EXPECT_EQ(FormMU->BtnMUReject->isEnabled(), c.rejectable) << c.object << c.update;
    }

    // Asked first: No keeps it, Yes takes it back.
    ASSERT_NO_FATAL_FAILURE(ClickObject(0));
    answerYes = false;
    Click(FormMU->BtnMUReject);
    EXPECT_EQ(boxes.back().text, QStringLiteral("Reject update ?"));
    EXPECT_EQ(Records().size(), 2u);
    answerYes = true;
    // After No the light is still chosen, so Reject can be clicked again at once.
    Click(FormMU->BtnMUReject);
    EXPECT_EQ(boxes.back().text, QStringLiteral("Reject update ?"));
    EXPECT_EQ(History(), QStringList{ClassNameOf(159) + QStringLiteral(": Modified")});

    // In service mode the dataset's updates go all at once, after the question.
    FormMU->ServiceMode = true;
    ASSERT_NO_FATAL_FAILURE(ClickDataset(0));
    ASSERT_TRUE(FormMU->BtnMUReject->isEnabled());
    answerYes = false;
    Click(FormMU->BtnMUReject);
    EXPECT_EQ(boxes.back().text, QStringLiteral("Reject all updates from the DataSet?"));
    EXPECT_EQ(Records().size(), 1u);
    answerYes = true;
    ASSERT_NO_FATAL_FAILURE(ClickDataset(0));
    Click(FormMU->BtnMUReject);
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(History().isEmpty());
    EXPECT_EQ(StatusOf(wreck) & kObjectStatusModified, 0u);
}

// Follows the buttons through what an object's state allows: hidden, it can be shown again;
// deleted, it can be hidden or shown; of a class that has no manual updates, nothing.
TEST_F(ManualUpdateWindowTest, AHiddenOrDeletedObjectIsNotChangedAgainAndTheInspectorSaysWhatMayBeDone)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000");
    ASSERT_NO_FATAL_FAILURE(Start({cell}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // The light hidden after the inspector picked it.
    ASSERT_NO_FATAL_FAILURE(Inspect(kLight, "LIGHTS"));
    EXPECT_EQ(FormMU->BtnMUShowHideObject->text(), QStringLiteral("Hide"));
    Click(FormMU->BtnMUShowHideObject);
    EndQuery();
    CM93Inspector->hide();
    ASSERT_EQ(Records().size(), 1u);

    // Chosen in the history: shown again is all it may be.
    const auto refused = [&](QPushButton* button, const QStringList& said) {
        const std::size_t before = boxes.size();
        Click(button);
        QStringList texts;
        for (std::size_t i = before; i < boxes.size(); ++i)
            texts << boxes[i].text;
        EXPECT_EQ(texts, said) << button->objectName().toStdString();
        EXPECT_EQ(FormMU->CurrentPage(), TFormMU::kPageInitial);
    };
    ASSERT_NO_FATAL_FAILURE(ClickHistory(0));
    EXPECT_EQ(FormMU->BtnMUShowHideObject->text(), QStringLiteral("Show"));
    refused(FormMU->BtnMUAttributesEdit, {QStringLiteral("Editing of Object is forbidden")});
    refused(FormMU->BtnMUMetricsEdit, {QStringLiteral("Editing of Object is forbidden")});
    // Two messages: the question comes first and gets its Yes from the timer, and the refusal
    // follows. No name is asked for, as no answer is armed, and the number of records stays at 1.
    refused(FormMU->BtnMUDeleteObject, {QStringLiteral("Do you really want to Delete of object?"),
                                        QStringLiteral("Deletion of Object is forbidden")});
    EXPECT_EQ(Records().size(), 1u);

    // The inspector picks a shown object: the button hides again, and the wreck is deleted.
    ASSERT_NO_FATAL_FAILURE(Inspect(kWreck, "WRECKS"));
    EXPECT_EQ(FormMU->BtnMUShowHideObject->text(), QStringLiteral("Hide"));
    EXPECT_TRUE(FormMU->BtnMUDeleteObject->isEnabled());
    AnswerModifiedBy(QStringLiteral("Mate"));
    Click(FormMU->BtnMUDeleteObject);
    ASSERT_EQ(Records().size(), 2u);
    // An object no manual update may change leaves the object buttons off.
    EndQuery();
    // The same place as the wreck but another object of the pick, so the buttons have to follow
    // the line chosen in the inspector and not the position.
    ASSERT_NO_FATAL_FAILURE(Inspect(kWreck, "DEPARE"));
    for (QPushButton* b : {FormMU->BtnMUAttributesEdit, FormMU->BtnMUMetricsEdit, FormMU->BtnMUDeleteObject,
                           FormMU->BtnMUShowHideObject})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EndQuery();
    CM93Inspector->hide();

    // The deleted wreck chosen in the history: it may be hidden or shown, nothing else; clicks on the buttons
    // that are off do nothing.
    ASSERT_NO_FATAL_FAILURE(ClickHistory(1));
    for (QPushButton* b :
         {FormMU->BtnMUAttributesEdit, FormMU->BtnMUMetricsEdit, FormMU->BtnMUDeleteObject}) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        refused(b, {});
    }
    EXPECT_TRUE(FormMU->BtnMUShowHideObject->isEnabled());
    EXPECT_EQ(Records().size(), 2u);
    SavePicture(FormMU, "manual_update_refused.png");
}

// Two files, the first of them useless, are applied twice. Stop must leave the good file after it
// unapplied, and Continue must go on to it.
TEST_F(ManualUpdateWindowTest, ChartUpdateDialogAsksPerFileAndStopLeavesTheFilesAfter)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    CORVI_REQUIRE_SHARED(first, "enc/US4MD81M/US4MD81M.001");
    ASSERT_NO_FATAL_FAILURE(Start({BaseCellAlone(base)}));
    // A file that is no cell, taken before the cell's update.
    const QString folder = home.file(QStringLiteral("Updates"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // The block closes the file before the dialog reads it. Its name begins with AA, so it
        // comes before the cell's update, and Stop has something left to leave out.
        QFile junk(QDir(folder).filePath(QStringLiteral("AA000000.000")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a cell");
    }
    ASSERT_TRUE(QFile::copy(first, QDir(folder).filePath(QFileInfo(first).fileName())));
    Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
    ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbSetup, kSetupCm93Update));
    ASSERT_TRUE(Cm93Update && Cm93Update->isVisible());
    TUpdatesPanel* panel = Cm93Update->UpdatesPanelAX1;
    const int noaa = panel->ComboUpdDatabase->findText(QStringLiteral("Noaa"));
    ASSERT_GE(noaa, 0);
    panel->ComboUpdDatabase->setCurrentIndex(noaa);
    Type(panel->EditUpdFolder, folder);
    // Reads the update number from bytes 26 and 27 as the earlier dialog test does. It gives 0
    // both for the base edition and when no information came back; the check on the result code
    // tells these apart.
    const auto update = [] {
        SAFEARRAY* info = nullptr;
        EXPECT_EQ(Noaa()->GetDataSetInfo(ce::MakeDatasetKey("US4MD81M"), &info), S_OK);
        std::uint16_t n = 0;
        if (info)
            std::memcpy(&n, info->data.data() + 26, 2);
        SafeArrayDestroy(info);
        return n;
    };
    auto* box = Cm93Update->findChild<TUpdateMsgDlg*>(QStringLiteral("UpdateMsgDlg"));
    ASSERT_TRUE(box);
    // Answers the box with a button each time it shows; the texts it showed are kept.
    QStringList asked;
    QPushButton* answer = nullptr;
    QTimer answering;
    // The callback clicks whatever `answer` points to, so the button has to be set before Apply is
    // clicked. Each showing adds its text to the list, which gives both the number of questions
    // and the file they were about.
    QObject::connect(&answering, &QTimer::timeout, [&] {
        if (box->isVisible()) {
            asked << box->txInfo->text();
            QTest::mouseClick(answer, Qt::LeftButton);
        }
    });
    answering.start(5);

    answer = box->Button3; // Stop
    Click(panel->BtnUpdApply);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("AA000000.000: "))) << asked[0].toStdString();
    EXPECT_EQ(update(), 0) << "the update after the stop was not applied";

    // The useless file is asked about again in the second run, so the list starts empty: one entry
    // means that the good file raised no question.
    asked.clear();
    answer = box->Button1; // Continue
    Click(panel->BtnUpdApply);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_GT(update(), 0);
    answering.stop();
    Cm93Update->hide();
}
