// Display modes and presentation commands of the tool bars: chart orientation and motion mode, the radar the
// radar modes follow, automatic follow, the weather and radar overlays; their one-second step is the display
// controller's.
#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/GlyphImages.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RadarSource.h"
#include "overlays/AutoMode.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ScaleSteps.h"
#include "presentation/DisplayModes.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/ShipGeometry.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "targets/RadarManager3.h"
#include "weather/WeatherManager2.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

constexpr int kLastDisplayMode = 4;

// A window that is not part of the main window, by its instance name.
QWidget* FindWindow(const char* name)
{
    const QString wanted = QString::fromLatin1(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == wanted)
            return w;
    return nullptr;
}

// The rotation of the chosen orientation entry (the radar modes' from the radar's orientation). The following
// gives the view this angle at its next move; the heading modes refresh it there.
void ApplyChartOrientation(TForm1& f)
{
    const int index = f.DispMode->currentIndex();
    ChartFollow.relativeReference = f.displayModes.RadarOrientation;
    ChartRedraw.ChartRotation = DisplayModeRotation(index, f.displayModes.RadarOrientation, OwnShipState.heading,
                                                    f.displayModes.CourseUpReference, ChartRedraw.ChartRotation);
    ChartFollow.orientation = static_cast<float>(ChartRedraw.ChartRotation);
    if (g_map && g_map->SetRotation(ChartRedraw.ChartRotation))
        ChartRedrawAge = 0;
    if (g_mini)
        g_mini->Refresh();
}

} // namespace

void TForm1::CreateDisplayModeCommands()
{
    for (QComboBox* box : {DispMode, DispMode2})
        connect(box, &QComboBox::activated, this, [this, box](int) { DispModeChange(box); });
    // The radar whose picture the display mode follows reports its rotation: the radar modes turn with it.
    // It also reports its range scale: in automatic mode the radar modes' scale follows it.
    DispatcherHandlers.InputHooks.radarViewChanged = [this](float rangeScale, char rotation, float heading) {
        if (rangeScale > 0.0f)
            scaleState.AutoScaleRange = rangeScale;
        if ((rotation == 'C' || rotation == 'H' || rotation == 'N') && rotation != displayModes.RadarOrientation) {
            // Course up keeps the heading of the moment the radar turned to it.
            if (rotation == 'C')
                displayModes.CourseUpReference = heading;
            displayModes.RadarOrientation = rotation;
            if (DispMode->currentIndex() >= 3)
                ApplyChartOrientation(*this);
        }
        scaleState.AutoScaleRequest = true;
    };
    DispatcherHandlers.InputHooks.finderBearingShown = [this] { RefreshChartScreen(false); };
    for (PressButton* b : {StdBtn, StdBtn2})
        connect(b, &QAbstractButton::clicked, this, [this, b] { StdExecute(b); });
    for (PressButton* b : {UserBtn, UserBtn2}) {
        // Down while the operator's own display is in use (a preset chosen on the chart page).
        b->setCheckable(true);
        connect(b, &QAbstractButton::clicked, this, [this, b] { UserExecute(b); });
    }
    for (PressButton* b : {AutoBtn, AutoBtn2}) {
        SetToolBarGlyph(b, kGlyphAuto);
        connect(b, &QAbstractButton::clicked, this, [this, b] { AutoExecute(b); });
        b->mouseDown = [this, b](int button) { AutoBtnMouseDown(b, button); };
    }
    for (PressButton* b : {WeatherBtn, WeatherBtn2})
        connect(b, &QAbstractButton::clicked, this, [this, b] { WeatherExecute(b); });
    for (PressButton* b : {RadarBtn, RadarBtn2})
        connect(b, &QAbstractButton::clicked, this, [this, b] { RadarExecute(b); });
    SetToolBarGlyph(Arpa1Btn, kGlyphRadarSelected);
    SetToolBarGlyph(Arpa1Btn2, kGlyphRadarSelected);
    SetToolBarGlyph(Arpa2Btn, kGlyphRadar);
    SetToolBarGlyph(Arpa2Btn2, kGlyphRadar);

    pnChartTimer = new QLabel(this);
    pnChartTimer->setObjectName(QStringLiteral("pnChartTimer"));
    pnChartTimer->setAlignment(Qt::AlignCenter);
    pnChartTimer->setFrameShape(QFrame::Panel);
    pnChartTimer->setAutoFillBackground(true);
    pnChartTimer->setGeometry(0, 0, 48, 22);
    pnChartTimer->hide();

    CreateBrilliancePanel();
    CreateChartPresetPage();
}

