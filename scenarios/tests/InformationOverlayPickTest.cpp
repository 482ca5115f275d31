// The information overlay over an AVCS chart database ("CAES") on the started program: the operator
// switches it on and off in the supplementary-data dialog, in day, dusk and night; in query mode a click on
// a notice lists the drawn notices in the notices window with that one chosen and marked on the chart; the
// window's option boxes decide what the chart draws.
#include "aio/data/AIOFeatureQuery.h"
#include "aio/inspector/EcsAioInspectorPanel.h"
#include "aio/inspector/OstrelAIOInspector.h"
#include "aio/inspector/PicrepView.h"
#include "aio/render/MapViewAIOCells.h"
#include "aio/render/OstrelAIOLayerRenderer.h"
#include "alerts/AlarmManager.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "devtools/demohome/DemoOverlay.h"
#include "devtools/overlayset/NoticeFiles.h"
#include "engine/IGeoSupplementaryLayers.h"
#include "engine/store/DatabaseRegistry.h"
#include "overlays/AutoMode.h"
#include "overlays/ChartRedrawSteps.h"
#include "platform/vcl/IniFile.h"
#include "scenarios/fixture/AIOAvcsHome.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/ChartCursor.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "state/UiColours.h"
#include "tools/SupplementaryDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

struct Box {
    double west, south, east, north;
};
// The temporary dredging notice (no ENCAFF).
constexpr Box kDredging{10.650, 58.895, 10.660, 58.902};
// The preliminary survey notice, affecting the harbour and the approach cells.
constexpr Box kSurvey{10.670, 58.904, 10.685, 58.912};

class InformationOverlayPickTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        savedSdk_ = sdkVersions.SdkVersionCode;
        sdkVersions.SdkVersionCode = 154; // the chart-service SDK present
        ASSERT_NO_FATAL_FAILURE(InstallOverlayOverAvcsDatabase(home));
    }
    void TearDown() override
    {
        notices.reset();
        layers.reset();
        StartupFixture::TearDown();
        sdkVersions.SdkVersionCode = savedSdk_;
        UiColours.CurrentColourScheme = 0;
        SetupParameters.colour_scheme = 0;
    }
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        ASSERT_TRUE(g_map->AIOAvailable()) << "the main view made its overlay renderers";
        layers = std::make_unique<TSupplementaryDlg>();
        // Made as program start makes it; the chart cursor finds it by its name.
        notices = std::make_unique<TOstrelAIOInspector>();
        ASSERT_EQ(FindToolWindow("OstrelAIOInspector"), notices.get());
        // The chart stays where the test centres it (pictures are compared pixel by pixel, clicks aimed).
        SetAutoMode(false);
        ShowChartAround(kDredging);
    }
    static void ShowChartAround(const Box& b)
    {
        GeoPoint centre{deg2nrm((b.west + b.east) / 2), deg2nrm((b.south + b.north) / 2)};
        g_map->SetCentre(&centre);
        ASSERT_TRUE(WaitForSettledChart());
    }
    // The overlay's line of the dialog, opened from the "Layers" button.
    QListWidgetItem* OverlayLine()
    {
        if (!layers->isVisible())
            QTest::mouseClick(Form1->btnSupData, Qt::LeftButton);
        EXPECT_TRUE(layers->isVisible());
        EXPECT_EQ(DatabaseNameOfLine(layers->cmbDatabase->currentText()), kAvcsDatabase);
        QListWidget* list = layers->cklSuppData;
        return list->count() > 0 ? list->item(0) : nullptr;
    }
    // Ticks or unticks the overlay's line on its mark.
    void SwitchOverlay(bool on)
    {
        QListWidgetItem* line = OverlayLine();
        ASSERT_TRUE(line);
        ASSERT_EQ(line->text(), QStringLiteral("Admiralty Information Overlay (AIO)"));
        ASSERT_TRUE(line->flags() & Qt::ItemIsEnabled) << "enabled while the overlay is available";
        if ((line->checkState() == Qt::Checked) != on) {
            QListWidget* list = layers->cklSuppData;
            const QRect r = list->visualItemRect(line);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
        }
        EXPECT_EQ(line->checkState() == Qt::Checked, on);
        EXPECT_EQ(g_map->AIOShown(), on);
    }
    // The chart drawn again after a switch: the main cycle applies the display settings the switch asked
    // for; a picture in flight may have begun before it, the second after.
    static QImage Redrawn()
    {
        for (int i = 0; i < 3; ++i)
            Form1->iTimers1Timer3(nullptr);
        for (int i = 0; i < 2; ++i) {
            const int before = g_map->PublishedCount();
            g_map->Refresh();
            EXPECT_TRUE(TickUntil([&] { return g_map->PublishedCount() > before && ChartSettled(); }));
        }
        return ChartPicture();
    }
    // The overlay on, the dialog closed, query mode on and a click on the dredging notice.
    void PickDredging()
    {
        ASSERT_NO_FATAL_FAILURE(SwitchOverlay(true));
        layers->hide();
        Redrawn();
        QTest::mouseClick(Form1->QueryBtn, Qt::LeftButton);
        ASSERT_TRUE(Form1->QueryBtn->isChecked());
        ClickChartAt(kDredging);
        ASSERT_TRUE(notices->isVisible()) << "a click on a notice opens the notices window";
    }
    static QRect ScreenBox(const Box& b)
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        g_map->GeoToScreenDeg(b.north, b.west, &x0, &y0);
        g_map->GeoToScreenDeg(b.south, b.east, &x1, &y1);
        return QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1)));
    }
    struct Difference {
        int changed = 0;      // pixels that differ
        int red = 0;          // of them, clearly red
        double lightness = 0; // their mean lightness in `a`
    };
    static Difference Compare(const QImage& a, const QImage& b, const QRect& box)
    {
        Difference d;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                if (!a.rect().contains(x, y) || a.pixel(x, y) == b.pixel(x, y))
                    continue;
                ++d.changed;
                const QColor c(a.pixel(x, y));
                if (c.red() > c.green() + 40 && c.red() > c.blue() + 40)
                    ++d.red;
                d.lightness += c.lightnessF();
            }
        if (d.changed > 0)
            d.lightness /= d.changed;
        return d;
    }
    static void ClickChartAt(const Box& b)
    {
        AlarmMgr->AcknowledgeAll(); // a left click would acknowledge a pending alert instead
        const QPoint p = ScreenBox(b).center();
        QTest::mouseMove(Form1->MapBox, p);
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, p);
    }
    static void ClickMark(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    std::string CurrentName() const
    {
        const auto& f = notices->Panel()->CurrentFeature();
        if (f.nameAttributeIndex < 0 || static_cast<std::size_t>(f.nameAttributeIndex) >= f.attributes.size())
            return {};
        return QString::fromStdWString(f.attributes[static_cast<std::size_t>(f.nameAttributeIndex)].text)
            .toStdString();
    }
    static sdk::gdb::ObjectID Selected()
    {
        sdk::gdb::ObjectID id;
        g_map->AIOLayerRenderer()->GetSelectedObject(&id);
        return id;
    }
    static void Save(const QImage& image, const QString& name)
    {
        image.save(QDir(testsupport::TestOutputDir()).filePath(name));
    }

    std::unique_ptr<TSupplementaryDlg> layers;
    std::unique_ptr<TOstrelAIOInspector> notices;

private:
    int savedSdk_ = 0;
};

TEST_F(InformationOverlayPickTest, LayersDialogSwitchesTheOverlayInDayDuskAndNight)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const char* names[] = {"day", "dusk", "night"};
    double lightness[3] = {0, 0, 0};
    for (int scheme : {0, 1, 2}) {
        SCOPED_TRACE(names[scheme]);
        if (scheme > 0) {
            // The operator steps the colour-mode box on to the next mode.
            QComboBox* box = MainIniValues.UseToolBar2 ? Form1->Daylight2 : Form1->Daylight;
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
            ASSERT_EQ(box->currentIndex(), scheme);
            ASSERT_TRUE(testsupport::WaitUntil([scheme] {
                Form1->iTimers1Timer1(nullptr);
                return !ChartRedraw.PaletteChangePending &&
                       Form1->colourSchemes.UiPaletteScheme[1] == scheme && ChartSettled();
            }));
        }
        // Each picture after a switch, so that each follows the display settings a switch applies.
        ASSERT_NO_FATAL_FAILURE(SwitchOverlay(true));
        Redrawn();
        ASSERT_NO_FATAL_FAILURE(SwitchOverlay(false));
        const QImage off = Redrawn();
        ASSERT_NO_FATAL_FAILURE(SwitchOverlay(true));
        const QImage on = Redrawn();
        EXPECT_TRUE(g_map->AIOLayerDrawn());
        Save(on, QStringLiteral("information_overlay_avcs_%1.png").arg(QLatin1String(names[scheme])));
        const Difference d = Compare(on, off, ScreenBox(kDredging));
        EXPECT_GT(d.changed, 0) << "the temporary notice is drawn over its area";
        EXPECT_GT(d.red, 0) << "in the temporary notices' red";
        lightness[scheme] = d.lightness;
        // Off again: the chart is as it was, and the choice is stored for the database.
        ASSERT_NO_FATAL_FAILURE(SwitchOverlay(false));
        EXPECT_EQ(Compare(Redrawn(), off, ScreenBox(kDredging)).changed, 0);
        EXPECT_EQ(IniFile(MapManager::SupplementaryIniFile()).ReadString(kAvcsDatabase, std::to_string(kLayerInformationOverlay), "-"), "0");
    }
    Save(layers->grab().toImage(), QStringLiteral("information_overlay_layers_dialog.png"));
    EXPECT_GT(lightness[0], lightness[1]) << "dusk darker than day";
    EXPECT_GT(lightness[0], lightness[2]) << "night darker than day";
}

