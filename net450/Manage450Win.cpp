// The network input window: the form, its page control, the Status and Logs tabs, the status line and the
// log file.
#include "net450/Manage450Win.h"

#include "net450/ExceptionName.h"
#include "net450/Net450Status.h"
#include "net450/NetworkConfig.h"
#include "net450/PcapBinding.h"
#include "platform/win/ProgramFolder.h"

#include <QEvent>
#include <QFile>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <numeric>

namespace {

// A log of 1023 lines is left alone and one of 1024 is cut to its last 512. The gap between the
// two numbers keeps the file from being rewritten for every few new lines.
constexpr int kLogTrimLines = 1024;
constexpr int kLogKeptLines = 512;
// Samples are taken once a second, so ten of them make the 10 s average promised in the tool tips.
constexpr int kRateSamples = 10;

// Holds pointers only, which is fine for the string literals below because they last as long as
// the program.
struct CounterRow {
    const char* caption;
    const char* name;
    const char* hint;
};

// Counters 0 to 10 in counter order, shown in the order of the tab.
const CounterRow kCounterRows[11] = {
    {"UDP packets dropped (buffer overflow)", "lbUdpDroppedPackets",
     "UDP packets not processed due to full buffer"},
    {"UDP header errors", "lbUdpHeaderErrors", "UDP packets without the UdPbC header"},
    {"UDP checksum errors", "lbUdpChecksumErrors", "UDP packets with wrong or missing checksum"},
    {"Tag checksum errors", "lbTagChecksumErrors", "Lines with wrong or missing tag block checksums"},
    {"Tag syntax errors", "lbTagSyntaxErrors",
     "Issues with tag block length, illegal characters, delimiters, illegal field values"},
    {"Tag framing errors", "lbTagFramingErrors", "Incorrect start or termination of TAG block"},
    {"Tag block formatting erros", "lbTagBlockFormattingErrors", "Tag blocks not conforming to NMEA 0183"},
    {"Tag content errors", "lbTagContentErrors", "Missing mandatory tags, missing g tag for MSM sentences"},
    {"NMEA syntax errors", "lbNmeaSyntaxErrors", "Lines with incorrect NMEA sentence format"},
    {"NMEA checksum errors", "lbNmeaChecksumErrors", "Lines with wrong or missing NMEA checksums"},
    {"Lines dropped (buffer overflow)", "lbOutDroppedErrors",
     "Lines not forwarded due to a full output buffer"},
};
// Row of each counter on the tab, below the two rates.
const int kCounterTabOrder[11] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10};

