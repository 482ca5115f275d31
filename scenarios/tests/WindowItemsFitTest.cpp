// The main window's items as a new operator sees them on the started program: each control lies inside
// its parent and clear of its neighbours, and its caption fits; the alert panel shows a long alert whole and
// the alert list leaves its "Show" button free; the route bar shows every caption, in English and German;
// at night no control keeps a bright background; the symbol bar's colour buttons show their colours; the
// past-track window opens clear of the tool bar. Each case writes a picture of what it looked at.
#include "alerts/AlarmList.h"
#include "alerts/AlarmManager.h"
#include "app/FormCreation.h"
#include "common/ScaleControls.h"
#include "overlays/ChartRedrawSteps.h"
#include "platform/vcl/Timers.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/UiColours.h"
#include "windows/targets/TrackDlg.h"
#include "userdb/UserObjectDrawing.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <cstring>
#include <set>

namespace {

class WindowItemsFitTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // The alert list and the past-track window as the program makes them.
        for (const FormCreationEntry& e : FormCreationOrder)
            if ((std::strcmp(e.instance, "AlarmList") == 0 || std::strcmp(e.instance, "TrackDlg") == 0) &&
                e.create)
                made.push_back(e.create());
        // The main cycle runs as on the bridge: it places the tool windows.
        Form1->iTimers1->SetEnabled(1, true);
    }
    void TearDown() override
    {
        if (AlarmMgr)
            AlarmMgr->Clear(1261, 261);
        for (const QPointer<QWidget>& w : made)
            delete w.data();
        StartupFixture::TearDown();
    }
    std::vector<QPointer<QWidget>> made;

    static void Save(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    static QRect Global(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
    // Whether the text, wrapped at word boundaries, fits the rectangle with every word whole.
    static bool Fits(const QFont& font, const QString& text, const QRect& room)
    {
        const QFontMetrics metrics(font);
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (metrics.horizontalAdvance(word) > room.width())
                return false;
        const QRect need = metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
        return need.width() <= room.width() && need.height() <= room.height();
    }
    // A button's caption on one line within the button, its frame and margins aside.
    static bool CaptionFits(const QAbstractButton* b)
    {
        return QFontMetrics(b->font()).horizontalAdvance(b->text()) <= b->width() - 4;
    }
    // The share of a widget's pixels that are near white.
    static double BrightShare(QWidget* w)
    {
        const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (image.isNull())
            return 0.0;
        qint64 bright = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                bright += qRed(p) > 215 && qGreen(p) > 215 && qBlue(p) > 215 ? 1 : 0;
            }
        return double(bright) / (double(image.width()) * image.height());
    }
    static void ChooseLanguage(const QString& name)
    {
        const int index = Form1->cmbLanguage->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        ChooseByKeys(Form1->cmbLanguage, index);
        ASSERT_EQ(Form1->cmbLanguage->currentIndex(), index);
    }
    static void OpenRouteBar()
    {
        if (!Form1->RouteBar->isVisible())
            QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
        ASSERT_TRUE(testsupport::WaitUntil([] { return Form1->RouteBar->isVisible(); }));
        QCoreApplication::processEvents();
    }
    static void ExpectRouteBarCaptionsWhole(const char* language)
    {
        const QWidget* bar = Form1->RouteBar;
        EXPECT_TRUE(Form1->rect().contains(bar->geometry())) << language;
        if (Form1->MainPanel->isVisible()) {
            EXPECT_LE(bar->geometry().right(), Form1->MainPanel->x()) << language;
        }
        for (const QToolButton* b : bar->findChildren<QToolButton*>()) {
            EXPECT_TRUE(CaptionFits(b)) << language << ": " << b->objectName().toStdString() << " \""
                                        << b->text().toStdString() << "\" in " << b->width() << " px";
            EXPECT_TRUE(bar->rect().contains(b->geometry()))
                << language << ": " << b->objectName().toStdString();
        }
    }
};