TEST_F(InformationOverlayPickTest, UserButtonRestoresTheStoredOverlayChoiceOutsideTheStandardPreset)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const struct {
        std::uint8_t userChart;
        bool overlayBack;
    } cases[] = {{0x01, true}, {0x10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userChart);
        ASSERT_NO_FATAL_FAILURE(SwitchOverlay(true)); // stored as on, the dialog open
        g_MapManager->SetSupplementaryLayer(kAvcsDatabase, kLayerInformationOverlay, false, false);
        ASSERT_FALSE(g_map->AIOShown());
        SetupParameters.user_chart = c.userChart;
        QTest::mouseClick(Form1->UserBtn, Qt::LeftButton);
        EXPECT_EQ(g_map->AIOShown(), c.overlayBack);
        EXPECT_FALSE(layers->isVisible()) << "the open layers window closes";
        EXPECT_FALSE(Form1->btnSupData->isChecked());
    }
}

// The clean-screen reset (right button on the presentation button) puts the supplementary layers away too,
// and the choice is kept for the next start.
TEST_F(InformationOverlayPickTest, CleanScreenResetSwitchesTheOverlayOffAndStoresIt)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(SwitchOverlay(true));
    const std::string key = std::to_string(kLayerInformationOverlay);
    ASSERT_EQ(IniFile(MapManager::SupplementaryIniFile()).ReadString(kAvcsDatabase, key, "-"), "1");
    QToolButton* std = Form1->ToolBar1->isVisible() ? Form1->StdBtn : Form1->StdBtn2;
    QTest::mouseClick(std, Qt::RightButton);
    EXPECT_FALSE(g_map->AIOShown());
    EXPECT_EQ(IniFile(MapManager::SupplementaryIniFile()).ReadString(kAvcsDatabase, key, "-"), "0");
}

TEST_F(InformationOverlayPickTest, QueryClickListsTheDrawnNoticesAndMarksTheChosenOne)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(SwitchOverlay(true));
    layers->hide();
    const QImage plain = Redrawn();
    std::vector<ostrel::FeatureRef> drawn;
    ASSERT_EQ(g_map->AIOLayerRenderer()->GetDrawnFeatures(&drawn), 0);
    ASSERT_GE(drawn.size(), 2u);

    QTest::mouseClick(Form1->QueryBtn, Qt::LeftButton);
    ASSERT_TRUE(Form1->QueryBtn->isChecked());
    ClickChartAt(kDredging);
    ASSERT_TRUE(notices->isVisible()) << "a click on a notice opens the notices window";
    EXPECT_EQ(CurrentName(), "T 12/26 Dredging works");
    EXPECT_EQ(notices->FeatureGrid->rowCount(), static_cast<int>(drawn.size())) << "every drawn notice listed";
    EXPECT_TRUE(notices->ButtonDetails->isChecked());
    EXPECT_TRUE(notices->PanelRight->isVisible());
    const GeoPoint picked{notices->PickPosition()[0], notices->PickPosition()[1]};
    EXPECT_EQ(picked, CursorGeo);
    const sdk::gdb::ObjectID dredging = notices->Panel()->CurrentFeature().objectId;
    EXPECT_EQ(Selected(), dredging) << "the chosen notice is marked on the chart";
    const QImage marked = Redrawn();
    Save(marked, QStringLiteral("information_overlay_selected.png"));
    Save(notices->grab().toImage(), QStringLiteral("information_overlay_picked_notices.png"));
    EXPECT_GT(Compare(marked, plain, ScreenBox(kDredging)).changed, 0) << "the mark over the notice";

    // Another row chosen in the window: the mark moves to its notice.
    int other = -1;
    for (int row = 0; row < notices->FeatureGrid->rowCount() && other < 0; ++row)
        if (notices->FeatureGrid->item(row, 0)->text() != QStringLiteral("T 12/26 Dredging works"))
            other = row;
    ASSERT_GE(other, 0);
    const std::string otherName = notices->FeatureGrid->item(other, 0)->text().toStdString();
    const QRect cell = notices->FeatureGrid->visualItemRect(notices->FeatureGrid->item(other, 0));
    QTest::mouseClick(notices->FeatureGrid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(CurrentName(), otherName);
    EXPECT_EQ(Selected(), notices->Panel()->CurrentFeature().objectId);
    EXPECT_EQ(Compare(Redrawn(), plain, ScreenBox(kDredging)).changed, 0) << "the first notice unmarked";

    // A click where no notice lies: the window goes, and with it the mark.
    ClickChartAt({10.666, 58.896, 10.668, 58.898});
    EXPECT_FALSE(notices->isVisible());
    EXPECT_TRUE(Selected().IsNone());
    QTest::mouseClick(Form1->QueryBtn, Qt::LeftButton);
}

