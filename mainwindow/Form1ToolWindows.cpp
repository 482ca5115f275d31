// Tool windows and the tool-bar toggles: the buttons wired to their commands, the small tools button on the
// overview, the scroll pad and the odometer, and the buttons' states at start.
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/RadarSource.h"
#include "mainwindow/ToolWindowCommands.h"
#include "state/SetupParameters.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <utility>

namespace {

constexpr int kToolBtnXWidth = 40;
constexpr int kToolBtnXHeight = 20;
constexpr int kScrollPadSize = 130;
constexpr int kRadarMarkSize = 14;

// Mouse moves over a widget, in its own coordinates.
class MoveWatcher : public QObject {
public:
    MoveWatcher(QObject* parent, std::function<void(QMouseEvent*)> moved)
        : QObject(parent), moved_(std::move(moved))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove && moved_)
            moved_(static_cast<QMouseEvent*>(event));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QMouseEvent*)> moved_;
};

} // namespace

void TForm1::CreateToolWindowCommands()
{
    using Handler = void (TForm1::*)(QObject*);
    const std::pair<PressButton*, Handler> clicks[] = {
        {QueryBtn, &TForm1::QueryExecute},      {QueryBtn2, &TForm1::QueryExecute},
        {Arpa1Btn, &TForm1::Arpa1Execute},      {Arpa1Btn2, &TForm1::Arpa1Execute},
        {Arpa2Btn, &TForm1::Arpa2Execute},      {Arpa2Btn2, &TForm1::Arpa2Execute},
        {TrackBtn, &TForm1::TrackExecute},      {TrackBtn2, &TForm1::TrackExecute},
        {SymbolBtn, &TForm1::SymbolExecute},    {SymbolBtn2, &TForm1::SymbolExecute},
        {CalcBtn, &TForm1::CalcBtnClick},       {CalcBtn2, &TForm1::CalcBtnClick},
        {NavtexBtn, &TForm1::NavtexBtnClick},   {NavtexBtn2, &TForm1::NavtexBtnClick},
        {ToolBtn, &TForm1::ToolsExecute},       {ToolBtn2, &TForm1::ToolsExecute},
        {AisBtn, &TForm1::AisExecute},          {AisBtn2, &TForm1::AisExecute},
        {ConningBtn, &TForm1::ConningBtnClick}, {ConningBtn2, &TForm1::ConningBtnClick},
        {DefBtn, &TForm1::DefBtnClick},         {DefBtn2, &TForm1::DefBtnClick},
    };
    for (const auto& [button, handler] : clicks)
        OnClick(this, button, handler);
    using PressHandler = void (TForm1::*)(QObject*, int);
    const std::pair<PressButton*, PressHandler> presses[] = {
        {Arpa1Btn, &TForm1::Arpa1BtnMouseDown},     {Arpa1Btn2, &TForm1::Arpa1BtnMouseDown},
        {Arpa2Btn, &TForm1::Arpa2BtnMouseDown},     {Arpa2Btn2, &TForm1::Arpa2BtnMouseDown},
        {NavtexBtn, &TForm1::NavtexBtnMouseDown},   {NavtexBtn2, &TForm1::NavtexBtnMouseDown},
        {AisBtn, &TForm1::AisBtnMouseDown},         {AisBtn2, &TForm1::AisBtnMouseDown},
        {ConningBtn, &TForm1::ConningBtnMouseDown}, {ConningBtn2, &TForm1::ConningBtnMouseDown},
        {DefBtn, &TForm1::DefBtnMouseDown},         {DefBtn2, &TForm1::DefBtnMouseDown},
    };
    for (const auto& [button, handler] : presses) {
        PressButton* b = button;
        const PressHandler h = handler;
        b->mouseDown = [this, b, h](int mouseButton) { (this->*h)(b, mouseButton); };
    }
    // The radar buttons carry a small mark of the selected radar beside their caption.
    for (PressButton* b : {Arpa1Btn, Arpa1Btn2, Arpa2Btn, Arpa2Btn2}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(kRadarMarkSize, kRadarMarkSize));
    }
    // The presentation button's right click is the clean-screen reset, unless its command already took it.
    for (PressButton* b : {StdBtn, StdBtn2})
        if (!b->mouseDown)
            b->mouseDown = [this, b](int mouseButton) {
                if (mouseButton == 1)
                    HideToolDialogs(b);
            };

    // The small tools button sits at the overview's right edge while the tool pages are closed.
    ToolBtnX = new PressButton(MiniPanel);
    ToolBtnX->setObjectName(QStringLiteral("ToolBtnX"));
    ToolBtnX->setText(QStringLiteral("Tools"));
    ToolBtnX->setToolTip(QStringLiteral("Tools dialog"));
    ToolBtnX->setCheckable(true);
    ToolBtnX->setFocusPolicy(Qt::NoFocus);
    ToolBtnX->resize(kToolBtnXWidth, kToolBtnXHeight);
    ToolBtnX->hide();
    OnClick(this, ToolBtnX, &TForm1::ToolsExecute);
    MiniPanel->installEventFilter(
        new ResizeWatcher(ToolBtnX, [this] { ToolBtnX->move(MiniPanel->width() - ToolBtnX->width(), 0); }));

    // The scroll pad over the chart's centre: eight arrows and "AUTO" in the middle.
    auto* pad = new QFrame(this);
    pad->setObjectName(QStringLiteral("pnScroll"));
    pad->setFrameShape(QFrame::Box);
    pad->setAutoFillBackground(true);
    pad->resize(kScrollPadSize, kScrollPadSize);
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    using ScrollHandler = void (TForm1::*)(QObject*);
    struct ScrollButton {
        const char* name;
        const char* caption;
        ScrollHandler handler;
    };
    const ScrollButton arrows[9] = {
        {"btnScrollNW", "\u2196", &TForm1::btnScrollNWClick},
        {"btnScrollN", "\u2191", &TForm1::btnScrollNClick},
        {"btnScrollNE", "\u2197", &TForm1::btnScrollNEClick},
        {"btnScrollW", "\u2190", &TForm1::btnScrollWClick},
        {"btnScrollOff", "AUTO", &TForm1::btnScrollOffClick},
        {"btnScrollE", "\u2192", &TForm1::btnScrollEClick},
        {"btnScrollSW", "\u2199", &TForm1::btnScrollSWClick},
        {"btnScrollS", "\u2193", &TForm1::btnScrollSClick},
        {"btnScrollSE", "\u2198", &TForm1::btnScrollSEClick},
    };
    for (int i = 0; i < 9; ++i) {
        auto* b = new QToolButton(pad);
        b->setObjectName(QString::fromLatin1(arrows[i].name));
        b->setText(QString::fromUtf8(arrows[i].caption));
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->addWidget(b, i / 3, i % 3);
        OnClick(this, b, arrows[i].handler);
    }
    pad->hide();
    pnScroll = pad;

    // The odometer in the depth history's heading.
    iOdometer1 = new QLabel(DepthPanelX);
    iOdometer1->setObjectName(QStringLiteral("iOdometer1"));
    iOdometer1->setToolTip(QStringLiteral("Distance"));
    iOdometer1->setFrameShape(QFrame::Panel);
    iOdometer1->setFrameShadow(QFrame::Sunken);
    iOdometer1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    iOdometer1->setGeometry(DepthPanelX->width() - 30 - 86, 2, 84, 22);
    iOdometer1->installEventFilter(new ClickWatcher(iOdometer1, [this] { iOdometer1Click(iOdometer1); }));
    ShowOdometer();

    // The pointer at the side panel's right edge opens the tool pages.
    MainPanel->setMouseTracking(true);
    MainPanel->installEventFilter(new MoveWatcher(MainPanel, [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        MainPanelMouseMove(MainPanel, e->modifiers(), p.x(), p.y());
    }));
    // The pointer at the side tool bar's left edge brings the route bar back while routes are worked on.
    ToolBar2->setMouseTracking(true);
    ToolBar2->installEventFilter(new MoveWatcher(ToolBar2, [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        ToolBar2MouseMove(ToolBar2, e->modifiers(), p.x(), p.y());
    }));
    // Moves over the window outside the chart reach the chart's handler, which hides and shows the bars.
    setMouseTracking(true);
    installEventFilter(new MoveWatcher(this, [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        FormMouseMove(this, e->modifiers(), p.x(), p.y());
    }));
    connect(ToolDlg, &QTabWidget::currentChanged, this, [this](int index) {
        if (ToolDlg->widget(index) == TabSetup)
            TabSetupShow(TabSetup);
    });
}

void TForm1::LoadToolWindowInitials()
{
    const TSetupParameters& s = SetupParameters;
    SetPair(TrackBtn, TrackBtn2, s.track_btn_down);
    SetPair(SymbolBtn, SymbolBtn2, s.symbol_btn_down);
    SetPair(AisBtn, AisBtn2, s.ais_btn_down);
    SetPair(Arpa1Btn, Arpa1Btn2, s.arpa1_btn_down);
    SetPair(Arpa2Btn, Arpa2Btn2, s.arpa2_btn_down);
    SyncToolButtonSettings();
    SelectRadarSource(radarSource.SelectedRadar);
    toolBarController.NavtexWanted = NavtexBtn->isChecked();
    // The tools buttons show whether the tool pages are open.
    const bool pages = !ToolDlg->isHidden();
    SetPair(ToolBtn, ToolBtn2, pages);
    ToolBtnX->setChecked(pages);
}
