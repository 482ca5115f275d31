// The set-up program's main form: shell, sensor grid and outputs.
#include "setup/SetupForm.h"

#include "net450/Manage450Win.h"
#include "net450/SensorIecSlots.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/ProgramFolder.h"
#include "setup/ChartVendorTools.h"
#include "setup/DatabasePages.h"
#include "setup/InputTestMonitor.h"
#include "setup/MonitorCalibration.h"
#include "setup/NetConfigWin.h"
#include "setup/OptionsTab.h"
#include "setup/PanelColour.h"
#include "setup/SensorKinds.h"
#include "setup/SettingsBackup.h"
#include "setup/SetupManager.h"
#include "setup/SetupSettings.h"
#include "setup/ShipSpecTab.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

// Set by the constructor. The destructor clears it only while it still points to the form being
// destroyed, so a form made later keeps its entry.
TSetupForm* SetupForm = nullptr;

namespace {

// The sensor grid's sentence names (by SetupSentenceId), port names (by port number), baud codes and
// transmission groups.
const char* const SentenceNames[51] = {
    "GNS", "GGA",  "GLL",  "RMC",   "VDO",   "2000",  "",      "DNCNx", "WPL", "TTM", "VTG",
    "RMC", "OSD",  "VDO",  "2000",  "ALF",   "PRTNS", "Digi",  "ALR",   "RSD", "HDT", "OSD",
    "VHW", "VDO",  "THS",  "2000",  "AP80",  "PRHO",  "POxxx", "AIxxx", "DPT", "DBT", "2000",
    "",    "Curr", "Flir", "PVRKP", "NRX",   "2025",  "MWV",   "VHW",   "OSD", "VBW", "2000",
    "",    "Emri", "5500", "Rcu18", "Hatte", "- - -", "TTD"};

// The index is the port number stored in sensor_port. cbPort is filled in this order and
// cbPortSelect stores the combo index unchanged, so reordering the names would change what saved
// settings mean.
const char* const SourceNames[18] = {"- - -", "Com1", "Com2", "Com3", "Com4",  "Com5",
                                     "Com6",  "Com7", "Com8", "Com9", "Com10", "Com11",
                                     "Com12", "IP1",  "IP2",  "IP3",  "IP4",   "SF"};

// The index is the stored baud code, and the codes do not rise with the rate: 3 is 38400 and 4 is
// 19200. Codes can be tested for equality but not compared as speeds.
const char* const BaudItems[5] = {" - - - -", "4800", "9600", "38400", "19200"};

// Index n stands for group port 60000 + n: " MISC" is 60001 and " USR8 " is 60016. Index 0 is no
// group and is stored as 0.
const char* const GroupItems[17] = {" - - -", " MISC", " TGTD", " SATD", " NAVD", " VDRD",
                                    " RCOM",  " TIME", " PROP", " USR1", " USR2", " USR3",
                                    " USR4",  " USR5", " USR6", " USR7", " USR8 "};

constexpr unsigned kWarningBoxSetupForm = MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL;
const char* const kDesignCaption = "Skarvon / Corvana ECS Setup,     local Ip:";

void Refuse(const char* text, const char* caption)
{
    ShowMessageBox(nullptr, QString::fromLatin1(text), QString::fromLatin1(caption), kWarningBoxSetupForm);
}

QString LatinSetupForm(const char* text)
{
    return QString::fromLatin1(text);
}

// The length is bounded by the field, so a 21-byte text without a closing zero is not read past
// its end.
std::string SlotText(int slot)
{
    return std::string(SetupParameters.sensor_txt[slot], strnlen(SetupParameters.sensor_txt[slot], 21));
}

// Keeps at most 20 characters, so the last of the 21 bytes stays zero. The whole field is cleared
// first; a short text after a long one leaves no old tail behind.
void SetSlotText(int slot, const std::string& text)
{
    char(&field)[21] = SetupParameters.sensor_txt[slot];
    const std::size_t n = std::min<std::size_t>(text.size(), 20);
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), n);
}

// The item index equals the COM number and 0 means no port. The handlers and FormShow use the
// index directly as the port, so nothing may be inserted between the items.
QComboBox* ComPortCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->addItem(QStringLiteral("----"));
    for (int n = 1; n <= kLastComPort; ++n)
        combo->addItem(QStringLiteral("COM %1").arg(n));
    return combo;
}