TEST_F(InformationOverlayPickTest, OptionBoxesDecideWhatTheChartDraws)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(SwitchOverlay(true));
    Redrawn();
    ASSERT_NO_FATAL_FAILURE(SwitchOverlay(false));
    const QImage off = Redrawn();
    ASSERT_NO_FATAL_FAILURE(PickDredging());
    QTest::mouseClick(notices->ButtonOptions, Qt::LeftButton);
    ASSERT_TRUE(notices->PanelOptions->isVisible());
    const auto flags = [] { return g_map->AIOLayerRenderer()->Flags(); };

    // "Areas" takes "Area fill" with it, and gives it back.
    ClickMark(notices->CheckBoxArea);
    EXPECT_FALSE(notices->CheckBoxFill->isChecked());
    EXPECT_FALSE(notices->CheckBoxFill->isEnabled());
    EXPECT_FALSE(flags().areas);
    EXPECT_FALSE(flags().areaFill);
    EXPECT_EQ(Form1->displayController.ChartRefreshCountdown, 2) << "the chart is drawn again shortly";
    // Texts cannot go as well while the areas are off.
    ClickMark(notices->CheckBoxText);
    EXPECT_TRUE(notices->CheckBoxText->isChecked());
    EXPECT_TRUE(flags().texts);
    ClickMark(notices->CheckBoxArea);
    EXPECT_TRUE(notices->CheckBoxFill->isChecked());
    EXPECT_TRUE(notices->CheckBoxFill->isEnabled());
    EXPECT_TRUE(flags().areas && flags().areaFill);

    // The notice groups: the last one shown stays.
    struct Step {
        QCheckBox* box;
        bool checkedAfter;
    };
    const Step steps[] = {{notices->CheckBoxP, false},
                          {notices->CheckBoxEP, false},
                          {notices->CheckBoxNI, false},
                          {notices->CheckBoxT, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.box->objectName().toStdString());
        ClickMark(s.box);
        EXPECT_EQ(s.box->isChecked(), s.checkedAfter);
    }
    EXPECT_TRUE(flags().t);
    EXPECT_FALSE(flags().p || flags().ep || flags().ni);

    // Temporary notices off (preliminary on): the dredging notice leaves the chart and cannot be picked.
    ClickMark(notices->CheckBoxP);
    ClickMark(notices->CheckBoxT);
    ASSERT_FALSE(flags().t);
    ASSERT_TRUE(flags().p);
    const QImage noTemporary = Redrawn();
    Save(noTemporary, QStringLiteral("information_overlay_no_temporary.png"));
    EXPECT_EQ(Compare(noTemporary, off, ScreenBox(kDredging)).changed, 0) << "nothing left over the dredging";
    notices->hide();
    ClickChartAt(kDredging);
    EXPECT_FALSE(notices->isVisible());
    QTest::mouseClick(Form1->QueryBtn, Qt::LeftButton);
}

// The source bytes of a notice file of the generated set.
QByteArray SourceFile(const char* name)
{
    for (const overlayset::NoticeFile& f : overlayset::NoticeFiles())
        if (std::string(f.name) == name)
            return f.bytes;
    return {};
}

