// The cursor, bearing, route and VRM read-out panels of the information column, the ETA and CPA panels at
// the chart's right edge, the radar-style EBL and VRM panels over the chart, and the bearing tool buttons.
#include "mainwindow/FilledPanel.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/ReadoutPanelEvents.h"
#include "platform/vcl/Instruments.h"
#include "settings/ReadoutHints.h"

#include <QDial>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Design sizes of the column's panels; ArrangeInfoPanels stacks them.
constexpr int kReadoutColumnWidth = 236;
constexpr int kCursPanelHeight = 88;
constexpr int kCursPanelXHeight = 76;
// BrgPanelX is 16 pixels higher than this for its larger digits: 68.
constexpr int kBrgPanelHeight = 52;
// The tallest of the three bearing panels, so the start position of RoutePanel is reckoned from
// it.
constexpr int kBrgPanelYHeight = 104;
constexpr int kRoutePanelHeight = 52;
// Where the column starts below the own-ship panel until ArrangeInfoPanels places them.
constexpr int kFirstPanelTop = 183;

// Gives the panel the grid layout that Grid, ReadoutLabel and Button count on.
QWidget* Panel(QWidget* parent, const char* name, int width, int height)
{
    QWidget* panel = FilledPanel(parent, name);
    panel->resize(width, height);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(2);
    return panel;
}

// The cast is not checked, so this may be used just for panels made by Panel, whose layout is a
// QGridLayout.
QGridLayout* Grid(QWidget* panel)
{
    return static_cast<QGridLayout*>(panel->layout());
}

// With points at 0 the label keeps the font it has; a larger value sets that size and makes it
// bold. The label is a child of the panel, which is how the click connections in
// CreateReadoutPanels find it.
QLabel* ReadoutLabel(QWidget* panel, const char* name, const QString& text, int row, int column, int points = 0)
{
    auto* label = new QLabel(text, panel);
    label->setObjectName(QString::fromLatin1(name));
    if (points > 0) {
        QFont font = label->font();
        font.setPointSize(points);
        font.setBold(true);
        label->setFont(font);
    }
    Grid(panel)->addWidget(label, row, column);
    return label;
}

QPushButton* Button(QWidget* panel, const char* name, const char* caption, int row, int column)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(34, 22);
    // A click must not take the keyboard focus; the unit handlers pass it to the chart's scale
    // panel themselves.
    button->setFocusPolicy(Qt::NoFocus);
    Grid(panel)->addWidget(button, row, column);
    return button;
}

} // namespace

// Selection 1 to 4 stands for EBL 1, EBL 2, VRM 1 and VRM 2, and lights that lamp alone: 3 lights
// VRM 1. Any other value, such as 0, puts all four out. Lamps not yet made are skipped.
void TForm1::ShowEblVrmLamps(int selection)
{
    TiSwitchLed* lamps[4] = {iLedEBL1, iLedEBL2, iLedVRM1, iLedVRM2};
    for (int i = 0; i < 4; ++i)
        if (lamps[i])
            lamps[i]->SetActive(selection == i + 1);
}

