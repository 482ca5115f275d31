// The tool bars' command buttons, their pairs and their placement for the screen size.
#include "common/ButtonPairs.h"
#include "common/CaptionFit.h"
#include "common/ScaleControls.h"
#include "common/SystemValues.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/NavigationMarks.h"
#include "state/MainIniValues.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

// Builds the command buttons of both tool bars from one table and lays them out for the screen
// size. CreateToolBarButtons makes one button per bar for each table row and stores it through the
// row's member pointers. ArrangeForScreenSize then hides what the screen has no room for and ends
// in PlaceToolBarButtons, which asks ShownCommands for the buttons not hidden and shares the free
// room among them. The hidden state links these steps: a button must be hidden before placement,
// or it still takes up room.
struct ToolBarCommand {
    // A pointer to member names the form's field, not a button, so the constant table can be set
    // up before any button exists.
    PressButton* TForm1::*top;
    PressButton* TForm1::*side;
    const char* topName;
    const char* sideName;
    const char* caption;
    const char* hint;
    bool checkable;
};

// In bar order, left to right on ToolBar1 and top to bottom on ToolBar2.
const ToolBarCommand ToolBarCommands[] = {
    {&TForm1::StdBtn, &TForm1::StdBtn2, "StdBtn", "StdBtn2", "Std", "Chart presentation", false},
    {&TForm1::UserBtn, &TForm1::UserBtn2, "UserBtn", "UserBtn2", "User", "User presentation", false},
    {&TForm1::AutoBtn, &TForm1::AutoBtn2, "AutoBtn", "AutoBtn2", "Auto", "Automatic follow", true},
    {&TForm1::QueryBtn, &TForm1::QueryBtn2, "QueryBtn", "QueryBtn2", "Query", "Query at cursor position",
     true},
    {&TForm1::RouteBtn, &TForm1::RouteBtn2, "RouteBtn", "RouteBtn2", "Route", "Routes", true},
    {&TForm1::SymbolBtn, &TForm1::SymbolBtn2, "SymbolBtn", "SymbolBtn2", "Symbol", "Own symbols", true},
    {&TForm1::TrackBtn, &TForm1::TrackBtn2, "TrackBtn", "TrackBtn2", "Track", "Tracks", true},
    {&TForm1::AisBtn, &TForm1::AisBtn2, "AisBtn", "AisBtn2", "Ais", "AIS targets", true},
    {&TForm1::Arpa1Btn, &TForm1::Arpa1Btn2, "Arpa1Btn", "Arpa1Btn2", "Arpa 1", "Arpa 1", true},
    {&TForm1::Arpa2Btn, &TForm1::Arpa2Btn2, "Arpa2Btn", "Arpa2Btn2", "Arpa 2", "Arpa 2", true},
    {&TForm1::RadarBtn, &TForm1::RadarBtn2, "RadarBtn", "RadarBtn2", "Overlay", "Radar overlay", true},
    {&TForm1::WeatherBtn, &TForm1::WeatherBtn2, "WeatherBtn", "WeatherBtn2", "Weather", "Weather overlay",
     true},
    {&TForm1::NavtexBtn, &TForm1::NavtexBtn2, "NavtexBtn", "NavtexBtn2", "Navtex", "Navtex dialog", true},
    {&TForm1::ConningBtn, &TForm1::ConningBtn2, "ConningBtn", "ConningBtn2", "Conning", "Conning display",
     true},
    {&TForm1::CalcBtn, &TForm1::CalcBtn2, "CalcBtn", "CalcBtn2", "Calc", "Maritime calculations", true},
    {&TForm1::DefBtn, &TForm1::DefBtn2, "DefBtn", "DefBtn2", "Default",
     "Left:Default settings, Right:User settings", true},
    {&TForm1::ToolBtn, &TForm1::ToolBtn2, "ToolBtn", "ToolBtn2", "Tools", "Tools dialog", true},
    {&TForm1::ExitBtn, &TForm1::ExitBtn2, "ExitBtn", "ExitBtn2", "Exit", "Exit Skarvon ?", false},
};