TEST_F(InformationOverlayPickTest, NoticePagesShowTheNoticesTextsAndPictures)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(PickDredging());
    ASSERT_EQ(CurrentName(), "T 12/26 Dredging works");
    notices->resize(900, 320);
    QTest::mouseClick(notices->ButtonOptions, Qt::LeftButton);

    // Two texts (numbered from 0) and one picture.
    QTabBar* tabs = notices->TabControl;
    ASSERT_EQ(tabs->count(), 4);
    const char* titles[] = {"Attributes", "Text 0", "Text 1", "Image"};
    const int objects[] = {-1, 0, 1, 1000};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs->tabText(i), QString::fromLatin1(titles[i]));
        EXPECT_EQ(tabs->tabData(i).toInt(), objects[i]);
    }
    // The list marks the notice's text and picture; a click on the picture's mark opens its page.
    QTest::mouseClick(notices->ButtonDetails, Qt::LeftButton);
    ASSERT_FALSE(notices->ButtonDetails->isChecked());
    const int row = notices->FeatureGrid->currentRow();
    ASSERT_GE(row, 0);
    ASSERT_EQ(notices->FeatureGrid->item(row, 2)->text(), QStringLiteral("X"));
    ASSERT_EQ(notices->FeatureGrid->item(row, 3)->text(), QStringLiteral("X"));
    EXPECT_EQ(notices->FeatureGrid->item(row, 3)->textAlignment(), Qt::AlignCenter) << "marks centred";
    const QRect imageCell = notices->FeatureGrid->visualItemRect(notices->FeatureGrid->item(row, 3));
    QTest::mouseClick(notices->FeatureGrid->viewport(), Qt::LeftButton, {}, imageCell.center());
    EXPECT_TRUE(notices->ButtonDetails->isChecked());
    EXPECT_EQ(tabs->currentIndex(), 3);
    EXPECT_EQ(notices->PageControl->currentIndex(), 2);
    ASSERT_TRUE(notices->PictureView->HasPicture());
    EXPECT_EQ(notices->PictureView->Picture().convertToFormat(QImage::Format_RGB32),
              QImage::fromData(SourceFile("T1226.TIF")).convertToFormat(QImage::Format_RGB32))
        << "the picture as the set holds it";
    EXPECT_TRUE(notices->PanelZoom->isVisible());
    EXPECT_EQ(notices->PictureView->Shading(), 0) << "no shading by day";

    // Zoom in steps of ten.
    QTest::mouseClick(notices->ButtonZoomIn, Qt::LeftButton);
    QTest::mouseClick(notices->ButtonZoomIn, Qt::LeftButton);
    EXPECT_EQ(notices->LabelZoomPercent->text(), QStringLiteral("120%"));
    QTest::mouseClick(notices->ButtonZoomOut, Qt::LeftButton);
    EXPECT_EQ(notices->LabelZoomPercent->text(), QStringLiteral("110%"));
    EXPECT_EQ(notices->PictureView->Zoom(), 110);
    Save(notices->grab().toImage(), QStringLiteral("aio_notices_picture.png"));

    // The text pages: the bytes up to the terminating NUL, line by line.
    struct TextCase {
        int tab;
        const char* file;
    };
    for (const TextCase& c : {TextCase{1, "T1226A.TXT"}, TextCase{2, "T1226B.TXT"}}) {
        SCOPED_TRACE(c.file);
        tabs->setCurrentIndex(c.tab);
        EXPECT_EQ(notices->PageControl->currentIndex(), 1);
        EXPECT_FALSE(notices->PanelZoom->isVisible());
        QByteArray expected = SourceFile(c.file);
        expected.truncate(expected.indexOf('\0'));
        EXPECT_EQ(notices->TextMemo->toPlainText(), QString::fromLatin1(expected).chopped(1));
    }
    Save(notices->grab().toImage(), QStringLiteral("aio_notices_text.png"));

    // Night: the main cycle shades the shown picture.
    tabs->setCurrentIndex(3);
    QComboBox* box = MainIniValues.UseToolBar2 ? Form1->Daylight2 : Form1->Daylight;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return !ChartRedraw.PaletteChangePending && Form1->colourSchemes.UiPaletteScheme[1] == 2 &&
               ChartSettled();
    }));
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(notices->PictureView->Shading(), 90);
    Save(notices->grab().toImage(), QStringLiteral("aio_notices_picture_night.png"));
    // Dredging (two texts, a picture) and survey (a text, a picture).
    EXPECT_EQ(notices->Panel()->Files().blobs.size(), 5u) << "the drawn notices' files, each read once";

    // The survey notice found by name: one text and one picture, titled without numbers.
    notices->EditFind->setText(QStringLiteral("survey"));
    QTest::keyClick(notices->EditFind, Qt::Key_Return);
    ASSERT_EQ(CurrentName(), "P 7/26 New survey");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Text"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Image"));
    ASSERT_EQ(notices->Panel()->Texts().size(), 1u);
    QTest::mouseClick(Form1->QueryBtn, Qt::LeftButton);
}