// Makes the panels, gives them start positions and connects their controls last, so that setting
// ranges and first values does not run a handler. MainPanel and both tool bars must exist before,
// as the panels and buttons are placed in them, and btnBearNm2, which is connected here, is not
// made here.
void TForm1::CreateReadoutPanels()
{
    auto* events = new ReadoutPanelEvents(this);
    const QString dashes = QStringLiteral("---");

    // Cursor: position with range and bearing (two sizes), or range and bearing alone (two sizes).
    CursPanel = Panel(MainPanel, "CursPanel", kReadoutColumnWidth, kCursPanelHeight);
    // The dashes stand until a position or bearing is written.
    txCursLat = ReadoutLabel(CursPanel, "txCursLat", dashes, 0, 0);
    txCursLon = ReadoutLabel(CursPanel, "txCursLon", dashes, 1, 0);
    txCursBrg = ReadoutLabel(CursPanel, "txCursBrg", dashes, 2, 0);
    btnBrgTrue = Button(CursPanel, "btnBrgTrue", "T", 2, 1);
    txCursDst = ReadoutLabel(CursPanel, "txCursDst", dashes, 3, 0);
    btnBrgNm = Button(CursPanel, "btnBrgNm", "NM", 3, 1);
    // Same rows as CursPanel in larger digits, but with a unit button alone and none for true or
    // relative bearings.
    CursPanelB = Panel(MainPanel, "CursPanelB", kReadoutColumnWidth, kCursPanelHeight);
    txCursLatB = ReadoutLabel(CursPanelB, "txCursLatB", dashes, 0, 0, 11);
    txCursLonB = ReadoutLabel(CursPanelB, "txCursLonB", dashes, 1, 0, 11);
    txCursBrgB = ReadoutLabel(CursPanelB, "txCursBrgB", dashes, 2, 0, 11);
    txCursDstB = ReadoutLabel(CursPanelB, "txCursDstB", dashes, 3, 0, 11);
    btnBrgNmB = Button(CursPanelB, "btnBrgNmB", "NM", 3, 1);
    CursPanelX = Panel(MainPanel, "CursPanelX", kReadoutColumnWidth, kCursPanelXHeight);
    txCursBrgX = ReadoutLabel(CursPanelX, "txCursBrgX", dashes, 0, 0, 16);
    btnBrgTrueX = Button(CursPanelX, "btnBrgTrueX", "T", 0, 1);
    txCursDstX = ReadoutLabel(CursPanelX, "txCursDstX", dashes, 1, 0, 16);
    btnBrgNmX = Button(CursPanelX, "btnBrgNmX", "NM", 1, 1);
    CursPanelY = Panel(MainPanel, "CursPanelY", kReadoutColumnWidth, kCursPanelXHeight);
    txCursBrgY = ReadoutLabel(CursPanelY, "txCursBrgY", dashes, 0, 0, 20);
    btnBrgTrueY = Button(CursPanelY, "btnBrgTrueY", "T", 0, 1);
    txCursDstY = ReadoutLabel(CursPanelY, "txCursDstY", dashes, 1, 0, 20);
    btnBrgNmY = Button(CursPanelY, "btnBrgNmY", "NM", 1, 1);

    // Bearing tool: range and bearing (two sizes), or the manual EBL/VRM entry.
    BrgPanel = Panel(MainPanel, "BrgPanel", kReadoutColumnWidth, kBrgPanelHeight);
    txEbl = ReadoutLabel(BrgPanel, "txEbl", dashes, 0, 0);
    btnEblTrue = Button(BrgPanel, "btnEblTrue", "T", 0, 1);
    txVrm = ReadoutLabel(BrgPanel, "txVrm", dashes, 1, 0);
    btnEblNm = Button(BrgPanel, "btnEblNm", "NM", 1, 1);
    BrgPanelX = Panel(MainPanel, "BrgPanelX", kReadoutColumnWidth, kBrgPanelHeight + 16);
    txEblX = ReadoutLabel(BrgPanelX, "txEblX", dashes, 0, 0, 16);
    btnEblTrueX = Button(BrgPanelX, "btnEblTrueX", "T", 0, 1);
    txVrmX = ReadoutLabel(BrgPanelX, "txVrmX", dashes, 1, 0, 16);
    btnEblNmX = Button(BrgPanelX, "btnEblNmX", "NM", 1, 1);
    BrgPanelY = Panel(MainPanel, "BrgPanelY", kReadoutColumnWidth, kBrgPanelYHeight);
    // The manual entry has three ways to set the bearing: knob, edit and up-down. The knob and the
    // edit pass their value to the up-down, so the up-down is where they meet.
    iKnobEBL = new QDial(BrgPanelY);
    iKnobEBL->setObjectName(QStringLiteral("iKnobEBL"));
    // One turn is 0 to 3600 in tenths of a degree, matching the factor 10 in the handlers.
    // Wrapping lets the knob be turned on past north.
    iKnobEBL->setRange(0, 3600);
    iKnobEBL->setWrapping(true);
    iKnobEBL->setFixedSize(48, 48);
    // The knob spans both rows, beside the EBL line and the VRM line.
    Grid(BrgPanelY)->addWidget(iKnobEBL, 0, 0, 2, 1);
    ReadoutLabel(BrgPanelY, "lbEBL", QStringLiteral("EBL"), 0, 1);
    edEBL = new QLineEdit(BrgPanelY);
    edEBL->setObjectName(QStringLiteral("edEBL"));
    Grid(BrgPanelY)->addWidget(edEBL, 0, 2);
    udEBL = new QSpinBox(BrgPanelY);
    udEBL->setObjectName(QStringLiteral("udEBL"));
    // The position is not a bearing in degrees limited to one turn: EblOfUpDown and UpDownOfEbl
    // convert between the two, and the wide range leaves room to keep stepping.
    udEBL->setRange(-32000, 32000);
    udEBL->setFixedWidth(20);
    Grid(BrgPanelY)->addWidget(udEBL, 0, 3);
    btnEblTrueY = Button(BrgPanelY, "btnEblTrueY", "T", 0, 4);
    ReadoutLabel(BrgPanelY, "lbVRM", QStringLiteral("VRM"), 1, 1);
    edVRM = new QLineEdit(BrgPanelY);
    edVRM->setObjectName(QStringLiteral("edVRM"));
    Grid(BrgPanelY)->addWidget(edVRM, 1, 2);
    udVRM = new QSpinBox(BrgPanelY);
    udVRM->setObjectName(QStringLiteral("udVRM"));
    // The position itself carries no range. It rests at 0 and is put back there after each step,
    // so neither end is reached by stepping.
    udVRM->setRange(-32000, 32000);
    udVRM->setFixedWidth(20);
    Grid(BrgPanelY)->addWidget(udVRM, 1, 3);
    btnEblNmY = Button(BrgPanelY, "btnEblNmY", "NM", 1, 4);

    // Route drawing: course and distance of the leg being drawn.
    RoutePanel = Panel(MainPanel, "RoutePanel", kReadoutColumnWidth, kRoutePanelHeight);
    txRouteCrs = ReadoutLabel(RoutePanel, "txRouteCrs", dashes, 0, 0);
    txRouteDst = ReadoutLabel(RoutePanel, "txRouteDst", dashes, 1, 0);
    btnRouteNm = Button(RoutePanel, "btnRouteNm", "NM", 1, 1);

    // The panels of a cycle share one place, since one of them is shown at a time. The cursor
    // panels start at 183, the bearing panels at 183 + 88 + 4 = 275 and the route panel at 275 +
    // 104 + 4 = 383.
    int top = kFirstPanelTop;
    for (QWidget* p : {CursPanel, CursPanelB, CursPanelX, CursPanelY})
        p->move(0, top);
    top += kCursPanelHeight + 4;
    for (QWidget* p : {BrgPanel, BrgPanelX, BrgPanelY})
        p->move(0, top);
    RoutePanel->move(0, top + kBrgPanelYHeight + 4);
    // CursPanel is missing from this list on purpose: CyclePanels needs one panel that is not
    // hidden to start from. The bearing panels are all hidden here, so their cycle does nothing
    // until one is shown.
    for (QWidget* p : {CursPanelB, CursPanelX, CursPanelY, BrgPanel, BrgPanelX, BrgPanelY, RoutePanel})
        p->hide();

    // ETA or CPA/TCPA of own ship against the cursor, at the chart's right edge while the bearing tool runs.
    EtaPanel = Panel(this, "EtaPanel", 120, 26);
    txEtaEta = ReadoutLabel(EtaPanel, "txEtaEta", dashes, 0, 0);
    CpaPanel = Panel(this, "CpaPanel", 120, 44);
    txCpaCpa = ReadoutLabel(CpaPanel, "txCpaCpa", dashes, 0, 0);
    txCpaTcpa = ReadoutLabel(CpaPanel, "txCpaTcpa", dashes, 1, 0);

    // The radar-style EBL and VRM panels over the chart, shown from the operator panels.
    pnVRM1 = Panel(this, "pnVRM1", 150, 28);
    ReadoutLabel(pnVRM1, "lbVRM1", QStringLiteral("VRM 1"), 0, 0);
    txVRM1 = ReadoutLabel(pnVRM1, "txVRM1", QStringLiteral("0.00"), 0, 1);
    btnVRM1 = Button(pnVRM1, "btnVRM1", "NM", 0, 2);
    pnVRM2 = Panel(this, "pnVRM2", 150, 28);
    ReadoutLabel(pnVRM2, "lbVRM2", QStringLiteral("VRM 2"), 0, 0);
    txVRM2 = ReadoutLabel(pnVRM2, "txVRM2", QStringLiteral("0.00"), 0, 1);
    btnVRM2 = Button(pnVRM2, "btnVRM2", "NM", 0, 2);
    pnEBL1 = Panel(this, "pnEBL1", 150, 28);
    ReadoutLabel(pnEBL1, "lbEBL1", QStringLiteral("EBL 1"), 0, 0);
    txEBL1 = ReadoutLabel(pnEBL1, "txEBL1", QStringLiteral("0.0"), 0, 1);
    pnEBL2 = Panel(this, "pnEBL2", 150, 28);
    ReadoutLabel(pnEBL2, "lbEBL2", QStringLiteral("EBL 2"), 0, 0);
    txEBL2 = ReadoutLabel(pnEBL2, "txEBL2", QStringLiteral("0.0"), 0, 1);
    // Each line's lamp: lit while the panel's knobs act on it (display only).
    const auto lamp = [](QWidget* panel, const char* name) {
        auto* led = new TiSwitchLed(QString(), panel);
        led->setObjectName(QString::fromLatin1(name));
        led->setFixedSize(20, 20);
        led->setFocusPolicy(Qt::NoFocus);
        // Mouse events pass through the lamp to the panel, so a click cannot switch it; its state
        // comes from ShowEblVrmLamps.
        led->setAttribute(Qt::WA_TransparentForMouseEvents);
        led->SetBackground(panel->palette().color(QPalette::Window));
        Grid(panel)->addWidget(led, 0, 3);
        return led;
    };
    // The lamps are made in another order than ShowEblVrmLamps numbers them, so the selection must
    // not be taken from the order here.
    iLedVRM1 = lamp(pnVRM1, "iLedVRM1");
    iLedVRM2 = lamp(pnVRM2, "iLedVRM2");
    iLedEBL1 = lamp(pnEBL1, "iLedEBL1");
    iLedEBL2 = lamp(pnEBL2, "iLedEBL2");
    for (QWidget* p : {EtaPanel, CpaPanel, pnVRM1, pnVRM2, pnEBL1, pnEBL2})
        p->hide();

    // The bearing tool's two buttons: one on each tool bar.
    BearingBtn = new QPushButton(QStringLiteral("Bearing"), ToolBar1);
    BearingBtn->setObjectName(QStringLiteral("BearingBtn"));
    BearingBtn2 = new QPushButton(QStringLiteral("Bearing"), ToolBar2);
    BearingBtn2->setObjectName(QStringLiteral("BearingBtn2"));
    // Both buttons are checkable and lead to the same handler, BearingExecute, so either tool bar
    // can switch the tool.
    for (QPushButton* b : {BearingBtn, BearingBtn2}) {
        b->setCheckable(true);
        b->setToolTip(QStringLiteral("Bearing"));
        b->setFocusPolicy(Qt::NoFocus);
    }
    BearingBtn->setGeometry(4, 4, 60, 36);
    BearingBtn2->setGeometry(2, 4, 60, 36);

    // The first tool tips must agree with the captions given above, NM and T; false stands for
    // nautical miles and for true bearings. Later the click handlers change caption and tool tip
    // together.
    for (QPushButton* b : {btnBrgNm, btnBrgNmB, btnBrgNmX, btnBrgNmY, btnEblNm, btnEblNmX, btnEblNmY,
                           btnRouteNm, btnVRM1, btnVRM2})
        b->setToolTip(UnitHint(false));
    for (QPushButton* b : {btnBrgTrue, btnBrgTrueX, btnBrgTrueY, btnEblTrue, btnEblTrueX, btnEblTrueY})
        b->setToolTip(BearingHint(false));

    // Clicks.
    for (QPushButton* b : {btnBrgNm, btnBrgNmB, btnBrgNmX, btnBrgNmY, btnBearNm2})
        OnClick(this, b, &TForm1::btnBrgNmXClick);
    for (QPushButton* b : {btnBrgTrue, btnBrgTrueX, btnBrgTrueY})
        OnClick(this, b, &TForm1::btnBearTRClick);
    for (QPushButton* b : {btnEblNm, btnEblNmX, btnEblNmY})
        OnClick(this, b, &TForm1::btnEblNmXClick);
    for (QPushButton* b : {btnEblTrue, btnEblTrueX, btnEblTrueY})
        OnClick(this, b, &TForm1::btnEblTrueXClick);
    // The route distance and the two VRM lines have units of their own, so each of these buttons
    // gets its own handler.
    OnClick(this, btnRouteNm, &TForm1::btnRouteNmClick);
    OnClick(this, btnVRM1, &TForm1::btnVRM1Click);
    OnClick(this, btnVRM2, &TForm1::btnVRM2Click);
    OnClick(this, BearingBtn, &TForm1::BearingExecute);
    OnClick(this, BearingBtn2, &TForm1::BearingExecute);
    // Every label of a panel acts as the button for the next panel style. The labels are looked up
    // here, so one added to a panel after this point would not react. In BrgPanelY this includes
    // the captions EBL and VRM.
    for (QWidget* panel : {CursPanel, CursPanelB, CursPanelX, CursPanelY})
        for (QLabel* label : panel->findChildren<QLabel*>())
            events->OnClick(label, [this, label] { CursPanelXClick(label); });
    for (QWidget* panel : {BrgPanel, BrgPanelX, BrgPanelY})
        for (QLabel* label : panel->findChildren<QLabel*>())
            events->OnClick(label, [this, label] { BrgPanelXClick(label); });

    // Manual EBL/VRM.
    events->OnMouseDown(iKnobEBL, [this] { iKnobEBLMouseDown(iKnobEBL); });
    // Like the knob's press above and the edit's below, this sets EblInputSource, which decides
    // whether a move of the knob counts.
    events->OnMouseDown(udEBL, [this] { udEBLMouseDown(udEBL); });
    events->OnMouseDown(edEBL, [this] { edEBLMouseDown(edEBL); });
    // The edits are read on key release, when the text already contains the new character.
    events->OnKeyUp(edEBL, [this] { edEBLKeyUp(edEBL); });
    events->OnKeyUp(edVRM, [this] { edVRMKeyUp(edVRM); });
    // The signal also comes for moves of the knob not made by the mouse; the handler sorts them
    // out by the input source.
    OnSignal(this, iKnobEBL, &QDial::valueChanged, &TForm1::iKnobEBLPositionChange);
    // Runs for changes made by code as well. The knob and edit handlers rely on this to have the
    // bearing taken over.
    connect(udEBL, &QSpinBox::valueChanged, this, [this](int p) { udEBLChangingEx(udEBL, p); });
    connect(udVRM, &QSpinBox::valueChanged, this, [this](int p) {
        // Only the direction counts; the position goes back to the middle for the next step.
        const int direction = p > 0 ? 1 : -1;
        // Without the blocker, setting 0 would run this function again with p = 0, which counts as
        // a step down. One click up thus gives p = 1, direction 1, and the position is silently
        // back at 0.
        const QSignalBlocker quiet(udVRM);
        udVRM->setValue(0);
        udVRMChangingEx(udVRM, direction);
    });
}