// Row n - 1 is COM n. The same row number indexes port_xmit in cklClickCheck and
// PageControl2Change.
QListWidget* OutputList(QWidget* parent, const QString& name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    for (int n = 1; n <= kLastComPort; ++n) {
        auto* item = new QListWidgetItem(QStringLiteral("COM %1").arg(n), list);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

} // namespace

// Builds the window without loading settings: those come with the first show event, through
// FormShow. BuildControls has to run first, since the page objects are handed the tabs and frames
// it creates. The manager is created near the end, and the working folder is asked from it.
TSetupForm::TSetupForm(QWidget* owner) : QWidget(owner)
{
    SetupForm = this;
    setObjectName(QStringLiteral("SetupForm"));
    setWindowTitle(LatinSetupForm(kDesignCaption));
    setFixedSize(885, 636);
    BuildControls();
    shipSpecTab = std::make_unique<TShipSpecTab>(*this, TabSheet2);
    optionsTab = std::make_unique<TOptionsTab>(*this, TabSheet2, PageControl2->widget(1), TabSheet5);
    // The monitor tools need the monitor's test port closed; it stays closed until "Nmea Data" is shown.
    monitorCalibration = std::make_unique<TMonitorCalibration>(
        *this, gbMCaT, [this](int port) { return port_present[port] && monitor->TestPortOpen(port - 1); },
        [this](int port) { monitor->CloseTestPort(port - 1); });
    // The two callbacks given to the calibration page above look up `monitor` when they are
    // called, so they must not run before this assignment.
    monitor = std::make_unique<TInputTestMonitor>(*this);
    BuildRestoreButton();
    databasePages = new TDatabasePages(*this, TabSheet3);
    // Position 0 puts the database pages above the check boxes and buttons that BuildControls has
    // already added to this tab.
    if (auto* box = qobject_cast<QBoxLayout*>(TabSheet3->layout()))
        box->insertWidget(0, databasePages);
    connect(PageControl1, &QTabWidget::currentChanged, databasePages, [this] {
        if (PageControl1->currentWidget() == TabSheet3)
            databasePages->TabDBMainShow();
    });
    for (int slot = 0; slot < kSensorSlots; ++slot) {
        SensorIecSlots.SensorIecPort[slot] = 0;
        SensorIecSlots.SensorIecSfi[slot][0] = '\0';
        SensorIecSlots.iec_queue_data[slot] = -1;
    }
    SetupManager = new TSetupManager();
    SetupManager->Advise();
    SetupManager->Progress = [this](int percent) { databasePages->UpdateWaitProgress(percent); };
    // Kept in the form because FormClose deletes the manager, while loading and saving go by this
    // path.
    workingFolder_ = SetupManager->WorkingFolder();
}

// After a normal close the manager is already deleted and the pointer null, and deleting null does
// nothing. This covers a form destroyed without having been closed.
TSetupForm::~TSetupForm()
{
    delete SetupManager;
    SetupManager = nullptr;
    if (SetupForm == this)
        SetupForm = nullptr;
}

// Creates the controls first and connects the handlers last. The order matters: the first item
// added to an empty combo box moves its index from -1 to 0 and would call a connected handler
// while other controls do not exist yet. The values are filled in later by FormShow.
void TSetupForm::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(PageControl1);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet3 = new QWidget;
    TabSheet5 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Nmea Data"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Specification"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Chart Installation / Misc"));
    PageControl1->addTab(TabSheet5, QStringLiteral("Track Control"));

    // "Nmea Data": the Input and Output sub-pages.
    auto* nmea = new QVBoxLayout(TabSheet1);
    PageControl2 = new QTabWidget(TabSheet1);
    nmea->addWidget(PageControl2);
    auto* input = new QWidget;
    auto* output = new QWidget;
    PageControl2->addTab(input, QStringLiteral("Input"));
    PageControl2->addTab(output, QStringLiteral("Output"));

    auto* in = new QGridLayout(input);
    // One row more than there are sensor kinds, since row 0 holds the headings. Grid row r
    // therefore shows SensorKinds[r - 1], and the code below converts between the two throughout.
    sgInput = new QTableWidget(kSensorKindRows + 1, 6, input);
    sgInput->setObjectName(QStringLiteral("sgInput"));
    sgInput->horizontalHeader()->hide();
    sgInput->verticalHeader()->hide();
    sgInput->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgInput->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgInput->setSelectionMode(QAbstractItemView::SingleSelection);
    in->addWidget(sgInput, 0, 0, 8, 1);
    cbInputType = new QComboBox(input);
    for (const SensorKindRow& k : SensorKinds)
        cbInputType->addItem(LatinSetupForm(k.name));
    cbSentence = new QComboBox(input);
    cbPort = new QComboBox(input);
    for (const char* name : SourceNames)
        cbPort->addItem(LatinSetupForm(name));
    lbBaud = new QLabel(QStringLiteral("baud"), input);
    cbBaud = new QComboBox(input);
    for (const char* item : BaudItems)
        cbBaud->addItem(LatinSetupForm(item));
    edSensorText = new QLineEdit(input);
    edSensorText->setMaxLength(20);
    rbTCP = new QRadioButton(QStringLiteral("TCP"), input);
    rbUDP = new QRadioButton(QStringLiteral("UDP"), input);
    edTcpIp = new QLineEdit(input);
    lbIpPort = new QLabel(QStringLiteral("port"), input);
    edIpPort = new QLineEdit(input);
    btnIpTest = new QPushButton(QStringLiteral("Test"), input);
    pnSF = new QFrame(input);
    auto* sf = new QGridLayout(pnSF);
    cbSfPort = new QComboBox(pnSF);
    for (const char* item : GroupItems)
        cbSfPort->addItem(LatinSetupForm(item));
    edSFI = new QLineEdit(pnSF);
    btnSfMore = new QPushButton(QStringLiteral(". . ."), pnSF);
    btnSfMore->setCheckable(true);
    sf->addWidget(cbSfPort, 0, 0);
    sf->addWidget(edSFI, 0, 1);
    sf->addWidget(btnSfMore, 0, 2);
    pnTest = new QFrame(input);
    pnTest->setFrameShape(QFrame::Panel);
    auto* lamps = new QHBoxLayout(pnTest);
    for (int n = 1; n <= kLastComPort; ++n) {
        pn[n] = new QFrame(pnTest);
        pn[n]->setObjectName(QStringLiteral("pn%1").arg(n));
        pn[n]->setFixedSize(12, 12);
        lamps->addWidget(pn[n]);
    }
    int row = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{cbInputType, cbSentence, cbPort, edSensorText})
        in->addWidget(w, row++, 1, 1, 2);
    in->addWidget(lbBaud, row, 1);
    in->addWidget(cbBaud, row++, 2);
    in->addWidget(rbTCP, row, 1);
    in->addWidget(rbUDP, row++, 2);
    in->addWidget(edTcpIp, row, 1);
    in->addWidget(edIpPort, row++, 2);
    in->addWidget(lbIpPort, row, 1);
    in->addWidget(btnIpTest, row++, 2);
    in->addWidget(pnSF, row++, 1, 1, 2);
    in->addWidget(pnTest, 8, 0, 1, 3);

    auto* out = new QGridLayout(output);
    cklAPB = OutputList(output, QStringLiteral("cklAPB"));
    cklRMB = OutputList(output, QStringLiteral("cklRMB"));
    cklRMC = OutputList(output, QStringLiteral("cklRMC"));
    cklWPL = OutputList(output, QStringLiteral("cklWPL"));
    const char* const heads[] = {"APB", "RMB", "RMC", "WPL+RTE"};
    QListWidget* lists[] = {cklAPB, cklRMB, cklRMC, cklWPL};
    for (int i = 0; i < 4; ++i) {
        out->addWidget(new QLabel(LatinSetupForm(heads[i]), output), 0, i);
        out->addWidget(lists[i], 1, i);
    }
    cbVdrPort = ComPortCombo(output);
    cbInsPort = ComPortCombo(output);
    cbBnwasPort = ComPortCombo(output);
    // The item index is the stored fitness_alarm_mode: 0 for "digi", 1 for "EVE". RefusePort and
    // RecheckBnwasPort apply different rules to the two.
    cbBnwasMode = new QComboBox(output);
    cbBnwasMode->addItems({QStringLiteral("digi"), QStringLiteral("EVE")});
    const std::pair<const char*, QWidget*> outs[] = {
        {"VDR", cbVdrPort}, {"INS", cbInsPort}, {"BNWAS", cbBnwasPort}, {"BNWAS mode", cbBnwasMode}};
    int col = 0;
    for (const auto& [label, w] : outs) {
        out->addWidget(new QLabel(LatinSetupForm(label), output), 2, col);
        out->addWidget(w, 3, col++);
    }
    edExportIp = new QLineEdit(output);
    edExportIp2 = new QLineEdit(output);
    edExportId = new QLineEdit(output);
    edExportId2 = new QLineEdit(output);
    out->addWidget(edExportId, 4, 0);
    out->addWidget(edExportIp, 4, 1);
    out->addWidget(edExportId2, 4, 2);
    out->addWidget(edExportIp2, 4, 3);

    // Tabs whose contents belong to the ship, options and chart pages; the controls the shell sets.
    auto* misc = new QVBoxLayout(TabSheet3);
    ckUnit3 = new QCheckBox(QStringLiteral("This unit is Skarvon3 (or above)"), TabSheet3);
    ckVideo = new QCheckBox(QStringLiteral("Video"), TabSheet3);
    cmbVideo = new QComboBox(TabSheet3);
    // The item index is the video source number itself, 0 to 8. "No video" has no item; it is
    // stored as -1 and shown by the cleared check box.
    for (int i = 0; i <= 8; ++i)
        cmbVideo->addItem(QString::number(i));
    ckSeries1 = new QCheckBox(QStringLiteral("Series 1"), TabSheet3);
    gbMCaT = new QFrame(TabSheet3);
    rbCMapCharts = new QRadioButton(QStringLiteral("C-Map"), TabSheet3);
    rbOstrelCharts = new QRadioButton(QStringLiteral("Ostrel"), TabSheet3);
    btnStartGeoDBAdmin = new QPushButton(QStringLiteral("Start C-Map GeoDatabase Administrator"), TabSheet3);
    for (QWidget* w : std::initializer_list<QWidget*>{ckUnit3, ckVideo, cmbVideo, ckSeries1, gbMCaT,
                                                      rbCMapCharts, rbOstrelCharts, btnStartGeoDBAdmin})
        misc->addWidget(w);

    auto* tc = new QGridLayout(TabSheet5);
    ckHDTalarm = new QCheckBox(QStringLiteral("Alarm if HDT1-HDT2>2.5\u00B0"), TabSheet5);
    ckCTSTrackCourse = new QCheckBox(QStringLiteral("Show Track Course as CTS"), TabSheet5);
    cbNP5500Version = new QComboBox(TabSheet5);
    cbNP5500Version->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    cbGGAoutport = ComPortCombo(TabSheet5);
    seCourseDiffAlertLimit = new QSpinBox(TabSheet5);
    seCourseDiffAlertLimit->setRange(5, 90);
    lbCourseDiffAlertLimit = new QLabel(QStringLiteral("Off course alert limit"), TabSheet5);
    // Ordered by tc_ap_type, 0 to 3. cbSentenceSelect assigns the same numbers and copies the
    // label into the sensor text, so the two have to be changed together.
    const char* const apLabels[] = {"Anschutz NP2025", "Emri SEM200/FAP-2000", "Anschutz NP5500",
                                    "Simrad AP80"};
    for (int i = 0; i < 4; ++i) {
        txAP[i] = new QLabel(LatinSetupForm(apLabels[i]), TabSheet5);
        tc->addWidget(txAP[i], i, 0);
    }
    tc->addWidget(ckHDTalarm, 4, 0);
    tc->addWidget(ckCTSTrackCourse, 5, 0);
    tc->addWidget(cbNP5500Version, 6, 0);
    tc->addWidget(new QLabel(QStringLiteral("Output port common position $GPGGA nmea to AP"), TabSheet5), 7,
                  0);
    tc->addWidget(cbGGAoutport, 7, 1);
    tc->addWidget(lbCourseDiffAlertLimit, 8, 0);
    tc->addWidget(seCourseDiffAlertLimit, 8, 1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // Handlers: each returns at once while the form sets its own controls.
    auto guarded = [this](void (TSetupForm::*handler)()) {
        return [this, handler] {
            if (!filling_)
                (this->*handler)();
        };
    };
    connect(sgInput, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        if (!filling_ && r >= 1)
            sgInputSelectCell(r);
    });
    // Choosing a kind just moves the grid's current cell. The resulting currentCellChanged calls
    // sgInputSelectCell, so both ways of selecting a sensor take the same path.
    connect(cbInputType, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!filling_ && i >= 0)
            sgInput->setCurrentCell(i + 1, 0);
    });
    connect(cbSentence, &QComboBox::currentIndexChanged, this, guarded(&TSetupForm::cbSentenceSelect));
    connect(cbPort, &QComboBox::currentIndexChanged, this, guarded(&TSetupForm::cbPortSelect));
    connect(cbBaud, &QComboBox::currentIndexChanged, this, guarded(&TSetupForm::cbBaudSelect));
    // textEdited is sent for typing but not for setText. Code that sets such a field and wants the
    // value stored has to call the handler itself, as AssignNetworkSource does with edSFIKeyUp.
    connect(edSensorText, &QLineEdit::textEdited, this, guarded(&TSetupForm::edSensorTextKeyUp));
    connect(edTcpIp, &QLineEdit::textEdited, this, guarded(&TSetupForm::edTcpIpKeyUp));
    connect(edIpPort, &QLineEdit::textEdited, this, guarded(&TSetupForm::edTcpIpKeyUp));
    connect(rbTCP, &QRadioButton::clicked, this, guarded(&TSetupForm::rbTCPClick));
    // One click does both steps: the address field is locked, then the all-zero address that marks
    // UDP is stored.
    connect(rbUDP, &QRadioButton::clicked, this, [this] {
        if (filling_)
            return;
        rbUDPClick();
        rbUDPMouseUp();
    });
    connect(cbSfPort, &QComboBox::currentIndexChanged, this, guarded(&TSetupForm::cbSfPortSelect));
    connect(edSFI, &QLineEdit::textEdited, this, guarded(&TSetupForm::edSFIKeyUp));
    connect(btnSfMore, &QPushButton::clicked, this, guarded(&TSetupForm::btnSfMoreClick));
    connect(PageControl2, &QTabWidget::currentChanged, this, [this](int i) {
        if (!filling_ && i == 1)
            PageControl2Change();
    });
    // The order is the bit order in port_xmit: APB is bit 0, RMB bit 1, RMC bit 2 and WPL+RTE bit
    // 3. The lists in PageControl2Change and cklClickCheck must keep the same order.
    QListWidget* const masks[] = {cklAPB, cklRMB, cklRMC, cklWPL};
    for (int bit = 0; bit < 4; ++bit) {
        connect(masks[bit], &QListWidget::itemChanged, this,
                [this, bit, list = masks[bit]](QListWidgetItem* it) {
                    if (!filling_)
                        cklClickCheck(bit, list->row(it));
                });
    }
    connect(cbVdrPort, &QComboBox::currentIndexChanged, this, guarded(&TSetupForm::cbVdrPortChange));
    connect(cbInsPort, &QComboBox::currentIndexChanged, this, guarded(&TSetupForm::cbInsPortChange));
    connect(cbBnwasPort, &QComboBox::currentIndexChanged, this, guarded(&TSetupForm::cbBnwasPortChange));
    connect(cbBnwasMode, &QComboBox::currentIndexChanged, this, guarded(&TSetupForm::cbBnwasModeChange));
    connect(cbGGAoutport, &QComboBox::currentIndexChanged, this, guarded(&TSetupForm::cbGGAoutportChange));
    // Slots run in the order they were connected. Pending changes are thus saved before the show
    // and hide handling below, and before the database page's TabDBMainShow, which the constructor
    // connects later.
    connect(PageControl1, &QTabWidget::currentChanged, this, guarded(&TSetupForm::PageControl1Change));
    connect(btnStartGeoDBAdmin, &QPushButton::clicked, this, [this] { StartChartDatabaseTool(this); });
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this, shown = PageControl1->currentWidget()](int i) mutable {
                QWidget* now = PageControl1->widget(i);
                if (shown == TabSheet1 && now != TabSheet1)
                    TabSheet1Hide();
                // Also when `shown` is stale: the wait window returns to the chart tab unannounced.
                if (now == TabSheet1)
                    TabSheet1Show();
                // The signal tells the new tab but not the one left, so the lambda carries the
                // last tab along in its own mutable copy.
                shown = now;
            });
    connect(ckCTSTrackCourse, &QCheckBox::clicked, this, [this](bool on) {
        SetupValues.track_course_as_cts = on;
        MarkChanged();
    });
    for (QLineEdit* e : {edExportIp, edExportIp2, edExportId, edExportId2})
        connect(e, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    connect(ckUnit3, &QCheckBox::clicked, this, [this] { MarkChanged(); });
}

