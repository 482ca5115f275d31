// The danger highlights window.
#include "presentation/DngHighlightDlg.h"

#include "chartengine/MapView.h"
#include "common/NamedControl.h"
#include "safety/AlarmDlg.h"
#include "settings/HighlightNotices.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/ToolWindowLookup.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

// Lets the user pick, per tab, which danger objects are highlighted, and keeps each tab's choice
// as one bit word in MainIniValues. A click on a box runs StoreFlags, which builds the word from
// the boxes and passes the change on, and then ShowFlags, which sets the boxes from the stored
// word again. While code sets boxes, `updating` is true, so their toggled signals do not store a
// half-built word. The constructor publishes the window in this pointer and gives the alerts
// window a refresh callback; the destructor takes both back.
TDngHighlightDlg* DngHighlightDlg = nullptr;

namespace {

// The twelve masks together make 0x1ffe, the value of kHighlightAreas. A new area needs its bit
// there too, or the all-areas box will not follow it.
struct AreaBox {
    const char* name;
    const char* caption;
    std::int32_t mask;
};

// In panel order.
const AreaBox kAreaBoxes[12] = {
    {"ckCTNARE", "caution areas", 0x10},
    {"ckRESARE", "restricted areas", 0x8},
    {"ckACHARE", "anchorage area", 0x400},
    {"ckTSEZNE", "traffic separation zones", 0x2},
    {"ckISTZNE", "inshore traffic zones", 0x4},
    {"ckAVOARE", "areas to be avoided", 0x40},
    {"ckOSPARE", "offshore production areas", 0x20},
    {"ckMARCUL", "marine farm / aquaculture", 0x800},
    {"ckMIPARE", "military practice area", 0x80},
    {"ckSPLARE", "seaplane landing area", 0x100},
    {"ckSUBTLN", "submarine transit lane", 0x200},
    {"ckPSSA", "particularly sensitive sea", 0x1000},
};

// Does not block signals: a box that changes still emits toggled, so callers set `updating` first.
void SetQuietly(QCheckBox* box, bool on)
{
    if (box->isChecked() != on)
        box->setChecked(on);
}

} // namespace

// 0x1ffe | 0x10000 | 0x20000 gives 0x31ffe and becomes -1; without the 0x2 bit it is 0x31ffc and
// stays as it is. Since -1 has all bits set, the mask tests in ShowFlags work on it unchanged.
std::int32_t HighlightWord(std::int32_t base, std::int32_t checkedBits)
{
    const std::int32_t w = base | checkedBits;
    return (w & kHighlightEverything) == kHighlightEverything ? -1 : w;
}

