// The network input window's diagnostic tabs: the data streams seen on the network, the rejected lines and
// the capture recorder.
#include "net450/Manage450Win.h"

#include "net450/TalkerFormatterTables.h"
#include "net450/TransmissionGroups.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

// FlushRejectedLines goes on appending while the memo holds at most this many lines, so the count
// can pass the limit by the last text added. With 2048 lines shown, one more is still taken, and
// the resulting 2049 is what pauses the collection.
constexpr int kMemoLineLimit = 2048;
constexpr int kScanColumns = 5;
// Pixel widths of the first four columns, 178 in total. The fifth column has no entry because
// SetScanColumnWidths gives it whatever the viewport leaves.
const int kScanColumnWidths[4] = {38, 54, 28, 58};

// The style hint makes Qt pick another typewriter face where Courier New is not installed, so the
// columns of sentence text still line up.
QFont FixedPitch()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    return font;
}

// Byte-wise order of C texts.
int Compare(const char* a, const char* b)
{
    return std::strcmp(a, b);
}

// Sort keys of the scan columns, all ascending: 1 source, 2 talker code, 3 formatter, each followed by the
// others as the tie-breakers.
bool ScanLess(const nmea_message& a, const nmea_message& b, int column)
{
    // Each comparison is reduced to a number below, equal to or above zero, so that the sort below
    // only has to choose the order in which the four are looked at.
    const int source = Compare(a.tag.source, b.tag.source);
    const int formatter = Compare(a.id.formatter, b.id.formatter);
    const int port = a.port < b.port ? -1 : a.port > b.port ? 1 : 0;
    const int talker = a.id.talkerCode < b.id.talkerCode ? -1 : a.id.talkerCode > b.id.talkerCode ? 1 : 0;
    int keys[4] = {};
    switch (column) {
    case 1:
        // The tie on the left holds references into keys, so this assignment copies the four
        // results in order of weight. For column 1, two rows of the same source are parted by
        // port, then talker code, then formatter.
        std::tie(keys[0], keys[1], keys[2], keys[3]) = std::tie(source, port, talker, formatter);
        break;
    case 2:
        std::tie(keys[0], keys[1], keys[2], keys[3]) = std::tie(talker, port, source, formatter);
        break;
    case 3:
        std::tie(keys[0], keys[1], keys[2], keys[3]) = std::tie(formatter, port, source, talker);
        break;
    default:
        // With no known sort column no row comes before another, which leaves a stable sort
        // nothing to move.
        return false;
    }
    // The first comparison that is not equal decides. Keys of 0, -1, 1, 0 give true, because the
    // -1 is met before the 1.
    for (int key : keys)
        if (key != 0)
            return key < 0;
    // Equal rows must give false both ways round: std::stable_sort needs a strict order.
    return false;
}

// Bytes a memo line cannot show become '.'; a trailing CR LF goes.
QString ShownRejectedLine(std::string line)
{
    // The text is a copy, so the cut and the replacements below do not reach the caller's line.
    // One CR LF pair goes at most, and a lone LF at the end stays.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
        line.resize(line.size() - 2);
    for (char& c : line) {
        // Plain char may be signed, in which case a byte of 128 or more would compare as negative.
        // A tab (9) and byte 200 both become '.', while 127 and any CR or LF inside the line pass
        // unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 32 && c != '\r' && c != '\n') || byte >= 128)
            c = '.';
    }
    // The length is handed over explicitly, so the shown text does not depend on a terminating
    // zero.
    return QString::fromLatin1(line.data(), static_cast<int>(line.size()));
}

} // namespace

// The ending is compared without regard to case and added after any other one: "trace.PCAP" stays
// as it is, "trace.txt" becomes "trace.txt.pcap".
QString RecordingFileName(const QString& chosen)
{
    if (chosen.size() > 4 && chosen.right(5).toLower() == QStringLiteral(".pcap"))
        return chosen;
    return chosen + QStringLiteral(".pcap");
}