// The position is set before the base class handles the event and the settings are loaded after
// it. FormShow(true) runs again with a later show event, whereas the centring is done once.
void TSetupForm::showEvent(QShowEvent* event)
{
    // Centred on the screen when first shown, where the tab changes keep it.
    if (!placed_) {
        placed_ = true;
        const QRect screen = this->screen()->availableGeometry();
        move(screen.left() + (screen.width() - frameGeometry().width()) / 2, y());
        CentreVertically();
    }
    QWidget::showEvent(event);
    FormShow(true);
}

void TSetupForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

// Reads both settings files and fills the controls from them, then takes the baseline that later
// saves are compared with. With `withSender` false, as after a restore, it stops there; the
// caption, the change flag and the timers belong to a real show event.
void TSetupForm::FormShow(bool withSender)
{
    LoadSetupRecord(workingFolder_);
    ReadSetupIni(workingFolder_, SetupValues);
    const SetupIniValues& v = SetupValues;
    {
        // The setters below emit the same signals as the operator's input. Without the flag the
        // guarded handlers would store half-filled controls over the values just loaded, and could
        // raise refusal boxes.
        filling_ = true;
        ShowAutopilotType();
        ckUnit3->setChecked(v.unit3);
        // A limit outside the range is not shown at all. Without the test the spin box would clamp
        // it, and a 95 from the file would appear as a genuine 90.
        if (v.off_course_alarm_limit >= 5 && v.off_course_alarm_limit <= 90)
            seCourseDiffAlertLimit->setValue(v.off_course_alarm_limit);
        ShowOffCourseLimit();
        gbMCaT->setVisible(!v.inhibitMCaT);
        rbCMapCharts->setVisible(false);
        rbOstrelCharts->setVisible(false);
        // Any negative source means no video: the combo box is emptied, and both it and "Series 1"
        // are disabled.
        cmbVideo->setCurrentIndex(v.otherVideoSource >= 0 ? v.otherVideoSource : -1);
        ckVideo->setChecked(v.otherVideoSource >= 0);
        cmbVideo->setEnabled(v.otherVideoSource >= 0);
        ckSeries1->setEnabled(v.otherVideoSource >= 0);
        ckSeries1->setChecked(v.videoAltProtocol);
        edExportId->setText(QString::fromStdString(v.exportId));
        edExportId2->setText(QString::fromStdString(v.exportId2));
        edExportIp->setText(LatinSetupForm(SetupParameters.tcp_adr[5]));
        edExportIp2->setText(LatinSetupForm(SetupParameters.tcp_adr[4]));
        ckCTSTrackCourse->setChecked(v.track_course_as_cts);
        cbNP5500Version->setCurrentIndex(v.tc_np5000_update_state);
        const int gga = SetupParameters.sensor_port[kSlotNp5500GgaOutput];
        cbGGAoutport->setCurrentIndex(gga <= kLastComPort ? gga : 0);
        cbVdrPort->setCurrentIndex(v.vdr_port);
        cbInsPort->setCurrentIndex(v.ins_port);
        cbBnwasPort->setCurrentIndex(SetupParameters.fitness_alarm_port);
        cbBnwasMode->setCurrentIndex(v.fitness_alarm_mode);
        // filling_ holds back the save on tab change, but not the show and hide handling, whose
        // connection does not test the flag. Coming here from another tab therefore still runs
        // TabSheet1Show.
        PageControl1->setCurrentWidget(TabSheet1);
        PageControl2->setCurrentIndex(0);
        filling_ = false;
    }
    // Called after the flag is cleared. FillSensorGrid, sgInputSelectCell and ShowPortEditor set
    // filling_ and then clear it outright instead of restoring it, so calling one inside a guarded
    // section would end that section early.
    FillSensorGrid();
    sgInputSelectCell(1);
    monitorCalibration->ShowMonitorStatus();
    shipSpecTab->Fill();
    optionsTab->Fill();
    {
        // What the files give, in the form a save would write it; the settings in memory stay as loaded.
        const SetupSettingsState loaded = SetupSettingsState::Current(SetupValues);
        // Collecting can alter values without any input, for instance by turning commas in an
        // export address into dots. With that already in the baseline, an untouched form compares
        // equal at close. The Restore below then takes the alterations out of memory again.
        CollectSettings();
        filesState_ = SetupSettingsState::Current(SetupValues);
        loaded.Restore(SetupValues);
    }
    if (!withSender)
        return;

    QString caption = windowTitle();
    const auto addresses = QNetworkInterface::allAddresses();
    bool found = false;
    // Looks for an IPv4 address before touching the caption; with none found the title stays as it
    // is. Otherwise it is rebuilt from the fixed text, so addresses do not pile up with repeated
    // shows.
    for (const QHostAddress& a : addresses)
        found = found || a.protocol() == QAbstractSocket::IPv4Protocol;
    if (found) {
        caption = LatinSetupForm(kDesignCaption);
        for (const QHostAddress& a : addresses) {
            if (a.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            QString text = a.toString();
            if (text.contains(QStringLiteral("127.0.0.1"))) {
                text = QStringLiteral("No network connection!");
                QPalette p = edExportIp->palette();
                p.setColor(QPalette::Base, Qt::red);
                edExportIp->setPalette(p);
            }
            caption += QStringLiteral(" [") + text + QStringLiteral("]");
        }
    }
    setWindowTitle(caption);
    if (ChartManagerInstalled())
        btnStartGeoDBAdmin->setText(QStringLiteral("Start C-Map Chart Manager"));
    // Cleared after the filling, so whatever the loading itself has marked does not count as the
    // operator's change.
    SettingsChanged = false;
    Timer1->start();
    // The network input reads the sensor slots just loaded.
    if (manage450Win && manage450Win->WinPcapPresent)
        manage450Win->Timer1Sec->start();
}

void TSetupForm::SaveSettings()
{
    CollectSettings();
    WriteCollectedSettings();
}

// Writes what CollectSettings has put into memory, so that must have run before. A null `loaded`
// asks for whole files. The baseline moves forward after a successful write; after a failed one it
// stays, and the same differences are still pending at the next save.
void TSetupForm::WriteCollectedSettings()
{
    // With both files there only what changed since they were read is written; a missing file is written
    // whole.
    const bool filesPresent = QFileInfo::exists(PathUnder(workingFolder_, "dta4.res")) &&
                              QFileInfo::exists(PathUnder(workingFolder_, "Corvana.ini"));
    const SetupSettingsState* loaded = filesPresent && filesState_ ? &*filesState_ : nullptr;
    if (WriteSetupSettings(workingFolder_, windowTitle().toLatin1().toStdString(), SetupValues, loaded))
        filesState_ = SetupSettingsState::Current(SetupValues);
}

// Brings in the controls whose handlers do not store a value at once, such as the export fields
// and the video choice. It also runs when nothing was edited, for the baseline and at close, so
// the same controls must give the same result each time.
void TSetupForm::CollectSettings()
{
    shipSpecTab->ReadSpecificationControls();
    PrepareSetupSave();
    auto exportAddress = [](QLineEdit* edit, char(&field)[16]) {
        // At most 15 characters, and Latin-1 makes one byte of each, so the 16-byte field keeps
        // its closing zero. A comma typed for a dot is corrected: "1,2" is stored as "1.2".
        std::string text = edit->text().left(15).toLatin1().toStdString();
        for (char& c : text)
            if (c == ',')
                c = '.';
        std::memset(field, 0, sizeof field);
        std::memcpy(field, text.data(), text.size());
    };
    exportAddress(edExportIp2, SetupParameters.tcp_adr[4]);
    exportAddress(edExportIp, SetupParameters.tcp_adr[5]);
    SetupIniValues& v = SetupValues;
    v.exportId = edExportId->text().toLatin1().toStdString();
    v.exportId2 = edExportId2->text().toLatin1().toStdString();
    v.unit3 = ckUnit3->isChecked();
    // The combo index counts only with the box ticked; unticked gives -1 whatever source is still
    // selected.
    v.otherVideoSource = ckVideo->isChecked() ? cmbVideo->currentIndex() : -1;
    v.videoAltProtocol = ckSeries1->isChecked();
    v.ostrelCharts = rbOstrelCharts->isChecked();
    v.tc_np5000_update_state = cbNP5500Version->currentIndex();
}

// Runs every 100 ms: probes the ports once, then updates the lamps, the monitor and, more slowly,
// the colour of the lamp panel.
void TSetupForm::Timer1Timer()
{
    // Left to the first tick because the probing needs the loaded sensor_port table to spare the
    // keypad's port, and the constructor runs before any settings are read.
    if (!firstTickDone_) {
        firstTickDone_ = true;
        // Test ports: COM n is never probed for the keypad's port; ports that cannot be tested stay grey.
        for (int n = 1; n <= kLastComPort; ++n) {
            port_present[n] =
                SetupParameters.sensor_port[kSlotControlUnit] != n && monitor->OpenTestPort(n - 1);
            if (!port_present[n])
                SetColour(pn[n], QColor(128, 128, 128));
        }
        ckHDTalarm->setEnabled(false);
        ckCTSTrackCourse->setChecked(true);
        SetupValues.track_course_as_cts = true;
        ckCTSTrackCourse->setEnabled(false);
        // Forced here, not the operator's change: alone it is no reason to rewrite the files.
        if (filesState_)
            filesState_->values.track_course_as_cts = true;
        FillSensorGrid();
        // Row 1 is already current, and selecting it again would send no signal. The detour over
        // row 2 makes both steps real changes, so sgInputSelectCell runs for row 1.
        sgInput->setCurrentCell(2, 0);
        sgInput->setCurrentCell(1, 0);
        QPalette p = sgInput->palette();
        p.setColor(QPalette::Base, kCream);
        sgInput->setPalette(p);
        SetColour(pnTest, kCream);
        monitorCalibration->UpdateMonitorButtons();
    }
    // Lamps lit in the last tick go out first and are lit again below if their port has received
    // something since, so a green lamp stands for about the last 100 ms. Grey lamps of untestable
    // ports are untouched, as they were not lit.
    for (int n = 1; n <= kLastComPort; ++n) {
        if (litGreen_[n]) {
            SetColour(pn[n], ButtonFace());
            litGreen_[n] = false;
        }
    }
    for (int n = 1; n <= kLastComPort; ++n) {
        if (port_present[n] && monitor->ReadTestPort(n - 1)) {
            SetColour(pn[n], Qt::green);
            litGreen_[n] = true;
        }
    }
    // The monitor is told whether the sensor tab is in front, and gets the number this tick will
    // have once ticks_ is increased below. The grid is refilled when it answers true.
    if (monitor->Tick(PageControl1->currentWidget() == TabSheet1, ticks_ + 1))
        FillSensorGrid();
    // Every tenth tick, so about once a second. The colour is compared before it is set, so an
    // unchanged state does not restyle the panel.
    if (++ticks_ % 10 == 0) {
        const bool running = Manage450Win && Manage450Win->ready;
        const QColor want = running ? kCream : ButtonFace();
        if (pnTest->palette().color(QPalette::Window) != want)
            SetColour(pnTest, want);
    }
}

// The order matters. The timer stops first, so no tick reads a port that is being closed. Saving
// precedes the backup, which then archives the files just written, and the backup needs the
// manager, which is deleted after it. The two other windows are hidden but not destroyed; they
// belong to SetupWindows.
void TSetupForm::FormClose()
{
    Timer1->stop();
    // Closing saves what the operator changed. A form left untouched leaves the ship's files as they are;
    // a missing file is written whole.
    if (filesState_) {
        CollectSettings();
        const bool filesPresent = QFileInfo::exists(PathUnder(workingFolder_, "dta4.res")) &&
                                  QFileInfo::exists(PathUnder(workingFolder_, "Corvana.ini"));
        // Compares the settings themselves instead of relying on SettingsChanged, which a tab
        // change clears. A value changed and then set back compares equal and causes no write.
        if (!filesPresent || !(SetupSettingsState::Current(SetupValues) == *filesState_))
            WriteCollectedSettings();
    }
    if (SetupManager)
        WriteSettingsBackup(SetupManager->WorkingFolder(), SetupManager->SystemIdDigits());
    monitor->CloseSocket();
    for (int i = 0; i < kLastComPort; ++i)
        monitor->CloseTestPort(i);
    delete SetupManager;
    SetupManager = nullptr;
    if (netConfigWin)
        netConfigWin->hide();
    if (manage450Win)
        manage450Win->hide();
}

// Finds the rows to be shown in red. The result is indexed by grid row, so entry 0, the heading,
// stays false and the array must hold more entries than there are sensor kinds. Users are counted
// per port first, then the ports in conflict are marked.
std::array<bool, 26> TSetupForm::RowConflicts() const
{
    std::array<bool, 26> conflict{};
    int perPort[kSfPort + 1] = {};
    for (const SensorKindRow& k : SensorKinds) {
        const int p = SetupParameters.sensor_port[k.slot];
        if (p <= kSfPort)
            ++perPort[p];
    }
    auto markPort = [&](int port) {
        for (int r = 0; r < kSensorKindRows; ++r)
            if (SetupParameters.sensor_port[SensorKinds[r].slot] == port)
                conflict[r + 1] = true;
    };
    // One exclusive user is enough to mark a shared port. An exclusive sensor and an ordinary one
    // both on Com3 give a count of 2, and both rows turn red; two ordinary sensors there stay
    // unmarked. Port 0 is skipped, since any number of sensors may be unconnected.
    for (const SensorKindRow& k : SensorKinds) {
        const int p = SetupParameters.sensor_port[k.slot];
        if (IsExclusiveSlot(k.slot) && p != 0 && p <= kSfPort && perPort[p] > 1)
            markPort(p);
    }
    // The forwarding port is held by the program itself, so even a single sensor on it is a
    // conflict.
    if (SetupValues.monitor_forward_port > 0)
        markPort(SetupValues.monitor_forward_port);
    return conflict;
}

// Rebuilds the cells from the settings; setItem deletes the item it replaces, so pointers to cells
// must not be kept. ShowPortEditor reads the address and port back from these cells, so after a
// change of port this has to run first.
void TSetupForm::FillSensorGrid()
{
    filling_ = true;
    const char* const heads[] = {"Sensor", "NMEA", "Source", "Baud/Address", "Port", "Info"};
    for (int c = 0; c < 6; ++c)
        sgInput->setItem(0, c, new QTableWidgetItem(LatinSetupForm(heads[c])));
    const auto conflict = RowConflicts();
    for (int r = 1; r <= kSensorKindRows; ++r) {
        const int slot = SensorKinds[r - 1].slot;
        const int p = SetupParameters.sensor_port[slot];
        const int id = SetupParameters.sensor_id[slot];
        QString cells[6];
        cells[0] = LatinSetupForm(SensorKinds[r - 1].name);
        // The id comes from the settings file and may lie outside the 51 names; the cell is then
        // left empty.
        cells[1] = id < 51 ? LatinSetupForm(SentenceNames[id]) : QString();
        cells[2] = p <= kSfPort ? LatinSetupForm(SourceNames[p]) : QString();
        // The kind of port decides what columns 3 and 4 mean: the baud rate for COM ports and for
        // no port, address and port number for the IP sources, SFI and group port for SF. IP1 uses
        // index 0 of the address table, IP4 index 3.
        if (p <= kLastComPort) {
            const int code = PortBaud(SetupParameters, p);
            cells[3] = code < 5 ? LatinSetupForm(BaudItems[code]) : QString();
        } else if (p <= kLastIpPort) {
            const int ip = p - kFirstIpPort;
            cells[3] = LatinSetupForm(SetupParameters.tcp_adr[ip]);
            cells[4] = SetupParameters.tcp_port[ip] > 0 ? QString::number(SetupParameters.tcp_port[ip])
                                                        : QStringLiteral("----");
        } else if (p == kSfPort) {
            cells[3] = LatinSetupForm(SensorIecSlots.SensorIecSfi[slot]);
            cells[4] = QString::number(SensorIecSlots.SensorIecPort[slot]);
        }
        cells[5] = QString::fromLatin1(SlotText(slot).c_str());
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (conflict[r])
                item->setForeground(QColor(255, 0, 0));
            if (monitor && monitor->RowReceiving(r))
                item->setBackground(QColor(0, 255, 0));
            sgInput->setItem(r, c, item);
        }
    }
    filling_ = false;
}

