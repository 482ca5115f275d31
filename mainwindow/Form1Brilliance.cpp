// The bridge monitor's brilliance: the panel that the colour-mode boxes open, its slider and its
// calibration button.
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "presentation/DisplayModes.h"
#include "sensors/MonitorCommands.h"
#include "state/SetupParameters.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <functional>

namespace {

// The drop-down, a slider change and the calibration button each start the panel's countdown anew
// from this value.
constexpr int kBrillPanelSeconds = 10;

// Calls `shown` whenever a watched widget is shown: the drop-down list of a combo box.
class ShowWatcher : public QObject {
public:
    // The parent owns the watcher, so here it goes away with its combo box.
    ShowWatcher(QObject* parent, std::function<void()> shown) : QObject(parent), shown_(std::move(shown)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event is only observed: the base filter lets it through, and the list opens as
        // usual.
        if (event->type() == QEvent::Show && shown_)
            shown_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> shown_;
};

// The slider's pointer: green while the calibrated back light lies in its range, red when it does not.
QString PointerStyle(bool warning)
{
    return QStringLiteral("QSlider::handle:horizontal { background: %1; width: 12px; margin: -6px 0; }"
                          "QSlider::groove:horizontal { height: 4px; background: gray; }")
        .arg(warning ? QStringLiteral("red") : QStringLiteral("lime"));
}

int CalibratedBacklightOf(const QComboBox* daylight)
{
    const TSetupParameters& s = SetupParameters;
    return CalibratedBacklight(daylight->currentIndex(), s.BackDay, s.BackDusk, s.BackNight);
}

} // namespace

// Builds the hidden panel and connects it to both colour-mode boxes, so Daylight and Daylight2
// must exist first. DaylightDropDown is what shows it.
void TForm1::CreateBrilliancePanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnBrill"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setGeometry(0, 0, 220, 40);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    sBrillVal = new QSlider(Qt::Horizontal, panel);
    sBrillVal->setObjectName(QStringLiteral("sBrillVal"));
    sBrillVal->setRange(0, kBrillianceSliderMax);
    sBrillVal->setPageStep(1);
    sBrillVal->setStyleSheet(PointerStyle(false));
    row->addWidget(sBrillVal, 1);
    btnBrillCal = new QPushButton(QStringLiteral("Cal"), panel);
    btnBrillCal->setObjectName(QStringLiteral("btnBrillCal"));
    btnBrillCal->setToolTip(QStringLiteral("Calibrate"));
    btnBrillCal->setFixedWidth(40);
    row->addWidget(btnBrillCal);
    panel->hide();
    pnBrill = panel;

    // The program places the slider with its signals held, so every change that arrives is the operator's.
    connect(sBrillVal, &QSlider::valueChanged, this, [this] {
        // The order matters: the first call stores the chosen brilliance, the second queues the
        // command for it.
        sBrillValPositionChange(sBrillVal);
        sBrillValPositionChangeUser(sBrillVal);
    });
    OnClick(this, btnBrillCal, &TForm1::btnBrillCalClick);
    for (QComboBox* box : {Daylight, Daylight2}) {
        // The view's parent is the pop-up container that Qt shows when the list drops down, so its
        // show event marks the opening.
        QWidget* list = box->view()->parentWidget();
        list->installEventFilter(new ShowWatcher(box, [this, box] { DaylightDropDown(box); }));
    }
}

void TForm1::DaylightDropDown(QObject*)
{
    // The panel appears only for screen type 1 with the monitor port open; otherwise opening the
    // list has no further effect.
    if (SetupParameters.Screentype != 1 || !MonitorPortOpen())
        return;
    pnBrill->show();
    pnBrill->raise();
    displayModes.BrillPanelCountdown = kBrillPanelSeconds;
}

// Works in two ways. A null sender puts the slider on the calibrated level and then calls the
// method once more with a sender; that second pass stores the brilliance, colours the pointer and
// restarts the countdown.
void TForm1::sBrillValPositionChange(QObject* sender)
{
    const int calibrated = CalibratedBacklightOf(Daylight);
    if (!sender) {
        {
            // Without the blocker the placing would count as the operator's move and queue command
            // 5. The inner block releases the signals before the second pass.
            const QSignalBlocker quiet(sBrillVal);
            sBrillVal->setValue(BrilliancePositionOf(calibrated));
        }
        // The placed pointer is drawn as a moved one would be.
        sBrillValPositionChange(sBrillVal);
        return;
    }
    const BrillianceChoice choice = BrillianceOfPosition(sBrillVal->value(), calibrated);
    MonitorCommands.UserBrilliance = choice.value;
    const bool warning = !choice.calibratedInRange;
    // The style sheet is set only when the colour changes. The isValid test covers the first pass,
    // when the missing property reads as false and would look like an earlier normal state.
    if (sBrillVal->property("warning").toBool() != warning || !sBrillVal->property("warning").isValid()) {
        sBrillVal->setProperty("warning", warning);
        sBrillVal->setStyleSheet(PointerStyle(warning));
    }
    displayModes.BrillPanelCountdown = kBrillPanelSeconds;
}

void TForm1::sBrillValPositionChangeUser(QObject*)
{
    QueueMonitorCommand(5);
}

void TForm1::btnBrillCalClick(QObject*)
{
    // Comes before the command is queued, so that UserBrilliance already holds the calibrated
    // choice.
    sBrillValPositionChange(nullptr);
    // The command number follows the colour mode: mode 1, for example, queues command 3. The
    // slider's own command 5 is not queued on this path.
    QueueMonitorCommand(displayModes.DayNightMode + 2);
    displayModes.BrillPanelCountdown = kBrillPanelSeconds;
}