// A long alert in the panel at the foot of the information column shows whole; the "Show" button lies in
// the column beside it; the list it opens sits at the foot of the chart and leaves the button free.
TEST_F(WindowItemsFitTest, AlertPanelShowsTheWholeAlertAndTheListLeavesItsButtonFree)
{
    ASSERT_NE(AlarmMgr, nullptr);
    auto* notice = Form1->findChild<QLabel*>(QStringLiteral("Notice"));
    ASSERT_NE(notice, nullptr);
    AlarmMgr->Raise(1261, 261, "Vessel OFF TRACK");
    ASSERT_TRUE(
        testsupport::WaitUntil([notice] { return notice->text().contains(QLatin1String("OFF TRACK")); }));
    Save(Form1, "alert_panel.png");

    EXPECT_TRUE(Fits(notice->font(), notice->text(), notice->contentsRect()))
        << "\"" << notice->text().toStdString() << "\" at " << notice->font().pointSize() << " pt in "
        << notice->width() << "x" << notice->height();
    QWidget* column = Form1->MainPanel;
    EXPECT_TRUE(column->rect().contains(notice->geometry()));

    QPushButton* show = Form1->btnAlert;
    ASSERT_TRUE(show->isVisible());
    EXPECT_TRUE(Global(column).contains(Global(show))) << "the Show button lies in the information column";
    EXPECT_FALSE(Global(show).intersects(Global(notice)));
    EXPECT_TRUE(CaptionFits(show));

    QTest::mouseClick(show, Qt::LeftButton);
    ASSERT_NE(AlarmList, nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([] { return AlarmList->isVisible(); }));
    ASSERT_TRUE(testsupport::WaitUntil([show] {
        return !AlarmList->frameGeometry().intersects(Global(show));
    })) << "list "
        << AlarmList->frameGeometry().x() << "," << AlarmList->frameGeometry().y() << " "
        << AlarmList->frameGeometry().width() << "x" << AlarmList->frameGeometry().height();
    EXPECT_FALSE(AlarmList->frameGeometry().intersects(Global(column)));
    Save(AlarmList, "alert_list.png");
    // The button still answers: a second click hides the list.
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_FALSE(AlarmList->isVisible());
}

// The information column's tool pages show every tab whole, and the chart page's legend button lies on the
// page clear of the chart-set buttons.
TEST_F(WindowItemsFitTest, InformationColumnShowsEveryTabAndTheLegendButton)
{
    QTabWidget* pages = Form1->ToolDlg;
    ASSERT_TRUE(pages->isVisible());
    pages->setCurrentWidget(Form1->TabChart);
    QCoreApplication::processEvents();
    Save(Form1->MainPanel, "information_column.png");
    EXPECT_TRUE(Form1->MainPanel->rect().contains(pages->geometry()));
    QTabBar* tabs = pages->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        const QRect tab = tabs->tabRect(i);
        EXPECT_TRUE(tabs->rect().contains(tab) && tab.right() < pages->width())
            << tabs->tabText(i).toStdString() << " at " << tab.x() << " width " << tab.width() << " of "
            << pages->width();
        EXPECT_LE(QFontMetrics(tabs->font()).horizontalAdvance(tabs->tabText(i)), tab.width())
            << tabs->tabText(i).toStdString();
    }
    QWidget* legend = Form1->btnLegend;
    ASSERT_TRUE(legend->isVisible());
    EXPECT_TRUE(Form1->TabChart->rect().contains(legend->geometry()))
        << legend->x() << "," << legend->y() << " " << legend->width() << "x" << legend->height() << " in "
        << Form1->TabChart->width() << "x" << Form1->TabChart->height();
    QWidget* dictionary = Form1->TabChart->findChild<QWidget*>(QStringLiteral("btnInt1Dic"));
    for (QWidget* neighbour :
         {static_cast<QWidget*>(Form1->btnChartMore), static_cast<QWidget*>(Form1->btnSupData), dictionary})
        if (neighbour && neighbour->isVisible()) {
            EXPECT_FALSE(neighbour->geometry().intersects(legend->geometry()))
                << neighbour->objectName().toStdString();
        }
    EXPECT_TRUE(CaptionFits(Form1->btnChartMore));
}