// Makes a row the current sensor and fills the editor from it. selectedRow_ and selectedSensor_,
// which the other handlers write through, are set here. The setCurrentCell below would call this
// method again if filling_ were not set.
void TSetupForm::sgInputSelectCell(int row)
{
    if (row < 1 || row > kSensorKindRows)
        return;
    filling_ = true;
    // The socket of a running address test belongs to the row being left. Selecting the same row
    // again keeps it open.
    if (row != selectedRow_ && monitor)
        monitor->CloseSocket();
    selectedRow_ = row;
    const SensorKindRow& kind = SensorKinds[row - 1];
    selectedSensor_ = kind.slot;
    if (sgInput->currentRow() != row)
        sgInput->setCurrentCell(row, 0);
    cbInputType->setCurrentIndex(row - 1);
    edSensorText->setText(QString::fromLatin1(SlotText(kind.slot).c_str()));
    // Matches by name, not by id, because some names occur under several ids: both 3 and 11 are
    // "RMC". A stored 11 thus finds an option with id 3. The first match wins, and with none the
    // combo box shows nothing.
    cbSentence->clear();
    const int id = SetupParameters.sensor_id[kind.slot];
    int selected = -1;
    for (int i = 0; i < OptionCount(kind); ++i) {
        cbSentence->addItem(LatinSetupForm(SentenceNames[kind.options[i]]));
        if (selected < 0 && id < 51 && std::strcmp(SentenceNames[kind.options[i]], SentenceNames[id]) == 0)
            selected = i;
    }
    cbSentence->setCurrentIndex(selected);
    // Control slots are not offered the SF source. It is the last entry, so adding or removing it
    // leaves the other indices equal to their port numbers.
    if (!IsControlSlot(kind.slot)) {
        if (cbPort->count() <= kSfPort)
            cbPort->addItem(LatinSetupForm(SourceNames[kSfPort]));
    } else if (cbPort->count() > kSfPort) {
        cbPort->removeItem(kSfPort);
    }
    SetPortCombo(SetupParameters.sensor_port[kind.slot]);
    filling_ = false;
    // Counts from zero like the monitor's ports: Com3 gives 2, and no port gives -1.
    testPort_ = SetupParameters.sensor_port[kind.slot] - 1;
    ShowPortEditor(row);
}

