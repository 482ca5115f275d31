// The main window's keyboard and mouse wheel: every key and wheel turn for the window passes these handlers
// before the focused control; keys run the commands of the tool bars. Also the start of the operator
// devices and the keyboard help panel.
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "common/KeyCodes.h"
#include "common/ScaleControls.h"
#include "mainwindow/ConsoleDevices.h"
#include "mainwindow/FilledPanel.h"
#include "mainwindow/KeyCommands.h"
#include "mainwindow/NamedWidgets.h"
#include "sensors/OperatorKeypad.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ScaleSteps.h"
#include "platform/win/ProgramFolder.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SerialPortTable.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/StartupSteps.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <array>
#include <string_view>

namespace {

// Fields whose keys are never commands.
constexpr std::array kEntryFields = {"mePosOffsN",      "mePosOffsE",  "edDRcrs",         "edDRspd",
                                     "edCross",         "edDraught",   "edWheelover",     "edChkWp",
                                     "edEBL",           "edVRM",       "edSafetyContour", "edSafetyDepth",
                                     "edCSShallowCont", "edCSDeepCont"};

// The focused control takes typed text: one of the entry fields, or any other field the operator types
// into (a digit typed there must not toggle a command).
bool EntryFieldFocused(const QWidget* form)
{
    const QWidget* focus = form->focusWidget();
    if (!focus)
        return false;
    for (const char* name : kEntryFields)
        if (focus->objectName() == QLatin1String(name))
            return true;
    if (const auto* edit = qobject_cast<const QLineEdit*>(focus))
        return !edit->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(focus))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(focus))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus))
        return !plain->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(focus))
        return combo->isEditable();
    return false;
}

// Key preview: the window's own key and wheel events, once each, before the focused control sees them.
class KeyboardPreviewFilter final : public QObject {
public:
    explicit KeyboardPreviewFilter(TForm1* form) : QObject(form), form_(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWindowType() || watched != form_->windowHandle())
            return false;
        if (event->type() == QEvent::KeyPress)
            return Key(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            bool handled = false;
            form_->FormMouseWheel(form_, ShiftBitsOf(wheel->modifiers()), wheel->angleDelta().y(),
                                  wheel->position().toPoint(), handled);
            return handled;
        }
        return false;
    }

private:
    bool Key(QKeyEvent* event)
    {
        int key = VirtualKeyOf(*event);
        if (key != 0) {
            form_->FormKeyDown(form_, key, ShiftBitsOf(event->modifiers()));
            if (key == 0)
                return true;
        }
        const QString text = event->text();
        if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() > 0x7E)
            return false;
        char c = static_cast<char>(text[0].unicode());
        form_->FormKeyPress(form_, c);
        return c == 0;
    }

    TForm1* form_;
};

void CloseDropDowns(TForm1& form)
{
    std::array<QComboBox*, 5> boxes = {form.Daylight, form.DispMode, FindNamed<QComboBox>(&form, "cbFwd"),
                                       FindNamed<QComboBox>(&form, "cbBoatVector"),
                                       FindNamed<QComboBox>(&form, "cbSector")};
    for (QComboBox* box : boxes)
        if (box && box->view() && box->view()->isVisible())
            box->hidePopup();
}

// Steps an up-down by one position, as its arrows do.
void StepUpDown(TForm1& form, const char* name, int step)
{
    if (auto* spin = FindNamed<QAbstractSpinBox>(&form, name))
        spin->stepBy(step);
}

bool FocusedPair(const TForm1& form, const char* edit, const char* upDown)
{
    return NamedFocused(&form, edit) || NamedFocused(&form, upDown);
}

} // namespace

