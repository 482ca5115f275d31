// The chart information windows of the started program: the screenshot window from the log page's
// "Screenshots" button with the picture viewer it opens, and the zone-of-confidence table.
#include "scenarios/fixture/StartupFixture.h"

#include "common/ScaleControls.h"
#include "common/SystemValues.h"
#include "devtools/testsupport/FileDialogAnswer.h"
#include "overlays/ObjPic.h"
#include "windows/overlays/ScreenDlg.h"
#include "windows/overlays/ZocDlg.h"
#include "state/MainIniValues.h"
#include "state/ToolWindowLookup.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

namespace {

class ChartInfoWindowsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // After the main window, in the program's creation order.
        new TObjPic();
        new TZocDlg();
        new TScreenDlg();
    }
    void TearDown() override
    {
        delete ScreenDlg;
        delete ZocDlg;
        delete ObjPic;
        StartupFixture::TearDown();
    }
    QString Screens() const { return home.file(QStringLiteral("Screens")); }
    // A file in the screenshot folder; a picture `size` large when given, else a few bytes.
    void PutScreenshot(const QString& name, QSize size = {}) const
    {
        QDir().mkpath(Screens());
        const QString path = Screens() + QLatin1Char('/') + name;
        if (size.isValid()) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            ASSERT_TRUE(picture.save(path, "jpg"));
            return;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg of " + name.toLatin1());
    }
    static void OpenScreenshots()
    {
        QTabBar* tabs = Form1->ToolDlg->tabBar();
        const int index = Form1->ToolDlg->indexOf(Form1->TabLog);
        ASSERT_GE(index, 0);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QTest::mouseClick(Form1->btnScreenshots, Qt::LeftButton);
        ASSERT_TRUE(ScreenDlg->isVisible());
        ASSERT_TRUE(Form1->btnScreenshots->isChecked());
    }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void ClickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QListWidget* list = ScreenDlg->ListBoxScreens;
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    }
    static void Save(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    static void ClickCell(int row, int col)
    {
        QTableWidget* grid = ZocDlg->sgZoc;
        grid->scrollToItem(grid->item(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row, col)).center());
    }
};