// A port the combo box does not offer, such as SF on a control slot, is shown as no port. The
// stored value is not changed.
void TSetupForm::SetPortCombo(int port)
{
    cbPort->setCurrentIndex(port < cbPort->count() ? port : 0);
}

void TSetupForm::SetSfValuesCleared(int slot)
{
    SensorIecSlots.SensorIecPort[slot] = 0;
    SensorIecSlots.SensorIecSfi[slot][0] = '\0';
    SensorIecSlots.iec_queue_data[slot] = -1;
}

// Shows one of three editors for the row: 0 for baud rate, 1 for address, 2 for group and SFI.
// editorKind_ remembers the last one shown, also across rows. When the baud or address editor
// replaces another kind, the slot's leftover SF values are cleared.
void TSetupForm::ShowPortEditor(int row)
{
    const int slot = SensorKinds[row - 1].slot;
    const int p = SetupParameters.sensor_port[slot];
    filling_ = true;
    const int kindNow = p <= kLastComPort ? 0 : p <= kLastIpPort ? 1 : 2;
    const bool replaced = editorKind_ != kindNow;
    for (QWidget* w : std::initializer_list<QWidget*>{lbBaud, cbBaud})
        w->setVisible(kindNow == 0);
    for (QWidget* w : std::initializer_list<QWidget*>{rbTCP, rbUDP, edTcpIp, lbIpPort, edIpPort, btnIpTest})
        w->setVisible(kindNow == 1);
    pnSF->setVisible(kindNow == 2);
    if (kindNow == 0) {
        if (replaced)
            SetSfValuesCleared(slot);
        // Slots with a prescribed rate show that rate whatever is stored. The control unit shows
        // code 4 (19200); monitor control keeps 4 and otherwise shows 2 (9600). This sets the
        // combo box only; storing is done by cbBaudSelect.
        int code = PortBaud(SetupParameters, p);
        switch (slot) {
        case kSlotTrackControl:
            code = SetupParameters.tc_ap_type == 3 ? 3 : 1;
            break;
        case kSlotAlarmControl:
        case kSlotCamera:
            code = 1;
            break;
        case kSlotMonitorControl:
            code = code == 4 ? 4 : 2;
            break;
        case kSlotControlUnit:
            code = 4;
            break;
        default:
            break;
        }
        cbBaud->setCurrentIndex(code < 5 ? code : 0);
        if (pnTest->palette().color(QPalette::Window) == ButtonFace())
            SetColour(pnTest, kCream);
    } else if (kindNow == 2) {
        const int g = SensorIecSlots.SensorIecPort[slot];
        // The reverse of cbSfPortSelect: 60004 selects item 4, " NAVD". A value outside 60001 to
        // 60016 selects " - - -".
        cbSfPort->setCurrentIndex(g >= 60001 && g <= 60016 ? g - 60000 : 0);
        edSFI->setText(LatinSetupForm(SensorIecSlots.SensorIecSfi[slot]));
    } else {
        if (replaced)
            SetSfValuesCleared(slot);
        // Taken from the grid, not from the settings, so the row must have been refilled since its
        // port changed. cbPortSelect keeps that order.
        QString address = sgInput->item(row, 3) ? sgInput->item(row, 3)->text() : QString();
        QString port = sgInput->item(row, 4) ? sgInput->item(row, 4)->text() : QString();
        // A comparison of text, not of numbers. "----" sorts before "0" because the hyphen has the
        // lower character code, and so does an empty cell; both become "0". Texts that begin with
        // a digit stay.
        if (port < QStringLiteral("0"))
            port = QStringLiteral("0");
        edTcpIp->setText(address);
        edIpPort->setText(port);
        // No separate flag is kept for the protocol: the all-zero address means UDP, and any other
        // means TCP.
        const bool tcp = address != QStringLiteral("0.0.0.0");
        edTcpIp->setEnabled(tcp);
        rbTCP->setChecked(tcp);
        rbUDP->setChecked(!tcp);
        if (pnTest->palette().color(QPalette::Window) == kCream)
            SetColour(pnTest, ButtonFace());
    }
    editorKind_ = kindNow;
    filling_ = false;
}