// The label belongs to its parent, which deletes it. The name becomes the Qt object name, and
// addRow derives the caption label's name from it.
QLabel* ValueLabel(QWidget* parent, const char* name, const char* hint)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(QString::fromLatin1(hint));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* StatusPanel(QWidget* parent, const char* name)
{
    auto* panel = new QLabel(QStringLiteral(" Starting up..."), parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

// The list must not be empty, since the sum is divided by its size; RefreshStatus adds a sample
// before it asks. The start value 0.0 makes the summing run in double.
double Average(const std::deque<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

} // namespace

TManage450Win* Manage450Win = nullptr;

TManage450Win::TManage450Win(Manage450Host host, QWidget* parent) : QWidget(parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("Manage450Win"));
    setWindowTitle(QStringLiteral("IEC 61162-450 network utilities"));
    // A tool window over the main window with a close box only.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont text(QStringLiteral("Haettenschweiler"));
    text.setPixelSize(20);
    setFont(text);

    // The readers reach the receiver through this pointer. It refers to a member, so it is good
    // only as long as the window exists.
    receiver = &Receiver;
    Manage450Win = this;
    LogPath = ProgramPath("T450Receiver.log");

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    // The tabs get their index from the order of these calls, and the kTab constants used below
    // must match it. They are built before the capture thread, whose reports write to the status
    // panel.
    CreateStatusTab();
    CreateLogTab();
    CreateScanTab();
    CreateRejectedTab();
    CreateToolsTab();
    // Scanning and recording serve the set-up program; the display program hides their tabs.
    PageControl1->setTabVisible(kTabScan, host_.setupCopy);
    PageControl1->setTabVisible(kTabTools, host_.setupCopy);
    // Wide enough for all five tabs where all are shown.
    PageControl1->setUsesScrollButtons(!host_.setupCopy);
    // Chosen before the signal is connected, so TabChanged does not run during construction.
    PageControl1->setCurrentIndex(kTabStatus);
    QObject::connect(PageControl1, &QTabWidget::currentChanged, this,
                     [this](int index) { TabChanged(index); });
    resize(420, 460);

    // The result decides whether the one-second timer may start here and whether the library is
    // unloaded at the end.
    WinPcapPresent = LoadWinPcap();
    Thread = std::make_unique<TPCapReceiveThread>(this);
    // Queued delivery makes Dispatch run later from the event loop, not inside the thread's emit.
    QObject::connect(
        Thread.get(), &TPCapReceiveThread::CaptureMessage, this,
        [this](unsigned message) { Dispatch(message); }, Qt::QueuedConnection);
    QObject::connect(Thread.get(), &TPCapReceiveThread::StatusReport, this,
                     [this](const QString& text, bool log) { SetStatus(text.toStdString(), log); });
    QObject::connect(Thread.get(), &TPCapReceiveThread::FailureReport, this, [this] { FailureReported(); });

    Timer1Sec = new QTimer(this);
    Timer1Sec->setObjectName(QStringLiteral("Timer1Sec"));
    Timer1Sec->setInterval(1000);
    QObject::connect(Timer1Sec, &QTimer::timeout, this, [this] { Timer1SecTimer(); });
    // Without the capture library the input can never open. The set-up form starts the set-up program's
    // copy once its settings are loaded.
    if (WinPcapPresent && !host_.setupCopy)
        Timer1Sec->start();
}

TManage450Win::~TManage450Win()
{
    // A window created later may have taken over the global pointer, and it must then stay set.
    if (Manage450Win == this)
        Manage450Win = nullptr;
    // The thread goes first: it works with the capture library unloaded below and reports to a
    // receiver and widgets that are destroyed after this body.
    Thread.reset();
    if (WinPcapPresent)
        UnloadWinPcap();
}

void TManage450Win::CreateStatusTab()
{
    TabSheetStatus = new QWidget;
    TabSheetStatus->setObjectName(QStringLiteral("TabSheetStatus"));
    PageControl1->addTab(TabSheetStatus, QStringLiteral("Status"));
    auto* grid = new QGridLayout(TabSheetStatus);
    int row = 0;
    // row is captured by reference, so each call moves on to the next grid line. The two rates and
    // eleven counters fill rows 0 to 12, which puts the status title in row 13, the panel in 14
    // and the button in 15.
    auto addRow = [&](const char* caption, QLabel* value) {
        auto* title = new QLabel(QString::fromLatin1(caption), TabSheetStatus);
        title->setObjectName(value->objectName() + QStringLiteral("Title"));
        grid->addWidget(title, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    };
    lbIgnored = ValueLabel(TabSheetStatus, "lbIgnored", "Ignored packets/s (10 s average)");
    lbProcessed = ValueLabel(TabSheetStatus, "lbProcessed", "Packets processed/s (10 s average)");
    addRow("Ignored  (packets/s)", lbIgnored);
    addRow("Processed  (packets/s)", lbProcessed);
    for (int i = 0; i < 11; ++i)
        CounterLabels[i] = ValueLabel(TabSheetStatus, kCounterRows[i].name, kCounterRows[i].hint);
    // The labels stay indexed by counter number, and only their place on the tab follows this
    // order. The second counter row, for example, shows counter 2.
    for (int counter : kCounterTabOrder)
        addRow(kCounterRows[counter].caption, CounterLabels[counter]);
    auto* statusTitle = new QLabel(QStringLiteral("Status:"), TabSheetStatus);
    statusTitle->setObjectName(QStringLiteral("PanelStatusTitle"));
    grid->addWidget(statusTitle, row, 0);
    PanelStatus = StatusPanel(TabSheetStatus, "PanelStatus");
    grid->addWidget(PanelStatus, row + 1, 0, 1, 2);
    ButtonReset = new QPushButton(QStringLiteral("Reset Counts"), TabSheetStatus);
    ButtonReset->setObjectName(QStringLiteral("ButtonReset"));
    grid->addWidget(ButtonReset, row + 2, 1);
    QObject::connect(ButtonReset, &QPushButton::clicked, this, [this] { ButtonResetClick(); });
}

void TManage450Win::CreateLogTab()
{
    TabSheetLog = new QWidget;
    TabSheetLog->setObjectName(QStringLiteral("TabSheetLog"));
    PageControl1->addTab(TabSheetLog, QStringLiteral("Logs"));
    MemoLog = new QPlainTextEdit(TabSheetLog);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    auto* layout = new QVBoxLayout(TabSheetLog);
    layout->addWidget(MemoLog);
}

// Start value of the failover countdown in timer ticks. -1 keeps it from running when there is no
// backup address to switch to.
int TManage450Win::FailoverStart() const
{
    return NetConfig.backup_iec_ip.empty() ? -1 : 60;
}

void TManage450Win::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a window is restored. Only
    // a show made by the program restarts the tab's work.
    if (!event->spontaneous())
        FormShow();
}

void TManage450Win::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The counterpart of showEvent: a hide that comes from the window system leaves scanning and
    // collecting as they are.
    if (!event->spontaneous())
        FormHide();
}