TEST_F(ChartInfoWindowsTest, TakesAScreenshotListsItAndShowsItInTheViewer)
{
    ASSERT_NO_FATAL_FAILURE(OpenScreenshots());
    TScreenDlg* dlg = ScreenDlg;
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Screenshots"));
    // No screenshots yet: only "Take Screenshot" and "Close", 88 high and no lower.
    EXPECT_TRUE(dlg->ButtonList->isHidden());
    EXPECT_TRUE(dlg->ButtonShowScreen->isHidden());
    EXPECT_TRUE(dlg->ListBoxScreens->isHidden());
    EXPECT_EQ(dlg->ButtonScreenshot->text(), QStringLiteral("Take Screenshot"));
    EXPECT_EQ(dlg->OuterSize(), QSize(158, 88));
    EXPECT_EQ(dlg->minimumHeight(), dlg->height());
    EXPECT_EQ(dlg->frameGeometry().top(),
              Form1->geometry().top() + Form1->height() - dlg->OuterSize().height())
        << "at the foot of the main window";

    Click(dlg->ButtonScreenshot);
    const QStringList taken = QDir(Screens()).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    ASSERT_EQ(taken.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{12}\\.jpg$")).match(taken.front()).hasMatch());
    EXPECT_EQ(dlg->screenshotFiles, taken);
    ASSERT_EQ(dlg->ListBoxScreens->count(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.[a-z]{3} \\d\\d\\t\\d\\d:\\d\\d:\\d\\d$"))
                    .match(dlg->ListBoxScreens->item(0)->text())
                    .hasMatch())
        << dlg->ListBoxScreens->item(0)->text().toStdString();
    EXPECT_TRUE(dlg->ButtonList->isVisible());
    EXPECT_EQ(dlg->ButtonList->text(), QStringLiteral("Show List"));
    EXPECT_EQ(dlg->OuterSize().height(), 81 + 33);
    Save(dlg, "screenshot_window.png");

    Click(dlg->ButtonList);
    EXPECT_EQ(dlg->ButtonList->text(), QStringLiteral("Hide List"));
    EXPECT_EQ(dlg->ButtonScreenshot->text(), QStringLiteral("Export"));
    EXPECT_TRUE(dlg->ListBoxScreens->isVisible());
    EXPECT_TRUE(dlg->ButtonShowScreen->isVisible());
    EXPECT_EQ(dlg->OuterSize().height(), 22 + 4 + 109 + 33);
    EXPECT_TRUE(dlg->ListBoxScreens->item(0)->isSelected()) << "the newest is selected";

    Click(dlg->ButtonShowScreen);
    ASSERT_TRUE(ObjPic->isVisible());
    EXPECT_EQ(ObjPic->windowTitle(), taken.front());
    EXPECT_TRUE(ObjPic->ButtonRemovePic->isHidden()) << "a screenshot has no link to remove";
    const QImage shot(Screens() + QLatin1Char('/') + taken.front());
    EXPECT_EQ(ObjPic->picture.size(), shot.size());
    EXPECT_EQ(ObjPic->OuterSize(), PictureViewerSizeOnShow(shot.width(), shot.height()));
    Save(dlg, "screenshot_window_list.png");
    Save(ObjPic, "picture_viewer.png");

    // The window's own "Close" puts the viewer away and releases the main window's button.
    Click(dlg->ButtonClose);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(ObjPic->isVisible());
    EXPECT_FALSE(Form1->btnScreenshots->isChecked());
    // The button shows it again, listing what is there.
    ASSERT_NO_FATAL_FAILURE(OpenScreenshots());
    EXPECT_EQ(dlg->ButtonList->text(), QStringLiteral("Show List"));
    EXPECT_EQ(dlg->ListBoxScreens->count(), 1);
    Click(Form1->btnScreenshots);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ChartInfoWindowsTest, ListsTheLastHundredScreenshotNamesAndNothingElse)
{
    // 150 screenshots a minute apart, the newest on 28 September 2014.
    const QDateTime first(QDate(2014, 9, 28), QTime(21, 0, 0));
    QStringList names;
    for (int i = 0; i < 150; ++i)
        names.push_back(first.addSecs(60 * i).toString(QStringLiteral("yyMMddHHmmss")) +
                        QStringLiteral(".jpg"));
    names.back() = QStringLiteral("140928234535.jpg");
    for (const QString& name : names)
        ASSERT_NO_FATAL_FAILURE(PutScreenshot(name));
    for (const char* other : {"notes.jpg", "2014-09-28.jpg", "141301120000.jpg", "140931120000.jpg",
                              "14092812000a.jpg", "140928120000.png"})
        ASSERT_NO_FATAL_FAILURE(PutScreenshot(QString::fromLatin1(other)));

    ASSERT_NO_FATAL_FAILURE(OpenScreenshots());
    const TScreenDlg* dlg = ScreenDlg;
    ASSERT_EQ(dlg->screenshotFiles.size(), 100);
    EXPECT_EQ(dlg->screenshotFiles, names.mid(50));
    ASSERT_EQ(dlg->ListBoxScreens->count(), 100) << "item i belongs to file i";
    EXPECT_EQ(dlg->ListBoxScreens->item(0)->text(), QStringLiteral("28.sep 14\t21:50:00"));
    EXPECT_EQ(dlg->ListBoxScreens->item(99)->text(), QStringLiteral("28.sep 14\t23:45:35"));
    EXPECT_EQ(dlg->ListBoxScreens->currentRow(), 99);
}

TEST_F(ChartInfoWindowsTest, ExportsOneUnderTheChosenNameAndSeveralUnderTheirOwn)
{
    const QStringList names{QStringLiteral("140928234535.jpg"), QStringLiteral("140928234600.jpg"),
                            QStringLiteral("140928234700.jpg")};
    for (const QString& name : names)
        ASSERT_NO_FATAL_FAILURE(PutScreenshot(name));
    QTemporaryDir out;
    // Exports with `file` chosen in the save dialog (empty: the dialog cancelled); what the dialog showed.
    const auto exportAs = [](const QString& file) {
        testsupport::FileDialogAnswer answer(file);
        Click(ScreenDlg->ButtonScreenshot);
        EXPECT_TRUE(answer.answered());
        return answer.shown();
    };
    ASSERT_NO_FATAL_FAILURE(OpenScreenshots());
    TScreenDlg* dlg = ScreenDlg;
    Click(dlg->ButtonList);
    ASSERT_EQ(dlg->ListBoxScreens->count(), 3);

    // One: copied to exactly the chosen file.
    ClickRow(1);
    EXPECT_TRUE(dlg->ButtonShowScreen->isEnabled());
    const QString chosen = out.filePath(QStringLiteral("bridge.jpg"));
    const testsupport::ShownFileDialog shown = exportAs(chosen);
    EXPECT_EQ(shown.fileName, names[1]);
    EXPECT_EQ(shown.nameFilters, QStringList{QStringLiteral("Jpg Image (*.jpg)")});
    QFile one(chosen);
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    EXPECT_EQ(one.readAll(), QByteArray("jpeg of ") + names[1].toLatin1());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Screenshot successfully exported."));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Skarvon"));

    // Three: under their own names into the chosen file's folder; "Show" is for one only.
    boxes.clear();
    ClickRow(0);
    ClickRow(2, Qt::ShiftModifier);
    EXPECT_EQ(dlg->ListBoxScreens->selectedItems().size(), 3);
    EXPECT_FALSE(dlg->ButtonShowScreen->isEnabled());
    EXPECT_TRUE(dlg->ButtonScreenshot->isEnabled());
    const QString ignored = out.filePath(QStringLiteral("ignored.jpg"));
    EXPECT_EQ(exportAs(ignored).fileName, names[2]) << "the name of the last selected";
    for (const QString& name : names)
        EXPECT_TRUE(QFile::exists(out.filePath(name))) << name.toStdString();
    EXPECT_FALSE(QFile::exists(ignored));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("3 screenshots successfully exported."));

    // A folder that cannot take them: the reason, and no success.
    boxes.clear();
    exportAs(out.filePath(QStringLiteral("missing/folder/x.jpg")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Screenshot Export Error"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Could not export screenshots\n Reason: ")))
        << boxes[0].text.toStdString();

    // Cancelled: nothing copied, nothing said.
    boxes.clear();
    exportAs(QString());
    EXPECT_TRUE(boxes.empty());

    // Nothing selected: neither export nor show.
    QTest::keyClick(dlg->ListBoxScreens, Qt::Key_Space, Qt::ControlModifier);
    if (dlg->ListBoxScreens->selectedItems().isEmpty()) {
        EXPECT_FALSE(dlg->ButtonScreenshot->isEnabled());
        EXPECT_FALSE(dlg->ButtonShowScreen->isEnabled());
    }
}