void TSetupForm::ShowAutopilotType()
{
    for (int i = 0; i < 4; ++i)
        txAP[i]->setEnabled(i == SetupParameters.tc_ap_type);
}

// Autopilot types 2 and 3 show the limit in any case, types 0 and 1 only when the settings enable
// the alarm.
void TSetupForm::ShowOffCourseLimit()
{
    const bool shown = SetupParameters.tc_ap_type > 1 || SetupValues.off_course_alarm_enabled;
    seCourseDiffAlertLimit->setVisible(shown);
    lbCourseDiffAlertLimit->setVisible(shown);
}

// Stores the chosen sentence and what follows from it: a preset sensor text for some ids, the
// autopilot type for four others. The combo index counts within the options of the selected kind,
// so it is translated to an id first.
void TSetupForm::cbSentenceSelect()
{
    const int item = cbSentence->currentIndex();
    const SensorKindRow& kind = SensorKinds[selectedRow_ - 1];
    if (item < 0 || item >= OptionCount(kind))
        return;
    const int id = kind.options[item];
    TSetupParameters& s = SetupParameters;
    s.sensor_id[selectedSensor_] = static_cast<std::uint8_t>(id);
    // Slots 7 and 8 share one sentence: a choice made for either is written to both.
    if (selectedSensor_ == 7 || selectedSensor_ == 8)
        s.sensor_id[7] = s.sensor_id[8] = static_cast<std::uint8_t>(id);
    // A null pointer keeps the operator's text, while the empty text of kIdNone clears it. The two
    // must not be merged.
    const char* text = nullptr;
    int apType = -1;
    switch (id) {
    case kIdDncnx:
        text = "Orca streames";
        break;
    case kIdPrtns:
        text = "Trinav streamers";
        break;
    case kIdPrho:
        text = "VHF bearing";
        break;
    case kIdPoxxx:
        text = "Optical bearing";
        break;
    case kIdCurr:
        text = "Current Night Nav.";
        break;
    case kIdFlir:
        text = "Flir Thermal camera";
        break;
    case kIdPvrkp:
        text = "Dynamic objects";
        break;
    case kIdNone:
        text = "";
        break;
    case kId2025:
        apType = 0;
        break;
    case kIdEmri:
        apType = 1;
        break;
    case kId5500:
        apType = 2;
        break;
    case kIdAp80:
        apType = 3;
        break;
    default:
        break;
    }
    filling_ = true;
    if (text)
        edSensorText->setText(LatinSetupForm(text));
    if (apType >= 0) {
        s.tc_ap_type = static_cast<std::uint8_t>(apType);
        edSensorText->setText(txAP[apType]->text());
        ShowAutopilotType();
        cbBaud->setCurrentIndex(apType == 3 ? 3 : 1);
    }
    filling_ = false;
    ShowOffCourseLimit();
    SetSlotText(selectedSensor_, edSensorText->text().toLatin1().toStdString());
    MarkChanged();
    // The baud combo was set while filling_ was on, so its handler did not run and the rate is not
    // stored yet. cbBaudSelect does that and refills the grid on the way, which is why the other
    // branch has to refill it itself.
    if (apType >= 0)
        cbBaudSelect();
    else
        FillSensorGrid();
}

// Tells the operator why and returns true when the port is taken. The caller must exclude 0, since
// unused outputs are stored as 0 and would match it. A digital BNWAS port and the forwarding port
// are barred for all sensors; the VDR, INS and nmea BNWAS ports only for control slots.
bool TSetupForm::RefusePort(int item)
{
    const SetupIniValues& v = SetupValues;
    const int bnwas = SetupParameters.fitness_alarm_port;
    if (v.fitness_alarm_mode == 0 && item == bnwas) {
        Refuse("Port is set for BNWAS use.", "Not allowed selection !");
        return true;
    }
    if (item == v.monitor_forward_port) {
        Refuse("Port is set for monitor forwarding (See Corvana.ini).", "Not allowed selection !");
        return true;
    }
    if (IsControlSlot(selectedSensor_)) {
        if (item == v.vdr_port) {
            Refuse("Port is set for alarm VDR use.", "Not allowed selection !");
            return true;
        }
        if (item == v.ins_port) {
            Refuse("Port is set for alarm INS use.", "Not allowed selection !");
            return true;
        }
        if (v.fitness_alarm_mode == 1 && item == bnwas) {
            Refuse("Port is set for BNWAS use.", "Not allowed selection !");
            return true;
        }
    }
    return false;
}

