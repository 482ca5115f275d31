// The "Boat" tool page: how own ship is drawn and followed, the wheel-over distance, and the depth panel's
// "Tide" button.
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "common/NamedControl.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/ReadoutPanelEvents.h"
#include "mainwindow/WheelOverEntry.h"
#include "overlays/ChartFollowing.h"
#include "state/ChartViews.h"
#include "state/ManualEblVrm.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "targets/CourseVector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <chrono>
#include <exception>

namespace {

// The limit while the page is being built; LoadBoatPageInitials replaces it with the stored
// tc_max_wol.
constexpr int kWheelOverMost = 100;
// A value being typed is not overwritten by the up-down's own text.
constexpr auto kTypingPause = std::chrono::milliseconds(800);

QLabel* Caption(QWidget* parent, const char* text)
{
    return new QLabel(QString::fromLatin1(text), parent);
}

// A page step of 1 equals the slider's default single step, so paging and arrow keys both move the
// bar through 0 to 10 one position at a time.
QSlider* TrackBar(QWidget* parent, const char* name)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 10);
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    return bar;
}

} // namespace

// Fills TabBoat and connects its controls. TabBoat, ToolDlg and btnTide must exist before the
// call. The stored settings come later, from LoadBoatPageInitials.
void TForm1::CreateBoatPage()
{
    auto* page = new QVBoxLayout(TabBoat);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(2);

    page->addWidget(Named(Caption(TabBoat, "Boat symbol offcenter"), "txBoatOff"));
    tbBoatOff = TrackBar(TabBoat, "tbBoatOff");
    page->addWidget(tbBoatOff);
    page->addWidget(Named(Caption(TabBoat, "Auto sensitivity"), "txBoatSens"));
    tbBoatSens = TrackBar(TabBoat, "tbBoatSens");
    page->addWidget(tbBoatSens);

    auto* vector = new QGroupBox(QStringLiteral(" Course vector "), TabBoat);
    vector->setObjectName(QStringLiteral("gbBoatVector"));
    auto* vectorRow = new QHBoxLayout(vector);
    vectorRow->setContentsMargins(4, 2, 4, 2);
    vectorRow->addWidget(Named(Caption(vector, "Length"), "txBoatVector"));
    cbBoatVector = new QComboBox(vector);
    cbBoatVector->setObjectName(QStringLiteral("cbBoatVector"));
    // The list ends at the first item without a positive number of minutes. The setting is applied
    // as an item index, so the order of the items must match CourseVectorMinutesOfItem.
    for (int item = 0; CourseVectorMinutesOfItem(item) > 0; ++item)
        cbBoatVector->addItem(QStringLiteral(" %1 min.").arg(CourseVectorMinutesOfItem(item)));
    vectorRow->addWidget(cbBoatVector, 1);
    page->addWidget(vector);

    ckShipsign = Named<QCheckBox>(TabBoat, "ckShipsign", "Show double circle");
    ckShipoutline = Named<QCheckBox>(TabBoat, "ckShipoutline", "Show ship outline");
    ckCurvedVector = Named<QCheckBox>(TabBoat, "ckCurvedVector", "ROT Curved ");
    ckRouteActivate = Named<QCheckBox>(TabBoat, "ckRouteActivate", "Auto route activate");
    for (QCheckBox* box : {ckShipsign, ckShipoutline, ckCurvedVector, ckRouteActivate})
        page->addWidget(box);

    auto* wheelOver = new QHBoxLayout();
    wheelOver->addWidget(Named(Caption(TabBoat, "Wheel over"), "txWheelover"));
    edWheelover = new QLineEdit(TabBoat);
    edWheelover->setObjectName(QStringLiteral("edWheelover"));
    wheelOver->addWidget(edWheelover, 1);
    udWheelover = new QSpinBox(TabBoat);
    udWheelover->setObjectName(QStringLiteral("udWheelover"));
    udWheelover->setRange(-1, kWheelOverMost);
    // So narrow a box leaves room for little more than its arrows; the readable value stands in
    // edWheelover.
    udWheelover->setFixedWidth(20);
    wheelOver->addWidget(udWheelover);
    page->addLayout(wheelOver);
    page->addStretch(1);

    OnSignal(this, tbBoatOff, &QSlider::valueChanged, &TForm1::tbBoatOffChange);
    OnSignal(this, tbBoatSens, &QSlider::valueChanged, &TForm1::tbBoatSensChange);
    // The activated signal comes only from a user's choice, not from setCurrentIndex, which is why
    // LoadBoatPageInitials calls the handler itself.
    OnSignal(this, cbBoatVector, &QComboBox::activated, &TForm1::cbBoatVectorChange);
    // The toggled signal also follows a setChecked that changes the state, so loading the settings
    // runs these handlers, which write the same value back.
    OnSignal(this, ckShipsign, &QCheckBox::toggled, &TForm1::ckShipsignClick);
    OnSignal(this, ckShipoutline, &QCheckBox::toggled, &TForm1::ckShipoutlineClick);
    OnSignal(this, ckCurvedVector, &QCheckBox::toggled, &TForm1::ckCurvedVectorClick);
    OnSignal(this, ckRouteActivate, &QCheckBox::toggled, &TForm1::ckRouteActivateClick);
    // This signal comes for the arrows and also for the setValue in edWheeloverKeyUp, so stepped
    // and typed distances are stored by the same handler.
    connect(udWheelover, &QSpinBox::valueChanged, this, [this](int position) {
        udWheeloverChangingEx(udWheelover, boatPages.WheeloverStep(position), position);
    });
    auto* keys = new ReadoutPanelEvents(TabBoat);
    keys->OnKeyUp(edWheelover, [this] { edWheeloverKeyUp(edWheelover); });
    connect(ToolDlg, &QTabWidget::currentChanged, this, [this](int index) {
        if (ToolDlg->widget(index) == TabBoat)
            TabBoatShow(TabBoat);
    });

    btnTide->setCheckable(true);
    OnClick(this, btnTide, &TForm1::btnTideClick);
}

