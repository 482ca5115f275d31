// The route bar: a narrow bar at the chart's left edge, two columns of command buttons, hidden until the
// "Route" buttons open it.
#include "mainwindow/Form1.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/UserObjectBarGlyphs.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>

#include <algorithm>

namespace {

struct RouteBarButton {
    PressButton* TForm1::*member;
    const char* name;
    const char* caption;
    void (TForm1::*command)(QObject*);
    bool checkable;
};

// In bar order, left column then right column, row by row.
const RouteBarButton RouteBarButtons[] = {
    {&TForm1::btnR1, "btnR1", "R1", &TForm1::Rt1Execute, true},
    {&TForm1::btnR2, "btnR2", "R2", &TForm1::Rt2Execute, true},
    {&TForm1::btnRx, "btnRx", "R1/2", &TForm1::RtSwapExecute, false},
    {&TForm1::btnPrintRt, "btnPrintRt", "Prn", &TForm1::RtPrintExecute, true},
    {&TForm1::btnPickRt, "btnPickRt", "Pick", &TForm1::RtSelectExecute, true},
    {&TForm1::btnAddRt, "btnAddRt", "Add", &TForm1::RtAddExecute, true},
    {&TForm1::btnDrawRt, "btnDrawRt", "New", &TForm1::RtDrawExecute, true},
    {&TForm1::btnDrawPlusRt, "btnDrawPlusRt", "New+", &TForm1::RtDrawPlusExecute, true},
    {&TForm1::btnChangeRt, "btnChangeRt", "Edit", &TForm1::RtEditExecute, true},
    {&TForm1::btnRtIndex, "btnRtIndex", "PI", &TForm1::btnRtIndexExecute, true},
    {&TForm1::btnCalcRt, "btnCalcRt", "WP", &TForm1::RtCalcExecute, true},
    {&TForm1::btnRtDng, "btnRtDng", "Chk", &TForm1::btnRtDngClick, true},
    {&TForm1::btnActivate, "btnActivate", "Act", &TForm1::btnActivateClick, false},
    {&TForm1::btnRtBack, "btnRtBack", "Rev", &TForm1::btnRtBackExecute, false},
    {&TForm1::btnCopyRt, "btnCopyRt", "Copy", &TForm1::RtCopyExecute, true},
    {&TForm1::btnDelRt, "btnDelRt", "Del", &TForm1::RtDelExecute, true},
    {&TForm1::btnRtUndo, "btnRtUndo", "Undo", &TForm1::btnRtUndoClick, false},
    {&TForm1::btnSar, "btnSar", "SAR", &TForm1::RtSarExecute, false},
    {&TForm1::btnCRoutes, "btnCRoutes", "Auto", &TForm1::btnCRoutesClick, true},
    {&TForm1::btnSWRouting, "btnSWRouting", "WR", &TForm1::btnSWRoutingClick, true},
    {&TForm1::btnRtOk, "btnRtOk", "OK", &TForm1::RtOkExecute, true},
};

constexpr int kBarWidth = 48;
constexpr int kGlyphSize = 16;
constexpr int kBarHeight = 420;

// The bar is at least its design width and wide enough for the longest caption of either column, so no
// language's caption is cut.
int FittedBarWidth(const QFrame& bar)
{
    int cell = 0;
    for (const QToolButton* button : bar.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        cell = std::max(cell, QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8);
    const int frame = 2 * bar.frameWidth() + 2 + 1; // the frame, the grid's margins and its spacing
    return std::max(kBarWidth, 2 * cell + frame);
}

// A caption change asks the bar to lay out again (once shown; before, its showing counts): the bar then
// takes the width its captions need.
class BarWidthWatcher : public QObject {
public:
    explicit BarWidthWatcher(QFrame* bar) : QObject(bar), bar_(bar) { bar->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::LayoutRequest || type == QEvent::FontChange || type == QEvent::Show)
            if (const int width = FittedBarWidth(*bar_); width != bar_->width())
                bar_->setFixedSize(width, kBarHeight);
        return QObject::eventFilter(watched, event);
    }

private:
    QFrame* bar_;
};

} // namespace

void TForm1::CreateRouteBar()
{
    RouteBar = new QFrame(this);
    RouteBar->setObjectName(QStringLiteral("RouteBar"));
    RouteBar->setFrameShape(QFrame::Panel);
    RouteBar->setAutoFillBackground(true);
    RouteBar->setFixedSize(kBarWidth, kBarHeight);
    auto* grid = new QGridLayout(RouteBar);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(1);
    int i = 0;
    for (const RouteBarButton& b : RouteBarButtons) {
        auto* button = new PressButton(RouteBar);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.caption));
        button->setCheckable(b.checkable);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // The picture above the caption comes with the bar's glyph group, in the scheme's colours.
        button->setProperty(kBarGlyphProperty, QString::fromLatin1(b.name));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(kGlyphSize, kGlyphSize));
        this->*b.member = button;
        OnClick(this, button, b.command);
        grid->addWidget(button, i / 2, i % 2);
        ++i;
    }
    RouteBar->setFixedSize(FittedBarWidth(*RouteBar), kBarHeight);
    new BarWidthWatcher(RouteBar);
    RouteBar->hide();

    for (PressButton* pair : {RouteBtn, RouteBtn2})
        connect(pair, &QAbstractButton::clicked, this, [this, pair] { RouteExecute(pair); });
}