// A refused port leaves the settings alone and the combo box goes back to the stored one. An
// accepted port is stored first, then the grid is refilled, then the editor is shown, as each step
// reads what the one before has written.
void TSetupForm::cbPortSelect()
{
    const int item = cbPort->currentIndex();
    if (item < 0)
        return;
    if (item > 0 && RefusePort(item)) {
        filling_ = true;
        SetPortCombo(SetupParameters.sensor_port[selectedSensor_]);
        filling_ = false;
        return;
    }
    SetupParameters.sensor_port[selectedSensor_] = static_cast<std::uint8_t>(item);
    MarkChanged();
    FillSensorGrid();
    ShowPortEditor(selectedRow_);
    testPort_ = item - 1;
    // The Navtex display follows its port: choosing a source switches it on, choosing none
    // switches it off.
    if (selectedSensor_ == kSlotNavtex)
        SetupParameters.show_navtex = item > 0;
    if (item == kSfPort)
        RebuildReceiverQueues();
}

// Stores the rate for the selected sensor's port. Without a port there is nothing to store it for,
// and the combo box jumps back to the blank entry.
void TSetupForm::cbBaudSelect()
{
    const int p = SetupParameters.sensor_port[selectedSensor_];
    int code = cbBaud->currentIndex();
    if (p == 0) {
        filling_ = true;
        cbBaud->setCurrentIndex(0);
        filling_ = false;
        return;
    }
    // Forces the rate where the device prescribes it, whatever was picked. For monitor control
    // 9600 and 19200 are accepted, and picking 4800 gives 9600.
    switch (selectedSensor_) {
    case kSlotControlUnit:
        code = 4;
        break;
    case kSlotTrackControl:
        if (SetupParameters.tc_ap_type == 3)
            code = 3;
        else if (SetupParameters.tc_ap_type != 2)
            code = 1;
        break;
    case kSlotAlarmControl:
    case kSlotCamera:
        code = 1;
        break;
    case kSlotMonitorControl:
        if (code != 2 && code != 4)
            code = 2;
        break;
    default:
        break;
    }
    filling_ = true;
    cbBaud->setCurrentIndex(code);
    filling_ = false;
    // The rate belongs to the port, not to the sensor, so it changes for all sensors that share
    // this port.
    PortBaud(SetupParameters, p) = static_cast<std::uint8_t>(code);
    // An open test port listens at the new rate; ports held by a monitor tool or the keypad stay shut.
    if (p <= kLastComPort && monitor->TestPortOpen(p - 1))
        ReopenTestPort(p);
    MarkChanged();
    FillSensorGrid();
    monitor->btnClearClick();
}

void TSetupForm::edSensorTextKeyUp()
{
    SetSlotText(selectedSensor_, edSensorText->text().left(20).toLatin1().toStdString());
    MarkChanged();
    FillSensorGrid();
}

// Stores address and port number of the selected IP source. The text is cut to 15 characters so
// that the 16-byte field keeps its closing zero, with commas turned into dots as for the export
// addresses.
void TSetupForm::StoreTcpEndpoint()
{
    const int p = SetupParameters.sensor_port[selectedSensor_];
    // Text that is not a number gives 0, which the grid shows as "----".
    int port = edIpPort->text().trimmed().toInt();
    std::string address = edTcpIp->text().toLatin1().toStdString();
    for (std::size_t i = 0; i < address.size() && i < 15; ++i)
        if (address[i] == ',')
            address[i] = '.';
    address = address.substr(0, 15);
    // Two IP sources may not share an endpoint. If IP1 already has the same address and port
    // number as the one entered for IP2, IP2 gets port number 0 and the field shows it; the
    // address is still stored.
    for (int ip = 0; ip < 4; ++ip) {
        if (ip + kFirstIpPort == p)
            continue;
        if (SetupParameters.tcp_port[ip] == port && address == SetupParameters.tcp_adr[ip]) {
            port = 0;
            filling_ = true;
            edIpPort->setText(QStringLiteral("0"));
            filling_ = false;
        }
    }
    // The table index below is valid for IP ports only; for any other port nothing is stored.
    if (p < kFirstIpPort || p > kLastIpPort)
        return;
    char(&field)[16] = SetupParameters.tcp_adr[p - kFirstIpPort];
    std::memset(field, 0, sizeof field);
    std::memcpy(field, address.data(), address.size());
    SetupParameters.tcp_port[p - kFirstIpPort] = port;
}

void TSetupForm::edTcpIpKeyUp()
{
    StoreTcpEndpoint();
    MarkChanged();
    FillSensorGrid();
}

void TSetupForm::rbTCPClick()
{
    edTcpIp->setEnabled(true);
}

void TSetupForm::rbUDPClick()
{
    edTcpIp->setEnabled(false);
}

void TSetupForm::rbUDPMouseUp()
{
    filling_ = true;
    // This address is the stored mark for UDP, and ShowPortEditor selects the UDP button by it.
    edTcpIp->setText(QStringLiteral("0.0.0.0"));
    filling_ = false;
    StoreTcpEndpoint();
    FillSensorGrid();
}

void TSetupForm::RebuildReceiverQueues()
{
    // Without a network input window there are no queues to rebuild; the slots keep no queue.
    if (manage450Win)
        manage450Win->LoadReceiverQueues();
}

// Item 4 is stored as 60004, and the blank item as 0, not 60000. The queues are rebuilt last, once
// the new group is in the slot.
void TSetupForm::cbSfPortSelect()
{
    if (selectedSensor_ >= kSensorSlots)
        return;
    const int item = cbSfPort->currentIndex();
    SensorIecSlots.SensorIecPort[selectedSensor_] = item <= 0 ? 0 : 60000 + item;
    MarkChanged();
    FillSensorGrid();
    ShowPortEditor(selectedRow_);
    RebuildReceiverQueues();
}

// Runs at each keystroke but stores nothing until exactly six characters are there, so the earlier
// SFI stays in force while a new one is typed. It is stored in capitals, six bytes and a closing
// zero.
void TSetupForm::edSFIKeyUp()
{
    const QString text = edSFI->text();
    if (text.size() != 6)
        return;
    const std::string sfi = text.toUpper().toLatin1().toStdString();
    std::memset(SensorIecSlots.SensorIecSfi[selectedSensor_], 0, 7);
    std::memcpy(SensorIecSlots.SensorIecSfi[selectedSensor_], sfi.data(), 6);
    MarkChanged();
    FillSensorGrid();
    ShowPortEditor(selectedRow_);
    RebuildReceiverQueues();
}

void TSetupForm::btnSfMoreClick()
{
    if (!manage450Win)
        return;
    QWidget& window = *manage450Win;
    const QRect screen = this->screen()->availableGeometry();
    if (btnSfMore->isChecked()) {
        window.show();
        // Directly below the form; the form goes to the top of the screen when both do not fit.
        if (frameGeometry().bottom() + window.frameGeometry().height() > screen.bottom())
            move(x(), screen.top());
        // bottom() is the last pixel row inside the frame, so one more puts the window just below
        // it.
        window.move(frameGeometry().left(), frameGeometry().bottom() + 1);
    } else {
        window.hide();
        CentreVertically();
    }
}

void TSetupForm::CentreVertically()
{
    const QRect screen = this->screen()->availableGeometry();
    move(x(), screen.top() + (screen.height() - frameGeometry().height()) / 2);
}

// Reopens the monitor's port if it was usable and is now closed. IsComPort is tested first because
// the port number is then used as an index.
void TSetupForm::TabSheet1Show()
{
    // A monitor tool had the monitor's line. The tools are waited for, so none holds it any more.
    const int port = SetupParameters.sensor_port[kSlotMonitorControl];
    if (!IsComPort(port) || !port_present[static_cast<std::size_t>(port)] || monitor->TestPortOpen(port - 1))
        return;
    ReopenTestPort(port);
}

// Records whether the port could be opened again. On failure the lamp turns grey, and since
// Timer1Timer skips ports that are not present, it is no longer read.
void TSetupForm::ReopenTestPort(int port)
{
    port_present[static_cast<std::size_t>(port)] = monitor->OpenTestPort(port - 1);
    if (!port_present[static_cast<std::size_t>(port)])
        SetColour(pn[static_cast<std::size_t>(port)], QColor(128, 128, 128));
}

void TSetupForm::TabSheet1Hide()
{
    if (manage450Win)
        manage450Win->hide();
    CentreVertically();
}