// The stored setting and the value used for chart following are changed together here.
// LoadBoatPageInitials blocks the slider's signals, so loading does not pass through this handler.
void TForm1::tbBoatOffChange(QObject*)
{
    SetupParameters.boat_off = tbBoatOff->value();
    ChartFollow.boatOffset = tbBoatOff->value();
}

void TForm1::tbBoatSensChange(QObject*)
{
    SetupParameters.boat_sens = tbBoatSens->value();
    ChartFollow.boatSensitivity = tbBoatSens->value();
}

// The leading colons select the free function of the same name; without them the name would
// resolve to this member, which takes no index.
void TForm1::cbBoatVectorChange(QObject*)
{
    ::cbBoatVectorChange(cbBoatVector->currentIndex());
}

void TForm1::ckShipsignClick(QObject*)
{
    SetupParameters.shipsign = ckShipsign->isChecked();
}

void TForm1::ckShipoutlineClick(QObject*)
{
    SetupParameters.shipoutline = ckShipoutline->isChecked();
}

void TForm1::ckCurvedVectorClick(QObject*)
{
    SetupParameters.curved_vector = ckCurvedVector->isChecked();
}

void TForm1::ckRouteActivateClick(QObject*)
{
    SetupParameters.rt_activate = ckRouteActivate->isChecked();
}

void TForm1::udWheeloverChangingEx(QObject*, int direction, int position)
{
    // A direction of 0 means no step: setting, text and chart stay as they are.
    if (direction == 0)
        return;
    SetupParameters.wol_dist = static_cast<std::int16_t>(position);
    // The text is rewritten only when the last entry key lies more than 800 ms back. After 300 ms
    // the operator's half-typed text stays; after 900 ms the formatted value replaces it.
    if (std::chrono::steady_clock::now() - mainWindowState.entryTyping.LastEntryKeyTime > kTypingPause)
        edWheelover->setText(QString::fromStdString(WheelOverText(position)));
    // The same countdown value as the autopilot's wheelOverChanged hook sets.
    displayController.ChartRefreshCountdown = 2;
}

void TForm1::edWheeloverKeyUp(QObject*)
{
    // Must come before setValue, which runs udWheeloverChangingEx at once, and that handler looks
    // at the time of the last entry key.
    NoteEntryKeyRelease();
    const std::optional<int> hundredths = WheelOverOfEntry(edWheelover->text().toStdString());
    // An entry that gives no number changes nothing. A number outside the up-down's range is
    // clamped by the spin box, and a value equal to the present one sends no signal.
    if (hundredths)
        udWheelover->setValue(*hundredths);
}

// The track bars take the keys as soon as the page shows.
void TForm1::TabBoatShow(QObject*)
{
    try {
        // A hidden bar is skipped. Each setFocus takes the focus from the one before, and ToolDlg
        // is asked last.
        for (QSlider* bar : {tbBoatSens, tbBoatOff})
            if (bar->isVisible()) {
                bar->setFocus();
                bar->repaint();
            }
        ToolDlg->setFocus();
    } catch (const std::exception&) {
    }
}

// Goes by whether the tide window is visible, not by the button's state. The button is checkable,
// so a click has already toggled it, and every way out sets it again to match the window.
void TForm1::btnTideClick(QObject* sender)
{
    QWidget* tide = FindToolWindow("TideWin");
    if (tide != nullptr && tide->isVisible()) {
        tide->hide();
        btnTide->setChecked(false);
        return;
    }
    // Nothing to open without the tide window: the button stays up.
    if (tide == nullptr) {
        btnTide->setChecked(false);
        return;
    }
    // The tide window opens for the port nearest to the chart's centre; a window of another kind just shows.
    if (!ShowTideAtChartCentre())
        tide->show();
    // Checked again because the button may stay down only if the window has really come up.
    if (!tide->isVisible()) {
        btnTide->setChecked(false);
        return;
    }
    // The chart is redrawn only for a call with a sender, and only once there is a map.
    if (sender != nullptr && g_map != nullptr)
        g_map->Refresh();
    btnTide->setChecked(true);
}