// A notice that names the cells it affects is drawn where those cells are shown: the survey notice over the
// harbour cell, at the harbour scale and zoomed out to where the approach cell shows around it.
TEST_F(InformationOverlayPickTest, NoticeNamingItsCellsIsDrawnOverThem)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ShowChartAround(kSurvey);
    ASSERT_NO_FATAL_FAILURE(SwitchOverlay(true));
    layers->hide();
    Redrawn();
    for (const double scale : {12000.0, 40000.0}) {
        SCOPED_TRACE(scale);
        g_map->SetScale(scale, 0);
        ASSERT_NO_FATAL_FAILURE(ShowChartAround(kSurvey));
        ASSERT_NO_FATAL_FAILURE(SwitchOverlay(false));
        const QImage off = Redrawn();
        ASSERT_NO_FATAL_FAILURE(SwitchOverlay(true));
        const QImage on = Redrawn();
        Save(on, QStringLiteral("information_overlay_survey_%1.png").arg(static_cast<int>(scale)));
        const QRect box = ScreenBox(kSurvey);
        ASSERT_GT(box.width(), 4);
        EXPECT_GT(Compare(on, off, box).changed, box.width() * box.height() / 4)
            << "the survey notice is drawn over its area";
        std::vector<ostrel::FeatureRef> drawn;
        ASSERT_EQ(g_map->AIOLayerRenderer()->GetDrawnFeatures(&drawn), 0);
        bool listed = false;
        for (const auto& f : drawn)
            listed = listed ||
                     ostrel::FeatureText(f.Get(), ostrel::kAttrOBJNAM) == QStringLiteral("P 7/26 New survey");
        EXPECT_TRUE(listed) << "and can be picked";
    }
    layers->hide();
}

// "Show on Chart" from the notice grid's menu centres the chart on the chosen notice; a notice the overlay
// database does not hold leaves the chart where it is.
TEST_F(InformationOverlayPickTest, ShowOnChartCentresTheChartOnTheChosenNotice)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(PickDredging());
    ASSERT_EQ(CurrentName(), "T 12/26 Dredging works");
    ShowChartAround(kSurvey);
    ASSERT_TRUE(notices->isVisible());
    const auto centre = [] {
        double scale = 0, rotation = 0;
        GeoPoint at{};
        std::uint32_t sel = 0;
        g_map->GetState(&scale, &at.lon, &at.lat, &rotation, &sel);
        return at;
    };
    const GeoPoint before = centre();

    // The operator opens the grid's menu on the chosen row and takes its entry.
    QTableWidget* grid = notices->FeatureGrid;
    const QPoint row = grid->visualItemRect(grid->item(grid->currentRow(), 0)).center();
    bool taken = false;
    QTimer::singleShot(0, [&taken] {
        ASSERT_TRUE(
            testsupport::WaitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Show on Chart"));
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        taken = true;
    });
    QContextMenuEvent open(QContextMenuEvent::Mouse, row, grid->viewport()->mapToGlobal(row));
    QApplication::sendEvent(grid->viewport(), &open);
    ASSERT_TRUE(taken);
    const GeoPoint after = centre();
    EXPECT_NE(after, before);
    EXPECT_NEAR(nrm2deg(after.lon), (kDredging.west + kDredging.east) / 2, 1e-4);
    EXPECT_NEAR(nrm2deg(after.lat), (kDredging.south + kDredging.north) / 2, 1e-4);
    Save(notices->grab().toImage(), QStringLiteral("aio_notices_show_on_chart.png"));

    EXPECT_EQ(AIOOverviewFeature(g_map, sdk::gdb::ObjectID{0x12345u, 9u}), sdkr::kNotFound);
    EXPECT_EQ(centre(), after) << "an unknown notice leaves the chart alone";
    QTest::mouseClick(Form1->QueryBtn, Qt::LeftButton);
}

} // namespace
