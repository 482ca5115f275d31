/*
 * Judges whether the installed colour calibration fits the attached monitor, and builds the
 * controls for changing it. The verdict comes from files in the "Color" folder: ReadMonitorStatus
 * turns them into one MonitorStatus and ShowMonitorStatus paints it, so showing the tab,
 * identifying the monitor and installing a file go through the same re-reading. The two tool
 * buttons depend on the monitor's COM port being open as a test port. Running a tool first
 * releases that port through a callback, then blocks until the external program has ended.
 */
#include "setup/MonitorCalibration.h"

#include "platform/vcl/IniFile.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/OpenDialog.h"
#include "platform/win/ProgramFolder.h"
#include "setup/ConfiguredCommand.h"
#include "setup/InputTestMonitor.h"
#include "setup/PanelColour.h"
#include "setup/SensorKinds.h"
#include "setup/SetupForm.h"
#include "setup/SetupManager.h"
#include "setup/SetupSettings.h"
#include "state/SetupParameters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

#include <exception>

namespace {

// Marks a name or type that could not be read. ReadMonitorStatus compares with this exact text, so
// the two readers below return it instead of an empty string.
const QString kUnknown = QStringLiteral("Unknown");

// [Monitor] Type of a calibration file; "Unknown" when missing or empty.
QString CalibrationName(const QString& file)
{
    const QString name = QString::fromStdString(IniFile(file).ReadString("Monitor", "Type", "Unknown"));
    return name.isEmpty() ? kUnknown : name;
}

// Gives the monitor type from the first line of the file, reading at most 4096 bytes of it. A file
// that cannot be opened counts the same as one that names no monitor.
QString ReadMonitorType(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return kUnknown;
    // readLine keeps the line end; left in place, it would become part of a short type and spoil
    // the comparison with the calibration name.
    const QString first = QString::fromLatin1(f.readLine(4096)).trimmed();
    // A blank first line names no monitor; it must not match every calibration name.
    if (first.isEmpty() || first.contains(QStringLiteral("JHxxT1xXXD"), Qt::CaseInsensitive))
        return kUnknown;
    return first;
}

} // namespace

// Works in two stages: the files give the names, then the first rule that applies gives colours
// and text. Both stages always run, so the panel gets a text even when reading throws.
MonitorStatus ReadMonitorStatus(const QString& colorFolder, bool monitorPort)
{
    MonitorStatus st;
    st.monitorType = kUnknown;
    try {
        const QString typeFile = PathUnder(colorFolder, "HattelandDisplayType.txt");
        if (QFileInfo(typeFile).isFile())
            st.monitorType = ReadMonitorType(typeFile);
        const QString manual = PathUnder(colorFolder, "Monitor.cfg");
        const QString automatic = PathUnder(colorFolder, "Auto_Monitor.cfg");
        // Auto_Monitor.cfg is looked for only beside a Monitor.cfg, and its name then replaces the
        // manual one. Alone it is ignored and `automatic` stays false.
        if (QFileInfo(manual).isFile()) {
            st.calibrationName = CalibrationName(manual);
            if (QFileInfo(automatic).isFile()) {
                st.calibrationName = CalibrationName(automatic);
                st.automatic = true;
            }
        }
    } catch (const std::exception&) {
        // An unreadable file leaves what it would have given at its default.
    }
    // A default-constructed palette is the application's, so the yellow and green states keep the
    // normal text colour; the red ones use yellow text.
    const QColor windowText = QPalette().color(QPalette::WindowText);
    auto set = [&st](QColor colour, QColor font, const char* text) {
        st.colour = colour;
        st.fontColour = font;
        st.text = QString::fromLatin1(text);
    };
    // The order of the tests decides the message: a missing port hides everything else, and an
    // unknown calibration name is reported before an unknown type. For a match, the first ten
    // characters of the type must occur anywhere in the calibration name, in any case: type
    // "ABCDEFGHIJ-22" matches a name containing "abcdefghij". A shorter type is compared whole.
    if (!monitorPort)
        set(Qt::red, Qt::yellow, "No serial line to monitor!");
    else if (st.calibrationName == kUnknown)
        set(Qt::red, Qt::yellow, "Calibration not performed!");
    else if (st.monitorType == kUnknown)
        set(Qt::yellow, windowText,
            st.automatic ? "Automatic calibration loaded but not verified"
                         : "Manual calibration loaded but not verified");
    else if (st.calibrationName.contains(st.monitorType.left(10), Qt::CaseInsensitive))
        set(QColor(0, 255, 0), windowText,
            st.automatic ? "Automatic calibration loaded and verified"
                         : "Manual calibration loaded and verified");
    else
        set(Qt::red, Qt::yellow,
            st.automatic ? "Monitor contains wrong automatic calibration!"
                         : "Wrong manual calibration file loaded!");
    return st;
}