void TForm1::LoadDisplayModeInitials()
{
    TSetupParameters& s = SetupParameters;
    if (s.disp_mode > kLastDisplayMode)
        s.disp_mode = 0;
    DispMode->setCurrentIndex(s.disp_mode);
    DispModeChange(nullptr);
    displayModes.DayNightMode = s.colour_scheme <= 2 ? s.colour_scheme : 0;

    // The chart page as the last run left it; its handlers run when the presets are restored.
    const QSignalBlocker quiet(udXfact);
    const int factor = DisplayController::StartFactor(s.user_res);
    udXfact->setValue(factor);
    edXfact->setText(DisplayController::FactorText(factor));
    displayController.SymbolFactorS52 = displayController.SymbolFactorInt1 = factor;
    QAbstractButton* const radios[5] = {rbBase, rbStd, rbFull1, rbFull2, rbFull3};
    radios[PresetOfUserChart(s.user_chart)]->setChecked(true);
    btnS52->setChecked(s.pres_mode == 0);
    btnInt1->setChecked(s.pres_mode == 1);
}

void TForm1::DispModeChange(QObject* sender)
{
    MirrorTwin(sender, DispMode, DispMode2);
    const int index = DispMode->currentIndex();
    const bool relative = IsRelativeMotionMode(index);
    scaleState.AutoScaleRequest = relative;
    scaleState.AutoScaleMode = relative;
    ChartFollow.relativeMotion = relative;
    ChartFollow.dispMode = index;
    if (index == 3)
        SelectRadarSource(0);
    else if (index == 4)
        SelectRadarSource(1);
    SensorInputSettings.displayedRadar = index == 4 ? 2 : 1;
    if (index >= 0 && index <= kLastDisplayMode)
        SetupParameters.disp_mode = static_cast<std::uint8_t>(index);
    ApplyChartOrientation(*this);
}

void TForm1::AutoExecute(QObject* sender)
{
    MirrorTwin(sender, AutoBtn, AutoBtn2);
    const bool on = AutoBtn->isChecked();
    SetAutoMode(on);
    if (on) {
        scaleState.AutoScaleRequest = true;
        if (!AutoFollowShip(FollowHeadUp(ChartFollow)))
            RefreshChartScreen(false);
    }
    UpdateScaleStatus(false);
    displayController.SettingsSaveCountdown = 2;
}

void TForm1::AutoBtnMouseDown(QObject*, int button)
{
    NoteOperatorActivity(0);
    if (button != 1)
        return;
    // With picture 34 the follow mode survives left and right clicks on the chart.
    cursorModes.ChartTools.autoButtonImage =
        cursorModes.ChartTools.autoButtonImage == kGlyphAuto ? kGlyphAutoOn : kGlyphAuto;
    SetToolBarGlyph(AutoBtn, cursorModes.ChartTools.autoButtonImage);
    SetToolBarGlyph(AutoBtn2, cursorModes.ChartTools.autoButtonImage);
}

void TForm1::WeatherExecute(QObject* sender)
{
    MirrorTwin(sender, WeatherBtn, WeatherBtn2);
    QWidget* window = FindWindow("WeatherDlg2");
    if (!WeatherBtn->isChecked()) {
        if (window)
            window->hide();
        return;
    }
    // The two overlays never stay on together.
    if (RadarBtn->isChecked()) {
        SetPair(RadarBtn, RadarBtn2, false);
        RadarExecute(nullptr);
    }
    // The forecast times are shown on the computer's clock: the clock offset setting is UTC minus local.
    if (WeatherManager)
        WeatherManager->SetTimeOffset(-SetupParameters.time_zone / 144.0, false);
    if (window)
        window->show();
}

void TForm1::RadarExecute(QObject* sender)
{
    MirrorTwin(sender, RadarBtn, RadarBtn2);
    if (g_radar) {
        SwitchRadarOverlay(RadarBtn->isChecked());
        return;
    }
    // No radar overlay is configured on this station: the button does not stay down, and the bridge
    // monitor shows the first external source when it has one.
    if (RadarBtn->isChecked()) {
        SetPair(RadarBtn, RadarBtn2, false);
        if (MainIniValues.MainWindowIni.otherVideoSource[0] >= 0 &&
            MainIniValues.MainWindowIni.ecdisVideoSource >= 0)
            SelectMonitorVideoInput(0);
        return;
    }
    if (QWidget* window = FindWindow("RadarDlg"))
        window->hide();
    for (const char* name : {"pnRadar", "pnRadarMsg"})
        if (QWidget* panel = findChild<QWidget*>(QString::fromLatin1(name)))
            panel->hide();
}

void TForm1::DisplayModeSecondTick()
{
    displayController.SecondTick();
}
