// The "Setup" tool page: its controls and layout, the two menu combos, help hints, wheel zoom, the sensor
// input window and the camera control.
#include "common/CaptionFit.h"
#include "common/NamedControl.h"
#include "common/SystemValues.h"
#include "mainwindow/ApplicationHints.h"
#include "mainwindow/CameraControl.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "overlays/ChartSettingsPanel.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "presentation/DisplayModes.h"
#include "senc/DravnSyncManager.h"
#include "sensors/CameraAim.h"
#include "sensors/MonitorCalibration.h"
#include "sensors/MonitorCommands.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/SerialPortTable.h"
#include "settings/SetupMenus.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/ServiceMarkers.h"
#include "state/SettingsRepairs.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "tools/DBexport.h"
#include "voyage/FormReport.h"
#include "windows/chartloader/TCIMainWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

// Replaces the entries with signals blocked, so clearing and filling do not run the menu's command
// handler. Entry 0 is the title and ends up selected.
void FillMenu(QComboBox* combo, const std::vector<QString>& texts)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const QString& text : texts)
        combo->addItem(text);
    combo->setCurrentIndex(0);
}

// A menu combo shows its title again once its choice has run.
void ShowTitle(QComboBox* combo)
{
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(0);
}

bool LoaderShown()
{
    return CIMainWin && CIMainWin->isVisible();
}

// A chart administration window through the synchroniser link, which opens it when no synchroniser
// holds the charts; without the link the window itself.
void OpenChartWindow(int syncType, const char* instance)
{
    if (DravnSync)
        DravnSync->RequestUpdateDialog(syncType);
    else
        SetToolWindowVisible(instance, true);
}

// Built anew at each call, so it follows a change of the current language.
QString LanguageFile()
{
    return ProgramPath(CurrentLanguageName + ".lng");
}

} // namespace

// Creates this page's own controls, lays them out with controls made elsewhere and connects the
// handlers. btnSupData, btnChartMore, cklDataSet, ToolDlg and pnCSMain are used without a null
// check, so they must exist before this runs.
void TForm1::CreateSetupPageCommands()
{
    cmbSetup = Named(new QComboBox(TabSetup), "cmbSetup");
    cmbAux = Named(new QComboBox(TabSetup), "cmbAux");
    // A first filling only; LoadSetupPageInitials fills both menus again from the language file.
    FillMenu(cmbSetup, SetupMenuTexts(QString()));
    FillMenu(cmbAux, AuxMenuTexts(QString(), false));
    InstallApplicationHints(this, [this](QPoint& at, int& maxWidth) { PlaceHint(at, maxWidth); });
    ckHints = Named(new QCheckBox(QStringLiteral("Hints"), TabSetup), "ckHints");
    ckScrollWheel = Named(new QCheckBox(QStringLiteral("Wheel zoom"), TabSetup), "ckScrollWheel");
    ckCamera = Named(new QCheckBox(QStringLiteral("Camera control"), TabSetup), "ckCamera");
    ckCamera->setToolTip(QStringLiteral("On chart Flir Control"));
    // Stays hidden until LoadSetupPageInitials has seen whether a camera is configured.
    ckCamera->hide();
    btnNmeaData = Named(new QPushButton(QStringLiteral("Nmea input status"), TabSetup), "btnNmeaData");
    btnNmeaData->setCheckable(true);
    btnSupData->setCheckable(true);
    btnChartMore->setCheckable(true);

    // The page in two columns: menus, chart sets, switches, then volume and time zone.
    auto* grid = new QGridLayout(TabSetup);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    // Skips a null control and leaves its cell empty, so the page can be laid out without some of
    // the controls that are created elsewhere.
    const auto place = [grid](QWidget* w, int row, int column, int span = 1) {
        if (w)
            grid->addWidget(w, row, column, 1, span);
    };
    place(cmbSetup, 0, 0);
    place(cmbAux, 0, 1);
    place(cklDataSet, 1, 0, 2);
    place(ckWorldCheck, 2, 0, 2);
    place(cmbLanguage, 3, 0);
    place(btnNmeaData, 3, 1);
    place(ckHints, 4, 0);
    // The camera switch takes the wheel-zoom switch's place: never both are shown.
    place(ckScrollWheel, 4, 1);
    place(ckCamera, 4, 1);
    place(btnPosOffset, 5, 0, 2);
    place(ckHideX, 6, 0);
    place(txAlarmVolume, 7, 0);
    place(tbAlarmVolume, 7, 1);
    place(udTimeZone, 8, 0);
    place(edTimeZone, 8, 1);
    // The empty row 9 takes all spare height, which keeps the used rows together at the top.
    grid->setRowStretch(9, 1);

    OnSignal(this, cmbSetup, &QComboBox::currentIndexChanged, &TForm1::cmbSetupChange);
    OnSignal(this, cmbAux, &QComboBox::currentIndexChanged, &TForm1::cmbAuxChange);
    // The list reports the changed item, while the handler wants a row number, so the row is
    // looked up here.
    connect(cklDataSet, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { cklDataSetClickCheck(cklDataSet, cklDataSet->row(item)); });
    OnClick(this, ckHints, &TForm1::ckHintsClick);
    OnClick(this, ckScrollWheel, &TForm1::ckScrollWheelClick);
    OnClick(this, ckCamera, &TForm1::ckCameraClick);
    OnClick(this, btnNmeaData, &TForm1::btnNmeaDataClick);
    OnClick(this, btnSupData, &TForm1::btnSupDataClick);
    OnClick(this, btnChartMore, &TForm1::btnChartMoreClick);
    connect(pnCSMain->btnDangerHighlight, &QPushButton::clicked, this,
            [this] { btnDangerHighlightClick(pnCSMain->btnDangerHighlight); });
    OnSignal(this, ToolDlg, &QTabWidget::currentChanged, &TForm1::ToolDlgChange);
}