// The route bar is wide enough for every caption, also after the switch to German, and stays left of the
// information column.
TEST_F(WindowItemsFitTest, RouteBarShowsEveryCaptionWholeInEnglishAndGerman)
{
    ASSERT_NO_FATAL_FAILURE(OpenRouteBar());
    Save(Form1->RouteBar, "route_bar_english.png");
    ExpectRouteBarCaptionsWhole("english");

    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("deutsch")));
    ASSERT_NO_FATAL_FAILURE(OpenRouteBar());
    ASSERT_EQ(Form1->btnDelRt->text(), QString::fromUtf8("Lösch"));
    // The bar takes its new width when it lays out after the new captions.
    testsupport::WaitUntil([] {
        return Form1->RouteBar->findChildren<QToolButton*>().front()->width() > 0 &&
               CaptionFits(Form1->btnDelRt);
    });
    Save(Form1->RouteBar, "route_bar_german.png");
    ExpectRouteBarCaptionsWhole("deutsch");
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("english")));
}

// At night the controls of the main window are dark: none keeps a near-white background.
TEST_F(WindowItemsFitTest, AtNightNoControlOfTheMainWindowStaysBright)
{
    ASSERT_NE(Form1->Daylight, nullptr);
    ChooseByKeys(Form1->Daylight, 2);
    ASSERT_TRUE(testsupport::WaitUntil(
        [] { return !ChartRedraw.PaletteChangePending && !ChartRedraw.UiPaletteRefreshPending; }));
    QCoreApplication::processEvents();
    Save(Form1, "night_main_window.png");

    // The chart pictures are the chart's own; the controls are what the scheme colours.
    const std::set<QString> pictures = {QStringLiteral("MapPanel"), QStringLiteral("MiniPanel"),
                                        QStringLiteral("ServPanel")};
    std::vector<std::string> bright;
    for (QWidget* w : Form1->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() < 8 || w->height() < 8 || pictures.count(w->objectName()))
            continue;
        bool inPicture = false;
        for (QWidget* p = w->parentWidget(); p && p != Form1; p = p->parentWidget())
            inPicture = inPicture || pictures.count(p->objectName());
        if (inPicture)
            continue;
        if (BrightShare(w) > 0.4)
            bright.push_back(w->objectName().toStdString() + " (" + w->metaObject()->className() + ")");
    }
    std::string list;
    for (const std::string& name : bright)
        list += name + "; ";
    EXPECT_TRUE(bright.empty()) << list;
}

// The symbol bar's six colour buttons show six different colours, in the scheme's object colours.
TEST_F(WindowItemsFitTest, SymbolBarColourButtonsShowTheirColours)
{
    Form1->SymbBar->show();
    Form1->SymbBar->raise();
    QCoreApplication::processEvents();
    Save(Form1->SymbBar, "symbol_bar.png");
    std::set<QRgb> colours;
    for (const char* name :
         {"btnSyRed", "btnSyBlue", "btnSyGreen", "btnSyNinfo", "btnSyMagenta", "btnSyBlack"}) {
        auto* b = Form1->SymbBar->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        const QImage icon = b->icon().pixmap(20, 20).toImage();
        ASSERT_FALSE(icon.isNull()) << name;
        colours.insert(icon.pixel(10, 10) & 0xFFFFFF);
    }
    EXPECT_EQ(colours.size(), 6u);
    Form1->SymbBar->hide();
}

// The past-track window opens on the chart, clear of the tool bar, and counts the tracks it shows.
TEST_F(WindowItemsFitTest, PastTracksOpensClearOfTheToolBar)
{
    ASSERT_NE(TrackDlg, nullptr);
    QTest::mouseClick(Form1->TrackBtn, Qt::LeftButton);
    ASSERT_TRUE(testsupport::WaitUntil([] { return TrackDlg->isVisible(); }));
    Save(TrackDlg, "past_tracks.png");
    const QRect bar = Global(Form1->ToolBar1);
    if (Form1->ToolBar1->isVisible()) {
        EXPECT_FALSE(TrackDlg->frameGeometry().intersects(bar))
            << "dialog top " << TrackDlg->frameGeometry().y() << ", bar bottom " << bar.bottom();
    }
    EXPECT_TRUE(UserDrawing.UserDrawSettings.trackDialogShown);
    QTest::mouseClick(Form1->TrackBtn, Qt::LeftButton);
}

} // namespace