void TManage450Win::FormShow()
{
    PlaceAtMainCorner();
    // The frame of a window shown for the first time is known only once it is up.
    QTimer::singleShot(0, this, [this] { PlaceAtMainCorner(); });
    // Without queues there is nothing to watch yet: the set-up program opens on the data seen.
    if (host_.setupCopy && Receiver.QueueCount() == 0) {
        // With signals on, changing the tab would call TabChanged and open the page there, and
        // ShowTab below would then open it a second time.
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(kTabScan);
    }
    // Set by hand, because the blocked signal did not record the change. TabChanged needs it to
    // know which tab to close.
    activeTab_ = PageControl1->currentIndex();
    ShowTab(activeTab_);
}

void TManage450Win::PlaceAtMainCorner()
{
    QWidget* main = host_.mainWindow ? host_.mainWindow() : nullptr;
    // The delayed call from FormShow may arrive after the window has been hidden again.
    if (!isVisible())
        return;
    // Pending layout changes are applied first, so that the height used below is the final one.
    layout()->activate();
    if (main) {
        const QRect frame = main->frameGeometry();
        // Lines up the lower left corners. With the main frame's top at 100 and height 800, a
        // window 500 high goes to 100 + 800 - 500 = 400.
        move(frame.left(), frame.top() + frame.height() - frameGeometry().height());
    } else if (!placed_ && screen()) {
        // Centred once; moved by the operator (or the set-up form) it stays where it was put.
        move(screen()->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    placed_ = true;
}

void TManage450Win::FormHide()
{
    // The front tab is closed before the host is told, so its scan or collection has been asked to
    // stop by the time the callback runs.
    HideTab(PageControl1->currentIndex());
    if (host_.hidden)
        host_.hidden();
}

void TManage450Win::TabChanged(int index)
{
    // The signal delivers only the new index, so the former one is remembered here. It is also
    // recorded while the window is hidden, when no tab work may start.
    const int previous = activeTab_;
    activeTab_ = index;
    if (!isVisible())
        return;
    // The old tab ends its work before the new one begins, because both may act on the same
    // receiver and capture.
    HideTab(previous);
    ShowTab(index);
}

void TManage450Win::ShowTab(int index)
{
    switch (index) {
    case kTabStatus:
        return TabSheetStatusShow();
    case kTabLog:
        return TabSheetLogShow();
    case kTabScan:
        return TabSheetScanShow();
    case kTabRejected:
        return TabSheetRejectedShow();
    case kTabTools:
        return TabSheetToolsShow();
    default:
        return;
    }
}

// Status and Logs have no entry because nothing they start on opening has to be ended.
void TManage450Win::HideTab(int index)
{
    switch (index) {
    case kTabScan:
        return TabSheetScanHide();
    case kTabRejected:
        return TabSheetRejectedHide();
    case kTabTools:
        return TabSheetToolsHide();
    default:
        return;
    }
}

void TManage450Win::SetStatus(const std::string& text, bool log)
{
    const QString shown = QStringLiteral(" ") + QString::fromStdString(text);
    PanelStatus->setText(shown);
    // Painted at once, since the caller may go on to longer work or set another text before the
    // event loop gets to paint.
    PanelStatus->repaint();
    // The copy on the tools tab is written only while visible; TabSheetToolsShow catches up when
    // that tab opens.
    if (isVisible() && PageControl1->currentIndex() == kTabTools)
        PanelStatusTools->setText(shown);
    if (!log)
        return;
    std::string failure;
    // A failed log write is reported with log set to false, so the nested call cannot try the log
    // again and recurse.
    if (!AppendNet450Log(text, &failure)) {
        SetStatus("Error QXE-500: " + failure, false);
        return;
    }
    // An open Logs tab is read again from the file, which shows the new entry.
    if (isVisible() && PageControl1->currentIndex() == kTabLog)
        TabSheetLogShow();
}

void TManage450Win::TabSheetStatusShow()
{
    // Without fresh rates, all packets counted while the tab was not in front would show up as the
    // traffic of a single second.
    ResetRates();
    RefreshStatus(false);
    if (!WinPcapPresent)
        SetStatus("WinPCap is required, please install.", false);
}

void TManage450Win::ButtonResetClick()
{
    // The rates start over together with the counters, since their stored totals no longer fit
    // counters that begin again.
    ResetRates();
    Receiver.ClearCounters();
    RefreshStatus(false);
}

void TManage450Win::ResetRates()
{
    PreviousIgnored = 0;
    PreviousProcessed = 0;
    // Until a first total has been stored there is nothing to subtract from, so the rate labels
    // stay blank until the second tick after a reset.
    RatesPrimed = false;
    IgnoredRates.clear();
    ProcessedRates.clear();
    lbIgnored->clear();
    lbProcessed->clear();
}

void TManage450Win::RefreshStatus(bool perSecond)
{
    try {
        ReceiverCounters counters;
        Receiver.GetCounters(counters);
        if (perSecond) {
            auto rate = [this](std::uint32_t total, std::uint32_t& previous, std::deque<double>& list,
                               QLabel* label) {
                // The first call only stores the total, and a total that fell adds no sample.
                // Totals of 100, 130 and 150 on three ticks give samples 30 and 20, shown as 25.
                if (RatesPrimed && total >= previous) {
                    list.push_back(static_cast<double>(total - previous));
                    if (list.size() > kRateSamples)
                        list.pop_front();
                    label->setText(QString::asprintf("%.0f", Average(list)));
                }
                previous = total;
            };
            rate(counters[kCountIgnored], PreviousIgnored, IgnoredRates, lbIgnored);
            rate(counters[kCountForwarded], PreviousProcessed, ProcessedRates, lbProcessed);
            // Set only after both rates have stored their totals; set any earlier, the second one
            // would subtract from 0.
            RatesPrimed = true;
        }
        for (int i = 0; i < 11; ++i)
            CounterLabels[i]->setText(QString::number(counters[i]));
    } catch (const std::exception& e) {
        MemoLog->appendPlainText(QString::fromStdString("Error QXE-510: " + ExceptionClassName(e)));
    }
}

void TManage450Win::TabSheetLogShow()
{
    MemoLog->clear();
    try {
        QFile file(LogPath);
        if (!file.exists()) {
            MemoLog->appendPlainText(QStringLiteral("No logged events"));
            return;
        }
        // Thrown only to reach the handler below, so that a failed open and a failed read end in
        // the same message.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw std::runtime_error(file.errorString().toStdString());
        const QString text = QString::fromLatin1(file.readAll());
        if (text.isEmpty()) {
            MemoLog->appendPlainText(QStringLiteral("No logged events"));
            return;
        }
        // The newline that ends the last entry would otherwise show as an empty line at the
        // bottom.
        MemoLog->setPlainText(text.endsWith(QLatin1Char('\n')) ? text.chopped(1) : text);
        MemoLog->verticalScrollBar()->setValue(MemoLog->verticalScrollBar()->maximum());
    } catch (const std::exception& e) {
        MemoLog->appendPlainText(QString::fromStdString("Error QXE-508: " + ExceptionClassName(e)));
    }
}

bool TManage450Win::TrimLogFile()
{
    try {
        QFile file(LogPath);
        if (!file.exists())
            return true;
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            SetStatus("Error QXE-504: " + file.errorString().toStdString(), true);
            return false;
        }
        QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
        // Closed before the shortened copy takes its name, since Windows does not normally replace
        // a file that is still open.
        file.close();
        // Splitting text that ends in a newline leaves an empty last element, which must not count
        // as a line.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (lines.size() < kLogTrimLines)
            return true;
        // With 1500 lines this starts at 1500 - 512 = 988 and so keeps the newest entries.
        lines = lines.mid(lines.size() - kLogKeptLines);
        // Written aside and renamed, so that a failed write leaves the old log whole.
        QSaveFile shortened(LogPath);
        // Opened without text mode because the loop writes CR LF itself; text mode would add a
        // second CR on Windows. After the first failed write the remaining lines are skipped.
        bool written = shortened.open(QIODevice::WriteOnly);
        for (const QString& line : lines)
            written = written && shortened.write(line.toLatin1() + "\r\n") >= 0;
        if (!written || !shortened.commit()) {
            SetStatus("Error QXE-505: " + shortened.errorString().toStdString(), true);
            return false;
        }
        SetStatus(QString::asprintf("Log file shortened to %d lines", kLogKeptLines).toStdString(), true);
        return true;
    } catch (const std::exception& e) {
        SetStatus("Error QXE-501: " + ExceptionClassName(e), true);
        return false;
    }
}

bool TManage450Win::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == static_cast<QObject*>(sgScan) && event->type() == QEvent::Resize)
        TabSheetScanResize();
    // The event is passed on and not swallowed, so the grid still handles its own resizing.
    return QWidget::eventFilter(watched, event);
}