// Gives the selected sensor a network source by working the controls, so that the normal handlers
// store it. SF is selected first to bring up its editor. The SFI is stored before the group is
// chosen, because the group's handler refills the field from the settings and would discard an SFI
// not yet stored. Control slots and malformed values are ignored.
void TSetupForm::AssignNetworkSource(int groupPort, const std::string& sfi, const std::string& formatter)
{
    if (sfi.size() != 6 || groupPort < 60001 || groupPort > 60016 || IsControlSlot(selectedSensor_))
        return;
    cbPort->setCurrentIndex(kSfPort);
    edSFI->setText(QString::fromLatin1(sfi.c_str()));
    edSFIKeyUp();
    cbSfPort->setCurrentIndex(groupPort - 60000);
    const SensorKindRow& kind = SensorKinds[selectedRow_ - 1];
    // A kind with a single sentence has nothing to choose. With several, a formatter that matches
    // none of them leaves the present sentence as it is.
    if (OptionCount(kind) > 1) {
        for (int i = 0; i < OptionCount(kind); ++i) {
            if (formatter == SentenceNames[kind.options[i]]) {
                cbSentence->setCurrentIndex(i);
                break;
            }
        }
    }
}

// True when COM k may carry the APB, RMB, RMC or WPL output. k counts from 1; unset ports are
// stored as 0 and so cannot exclude it. Other sensors on the port do not prevent output.
bool TSetupForm::OutputCapable(int k) const
{
    const TSetupParameters& s = SetupParameters;
    // The camera port too: saving clears its output mask, so it never offers outputs.
    for (int slot : {kSlotAlarmControl, kSlotNavtex, kSlotCamera, kSlotControlUnit, kSlotTrackControl,
                     kSlotMonitorControl})
        if (s.sensor_port[slot] == k)
            return false;
    const SetupIniValues& v = SetupValues;
    return k != s.fitness_alarm_port && k != v.vdr_port && k != v.monitor_forward_port && k != v.ins_port;
}

// Not just a display step: it clears the output mask of ports that may no longer send. It
// therefore runs when the Output page opens and again after each change of the VDR, INS or BNWAS
// port.
void TSetupForm::PageControl2Change()
{
    TSetupParameters& s = SetupParameters;
    filling_ = true;
    QListWidget* const lists[] = {cklAPB, cklRMB, cklRMC, cklWPL};
    for (int k = 1; k <= kLastComPort; ++k) {
        const bool capable = OutputCapable(k);
        if (!capable)
            s.port_xmit[k - 1] = 0;
        for (int bit = 0; bit < 4; ++bit) {
            QListWidgetItem* item = lists[bit]->item(k - 1);
            // The enabled flag is also read as data: ChosenOutputPort and RecheckBnwasPort take a
            // disabled item to mean that the port is in use.
            item->setFlags(capable ? (Qt::ItemIsUserCheckable | Qt::ItemIsEnabled) : Qt::ItemIsUserCheckable);
            item->setCheckState((s.port_xmit[k - 1] >> bit) & 1 ? Qt::Checked : Qt::Unchecked);
        }
        bool usedAsInput = false;
        for (const SensorKindRow& kind : SensorKinds)
            usedAsInput = usedAsInput || s.sensor_port[kind.slot] == k;
        // An output port that no sensor reads has no rate of its own to follow, so it is set to
        // code 1, 4800 baud.
        if (capable && !usedAsInput)
            PortBaud(s, k) = 1;
    }
    filling_ = false;
}

// Takes the tick marks over into the port's mask. A port sending APB has mask 1; ticking RMC, bit
// 2, makes it 5, and unticking APB then leaves 4. A change in the APB list takes over all its
// rows, one in the other lists just the row changed.
void TSetupForm::cklClickCheck(int bit, int item)
{
    QListWidget* const lists[] = {cklAPB, cklRMB, cklRMC, cklWPL};
    QListWidget* list = lists[bit];
    // The record is packed: the mask is changed in a copy, not through a (misaligned) reference.
    auto apply = [&](int row) {
        std::int32_t mask = SetupParameters.port_xmit[row];
        if (list->item(row)->checkState() == Qt::Checked)
            mask |= 1 << bit;
        else
            mask &= ~(1 << bit);
        SetupParameters.port_xmit[row] = mask;
    };
    if (bit == 0) {
        for (int row = 0; row < kLastComPort; ++row)
            apply(row);
    } else if (item >= 0 && item < kLastComPort) {
        apply(item);
    }
    MarkChanged();
}

// Returns 0 so that the caller can store the result directly as "no port".
int TSetupForm::RefuseOutputPort(QComboBox* box, const char* caption)
{
    Refuse("Output on selected port is already in use!", caption);
    filling_ = true;
    box->setCurrentIndex(0);
    filling_ = false;
    return 0;
}

// Relies on the item flags from the last PageControl2Change, which has run by the time the Output
// page is open. The port already in this box is disabled by its own use, but choosing it again
// sends no signal and so is not refused.
int TSetupForm::ChosenOutputPort(QComboBox* box, const char* caption)
{
    const int port = box->currentIndex();
    if (port > 0 && !(cklAPB->item(port - 1)->flags() & Qt::ItemIsEnabled))
        return RefuseOutputPort(box, caption);
    return port;
}

// The lists are rebuilt after storing: the port given up becomes available again and the new one
// is locked.
void TSetupForm::cbVdrPortChange()
{
    SetupValues.vdr_port = ChosenOutputPort(cbVdrPort, "Not allowed as VDR output port !");
    PageControl2Change();
}

void TSetupForm::cbInsPortChange()
{
    SetupValues.ins_port = ChosenOutputPort(cbInsPort, "Not allowed as INS output port !");
    PageControl2Change();
}

// Checks the BNWAS port against the present mode, and stores 0 when it does not fit. The digital
// mode is stricter: it also refuses a port marked in port_active, while the nmea mode looks only
// at output use.
void TSetupForm::RecheckBnwasPort()
{
    int port = cbBnwasPort->currentIndex();
    if (port > 0) {
        // The port now in use for BNWAS is disabled in the list by its own entry. It is exempted
        // here, or a mere change of mode would refuse it.
        const bool apbDisabled = !(cklAPB->item(port - 1)->flags() & Qt::ItemIsEnabled) &&
                                 port != SetupParameters.fitness_alarm_port;
        if (SetupValues.fitness_alarm_mode == 0) {
            if (SetupParameters.port_active[port - 1] || apbDisabled) {
                Refuse("Selected port is already in use!", "Not allowed as digital BNWAS port !");
                port = 0;
            }
        } else if (apbDisabled) {
            Refuse("Output on selected port is already in use!", "Not allowed as nmea BNWAS output port !");
            port = 0;
        }
        if (port == 0) {
            filling_ = true;
            cbBnwasPort->setCurrentIndex(0);
            filling_ = false;
        }
    }
    SetupParameters.fitness_alarm_port = port;
    PageControl2Change();
}

void TSetupForm::cbBnwasPortChange()
{
    RecheckBnwasPort();
}

// The mode is stored before the check, because the rules depend on it: a port accepted for nmea
// may be refused for digital.
void TSetupForm::cbBnwasModeChange()
{
    SetupValues.fitness_alarm_mode = cbBnwasMode->currentIndex() == 1 ? 1 : 0;
    RecheckBnwasPort();
}

// Asks OutputCapable instead of the list flags, so the answer does not depend on the Output page
// having been opened. A refused port is stored as 0.
void TSetupForm::cbGGAoutportChange()
{
    int port = cbGGAoutport->currentIndex();
    if (port > 0 && !OutputCapable(port))
        port = RefuseOutputPort(cbGGAoutport, "Not allowed as NP5500 GGA output port !");
    SetupParameters.sensor_port[kSlotNp5500GgaOutput] = static_cast<std::uint8_t>(port);
    MarkChanged();
}

// Changing tabs is the moment when marked changes reach the files. Without a marked change nothing
// is collected or written, so browsing the tabs leaves the files alone.
void TSetupForm::PageControl1Change()
{
    if (!SettingsChanged)
        return;
    SettingsChanged = false;
    SaveSettings();
}