// Brings the page in line with the loaded settings, so it has to run after they are read and after
// CreateSetupPageCommands.
void TForm1::LoadSetupPageInitials()
{
    const TSetupParameters& s = SetupParameters;
    FillMenu(cmbSetup, SetupMenuTexts(LanguageFile()));
    // No operator keyboard or panel is connected in this system.
    FillMenu(cmbAux, AuxMenuTexts(LanguageFile(), false));

    // The hints are switched here directly, as ckHintsClick does for the operator's own click.
    ckHints->setChecked(s.hints);
    SetApplicationHints(s.hints);
    // The switch shows with the camera's port or with the keypad driver's camera commands.
    const bool camera = s.sensor_port[kCameraPortSlot] != 0 || OperatorKeypad.Vnn3Enabled;
    // Either source is enough: a nonzero port in the camera slot, or the keypad driver's flag.
    // Since both switches share one grid cell, the wheel switch is hidden whenever the camera
    // switch shows.
    ckCamera->setVisible(camera);
    ckCamera->setEnabled(camera);
    if (camera)
        ckScrollWheel->hide();
    ckScrollWheel->setChecked(s.wheel_zoom);
    // The side panel stays: only the screen test hides it.
    ckHideX->setChecked(false);
    ckHideX->setEnabled(false);
}

// Runs a choice from the setup menu. The entry is read before ShowTitle puts the combo back to 0,
// and the blocked signal there keeps this handler from being entered again. Returning to the title
// also lets the same entry be chosen twice in a row.
void TForm1::cmbSetupChange(QObject*)
{
    const int entry = cmbSetup->currentIndex();
    ShowTitle(cmbSetup);
    // The title is no command. While the chart loader is visible, only the entries that
    // SetupEntryAllowedWhileLoading accepts go through.
    if (entry <= kSetupTitle || (LoaderShown() && !SetupEntryAllowedWhileLoading(entry)))
        return;
    switch (entry) {
    case kSetupChartLibrary:
        OpenChartWindow(3, "FormCC");
        break;
    case kSetupChartLoader:
        OpenChartWindow(4, "CIMainWin");
        break;
    case kSetupManualUpdates:
        // Brings the service mode up to date before the window for manual updates opens.
        CheckServiceMarkers();
        OpenChartWindow(2, "FormMU");
        break;
    case kSetupCm93Update:
        OpenChartWindow(1, "Cm93Update");
        break;
    case kSetupEncStatus:
        // The report is hidden while its type and colours change, then shown again. The comparison
        // makes sure the options go to the very window that was found.
        if (QWidget* report = FindToolWindow("FormReport")) {
            report->hide();
            if (FormReport && report == FormReport) {
                FormReport->SetChartsOption(false);
                FormReport->SetReportType(kChartsReport);
                PassReportColours();
            }
            report->show();
        }
        break;
    case kSetupInt1:
        if (QWidget* dictionary = FindToolWindow("Int1Dic"))
            dictionary->show();
        break;
    case kSetupRadar: {
        QWidget* radar = FindToolWindow("RadarDlg");
        // The entry works as a toggle: hiding is possible in any mode, while opening needs service
        // mode and otherwise gives the message.
        if (radar && radar->isVisible()) {
            radar->hide();
        } else if (ServiceMarkers.ServiceMode) {
            if (radar)
                radar->show();
        } else {
            // Moves the pointer to just below the middle of the window: 475, 460 in a window of
            // 1000 by 800.
            QCursor::setPos(mapToGlobal(QPoint(width() / 2 - 25, height() / 2 + 60)));
            ShowMessageBox(nullptr,
                           FromCp1252(LanguageText("Messages", 5, "Option only allowed in Servicemode!")),
                           FromCp1252(LanguageText("Messages", 6, "Note !")), MB_ICONWARNING | MB_TOPMOST);
        }
        break;
    }
    default:
        break;
    }
}

