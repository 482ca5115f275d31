/*
 * Creates, edits and deletes simulated targets in TargetTable through a small window. showEvent
 * decides what the window is for: it edits the simulated target shown in the data window, or
 * prepares a new one at the chart centre if there is none or StartNew asked for it. The choice is
 * kept in editedSlot_, with -1 for a new target, and OKBtnClick and CancelBtnClick act on it after
 * checking that the slot still holds a simulated target. A new target enters the table only on OK,
 * through NewSimulatedTarget.
 */
#include "windows/targets/SimDlg.h"

#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"
#include "state/TickClock.h"
#include "state/ToolWindowLookup.h"
#include "targets/ArpaDlg.h"
#include "targets/TargetHooks.h"
#include "targets/TargetSlotIndex.h"
#include "targets/TargetTable.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cstdio>
#include <cstring>

TSimDlg* SimDlg = nullptr;

namespace {

constexpr int kSimulatedIdCount = 999; // simulated targets are numbered 1..999, below the radars' 1000..

// The range of ShownTarget is tested before it is used as an index, so the order of these
// conditions matters.
bool ShowsSimulatedTarget()
{
    return ArpaDlg && ArpaDlg->isVisible() && TargetTable.ShownTarget >= 0 &&
           TargetTable.ShownTarget < kTargetSlots && TargetTable[TargetTable.ShownTarget].id != -1 &&
           TargetTable[TargetTable.ShownTarget].kind == kKindSimulated;
}

QSpinBox* UpDown(QWidget* parent, const char* name, int maximum, bool wrap)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, maximum);
    box->setWrapping(wrap);
    return box;
}

// Gives the lowest number not in use, so the number of a deleted target comes back; -1 when all
// are taken.
std::int32_t FreeSimulatedId()
{
    for (std::int32_t id = 1; id <= kSimulatedIdCount; ++id)
        if (IndexedSlotOfId(id) < 0)
            return id;
    return -1;
}

} // namespace

// Steps are 0.1 up to 5, 0.2 up to 10, 1 up to 100 and 10 beyond. At a boundary the step depends
// on the direction: from 10 up gives 11, down gives 9.8. The limits lie a little off the round
// numbers, so a speed of 9.999998 left by float arithmetic still steps up as 10 does.
float SteppedSimSpeed(float speed, bool up)
{
    if (up) {
        if (speed >= 499.0f)
            return speed;
        return speed + (speed > 99.0f ? 10.0f : speed > 9.9f ? 1.0f : speed > 4.9f ? 0.2f : 0.1f);
    }
    if (speed <= 0.09f)
        return speed;
    const float next = speed - (speed < 5.1f ? 0.1f : speed < 10.1f ? 0.2f : speed < 101.0f ? 1.0f : 10.0f);
    // A typed speed such as 0.095 is above the limit for stepping down but smaller than the step,
    // and would go below zero.
    return std::max(next, 0.0f);
}

// Returns the slot used, or -1 when the numbers or the slots have run out; the table is then
// unchanged.
int NewSimulatedTarget(const GeoPoint& start, std::int32_t startTime)
{
    const std::int32_t id = FreeSimulatedId();
    if (id < 0)
        return -1;
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        Arpa_typ& t = TargetTable[slot];
        if (t.id != -1)
            continue;
        t.kind = kKindSimulated;
        // The element at kTrackPoints holds the last known position and its time; the window works
        // out the age from this time and sets it again on OK.
        t.trackPos[kTrackPoints] = start;
        t.trackTime[kTrackPoints] = startTime;
        t.pos = start;
        std::snprintf(t.label, sizeof t.label, "SIM. TARGET");
        t.age = 0;
        t.trackCount = 0;
        t.alertState = 0;
        t.status = 'T';
        t.assocFlags = 0;
        t.heading = kHeadingNoAisData;
        // Course and speed are unknown here; OKBtnClick fills them in straight after.
        t.speed = t.course = kNotAvailable;
        t.tcpa = t.cpa = kNotAvailable;
        t.mmsi = 0;
        t.active = 1;
        // The id is what marks a slot as used, so it is set after the other fields. IndexSlotId
        // then enters it in the index, where FreeSimulatedId looks for taken numbers.
        t.id = id;
        IndexSlotId(slot, -1, id);
        return slot;
    }
    return -1;
}