// Blocks the calling thread: called from a button, the form neither repaints nor takes input until
// the program has ended.
int RunAndWait(const QStringList& commandLine, const QString& folder)
{
    if (commandLine.isEmpty())
        return -9997;
    try {
        QProcess process;
        process.setWorkingDirectory(folder);
        // The program's output goes straight to this process's own output, so nothing collects in
        // QProcess that would have to be read.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        // The arguments are passed as separate words, so one containing blanks needs no quoting.
        process.start(commandLine.front(), commandLine.mid(1));
        if (!process.waitForStarted(-1))
            return 0;
        process.waitForFinished(-1);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// With the configured words "tool" and "-x", port 3 and baud 9600 the result is "tool", "-x", "3",
// "9600".
QStringList MonitorToolCommand(const QString& folder, const char* key, int port, int baud)
{
    QStringList words = ConfiguredCommand(folder, key);
    // Without this return the list would hold just the two numbers, and RunAndWait would take the
    // port number for the program's name.
    if (words.isEmpty())
        return {};
    words << QString::number(port) << QString::number(baud);
    return words;
}

// Creates the widgets as children of `group`, which owns them; the members only point to them. The
// callbacks may be empty and are tested before each call.
TMonitorCalibration::TMonitorCalibration(TSetupForm& form, QWidget* group,
                                         std::function<bool(int)> testPortOpen,
                                         std::function<void(int)> releaseTestPort)
    : form_(form), testPortOpen_(std::move(testPortOpen)), releaseTestPort_(std::move(releaseTestPort))
{
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral(" Monitor Calibration and Test "), group), 0, 0, 1, 2);
    txMonitor = new QLabel(kUnknown, group);
    txMonitor->setObjectName(QStringLiteral("txMonitor"));
    txMonitorType = new QLabel(kUnknown, group);
    txMonitorType->setObjectName(QStringLiteral("txMonitorType"));
    PanelMonitorStatus = new QLabel(group);
    PanelMonitorStatus->setObjectName(QStringLiteral("PanelMonitorStatus"));
    PanelMonitorStatus->setAlignment(Qt::AlignCenter);
    PanelMonitorStatus->setAutoFillBackground(true);
    PanelMonitorStatus->setFrameShape(QFrame::Panel);
    btnMonitorDump =
        new QPushButton(QStringLiteral("Identify Monitor and Load Automatic Calibration"), group);
    btnMonitorDump->setObjectName(QStringLiteral("btnMonitorDump"));
    btnNewColorFiles = new QPushButton(QStringLiteral("Manual Calibration: Load Calibration File..."), group);
    btnNewColorFiles->setObjectName(QStringLiteral("btnNewColorFiles"));
    btnMonitorMenu = new QPushButton(QStringLiteral("Monitor Connection Tests..."), group);
    btnMonitorMenu->setObjectName(QStringLiteral("btnMonitorMenu"));
    // Both tool buttons stay off until UpdateMonitorButtons has found the monitor's port open.
    btnMonitorMenu->setEnabled(false);
    btnMonitorDump->setEnabled(false);
    grid->addWidget(new QLabel(QStringLiteral("Calibration Name:"), group), 1, 0);
    grid->addWidget(txMonitor, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Monitor Type:"), group), 2, 0);
    grid->addWidget(txMonitorType, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Monitor Calibration Status"), group), 3, 0, 1, 2);
    grid->addWidget(PanelMonitorStatus, 4, 0, 1, 2);
    grid->addWidget(btnMonitorDump, 5, 0, 1, 2);
    grid->addWidget(btnNewColorFiles, 6, 0, 1, 2);
    grid->addWidget(btnMonitorMenu, 7, 0, 1, 2);
    PanelMonitorStatus->setMinimumHeight(32);
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    if (auto* frame = qobject_cast<QFrame*>(group))
        frame->setFrameShape(QFrame::StyledPanel);

    // The connections end with `group`, but the lambdas use this object, so it has to exist for as
    // long as the buttons can be clicked.
    QObject::connect(btnMonitorMenu, &QPushButton::clicked, group,
                     [this] { RunMonitorTool("monitor_test_tool", false); });
    QObject::connect(btnMonitorDump, &QPushButton::clicked, group,
                     [this] { RunMonitorTool("monitor_identify_tool", true); });
    QObject::connect(btnNewColorFiles, &QPushButton::clicked, group, [this] { btnNewColorFilesClick(); });
    // The page is recognised by its widget, not its index, so the order of the tabs does not
    // matter. The connection is kept for the destructor to cut.
    pageShown_ = QObject::connect(form_.PageControl1, &QTabWidget::currentChanged, group, [this](int i) {
        if (form_.PageControl1->widget(i) == form_.TabSheet3)
            TabSheet3Show();
    });
}

TMonitorCalibration::~TMonitorCalibration()
{
    QObject::disconnect(pageShown_);
}

// 0 means that the monitor control slot holds no COM port; callers test for it before using the
// number.
int TMonitorCalibration::MonitorComPort() const
{
    const int port = SetupParameters.sensor_port[kSlotMonitorControl];
    return IsComPort(port) ? port : 0;
}

void TMonitorCalibration::ShowMonitorStatus()
{
    // Without a SetupManager the program's own folder serves as the working folder.
    const QString folder =
        PathUnder(SetupManager ? SetupManager->WorkingFolder() : ProgramFolderPath(), "Color");
    const MonitorStatus st = ReadMonitorStatus(folder, SetupParameters.sensor_port[kSlotMonitorControl] != 0);
    txMonitor->setText(st.calibrationName);
    txMonitorType->setText(st.monitorType);
    // The Window colour shows only because the constructor turned on autoFillBackground for this
    // label.
    QPalette p = PanelMonitorStatus->palette();
    p.setColor(QPalette::Window, st.colour);
    p.setColor(QPalette::WindowText, st.fontColour);
    PanelMonitorStatus->setPalette(p);
    PanelMonitorStatus->setText(st.text);
}

// Besides setting the two buttons, each call ends a running IP test and turns its lamp grey.
void TMonitorCalibration::UpdateMonitorButtons()
{
    const int port = MonitorComPort();
    const bool open = port != 0 && testPortOpen_ && testPortOpen_(port);
    btnMonitorMenu->setEnabled(open);
    btnMonitorDump->setEnabled(open);
    // The IP test belongs to "Nmea Data".
    if (form_.monitor) {
        form_.monitor->CloseSocket();
        SetColour(form_.monitor->pnIp, QColor(128, 128, 128));
    }
}

void TMonitorCalibration::TabSheet3Show()
{
    ShowMonitorStatus();
    UpdateMonitorButtons();
}

// Looks the port up again at the click instead of relying on the button's state, and does nothing
// when there is none.
void TMonitorCalibration::RunMonitorTool(const char* key, bool showStatusAfter)
{
    const int port = MonitorComPort();
    if (port == 0)
        return;
    // Baud code 4 gives 19200; every other code gives 9600.
    const int baud = PortBaud(SetupParameters, port) == 4 ? 19200 : 9600;
    // The tool opens the line itself.
    if (releaseTestPort_)
        releaseTestPort_(port);
    const QString folder = SetupManager ? SetupManager->WorkingFolder() : ProgramFolderPath();
    RunAndWait(MonitorToolCommand(folder, key, port, baud), folder);
    // Identification can change the files the status is read from; the connection test leaves the
    // panel as it is.
    if (showStatusAfter)
        ShowMonitorStatus();
}

void TMonitorCalibration::btnNewColorFilesClick()
{
    if (!SetupManager)
        return;
    const QString folder = PathUnder(SetupManager->WorkingFolder(), "Color");
    // mkpath also succeeds when the folder exists. Doing this first reports a folder that cannot
    // be created before the user has searched for a file.
    if (!QDir().mkpath(folder)) {
        ShowMessageBox(&form_,
                       QStringLiteral("Color Calibration directory does not exist, and setup was unable to "
                                      "create it."),
                       QStringLiteral("Error Encountered"), MB_OK | MB_ICONERROR);
        return;
    }
    TOpenDialog OpenInputFile;
    OpenInputFile.Filter = QStringLiteral("Color Calibration File (*.czp)|*czp");
    OpenInputFile.Title = QStringLiteral("Locate the new Color Calibration File and click OPEN.");
    if (OpenInputFile.Execute(&form_)) {
        // Any answer but Yes leaves before something is installed.
        if (ShowMessageBox(
                &form_,
                QStringLiteral("This will overwrite the current color calibration files. Are you sure?"),
                QStringLiteral("Attention"), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        if (SetupManager->InstallColorCalibration(OpenInputFile.FileName))
            ShowMessageBox(&form_, QStringLiteral("The color calibration files have been updated."),
                           QStringLiteral("Completed"), MB_OK | MB_ICONINFORMATION);
        else
            ShowMessageBox(
                &form_,
                QStringLiteral("Setup was unable to install the color calibration file. Please send "
                               "the file to the system's maker for diagnosis."),
                QStringLiteral("Error Encountered"), MB_OK | MB_ICONERROR);
    }
    // Reached after success, failure and a cancelled file dialog alike, so the panel shows what
    // the folder holds now.
    ShowMonitorStatus();
}