// Runs a choice from the auxiliary menu; as in cmbSetupChange, the entry is read before the title
// returns. The title matches no case and does nothing.
void TForm1::cmbAuxChange(QObject*)
{
    const int entry = cmbAux->currentIndex();
    ShowTitle(cmbAux);
    switch (entry) {
    case kAuxMonitor:
        ReadMonitorCalibration(MonitorCalibrationFile(), SystemValues.ScreenWidth, SystemValues.ScreenHeight);
        // Type 2 gets a single command chosen by the day or night mode, so mode 1 queues command
        // 3. Other types get the seven commands 12 to 18, queued 100 ms apart from 0 to 600 ms.
        if (SetupParameters.Screentype == 2) {
            QueueMonitorCommand(displayModes.DayNightMode + 2);
        } else {
            // The monitor takes one setting at a time.
            for (int command = 12; command <= 18; ++command)
                QTimer::singleShot((command - 12) * 100, this, [command] { QueueMonitorCommand(command); });
        }
        break;
    case kAuxConning1:
    case kAuxConning2:
        // Each entry flips its own bit and leaves the other alone: from 1, the second entry gives
        // 3, and choosing it again gives 1. The result is copied to the setup parameters.
        workingValues.ConningValue ^= entry == kAuxConning1 ? 1 : 2;
        SetupParameters.conning = workingValues.ConningValue;
        break;
    case kAuxFunctionKeys:
        ShowFunctionKeyPanel();
        break;
    case kAuxExportStatus:
        // The cast gives null both for a missing window and for one of another type, so the export
        // starts only on the right dialog.
        if (auto* exporter = dynamic_cast<TdlgDBexport*>(FindToolWindow("dlgDBexport")))
            exporter->StartExport();
        break;
    default:
        break;
    }
}

void TForm1::ckHintsClick(QObject*)
{
    SetupParameters.hints = ckHints->isChecked();
    SetApplicationHints(ckHints->isChecked());
}

void TForm1::ckScrollWheelClick(QObject*)
{
    SetupParameters.wheel_zoom = ckScrollWheel->isChecked();
}

// A checkable button flips itself at each click. Setting it from the window's real state corrects
// that, and leaves it unchecked when there is no such window.
void TForm1::btnNmeaDataClick(QObject*)
{
    QWidget* inputs = FindToolWindow("SetupPort");
    if (inputs)
        inputs->setVisible(!inputs->isVisible());
    btnNmeaData->setChecked(inputs && inputs->isVisible());
}

// Switching either way first drops the old target and aim, so turning the camera control on never
// resumes an earlier aim.
void TForm1::ckCameraClick(QObject*)
{
    CameraController.targetLon = 0;
    CameraController.targetLat = 0;
    CameraController.screenPoint = QPoint(-1, -1);
    // The aim starts unplaced in the chart window's corner, where a click picks it up.
    chartCursor.CameraAimFollows = false;
    chartCursor.CameraAimGeo = {};
    chartCursor.CameraAimPoint = {-1, -1};
    ChartRedrawPending = true;
    // The camera controller takes command 1 (on) or 2 (off).
    if (OperatorKeypad.Vnn3Enabled)
        OperatorKeypad.Keypad.VNN3PutCmd(ckCamera->isChecked() ? 1 : 2);
    // The state is 2 for on and 0 for off, unlike the keypad's 1 and 2; the aim is published as
    // active only for 2.
    CameraControlState = ckCamera->isChecked() ? 2 : 0;
    PublishCameraAimOfChart(CameraControlState == 2);
}

// Called by ToolDlgChange through a zero timer, by which time the operator may have left the page
// again; the visibility test covers that.
void TForm1::FitSetupPageCaptions()
{
    // Only a page on screen has the widths its layout gives it.
    if (!TabSetup || !TabSetup->isVisible())
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbSetup, cmbAux, btnNmeaData, btnPosOffset})
        if (w)
            FitCaptionToWidth(w);
}

// Runs at each change of tool page. The tab named "- - - -" is only a divider, so choosing it
// moves on to page 1. That move changes the page and so enters this handler again before the outer
// call continues.
void TForm1::ToolDlgChange(QObject*)
{
    if (ToolDlg->tabText(ToolDlg->currentIndex()) == QLatin1String("- - - -"))
        ToolDlg->setCurrentIndex(1);
    // The fields are looked up by object name across the whole window, and a name that is not
    // found is passed over. Renaming one of them would silently drop its fixed height.
    for (const char* name :
         {"edDraught", "edSafetyContour", "edSafetyDepth", "edTimeZone", "edXfact", "edWheelover"})
        if (QWidget* edit = findChild<QWidget*>(QString::fromLatin1(name)))
            edit->setFixedHeight(25);
    // Once the page is laid out.
    if (ToolDlg->currentWidget() == TabSetup)
        QTimer::singleShot(0, this, [this] { FitSetupPageCaptions(); });
}

void TForm1::ToolDlgMouseMove(QObject*) {}