TEST_F(ChartInfoWindowsTest, ViewerZoomsInStepsWithinItsLimits)
{
    ASSERT_NO_FATAL_FAILURE(PutScreenshot(QStringLiteral("140928234535.jpg"), QSize(1280, 1024)));
    ASSERT_NO_FATAL_FAILURE(PutScreenshot(QStringLiteral("140928234600.jpg"), QSize(800, 600)));
    ASSERT_NO_FATAL_FAILURE(OpenScreenshots());
    Click(ScreenDlg->ButtonList);
    ClickRow(0);
    Click(ScreenDlg->ButtonShowScreen);
    ASSERT_TRUE(ObjPic->isVisible());
    EXPECT_EQ(ObjPic->OuterSize(), QSize(637, 537)) << "1.25 x 500 + 12 wide";
    EXPECT_EQ(ObjPic->frameGeometry().top(), SystemValues.ScreenHeight - ObjPic->OuterSize().height())
        << "at the screen's foot";

    // "+" until the window is taller than 900, then no more.
    QSize expected(637, 537);
    for (int step = 0; step < 3; ++step) {
        expected = QSize(int((expected.width() - 12) * 1.2 + 12), int((expected.height() - 37) * 1.2 + 37));
        Click(ObjPic->Button1);
        EXPECT_EQ(ObjPic->OuterSize(), expected) << step;
    }
    ASSERT_GT(ObjPic->OuterSize().height(), 900);
    Click(ObjPic->Button1);
    EXPECT_EQ(ObjPic->OuterSize(), expected);

    // The wheel: down reduces, up enlarges.
    QWheelEvent down(QPointF(50, 50), ObjPic->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ObjPic, &down);
    EXPECT_EQ(ObjPic->OuterSize().height(), int((expected.height() - 37) / 1.2 + 37));

    // "-" until the window is less than 200 high, then no more; never narrower than its three buttons.
    int guard = 0;
    while (ObjPic->OuterSize().height() >= 200 && ++guard < 20)
        Click(ObjPic->Button2);
    const QSize smallest = ObjPic->OuterSize();
    Click(ObjPic->Button2);
    EXPECT_EQ(ObjPic->OuterSize(), smallest);
    EXPECT_GE(smallest.width(), 244);

    // Another item while the viewer is up: the viewer takes it at once.
    ClickRow(1);
    EXPECT_EQ(ObjPic->windowTitle(), QStringLiteral("140928234600.jpg"));
    EXPECT_EQ(ObjPic->picture.size(), QSize(800, 600));
    EXPECT_EQ(ObjPic->OuterSize(), QSize(int(800.0f / 600.0f * 500.0f + 12.0f), 537));
    // A key in the list acts as a click: the viewer follows the arrow keys.
    QTest::keyClick(ScreenDlg->ListBoxScreens, Qt::Key_Up);
    EXPECT_EQ(ObjPic->windowTitle(), QStringLiteral("140928234535.jpg"));
    EXPECT_EQ(ObjPic->picture.size(), QSize(1280, 1024));
    // Esc puts the viewer away.
    QTest::keyClick(ObjPic, Qt::Key_Escape);
    EXPECT_FALSE(ObjPic->isVisible());
}