// One bar's shown command buttons in bar order; the bearing and event-mark buttons stand before "Symbol".
std::vector<QWidget*> ShownCommands(const TForm1& f, bool side)
{
    std::vector<QWidget*> buttons;
    for (const ToolBarCommand& c : ToolBarCommands) {
        // Tested on the table's top member for both bars, so the extra buttons take the same place
        // in each; without the "Symbol" row they would drop out of both.
        if (c.top == &TForm1::SymbolBtn) {
            buttons.push_back(side ? f.BearingBtn2 : f.BearingBtn);
            if (QWidget* mark = side ? f.MarkControls.EventMarkBtn2 : f.MarkControls.EventMarkBtn)
                buttons.push_back(mark);
        }
        buttons.push_back(f.*(side ? c.side : c.top));
    }
    // isHidden, unlike isVisible, stays false for a button that is only off screen because its bar
    // is, so a layout made before the window is shown still counts it.
    std::erase_if(buttons, [](const QWidget* w) { return w->isHidden(); });
    return buttons;
}

constexpr int kBarItem = 36;
constexpr int kComboWidth1 = 96;
constexpr int kBar2ItemWidth = 60;

} // namespace

// Both bars must exist, as they become the Qt parents that own the buttons. A second call would
// add a second set and point the members at it.
void TForm1::CreateToolBarButtons()
{
    for (const ToolBarCommand& c : ToolBarCommands) {
        for (bool side : {false, true}) {
            auto* button = new PressButton(side ? ToolBar2 : ToolBar1);
            button->setObjectName(QString::fromLatin1(side ? c.sideName : c.topName));
            button->setText(QString::fromLatin1(c.caption));
            button->setToolTip(QString::fromLatin1(c.hint));
            button->setCheckable(c.checkable);
            button->setFocusPolicy(Qt::NoFocus);
            // StdBtn is set by the first row; the two layout methods below test it to tell whether
            // the buttons exist.
            this->*(side ? c.side : c.top) = button;
        }
    }
    // The chart orientation and motion mode; the entry texts come with the language.
    for (bool side : {false, true}) {
        auto* combo = new QComboBox(side ? ToolBar2 : ToolBar1);
        combo->setObjectName(QString::fromLatin1(side ? "DispMode2" : "DispMode"));
        combo->setToolTip(QStringLiteral("Chart orientation"));
        combo->addItems({QStringLiteral("North up"), QStringLiteral("Head up"),
                         QStringLiteral("Head up, follow"), QStringLiteral("Radar 1"),
                         QStringLiteral("Radar 2")});
        combo->setFocusPolicy(Qt::NoFocus);
        (side ? DispMode2 : DispMode) = combo;
    }
    OnClick(this, ExitBtn, &TForm1::ExitExecute);
    OnClick(this, ExitBtn2, &TForm1::ExitExecute);
}