// Unlike the recording name, any ending the operator typed is kept: "list.csv" stays and "list"
// becomes "list.txt". QFileInfo looks at the last path part only, so a dot in a folder name does
// not count as an ending.
QString RejectedListFileName(const QString& chosen)
{
    return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".txt") : chosen;
}

void TManage450Win::CreateScanTab()
{
    // Entry 0 is the neutral colour. RefreshScan uses it for category 0 and for any category
    // outside 0 to 9.
    RowColours[0] = QApplication::palette().color(QPalette::Window);
    const QRgb tints[9] = {0xFFE1E1, 0xFFF0E1, 0xFFFFE1, 0xFFE1FF, 0xE1FFE1,
                           0xE1FFFF, 0xF0F0F0, 0xE1F0FF, 0xF0E1FF};
    // Category n takes tint n - 1, so category 1 is shown in 0xFFE1E1. QColor ignores the alpha
    // part of a QRgb, so the tints need none.
    for (int i = 0; i < 9; ++i)
        RowColours[i + 1] = QColor(tints[i]);

    TabSheetScan = new QWidget;
    TabSheetScan->setObjectName(QStringLiteral("TabSheetScan"));
    PageControl1->addTab(TabSheetScan, QStringLiteral("Available data"));
    // Two rows are the least the grid ever has: the headings and one row that carries a message
    // while there is no data. RefreshScan keeps the same minimum.
    sgScan = new QTableWidget(2, kScanColumns, TabSheetScan);
    sgScan->setObjectName(QStringLiteral("sgScan"));
    sgScan->setFont(FixedPitch());
    sgScan->horizontalHeader()->hide(); // row 0 is the heading row
    sgScan->verticalHeader()->hide();
    sgScan->verticalHeader()->setDefaultSectionSize(18);
    sgScan->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgScan->setSelectionMode(QAbstractItemView::SingleSelection);
    sgScan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A scroll bar that is always there keeps the viewport width the same however many rows
    // arrive, and the last column's width is worked out from that viewport.
    sgScan->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgScan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgScan->setTextElideMode(Qt::ElideNone);
    sgScan->setWordWrap(false);
    // The window's eventFilter picks the grid's resize events out of this and sets the column
    // widths anew.
    sgScan->installEventFilter(this);
    auto* layout = new QVBoxLayout(TabSheetScan);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sgScan);
    QObject::connect(sgScan, &QTableWidget::cellPressed, this,
                     [this](int row, int column) { sgScanMouseDown(row, column); });
    // One category per grid row, headings included, to match the two rows created above.
    ScanRowCategories.assign(2, 0);
}

void TManage450Win::CreateRejectedTab()
{
    TabSheetRejected = new QWidget;
    TabSheetRejected->setObjectName(QStringLiteral("TabSheetRejected"));
    PageControl1->addTab(TabSheetRejected, QStringLiteral("Rejected data"));
    MemoOutput = new QPlainTextEdit(TabSheetRejected);
    MemoOutput->setObjectName(QStringLiteral("MemoOutput"));
    MemoOutput->setReadOnly(true);
    MemoOutput->setFont(FixedPitch());
    MemoOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(TabSheetRejected);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MemoOutput);

    PopupMenuRejected = new QMenu(MemoOutput);
    PopupMenuRejected->setObjectName(QStringLiteral("PopupMenuRejected"));
    RejectedPause = PopupMenuRejected->addAction(QStringLiteral("&Pause"));
    RejectedPause->setObjectName(QStringLiteral("RejectedPause"));
    // Qt flips the mark of a checkable action before it emits triggered. RejectedPauseClick
    // therefore flips the flag, and ApplyRejectedPause then writes the mark again from it.
    RejectedPause->setCheckable(true);
    RejectedClear = PopupMenuRejected->addAction(QStringLiteral("&Clear"));
    RejectedClear->setObjectName(QStringLiteral("RejectedClear"));
    RejectedSave = PopupMenuRejected->addAction(QStringLiteral("&Save to file..."));
    RejectedSave->setObjectName(QStringLiteral("RejectedSave"));
    // The check mark follows RejectedPaused, not the click.
    QObject::connect(RejectedPause, &QAction::triggered, this, [this] { RejectedPauseClick(); });
    QObject::connect(RejectedClear, &QAction::triggered, this, [this] { RejectedClearClick(); });
    QObject::connect(RejectedSave, &QAction::triggered, this, [this] { RejectedSaveClick(); });
    MemoOutput->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(MemoOutput, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& at) { PopupMenuRejected->popup(MemoOutput->mapToGlobal(at)); });

    // The timer is only set up here. ApplyRejectedPause starts and stops it together with the
    // receiver's collection of rejected lines.
    Timer100ms = new QTimer(this);
    Timer100ms->setObjectName(QStringLiteral("Timer100ms"));
    Timer100ms->setInterval(100);
    QObject::connect(Timer100ms, &QTimer::timeout, this, [this] { Timer100msTimer(); });
    // setChecked does not emit triggered, so bringing the mark into line here does not run
    // RejectedPauseClick.
    RejectedPause->setChecked(RejectedPaused);
}