TEST_F(ChartInfoWindowsTest, CtrlPrintScreenAddsToTheShownList)
{
    ASSERT_TRUE(mainWindowState.InitialsLoaded);
    ASSERT_NO_FATAL_FAILURE(OpenScreenshots());
    EXPECT_TRUE(ScreenDlg->screenshotFiles.isEmpty());
    QTest::keyClick(Form1->MapPanel, Qt::Key_Print, Qt::ControlModifier);
    EXPECT_EQ(ScreenDlg->screenshotFiles.size(), 1);
    EXPECT_TRUE(ScreenDlg->ButtonList->isVisible());
}

TEST_F(ChartInfoWindowsTest, ScreenshotWindowSpeaksTheChosenLanguage)
{
    const int german = Form1->cmbLanguage->findText(QStringLiteral("deutsch"));
    ASSERT_GT(german, 0);
    ChooseByKeys(Form1->cmbLanguage, german);
    ASSERT_NO_FATAL_FAILURE(OpenScreenshots());
    EXPECT_EQ(ScreenDlg->windowTitle(), QStringLiteral("Bildschirmfotos"));
    EXPECT_EQ(ScreenDlg->ButtonScreenshot->text(), QStringLiteral("Bildschirmfoto aufnehmen"));
    Click(ScreenDlg->ButtonScreenshot);
    EXPECT_EQ(ScreenDlg->ButtonList->text(), QStringLiteral("Liste zeigen"));
    Click(ScreenDlg->ButtonList);
    EXPECT_EQ(ScreenDlg->ButtonList->text(), QStringLiteral("Liste verbergen"));
    EXPECT_EQ(ScreenDlg->ButtonScreenshot->text(), QStringLiteral("Exportieren"));
    EXPECT_EQ(ScreenDlg->ButtonShowScreen->text(), QStringLiteral("Zeigen"));
    EXPECT_EQ(ObjPic->ButtonRemovePic->text(), QStringLiteral("Bild entfernen"));
    Save(ScreenDlg, "screenshot_window_deutsch.png");
    ChooseByKeys(Form1->cmbLanguage, 0);
    EXPECT_EQ(ScreenDlg->windowTitle(), QStringLiteral("Screenshots"));
}