void TForm1::ArrangeForScreenSize()
{
    if (!StdBtn)
        return;
    const auto shown = [](const QWidget* w) { return !w->isHidden(); };
    // A screen exactly 1280 wide with every optional button shown has no room for "World".
    if (SystemValues.ScreenWidth == 1280 && shown(RadarBtn) && shown(WeatherBtn) && shown(Arpa1Btn) &&
        shown(Arpa2Btn) && shown(NavtexBtn))
        BandBtn[1]->hide();
    // Width limits ToolBar1 and height limits ToolBar2: at 1280 x 800 the top bar keeps these six
    // while the side bar loses their twins.
    if (SystemValues.ScreenWidth < 1280)
        for (QWidget* w : {UserBtn, RadarBtn, ConningBtn, WeatherBtn, Arpa2Btn, NavtexBtn})
            w->hide();
    if (SystemValues.ScreenHeight < 1024)
        for (QWidget* w : {UserBtn2, RadarBtn2, ConningBtn2, WeatherBtn2, Arpa2Btn2, NavtexBtn2})
            w->hide();
    if (SystemValues.ScreenWidth < 1280 && MarkControls.EventMarkBtn)
        MarkControls.EventMarkBtn->hide();
    if (SystemValues.ScreenHeight < 1024 && MarkControls.EventMarkBtn2)
        MarkControls.EventMarkBtn2->hide();
    // A height of 0 is excluded here, though it passes the tests for under 1024 above. setChecked
    // emits toggled but not clicked, so the click handler is called directly.
    if (SystemValues.ScreenHeight > 0 && SystemValues.ScreenHeight <= 600) {
        ckHide->setChecked(true);
        ckHide->setVisible(false);
        ckHideClick(ckHide);
    }
    // A tall screen shows the logo at the foot of the side bar; the bar's scale group stands above it.
    if (pnLogo) {
        const bool logo = MainIniValues.UseToolBar2 && SystemValues.ScreenHeight >= 1200;
        pnLogo->setVisible(logo);
        if (logo) {
            // Two pixels off the left and bottom edges: on a screen 1200 high, a logo 80 high goes
            // to y = 1118.
            pnLogo->move(2, SystemValues.ScreenHeight - pnLogo->height() - 2);
            pnLogo->raise();
        }
    }
    // ToolPagesToggled brings ToolBtnX back on closing the pages only if this is set, so the small
    // button stays hidden until the wish is set again.
    toolBarController.ToolsButtonWanted = false;
    if (ToolBtnX) {
        ToolBtnX->hide();
        ToolBtnX->move(MiniPanel->width() - ToolBtnX->width(), 0);
    }
    // The scale group comes first, since PlaceToolBarButtons takes the zoom-in buttons' positions
    // as the end of its room.
    PlaceScaleControls();
    PlaceToolBarButtons();
}

void TForm1::PlaceToolBarButtons()
{
    if (!StdBtn)
        return;
    // ToolBar1: colour box, orientation box, the commands, then the scale group at the right edge.
    const int top = (ToolBar1->height() - kBarItem) / 2;
    // x runs 4, 80, 180: each box's width plus a gap of 4, so the commands begin at 180.
    int x = 4;
    Daylight->setGeometry(x, top + 6, 72, 24);
    x += 72 + 4;
    DispMode->setGeometry(x, top + 6, kComboWidth1, 24);
    x += kComboWidth1 + 4;
    const std::vector<QWidget*> row = ShownCommands(*this, false);
    const int right = ZoomInBtn ? ZoomInBtn->x() - 4 : ToolBar1->width();
    const int width =
        ToolBarController::ButtonWidth(SystemValues.ScreenWidth, toolBarController.VisibleToolButtonCount,
                                       static_cast<int>(row.size()), right - x);
    for (QWidget* w : row) {
        w->setGeometry(x, top, width - 2, kBarItem);
        x += width;
    }

    // ToolBar2: the same from the top down, the scale group at its foot.
    const int left = (ToolBar2->width() - kBar2ItemWidth) / 2;
    int y = 4;
    Daylight2->setGeometry(left, y, kBar2ItemWidth, 24);
    y += 28;
    DispMode2->setGeometry(left, y, kBar2ItemWidth, 24);
    y += 28;
    const std::vector<QWidget*> column = ShownCommands(*this, true);
    const int bottom = ZoomInBtn2 ? ZoomInBtn2->y() - 4 : ToolBar2->height();
    const int shownCount = static_cast<int>(column.size());
    // y is 60 here. With the foot at 700 and 20 buttons the step is 640 / 20 = 32, so each button
    // is 30 high; a short column stops at a step of 36, and an empty one skips the division by
    // zero.
    const int height =
        std::max(16, std::min(kBarItem, shownCount > 0 ? (bottom - y) / shownCount : kBarItem));
    for (QWidget* w : column) {
        w->setGeometry(left, y, kBar2ItemWidth, height - 2);
        y += height;
    }
    // Captions are fitted after the loops, when the buttons have their final sizes.
    FitCaptionsToWidth(ToolBar1);
    FitCaptionsToWidth(ToolBar2);
}