void TManage450Win::CreateToolsTab()
{
    TabSheetTools = new QWidget;
    TabSheetTools->setObjectName(QStringLiteral("TabSheetTools"));
    PageControl1->addTab(TabSheetTools, QStringLiteral("Configuration / Tools"));
    auto* grid = new QGridLayout(TabSheetTools);
    auto* statusTitle = new QLabel(QStringLiteral("Status:"), TabSheetTools);
    statusTitle->setObjectName(QStringLiteral("PanelStatusToolsTitle"));
    grid->addWidget(statusTitle, 0, 0);
    PanelStatusTools = new QLabel(QStringLiteral(" Starting up..."), TabSheetTools);
    PanelStatusTools->setObjectName(QStringLiteral("PanelStatusTools"));
    PanelStatusTools->setFrameShape(QFrame::Panel);
    PanelStatusTools->setFrameShadow(QFrame::Sunken);
    grid->addWidget(PanelStatusTools, 1, 0, 1, 2);
    ButtonConfigureNet = new QPushButton(QStringLiteral("Configure networks..."), TabSheetTools);
    ButtonConfigureNet->setObjectName(QStringLiteral("ButtonConfigureNet"));
    grid->addWidget(ButtonConfigureNet, 2, 0);
    sbFileLog = new QToolButton(TabSheetTools);
    sbFileLog->setObjectName(QStringLiteral("sbFileLog"));
    sbFileLog->setText(QStringLiteral("Log network activity to file..."));
    // The pressed state stands for a running recording. It is released by the operator, by a
    // cancelled file dialog or by Timer1SecTimer when the recording time is over.
    sbFileLog->setCheckable(true);
    grid->addWidget(sbFileLog, 2, 1);
    grid->setRowStretch(3, 1);
    QObject::connect(ButtonConfigureNet, &QPushButton::clicked, this, [this] { ButtonConfigureNetClick(); });
    // The signal used is clicked, not toggled: code that calls setChecked to release the button
    // then does not restart the input through sbFileLogClick.
    QObject::connect(sbFileLog, &QToolButton::clicked, this, [this] { sbFileLogClick(); });
}

// "Available data".

void TManage450Win::TabSheetScanShow()
{
    // The table is emptied before scanning starts, so the list begins with what arrives after the
    // tab was opened.
    Receiver.ClearScanTable();
    Receiver.StartScan();
    SetScanColumnWidths();
    // The grid is filled at once, because the next refresh comes only with the one-second timer.
    RefreshScan();
    // The set-up program's capture covers all groups already; the display program's is reopened for them.
    if (!host_.setupCopy)
        Reconfigure();
}

void TManage450Win::TabSheetScanHide()
{
    // Scanning ends before Reconfigure, so the capture that the timer opens afterwards gets a
    // filter built without it.
    Receiver.StopScan();
    if (!host_.setupCopy)
        Reconfigure();
}