TEST_F(ChartInfoWindowsTest, ZoneOfConfidenceTableWithItsNotes)
{
    // The legend opens it by its name, as every tool window is found.
    ASSERT_TRUE(SetToolWindowVisible("ZocDlg", true));
    TZocDlg* zoc = ZocDlg;
    ASSERT_TRUE(zoc->isVisible());
    EXPECT_EQ(zoc->windowTitle(), QStringLiteral("Zones Of Confidence"));
    QTableWidget* grid = zoc->sgZoc;
    ASSERT_EQ(grid->rowCount(), 7);
    ASSERT_EQ(grid->columnCount(), 5);
    const char* const zones[] = {"ZOC", "A1", "A2", "B", "C", "D", "U"};
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(grid->item(row, 0)->text(), QString::fromLatin1(zones[row]));
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("Typical Survey Characteristics"));
    EXPECT_EQ(grid->item(3, 1)->text(), QStringLiteral("\u00b1 50 m"));
    // Along the foot of the chart: the main window's width less the side panel.
    int width = Form1->width();
    if (Form1->MainPanel->isVisible())
        width -= Form1->MainPanel->width();
    if (MainIniValues.UseToolBar2 && Form1->ToolBar2->isVisible())
        width -= Form1->ToolBar2->width();
    EXPECT_EQ(zoc->frameGeometry().width(), width);
    EXPECT_EQ(zoc->frameGeometry().bottom(), Form1->geometry().bottom());
    // Rows are as high as their longest wrapped text.
    EXPECT_GT(grid->rowHeight(1), 24);
    EXPECT_EQ(zoc->ButtonClose->width(), zoc->width() - 8);

    // The header "Seafloor Coverage" and the D and U rows have no note.
    for (const auto& [row, col] : {std::pair{0, 3}, std::pair{5, 2}, std::pair{6, 4}}) {
        ClickCell(row, col);
        EXPECT_FALSE(zoc->PanelInfo->isVisible()) << row << "," << col;
    }
    // A depth-accuracy note stands narrow beside its column.
    ClickCell(1, 2);
    ASSERT_TRUE(zoc->PanelInfo->isVisible());
    EXPECT_TRUE(zoc->MemoInfo->toPlainText().startsWith(QStringLiteral("ZOC A1:")));
    EXPECT_EQ(zoc->PanelInfo->x(), grid->x() + 210);
    EXPECT_EQ(zoc->PanelInfo->width(), 150);
    Save(zoc, "zone_of_confidence_note.png");
    // The close button first closes the note, then the window.
    Click(zoc->ButtonClose);
    EXPECT_FALSE(zoc->PanelInfo->isVisible());
    EXPECT_TRUE(zoc->isVisible());
    // Any click on the grid closes an open note; a click on the note too.
    ClickCell(0, 1);
    ASSERT_TRUE(zoc->PanelInfo->isVisible());
    EXPECT_EQ(zoc->PanelInfo->x(), grid->x() + 10);
    ClickCell(6, 0);
    EXPECT_FALSE(zoc->PanelInfo->isVisible());
    ClickCell(0, 0);
    ASSERT_TRUE(zoc->PanelInfo->isVisible());
    QTest::mouseClick(zoc->MemoInfo->viewport(), Qt::LeftButton);
    EXPECT_FALSE(zoc->PanelInfo->isVisible());
    Save(zoc, "zone_of_confidence.png");
    Click(zoc->ButtonClose);
    EXPECT_FALSE(zoc->isVisible());

    // With the legend open, the table leaves room for it.
    QWidget legend;
    legend.setObjectName(QStringLiteral("Legend"));
    legend.resize(300, 200);
    legend.show();
    ASSERT_TRUE(SetToolWindowVisible("ZocDlg", true));
    EXPECT_EQ(zoc->frameGeometry().width(), width - legend.frameGeometry().width());
    legend.hide();

    // Columns by width: 1100 wide the seafloor column is 400, 1000 wide the survey column 420.
    zoc->resize(1100, zoc->height());
    EXPECT_EQ(grid->columnWidth(3), 400);
    zoc->resize(1000, zoc->height());
    EXPECT_EQ(grid->columnWidth(4), 420);
    zoc->resize(700, zoc->height());
    EXPECT_EQ(grid->columnWidth(3), 185);

    // Esc hides it; so does the main window's clean-screen reset.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(zoc->isVisible());
    ASSERT_TRUE(SetToolWindowVisible("ZocDlg", true));
    QToolButton* std = Form1->ToolBar1->isVisible() ? Form1->StdBtn : Form1->StdBtn2;
    QTest::mouseClick(std, Qt::RightButton);
    EXPECT_FALSE(zoc->isVisible());
}

} // namespace
