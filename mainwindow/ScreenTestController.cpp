// The service screen test: the chart at a fixed test place and scale with the bars hidden, and full-window
// test patterns for checking the display.
#include "mainwindow/ScreenTestController.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/Colours.h"
#include "common/KeyCodes.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/KeyCommands.h"
#include "mainwindow/NamedWidgets.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/DrawingColours.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <functional>

namespace {

// The test place, and the test positions of the digits (engine units).
constexpr GeoPoint kTestPlace{-60248650, 179440151};
// Digits 1 to 9 form a grid of three rows: the latitude index is (d - 1) / 3, the longitude index
// (d - 1) % 3. Digit 6 thus takes latitude 1 and longitude 2.
constexpr int kTestLatitudes[3] = {180357000, 180044000, 179739000};
constexpr int kTestLongitudes[3] = {-60642000, -60265000, -59870000};
constexpr double kTestScale = 9000.0;
constexpr int kPatternSize = 600;
// The display flags the test chart is shown with.
constexpr int kTestShowFlags[] = {0, 2, 4, 7, 14};

// The cursor position moves even when there is no chart; the redraw age is reset only when
// SetCentre returns true.
void CentreOn(GeoPoint at)
{
    CursorGeo = at;
    if (g_map && g_map->SetCentre(&at))
        ChartRedrawAge = 0;
}

// Qt's setChecked does not emit clicked, so the handler is called by hand. A box already in the
// wanted state is left alone and its handler does not run, which lets T be pressed again without
// repeating the hiding.
void SetChecked(QCheckBox* box, bool on, const std::function<void()>& clicked)
{
    if (box->isChecked() == on)
        return;
    box->setChecked(on);
    clicked();
}

} // namespace

void TForm1::ScreenTestT(int shift)
{
    screenTest.KeyT(shift);
}

void ScreenTestController::KeyT(int shift)
{
    TForm1& f = form_;
    constexpr int kAll = kShiftBit | kAltBit | kCtrlBit;
    // The block below runs once per test, at the start, and needs all three modifier keys. What
    // follows it runs at each T, with or without modifiers, while the test is on.
    if (!ScreenTestMode) {
        if ((shift & kAll) != kAll)
            return;
        ScreenTestMode = true;
        SetAutoButtons(f, false);
        // The pattern panel is made at the first test and kept for later ones; the window owns it
        // as its parent. It stays hidden until Key draws a pattern.
        if (!f.pnScrTst) {
            f.pnScrTst = new QWidget(&f);
            f.pnScrTst->setObjectName(QStringLiteral("pnScrTst"));
            f.pbScrTst = new QLabel(f.pnScrTst);
            f.pbScrTst->setObjectName(QStringLiteral("pbScrTst"));
            f.pbScrTst->setCursor(Qt::BlankCursor);
        }
        // Fitted at each start, because the window may have changed size since the panel was made.
        f.pnScrTst->setGeometry(f.rect());
        f.pbScrTst->setGeometry(f.pnScrTst->rect());
        if (g_MapManager) {
            g_MapManager->AddBase("ChartletsBase");
            // Remembered so that End adds the World charts back only when this start really took
            // them away.
            ScreenTestWorldRemoved = g_MapManager->RemoveBase("World") == 1;
        }
    }
    QCheckBox* hide = MainIniValues.UseToolBar2 ? f.ckHide2 : f.ckHide;
    SetChecked(hide, true, [&f] { f.ckHideClick(&f); });
    SetChecked(f.ckHideX, true, [&f] { f.ckHideXClick(&f); });
    CentreOn(kTestPlace);
    if (g_map)
        g_map->SetScale(kTestScale, 0);
    for (int entry : kTestShowFlags)
        SetupParameters.show_2[entry] = true;
    if (auto* full1 = FindNamed<QAbstractButton>(&f, "rbFull1"); full1 && !full1->isChecked())
        full1->click();
    PressNamedCommand(f, "btnS52", nullptr);
}

void ScreenTestController::End()
{
    TForm1& f = form_;
    // End may be called at any time; without a running test it changes nothing.
    if (!ScreenTestMode)
        return;
    // Cleared before the click handlers run, so whatever they call already finds the test over.
    ScreenTestMode = false;
    QCheckBox* hide = MainIniValues.UseToolBar2 ? f.ckHide2 : f.ckHide;
    SetChecked(hide, false, [&f] { f.ckHideClick(&f); });
    (MainIniValues.UseToolBar2 ? f.ToolBar2 : f.ToolBar1)->show();
    f.MainPanel->show();
    SetChecked(f.ckHideX, false, [&f] { f.ckHideXClick(&f); });
    if (f.pnScrTst)
        f.pnScrTst->hide();
    if (g_MapManager) {
        if (ScreenTestWorldRemoved)
            g_MapManager->AddBase("World");
        g_MapManager->RemoveBase("ChartletsBase");
    }
    // The next main cycle presses Auto again.
    mainWindowState.AutoResumeRequest = true;
}

bool ScreenTestController::Key(int key, int shift)
{
    TForm1& f = form_;
    if (!ScreenTestMode)
        return false;
    // Must come before the letters A to E, or Ctrl+D would draw the pattern of D.
    if (key == 'D' && (shift & kCtrlBit)) {
        PressCommand(f.DefBtn, f.DefBtn2);
        if (QWidget* defaults = FindToolWindow("DefaultsWin"))
            QCursor::setPos(defaults->mapToGlobal(QPoint(420, 92)));
        return true;
    }
    // A gives a wholly black window; B, C, D and E index the colours from 0, so D takes
    // colours[2].
    if (key >= 'A' && key <= 'E') {
        const QSize size = f.pnScrTst->size();
        QPixmap picture(size);
        picture.fill(Qt::black);
        const TColor colours[4] = {DrawingColours.CHWHT, DrawingColours.CHRED, DrawingColours.CHGRN,
                                   DrawingColours.CHYLW};
        {
            // The painter lives in its own block so that it has finished with the pixmap before
            // the label takes it.
            QPainter canvas(&picture);
            const QColor colour = key == 'A' ? QColor(Qt::black) : ToQColor(colours[key - 'B']);
            // In a window of 1920 by 1080 the square starts at 660, 240. In one smaller than 600
            // the start is negative and the square is clipped at the edges.
            const QRect square(size.width() / 2 - kPatternSize / 2, size.height() / 2 - kPatternSize / 2,
                               kPatternSize, kPatternSize);
            canvas.fillRect(square, colour);
        }
        f.pbScrTst->setGeometry(f.pnScrTst->rect());
        f.pbScrTst->setPixmap(picture);
        f.pnScrTst->show();
        f.pnScrTst->raise();
        return true;
    }
    if (key >= '0' && key <= '9') {
        const int d = key - '0';
        // Digit 0 stands outside the grid: the first longitude at the latitude of the test place.
        const GeoPoint at = d == 0 ? GeoPoint{kTestLongitudes[0], kTestPlace.lat}
                                   : GeoPoint{kTestLongitudes[(d - 1) % 3], kTestLatitudes[(d - 1) / 3]};
        CentreOn(at);
        return true;
    }
    // Another key takes the pattern away and still returns false, so the caller can go on with it.
    // Ctrl alone is spared, as it arrives ahead of the D in Ctrl+D.
    if (key != vk::Control && f.pnScrTst)
        f.pnScrTst->hide();
    return false;
}