void TManage450Win::TabSheetScanResize()
{
    SetScanColumnWidths();
}

void TManage450Win::SetScanColumnWidths()
{
    // The last column takes the rest of the viewport less 5 pixels. A viewport of 400 leaves 400 -
    // 178 - 5 = 217, and one narrower than 183 gives width 0, not a negative one.
    int used = 0;
    for (int column = 0; column < 4; ++column) {
        sgScan->setColumnWidth(column, kScanColumnWidths[column]);
        used += kScanColumnWidths[column];
    }
    sgScan->setColumnWidth(4, std::max(0, sgScan->viewport()->width() - used - 5));
}

void TManage450Win::RefreshScan()
{
    try {
        // The messages go into a member and not a local, because sgScanMouseDown later looks up
        // the pressed row in the same sorted list.
        Receiver.GetScanTable(ScanRows);
        const int n = static_cast<int>(ScanRows.size());
        const int column = ScanSortColumn;
        // Column 0 needs no sorting here: the rows stay in the order in which the receiver
        // delivered them.
        if (column != 0)
            std::stable_sort(
                ScanRows.begin(), ScanRows.end(),
                [column](const nmea_message& a, const nmea_message& b) { return ScanLess(a, b, column); });
        // Descending order turns the whole sorted list round, tie-breakers included. It also works
        // for column 0, where it reverses the receiver's order.
        if (ScanDescending)
            std::reverse(ScanRows.begin(), ScanRows.end());
        // Three messages need four rows. None at all still needs two, for the headings and the
        // message row.
        const int rows = n > 0 ? n + 1 : 2;
        sgScan->setRowCount(rows);
        ScanRowCategories.assign(static_cast<std::size_t>(rows), 0);
        auto set = [this](int row, int col, const QString& text) {
            // Cells from earlier refreshes are used again, since this runs every second while the
            // tab is in front. A new item belongs to the grid once setItem has taken it.
            QTableWidgetItem* item = sgScan->item(row, col);
            if (!item) {
                item = new QTableWidgetItem;
                sgScan->setItem(row, col, item);
            }
            item->setText(text);
        };
        const char* headings[kScanColumns] = {"Grp", "Source", "Tlk", "Stc", "Latest data"};
        // This pass also blanks row 1, so an old message or data line does not linger there, and
        // it makes sure the cells of both rows exist before they are coloured.
        for (int col = 0; col < kScanColumns; ++col) {
            set(0, col, QString::fromLatin1(headings[col]));
            // A fixed row: clicked for sorting, never selected.
            sgScan->item(0, col)->setFlags(Qt::ItemIsEnabled);
            sgScan->item(0, col)->setBackground(sgScan->palette().color(QPalette::Button));
            set(1, col, QString());
        }
        if (n == 0)
            set(1, 4,
                !WinPcapPresent ? QStringLiteral("WinPCap is required, please install.")
                : ready         ? QStringLiteral("Waiting for network activity...")
                                : QStringLiteral("Reconfiguring receiver, please wait..."));
        for (int r = 1; r <= n; ++r) {
            // Grid row r shows element r - 1, because row 0 holds the headings. sgScanMouseDown
            // counts back the same way.
            const nmea_message& m = ScanRows[static_cast<std::size_t>(r - 1)];
            set(r, 0, QString::fromStdString(TransmissionGroupName(m.port)));
            set(r, 1, QString::fromLatin1(m.tag.source));
            set(r, 2, QString::fromLatin1(m.id.talker));
            set(r, 3, QString::fromLatin1(m.id.formatter));
            set(r, 4, ShownRejectedLine(m.text));
            ScanRowCategories[static_cast<std::size_t>(r)] = FormatterCategory(m.id.formatterCode);
        }
        for (int r = 1; r < rows; ++r) {
            // Row 1 is coloured even without data. Its category is then the 0 assigned above,
            // which gives the neutral colour.
            const int category = ScanRowCategories[static_cast<std::size_t>(r)];
            const QColor colour = category >= 0 && category <= 9 ? RowColours[category] : RowColours[0];
            for (int col = 0; col < kScanColumns; ++col)
                sgScan->item(r, col)->setBackground(colour);
        }
    } catch (const std::exception&) {
        // The grid keeps what it showed.
    }
}