TSimDlg::TSimDlg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("SimDlg"));
    SimDlg = this;
    setWindowTitle(QStringLiteral("Simulated target"));
    setToolTip(QStringLiteral("Parameters"));
    auto* grid = new QGridLayout(this);
    txTop = new QLabel(QStringLiteral("From chart centre:"), this);
    txTop->setObjectName(QStringLiteral("txTop"));
    grid->addWidget(txTop, 0, 0, 1, 4);

    auto* txCourse = new QLabel(QStringLiteral("Course"), this);
    txCourse->setObjectName(QStringLiteral("txCourse"));
    // Wraps, so one step up from 359 gives 0; the minutes wrap likewise, without carrying into the
    // hours.
    udCourse = UpDown(this, "udCourse", 359, true);
    grid->addWidget(txCourse, 1, 0);
    grid->addWidget(udCourse, 1, 1, 1, 3);

    auto* txSpeed = new QLabel(QStringLiteral("Speed"), this);
    txSpeed->setObjectName(QStringLiteral("txSpeed"));
    edSpeed = new QLineEdit(QStringLiteral("0"), this);
    edSpeed->setObjectName(QStringLiteral("edSpeed"));
    // The arrows step the speed by its own steps; the up-down's number is not shown.
    udSpeed = UpDown(this, "udSpeed", 500, false);
    udSpeed->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    udSpeed->setFixedWidth(udSpeed->sizeHint().height());
    udSpeed->setValue(250);
    // The box rests at 250, the middle of its range, so both arrows have room: 251 means up, 249
    // down.
    connect(udSpeed, &QSpinBox::valueChanged, this, [this](int value) {
        if (value == 250)
            return;
        Speed = SteppedSimSpeed(Speed, value > 250);
        edSpeed->setText(QString::asprintf("%.1f", static_cast<double>(Speed)));
        // Back to the middle for the next step, with signals blocked so that this does not call
        // the handler again.
        const QSignalBlocker quiet(udSpeed);
        udSpeed->setValue(250);
    });
    // textEdited comes from typing only, not from setText, so the rounded text written by the
    // arrows does not feed back into Speed. Text that is no number from 0 to below 1000 counts as
    // 0.
    connect(edSpeed, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const float typed = text.trimmed().toFloat(&ok);
        Speed = ok && typed >= 0.0f && typed < 1000.0f ? typed : 0.0f;
    });
    grid->addWidget(txSpeed, 2, 0);
    grid->addWidget(edSpeed, 2, 1, 1, 2);
    grid->addWidget(udSpeed, 2, 3);

    auto* txAge = new QLabel(QStringLiteral("Age"), this);
    txAge->setObjectName(QStringLiteral("txAge"));
    txAge->setToolTip(QStringLiteral("Last known position"));
    udHour = UpDown(this, "udHour", 95, false);
    udMin = UpDown(this, "udMin", 59, true);
    auto* hours = new QLabel(QStringLiteral("h"), this);
    hours->setObjectName(QStringLiteral("Label4"));
    auto* minutes = new QLabel(QStringLiteral("m"), this);
    minutes->setObjectName(QStringLiteral("Label5"));
    grid->addWidget(txAge, 3, 0);
    grid->addWidget(udHour, 3, 1);
    grid->addWidget(hours, 3, 2);
    grid->addWidget(udMin, 4, 1);
    grid->addWidget(minutes, 4, 2);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    grid->addWidget(OKBtn, 5, 0, 1, 2);
    grid->addWidget(CancelBtn, 5, 2, 1, 2);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

TSimDlg::~TSimDlg()
{
    if (SimDlg == this)
        SimDlg = nullptr;
}

void TSimDlg::StartNew()
{
    // Hidden first, because show() on an open window brings no show event and the fields would
    // keep the earlier target.
    hide();
    // showEvent runs inside show() and reads this flag there, so it can be taken back right after.
    newRequested_ = true;
    show();
    raise();
    newRequested_ = false;
}

void TSimDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // At the top of the chart panel: beside the target data window when it is open, else at the panel's
    // right edge.
    if (MainWindowLink* main = MainWindow(); main && main->ChartArea()) {
        const QWidget* chart = main->ChartArea();
        const QPoint corner = chart->mapToGlobal(QPoint(0, 0));
        // With the panel's left edge at 100, a width of 900 and a frame of 200, the window starts
        // at 800 and ends flush with the panel.
        const int left = ArpaDlg && ArpaDlg->isVisible()
                             ? main->Window()->mapToGlobal(QPoint(0, 0)).x() + ArpaDlg->frameGeometry().width()
                             : corner.x() + chart->width() - frameGeometry().width();
        move(left, corner.y());
    }
    const int slot = editedSlot_ = !newRequested_ && ShowsSimulatedTarget() ? TargetTable.ShownTarget : -1;
    int course = 0;
    Speed = 0.0f;
    if (slot >= 0) {
        const Arpa_typ& t = TargetTable[slot];
        // A course or speed still at kNotAvailable is shown as 0.
        course = t.course < kNotAvailable ? static_cast<int>(t.course) : 0;
        Speed = t.speed < kNotAvailable ? t.speed : 0.0f;
        // An age of 7500 seconds gives 2 h 5 min; a time ahead of the clock counts as 0. Hours
        // stop at 95 while the minutes stay, so 100 h 10 min shows as 95 h 10 min.
        const std::int32_t age = std::max<std::int32_t>(0, tickClock.TickTime - t.trackTime[kTrackPoints]);
        udHour->setValue(std::min(95, age / 3600));
        udMin->setValue(age % 3600 / 60);
        txTop->setText(QString::fromStdString(LanguageText("SimDlg", "t1", "From start")));
        CancelBtn->setText(QString::fromStdString(LanguageText("SimDlg", "t2", "Delete")));
    } else {
        udHour->setValue(0);
        udMin->setValue(0);
        udHour->setEnabled(true);
        udMin->setEnabled(true);
        txTop->setText(QString::fromStdString(LanguageText("SimDlg", "t3", "From chart centre")));
        CancelBtn->setText(QString::fromStdString(LanguageText("SimDlg", "t4", "Cancel")));
        // The centre is noted when the window opens, so moving the chart before OK does not move
        // the start.
        if (g_map) {
            double scale = 0.0, rotation = 0.0;
            std::uint32_t selScale = 0;
            g_map->GetState(&scale, &NewStart.lon, &NewStart.lat, &rotation, &selScale);
        }
    }
    udCourse->setValue(std::clamp(course, 0, 359));
    edSpeed->setText(QString::asprintf("%.1f", static_cast<double>(Speed)));
}

void TSimDlg::OKBtnClick()
{
    // The target may have been freed while the window was open, or its slot taken by another kind;
    // a new target is then made instead of overwriting that slot.
    int slot = editedSlot_ >= 0 && TargetTable[editedSlot_].id != -1 &&
                       TargetTable[editedSlot_].kind == kKindSimulated
                   ? editedSlot_
                   : -1;
    if (slot < 0)
        slot = NewSimulatedTarget(NewStart, tickClock.TickTime);
    if (slot >= 0) {
        Arpa_typ& t = TargetTable[slot];
        t.course = static_cast<float>(udCourse->value());
        bool ok = false;
        // The bound keeps a typed number from reading as an unavailable speed; anything unusable
        // becomes 0.
        const float typed = edSpeed->text().trimmed().toFloat(&ok);
        t.speed = ok && typed >= 0.0f && typed < kNotAvailable ? typed : 0.0f;
        // The age is stored as a time: at tick 10000, 1 h 30 min gives 10000 - 3600 - 1800 = 4600.
        t.trackTime[kTrackPoints] = tickClock.TickTime - udHour->value() * 3600 - udMin->value() * 60;
        if (TargetHooks.requestOverlayRedraw)
            TargetHooks.requestOverlayRedraw(32);
    }
    // Simulated targets are drawn with radar 1's targets: its buttons are offered from now on.
    if (auto* main = MainWindow()) {
        const MainControlPair arpa1 = main->Control(MainControl::Arpa1Btn);
        if (arpa1.top && arpa1.top->isHidden()) {
            arpa1.top->show();
            arpa1.side->show();
            main->ArrangeForScreenSize();
        }
    }
    hide();
}

void TSimDlg::CancelBtnClick()
{
    // For a new target this is -1 and the button only closes the window; when editing it reads
    // "Delete" and removes the target.
    const int slot = editedSlot_;
    if (slot >= 0 && TargetTable[slot].id != -1 && TargetTable[slot].kind == kKindSimulated) {
        FreeTargetSlot(slot);
        // The data window was showing this target when editing began, so it is closed along with
        // it.
        SetToolWindowVisible("ArpaDlg", false);
        if (TargetHooks.requestOverlayRedraw)
            TargetHooks.requestOverlayRedraw(32);
    }
    hide();
}