TDngHighlightDlg::TDngHighlightDlg(QWidget* parent)
    : ShowHideSteps(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DngHighlightDlg"));
    setWindowTitle(QStringLiteral("Danger Highlights"));
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(199, 344);

    tabMain = Named(new QTabBar(this), "tabMain");
    tabMain->addTab(QStringLiteral("Route check"));
    tabMain->addTab(QStringLiteral("Anti grounding"));
    tabMain->setCurrentIndex(0);
    tabMain->setUsesScrollButtons(false);
    tabMain->setExpanding(true);
    ckSfCnt = Named<QCheckBox>(this, "ckSfCnt", "Crossing safety contour");
    ckNavHaz = Named<QCheckBox>(this, "ckNavHaz", "Navigational hazards");
    ckSpecialCondAll = Named<QCheckBox>(this, "ckSpecialCondAll", "All special condition areas");
    pnSpecialCond = Named(new QFrame(this), "pnSpecialCond");
    static_cast<QFrame*>(pnSpecialCond)->setFrameShape(QFrame::Panel);
    static_cast<QFrame*>(pnSpecialCond)->setFrameShadow(QFrame::Sunken);
    auto* areas = new QVBoxLayout(pnSpecialCond);
    areas->setContentsMargins(4, 2, 2, 2);
    areas->setSpacing(0);
    for (int i = 0; i < 12; ++i) {
        areaBoxes[i] = Named<QCheckBox>(pnSpecialCond, kAreaBoxes[i].name, kAreaBoxes[i].caption);
        areas->addWidget(areaBoxes[i]);
    }
    // Second line of the last box's caption, indented to stand under its text.
    auto* pssaLine2 = Named<QLabel>(pnSpecialCond, "lblPSSA", "area (PSSA)");
    pssaLine2->setIndent(20);
    areas->addWidget(pssaLine2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    for (QWidget* w :
         {static_cast<QWidget*>(tabMain), static_cast<QWidget*>(ckSfCnt), static_cast<QWidget*>(ckNavHaz),
          static_cast<QWidget*>(ckSpecialCondAll), pnSpecialCond})
        layout->addWidget(w);
    layout->addStretch();
    // Wide enough for both tab captions in the font in use.
    resize(std::max(199, sizeHint().width()), 344);

    // Connected after the tabs are filled and selected, because the handler reaches for boxes that
    // do not exist while the tabs are being added.
    connect(tabMain, &QTabBar::currentChanged, this, [this] { tabMainChange(); });
    connect(ckSpecialCondAll, &QCheckBox::toggled, this, [this] { ckSpecialCondAllClick(ckSpecialCondAll); });
    for (QCheckBox* box : {ckSfCnt, ckNavHaz})
        connect(box, &QCheckBox::toggled, this, [this] { ckOptionClick(); });
    for (QCheckBox* box : areaBoxes)
        connect(box, &QCheckBox::toggled, this, [this] { ckOptionClick(); });
    DngHighlightDlg = this;
    // The alerts window is created before this one.
    if (AlarmDlg)
        AlarmDlg->links.refreshHighlightWindow = [this] {
            if (isVisible())
                ShowFlags();
        };
}

TDngHighlightDlg::~TDngHighlightDlg()
{
    // A window that has since replaced this one in the global pointer keeps both the pointer and
    // its links.
    if (DngHighlightDlg == this) {
        DngHighlightDlg = nullptr;
        // The callback captures `this` and must not outlive the window. The assignment resets the
        // whole links record, not just that callback.
        if (AlarmDlg)
            AlarmDlg->links = {};
    }
}

bool TDngHighlightDlg::AntiGroundingTab() const
{
    return tabMain->currentIndex() == 1;
}

void TDngHighlightDlg::ShowFlags()
{
    const std::int32_t w =
        AntiGroundingTab() ? MainIniValues.AgndHighlightFlags : MainIniValues.RouteHighlightFlags;
    // Without this guard the first box to change would run ckOptionClick and store a word from
    // boxes still showing the other tab.
    updating = true;
    // Ticked when all twelve area bits are set, so clearing one area also clears this box on the
    // next refresh.
    SetQuietly(ckSpecialCondAll, (w & kHighlightAreas) == kHighlightAreas);
    SetQuietly(ckSfCnt, (w & kHighlightSafetyContour) != 0);
    SetQuietly(ckNavHaz, (w & kHighlightNavHazards) != 0);
    for (int i = 0; i < 12; ++i)
        SetQuietly(areaBoxes[i], (w & kAreaBoxes[i].mask) != 0);
    updating = false;
}

void TDngHighlightDlg::StoreFlags()
{
    const bool agnd = AntiGroundingTab();
    std::int32_t checked = 0;
    if (ckSfCnt->isChecked())
        checked |= kHighlightSafetyContour;
    if (ckNavHaz->isChecked())
        checked |= kHighlightNavHazards;
    for (int i = 0; i < 12; ++i)
        if (areaBoxes[i]->isChecked())
            checked |= kAreaBoxes[i].mask;
    // On the anti-grounding tab the contour bit goes in whatever the box says; with nothing ticked
    // the word is 0x20000.
    const std::int32_t w = HighlightWord(agnd ? kHighlightSafetyContour : 0, checked);
    if (!agnd) {
        MainIniValues.RouteHighlightFlags = w;
        if (auto* main = MainWindow())
            main->RequestDisplayApply();
        if (AlarmDlg && AlarmDlg->isVisible())
            AlarmDlg->HighlightSelected();
    } else {
        // An unchanged word ends here, before the chart redraw and the notices update.
        if (w == MainIniValues.AgndHighlightFlags)
            return;
        MainIniValues.AgndHighlightFlags = w;
        if (auto* main = MainWindow())
            main->RequestDisplayApply();
        if (g_map)
            g_map->SetDangerHighlight(MainIniValues.AgndHighlightFlags,
                                      RouteHighlightsShown() ? MainIniValues.RouteHighlightFlags : 0);
        mainWindowState.ChartRedrawRequest = true;
    }
    updateHighlightNotices();
}

void TDngHighlightDlg::ckOptionClick()
{
    if (updating)
        return;
    // Storing comes first, since ShowFlags reads the word back and brings the all-areas box in
    // line with the twelve.
    StoreFlags();
    ShowFlags();
}

void TDngHighlightDlg::ckSpecialCondAllClick(QObject* sender)
{
    if (updating || sender != ckSpecialCondAll)
        return;
    // The twelve boxes change under the guard, so the word is stored once at the end and not once
    // per box.
    updating = true;
    for (QCheckBox* box : areaBoxes)
        SetQuietly(box, ckSpecialCondAll->isChecked());
    updating = false;
    StoreFlags();
    ShowFlags();
}

void TDngHighlightDlg::tabMainChange()
{
    // The contour box is locked on the anti-grounding tab, where its bit is part of the base word.
    ckSfCnt->setEnabled(!AntiGroundingTab());
    ShowFlags();
}

void TDngHighlightDlg::FormShow()
{
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    // Keeps the toolbar button pressed while the window shows; FormHide releases it.
    if (QAbstractButton* button = main->Control(MainControl::btnDangerHighlight).top)
        if (!button->isChecked())
            button->setChecked(true);
    QWidget* window = main->Window();
    // Right edge against the info column: a main window 1920 wide, a column of 300 and a dialog of
    // 199 put the left side at 1421.
    const int left = window->width() - (main->InfoColumn() ? main->InfoColumn()->width() : 0) - width();
    // Above the anti-grounding alerts window or the alert list when either shows, else at the window's foot.
    int bottom = window->height();
    // The first visible window in this order decides, so the alerts window wins over the list when
    // both show.
    for (const char* name : {"AlarmDlg", "AlarmList"}) {
        const QWidget* w = FindToolWindow(name);
        if (w && w->isVisible()) {
            bottom = window->mapFromGlobal(w->frameGeometry().topLeft()).y();
            break;
        }
    }
    move(window->mapToGlobal(QPoint(left, bottom - height())));
    ckSfCnt->setEnabled(!AntiGroundingTab());
    ShowFlags();
}

void TDngHighlightDlg::FormHide()
{
    // Without a main window the button stays null and nothing is done.
    MainWindowLink* main = MainWindow();
    if (QAbstractButton* button = main ? main->Control(MainControl::btnDangerHighlight).top : nullptr;
        button && button->isChecked())
        button->setChecked(false);
}