void TManage450Win::sgScanMouseDown(int row, int column)
{
    // The row is remembered for every press, headings included, so a press elsewhere in between
    // breaks the pair. What is compared is the grid position, and the message is read from
    // ScanRows at the second press.
    const int previous = ScanLastPressedRow;
    ScanLastPressedRow = row;
    // A data row pressed twice in a row: its source goes to the sensor being edited in the set-up program.
    if (row > 0 && row == previous && host_.assignSource) {
        // With no data, row 1 only holds a message and ScanRows is empty: 1 <= 0 fails and nothing
        // is assigned.
        if (row <= static_cast<int>(ScanRows.size())) {
            const nmea_message& m = ScanRows[static_cast<std::size_t>(row - 1)];
            host_.assignSource(m.port, m.tag.source, m.id.formatter);
        }
        return;
    }
    // Only the first four headings sort; pressing "Latest data" or a data row for the first time
    // changes nothing.
    if (row != 0 || column < 0 || column > 3)
        return;
    // A second press on the same heading turns the order round, and a new heading starts
    // ascending.
    if (column == ScanSortColumn) {
        ScanDescending = !ScanDescending;
    } else {
        ScanSortColumn = column;
        ScanDescending = false;
    }
    RefreshScan();
}

// "Rejected data".

int TManage450Win::MemoLineCount() const
{
    // An empty text document still counts one block, so without this test an empty memo would
    // report one line.
    return MemoOutput->document()->isEmpty() ? 0 : MemoOutput->document()->blockCount();
}

void TManage450Win::TabSheetRejectedShow()
{
    // Opening the tab cancels an earlier pause, and ApplyRejectedPause then starts both the
    // collection and the timer.
    RejectedPaused = false;
    ApplyRejectedPause();
    MemoOutput->clear();
    RejectedTabActive = true;
}

void TManage450Win::TabSheetRejectedHide()
{
    // Leaving the tab pauses the collection, so the receiver does not gather rejected lines that
    // nobody is watching.
    RejectedTabActive = false;
    RejectedPaused = true;
    ApplyRejectedPause();
    MemoOutput->clear();
}

// The one place that brings the check mark, the receiver's collection and the timer into line with
// RejectedPaused. Callers change the flag first and then call this.
void TManage450Win::ApplyRejectedPause()
{
    RejectedPause->setChecked(RejectedPaused);
    if (RejectedPaused) {
        Receiver.StopRejectedCapture();
        Timer100ms->stop();
        return;
    }
    Receiver.StartRejectedCapture();
    Timer100ms->start();
    // Resuming with an over-full memo empties it, otherwise the next flush would pause again at
    // once. A memo paused by hand at 500 lines keeps them.
    if (MemoLineCount() > kMemoLineLimit)
        MemoOutput->clear();
}

void TManage450Win::RejectedPauseClick()
{
    RejectedPaused = !RejectedPaused;
    ApplyRejectedPause();
}

void TManage450Win::RejectedClearClick()
{
    MemoOutput->clear();
}

void TManage450Win::Timer100msTimer()
{
    // Nothing is taken from the receiver unless the tab is really in front.
    if (!isVisible() || !RejectedTabActive || PageControl1->currentIndex() != kTabRejected)
        return;
    nmea_rejected item;
    // Each rejected line makes two entries, a heading with group, port and reason and then the
    // text itself. The strings behind the c_str() pointers live until the whole expression has
    // been evaluated, which is long enough for the formatting.
    while (Receiver.PopRejected(item)) {
        QueueRejectedLine(QString::asprintf("%s (%d), %s:", TransmissionGroupName(item.port).c_str(),
                                            item.port, T450Receiver::ResultText(item.code).c_str())
                              .toStdString());
        QueueRejectedLine(item.text);
    }
    FlushRejectedLines();
}