void TForm1::CreateKeyboardHandling()
{
    // The keyboard help panel over the chart; its lines come with the language.
    F1Panel = FilledPanel(this, "F1Panel");
    auto* frame = new QGroupBox(F1Panel);
    frame->setObjectName(QStringLiteral("gbF1"));
    F1Text = new QListWidget(frame);
    F1Text->setObjectName(QStringLiteral("F1Text"));
    F1Text->setFocusPolicy(Qt::NoFocus);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(F1Text);
    auto* panelLayout = new QVBoxLayout(F1Panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(frame);
    F1Panel->setGeometry(0, 0, 360, 697);
    F1Panel->hide();

    CreateFunctionKeyPanel();
    KeyboardPreview = new KeyboardPreviewFilter(this);
    qApp->installEventFilter(KeyboardPreview);
}

void TForm1::LoadKeyboardInitials()
{
    // The console's keypad device, else the keypad library of the program folder, if there is one; its
    // panel counts only with its port set.
    LoadOperatorKeypad(ProgramFolderPath(), ConsoleDevicePort(kKeypadDeviceKey));
    ReadOperatorDevicePresence(SetupParameters.sensor_port[kControlUnitPortSlot] != 0);
    OperatorKeypad.Keyboard1LedMask = OperatorKeypad.Keyboard2LedMask = 0;
    if (SetupParameters.f1_function > 20)
        SetupParameters.f1_function = 0;
    if (SetupParameters.f2_function > 20)
        SetupParameters.f2_function = 0;
    ShowFunctionKeyChoice();
}

void TForm1::FormKeyDown(QObject* sender, int& key, int shift)
{
    NoteOperatorActivity(0);
    if (EntryFieldFocused(this) || !mainWindowState.InitialsLoaded)
        return;
    if (bridgeMonitor.ExternalVideoSelected) {
        RestoreMonitorInput();
        if (key != vk::Home && key != vk::Delete && key != '3')
            return;
    }
    if (NamedShown(this, "CrossPanel") && ((key >= '0' && key <= '9') || key == vk::Back))
        return;
    const int width = MapPanel->width();
    const int height = MapPanel->height();
    KeyContext context{*this,
                       operatorPanels.keyboard,
                       sender,
                       key,
                       shift,
                       TPoint{width / 2, height / 2},
                       static_cast<int>(width * 0.7),
                       static_cast<int>(height * 0.7)};
    operatorPanels.LastKeyShift = shift;
    if (screenTest.Key(key, shift))
        return;
    if (const KeyCommand* row = FindKeyCommand(key); row && row->run(context) == KeyResult::Leave)
        return;
    CloseDropDowns(*this);
    if (sender && ToolBar1->isVisible() && !NamedShown(this, "QueryDlg") && !NamedShown(this, "AlarmDlg"))
        setFocus();
    key = 0;
}

void TForm1::FormKeyPress(QObject*, char& key)
{
    if (EntryFieldFocused(this))
        return;
    if (key != '<' && key != '>')
        return;
    StepDaylight(*this, key == '<' ? 1 : -1);
    key = 0;
}

void TForm1::FormMouseWheel(QObject*, int, int wheelDelta, QPoint, bool& handled)
{
    handled = true;
    const int step = wheelDelta > 0 ? 1 : -1;
    // A focused numeric setting takes the wheel.
    struct Setting {
        const char* edit;
        const char* upDown;
    };
    constexpr Setting kSettings[] = {
        {"edDraught", "udDraught"},         {"edSafetyContour", "udSafetyContour"},
        {"edSafetyDepth", "udSafetyDepth"}, {"edTimeZone", "udTimeZone"},
        {"edWheelover", "udWheelover"},     {"edXfact", "udXfact"}};
    for (const Setting& s : kSettings) {
        if (!FocusedPair(*this, s.edit, s.upDown))
            continue;
        // Under IEC 62065 track control the wheel-over distance is the autopilot's.
        if (s.upDown == std::string_view("udWheelover") && SetupParameters.tc_ap_type == 2)
            continue;
        StepUpDown(*this, s.upDown, step);
        return;
    }
    if (!SetupParameters.wheel_zoom || !g_map)
        return;
    if (ChartFollow.autoOn) {
        if (wheelDelta > 0)
            ZoomInBtnMouseDown(nullptr, 0);
        else
            ZoomOutBtnMouseDown(nullptr, 0);
        return;
    }
    // The wheel never zooms out beyond the world step; a view between steps first returns to its step.
    if (wheelDelta > 0) {
        if (StartupSteps.ScaleStepIndex <= 0)
            return;
        --StartupSteps.ScaleStepIndex;
    } else {
        if (StartupSteps.ScaleStepIndex > 18)
            return;
        if (g_map->GetScale() == ScaleSteps[StartupSteps.ScaleStepIndex])
            ++StartupSteps.ScaleStepIndex;
    }
    g_map->BeginUpdate();
    ApplyScaleStep(false);
    TPoint at = chartCursor.CursorPoint;
    if (g_map->SetCentreAtPoint(&at))
        ChartRedrawAge = 0;
    g_map->EndUpdate(false);
    cursorModes.CentrePointerPending = true;
}