void TManage450Win::QueueRejectedLine(const std::string& text)
{
    try {
        PendingRejectedLines.push_back(text);
    } catch (const std::bad_alloc&) {
        // The line is lost; the collection goes on.
    }
}

void TManage450Win::FlushRejectedLines()
{
    if (PendingRejectedLines.empty())
        return;
    try {
        // Painting is held back while lines are added, so a burst is drawn once and not line by
        // line.
        MemoOutput->setUpdatesEnabled(false);
        while (!PendingRejectedLines.empty()) {
            // The text is moved out before pop_front destroys the entry that held it.
            const std::string line = std::move(PendingRejectedLines.front());
            PendingRejectedLines.pop_front();
            if (line.empty())
                continue;
            // Once the memo is over its limit, further lines are still taken off the queue but not
            // shown, so the loop always empties the queue.
            if (MemoLineCount() <= kMemoLineLimit)
                MemoOutput->appendPlainText(ShownRejectedLine(line));
        }
        MemoOutput->setUpdatesEnabled(true);
        // A full memo pauses itself, which keeps what is shown in place for reading or saving
        // until the operator resumes.
        if (MemoLineCount() > kMemoLineLimit) {
            RejectedPaused = true;
            ApplyRejectedPause();
        }
        MemoOutput->verticalScrollBar()->setValue(MemoOutput->verticalScrollBar()->maximum());
    } catch (const std::exception&) {
        // An exception can leave the loop while painting is off, and the memo would then stay
        // frozen.
        MemoOutput->setUpdatesEnabled(true);
    }
}

void TManage450Win::RejectedSaveClick()
{
    if (MemoOutput->document()->isEmpty())
        return;
    try {
        // Pausing first keeps the timer from changing the memo between here and the write. The
        // pause stays in force afterwards, also when the dialog is cancelled.
        if (!RejectedPaused) {
            RejectedPaused = true;
            ApplyRejectedPause();
        }
        SaveDialog1.Title = QStringLiteral("Save rejected data to file");
        SaveDialog1.Filter = QStringLiteral("Text file (*.txt)|*.txt");
        if (!SaveDialog1.Execute(this))
            return;
        // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
        // of that name as it was.
        QSaveFile file(RejectedListFileName(SaveDialog1.FileName));
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            file.write(MemoOutput->toPlainText().toLatin1() + '\n');
            file.commit();
        }
    } catch (const std::exception&) {
        // Nothing saved; the memo stays.
    }
}

// "Configuration / Tools".

void TManage450Win::TabSheetToolsShow()
{
    // SetStatus updates this panel only while its tab is in front, so the current text is fetched
    // when the tab opens.
    PanelStatusTools->setText(PanelStatus->text());
}

void TManage450Win::ButtonConfigureNetClick()
{
    // Only the set-up program has a network configuration window.
    if (host_.configureNetworks)
        host_.configureNetworks();
}

void TManage450Win::sbFileLogClick()
{
    // The button has already changed state when clicked arrives. Released means the recording is
    // to end, so the input is started again in mode 0 without a file.
    if (!sbFileLog->isChecked()) {
        StartInput(0, std::string());
        return;
    }
    SaveDialog1.Title = QStringLiteral("Log network activity to file");
    SaveDialog1.Filter = QStringLiteral("PCAP file (*.pcap)|*.pcap");
    // On cancel the button is released again and the running capture is left alone.
    if (!SaveDialog1.Execute(this)) {
        sbFileLog->setChecked(false);
        return;
    }
    // Mode 1 records to the file. The time limit does not start here but when OnCaptureRecording
    // is called.
    StartInput(1, RecordingFileName(SaveDialog1.FileName).toStdString());
}
