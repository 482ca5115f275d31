/*
 * Fills a table window with the targets the chart shows, sorted by one column, and opens a
 * target's data window when its row is clicked. RebuildList copies the qualifying records of
 * TargetTable into Entries in sorted order; UpdateList either calls it or refreshes the copies in
 * place, so that rows stay put while the operator works. Both end in FillGrid, which writes the
 * table from Entries, so a row number is an index into Entries. TouchTime, stamped by clicks,
 * scrolling and moves of the current cell, helps decide between the two ways.
 */
#include "windows/targets/AisListDlg.h"

#include "chartengine/MapView.h"
#include "common/NarrowWindowFont.h"
#include "overlays/AutoMode.h"
#include "sensors/SensorDataAge.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"
#include "targets/ArpaDlg.h"
#include "windows/targets/SimDlg.h"
#include "targets/TargetDisplay.h"
#include "targets/TargetHooks.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>

TAisListDlg* AisListDlg = nullptr;

namespace {

constexpr int kColumnWidths[4] = {176, 74, 68, 64};
constexpr qint64 kTouchKeepsOrderMs = 179820; // 0.00208332 days

// 0 closing (tcpa above 0, 1023 included), 1 opening, 2 tcpa exactly 0.
int CpaGroup(const Arpa_typ& t)
{
    return t.tcpa > 0.0f ? 0 : t.tcpa < 0.0f ? 1 : 2;
}

// Called on the list's copy, so the table's own record keeps its empty label. An AIS vessel, or
// another target with an MMSI, becomes "(MMSI: 123456789)", the rest their id, such as "1004". The
// opening bracket is also what CompareListedTargets knows a nameless vessel by.
void GiveLabel(Arpa_typ& t)
{
    if (t.label[0] == '\0') {
        if (t.kind == kKindAisVessel || t.mmsi != 0)
            std::snprintf(t.label, sizeof t.label, "(MMSI: %u)", t.mmsi);
        else
            std::snprintf(t.label, sizeof t.label, "%d", t.id);
    }
    // Ends the text even if the label filled the whole array, since fromLatin1 reads up to the
    // terminator.
    t.label[sizeof t.label - 1] = '\0';
}

// A used slot is listed when its source's button is down and the chart shows the target. Radar
// targets with an id below 3000 go by arpa1's button, the others by arpa2's; other kinds,
// simulated targets among them, have no source here and stay out.
bool Listed(int slot)
{
    const Arpa_typ& t = TargetTable[slot];
    if (t.id == -1)
        return false;
    bool source = false;
    if (t.kind == kKindAisVessel)
        source = SetupParameters.ais_btn_down;
    else if (t.kind == kKindRadar && t.heading != kHeadingNoAisData)
        source = t.id < 3000 ? SetupParameters.arpa1_btn_down : SetupParameters.arpa2_btn_down;
    return source && IsTargetShown(slot, false);
}

} // namespace

// Gives std::sort the strict order it needs: two equal entries answer false both ways round, and
// their order in the list is then not fixed.
bool CompareListedTargets(const ListedTarget& a, const ListedTarget& b, int column)
{
    const Arpa_typ& x = a.record;
    const Arpa_typ& y = b.record;
    switch (column) {
    case 0: {
        const bool xBracket = x.label[0] == '(', yBracket = y.label[0] == '(';
        // With one bracketed label the plain name goes first. With two, both directions give
        // false, so nameless vessels count as equal and follow all the names.
        if (xBracket || yBracket)
            return !xBracket && yBracket;
        return QString::localeAwareCompare(QString::fromLatin1(x.label).toUpper(),
                                           QString::fromLatin1(y.label).toUpper()) < 0;
    }
    case 1:
        return x.distance < y.distance;
    default: {
        // Both CPA columns put closing targets first, then opening ones, then those with tcpa
        // exactly 0, whatever their distance.
        const int gx = CpaGroup(x), gy = CpaGroup(y);
        if (gx != gy)
            return gx < gy;
        if (gx == 2)
            return false;
        if (column == 2)
            return x.cpa < y.cpa;
        // The CPA nearest in time leads in both groups: closing targets run 5, 20, and opening
        // ones, whose times are negative, run -2, -30.
        return gx == 0 ? x.tcpa < y.tcpa : x.tcpa > y.tcpa;
    }
    }
}

QString ListedTargetCell(const ListedTarget& entry, int column)
{
    const Arpa_typ& t = entry.record;
    // One missing value leaves both CPA cells empty, as neither means anything without the other.
    const bool cpaKnown = t.tcpa != kNotAvailable && t.cpa != kNotAvailable;
    char text[48] = {};
    switch (column) {
    case 0:
        return QString::fromLatin1(t.label);
    case 1:
        // A negative distance is the mark UpdateList sets on an entry whose target it no longer
        // finds.
        if (t.distance >= 0.0f)
            std::snprintf(text, sizeof text, "%.2f Nm", static_cast<double>(t.distance));
        else
            std::snprintf(text, sizeof text, "(lost)");
        break;
    case 2:
        if (cpaKnown)
            std::snprintf(text, sizeof text, "%.2f Nm", static_cast<double>(t.cpa));
        break;
    default:
        // From 100 minutes on the time is given in hours, so 45 reads "45.0 min" and 150 reads
        // "2.5 hr"; fabs does the same for a CPA already passed, -150 giving "-2.5 hr".
        if (cpaKnown && std::fabs(t.tcpa) >= 100.0f)
            std::snprintf(text, sizeof text, "%.1f hr", static_cast<double>(t.tcpa) / 60.0);
        else if (cpaKnown)
            std::snprintf(text, sizeof text, "%.1f min", static_cast<double>(t.tcpa));
    }
    return QString::fromLatin1(text);
}

TAisListDlg::TAisListDlg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AisListDlg"));
    AisListDlg = this;
    setWindowTitle(QStringLiteral("AIS Target List"));
    // A condensed face fits the narrow columns; without it the default face keeps its own size.
    if (QFontDatabase::families().contains(QStringLiteral("Haettenschweiler"))) {
        setFont(NarrowWindowFont());
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Grid = new QTableWidget(0, 4, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    layout->addWidget(Grid);
    Grid->verticalHeader()->hide();
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const char* headings[] = {"Name", "Dist", "CPA Dist", "CPA Time"};
    for (int c = 0; c < 4; ++c) {
        Grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(headings[c])));
        Grid->setColumnWidth(c, kColumnWidths[c]);
    }
    Grid->horizontalHeader()->setSectionsClickable(true);
    // A press on a heading sorts at once, even in a scrolled list, and the rebuild takes the view
    // back to the top.
    connect(Grid->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int column) {
        NoteOperatorActivity(0);
        TouchTime = QDateTime::currentDateTime();
        SortColumn = std::clamp(column, 0, 3);
        RebuildList();
    });
    // RebuildList blocks the grid's signals but not the scroll bar's, so its own scroll to the top
    // can stamp TouchTime too. That does not hold up the next refresh, because UpdateList rebuilds
    // whenever the bar is at 0.
    connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { TouchTime = QDateTime::currentDateTime(); });
    // A cell chosen with the keys is work in the list as much as a click.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { TouchTime = QDateTime::currentDateTime(); });
    // A table receives mouse presses through its viewport, so the filter has to sit there and not
    // on Grid.
    Grid->viewport()->installEventFilter(this);
    // A simulated target starts at the chart centre from here.
    btnSimTarget = new QPushButton(QStringLiteral("New simulated target"), this);
    btnSimTarget->setObjectName(QStringLiteral("btnSimTarget"));
    layout->addWidget(btnSimTarget);
    connect(btnSimTarget, &QPushButton::clicked, this, [] {
        NoteOperatorActivity(0);
        if (SimDlg)
            SimDlg->StartNew();
    });
    resize(kColumnWidths[0] + kColumnWidths[1] + kColumnWidths[2] + kColumnWidths[3] + 24, 300);
}

TAisListDlg::~TAisListDlg()
{
    // The global is cleared only while it still points here; a window made later keeps its place
    // in it.
    if (AisListDlg == this)
        AisListDlg = nullptr;
}

void TAisListDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Puts the frame's lower edge at the main window's bottom: with the bottom at 1000 and a frame
    // 330 high, y becomes 670. A window too tall for that starts at 0.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        move(x(), std::max(0, main->geometry().bottom() - frameGeometry().height()));
    RebuildList();
}

void TAisListDlg::RebuildList()
{
    std::vector<ListedTarget> listed;
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        if (!Listed(slot))
            continue;
        ListedTarget entry{TargetTable[slot], slot};
        GiveLabel(entry.record);
        listed.push_back(entry);
    }
    // The order is sorted, not the records: each carries its whole past track.
    const int column = SortColumn;
    // Holds indexes into listed: distances 5, 1, 3 turn 0, 1, 2 into 1, 2, 0, and Entries is then
    // filled in that order.
    std::vector<std::size_t> order(listed.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&listed, column](std::size_t a, std::size_t b) {
        return CompareListedTargets(listed[a], listed[b], column);
    });
    Entries.clear();
    Entries.reserve(listed.size());
    for (std::size_t i : order)
        Entries.push_back(listed[i]);
    // The rebuild's own moves of the current cell are not the operator's.
    const QSignalBlocker quiet(Grid);
    Grid->setRowCount(static_cast<int>(Entries.size()));
    Grid->scrollToTop();
    // Set before FillGrid, which colours the sort heading by it. ListTime is the time UpdateList
    // later names in the caption.
    ListSorted = true;
    ListTime = QDateTime::currentDateTime();
    FillGrid();
    setWindowTitle(QString::fromStdString(LanguageText("AisListDlg", "1", "AIS Target List")));
}

void TAisListDlg::UpdateList()
{
    const bool atTop = Grid->verticalScrollBar()->value() == 0;
    // The order is kept only in a scrolled list touched within just under three minutes. Until the
    // next rebuild, targets that are new to the table do not appear.
    if (atTop || !TouchTime.isValid() ||
        TouchTime.msecsTo(QDateTime::currentDateTime()) > kTouchKeepsOrderMs) {
        RebuildList();
        return;
    }
    // Entries are matched by MMSI, as a vessel may have moved to another slot since. If two slots
    // carry the same MMSI, the higher one wins.
    std::map<std::uint32_t, int> slotOfMmsi;
    for (int slot = 0; slot < kTargetSlots; ++slot)
        if (TargetTable[slot].id != -1 && TargetTable[slot].kind == kKindAisVessel)
            slotOfMmsi[TargetTable[slot].mmsi] = slot;
    for (ListedTarget& entry : Entries) {
        const auto it = slotOfMmsi.find(entry.record.mmsi);
        if (it == slotOfMmsi.end()) {
            // The entry stays in Entries, so the rows below it do not move up under the operator's
            // pointer; its distance cell reads "(lost)".
            entry.record.tcpa = 0.0f;
            entry.record.distance = -1.0f;
            continue;
        }
        // Record and slot are replaced together, because GridMouseDown opens the target's window
        // by the slot.
        entry = ListedTarget{TargetTable[it->second], it->second};
        GiveLabel(entry.record);
    }
    ListSorted = false;
    FillGrid();
    const QString format =
        QString::fromStdString(LanguageText("AisListDlg", "2", "AIS Target List (targets tracked at %s)"));
    // The placeholder is replaced as plain text and not used as a print format, so a translation
    // without it merely shows no time.
    QString caption = format;
    setWindowTitle(
        caption.replace(QStringLiteral("%s"), QLocale().toString(ListTime.time(), QLocale::ShortFormat)));
}

void TAisListDlg::FillGrid()
{
    // Targets to be noticed stand out in the scheme's attention colour, which stays readable at night.
    const QColor attention = ToQColor(UiColours.WarningText);
    for (int row = 0; row < static_cast<int>(Entries.size()); ++row) {
        for (int column = 0; column < 4; ++column) {
            // Items are reused from one refresh to the next. The table owns them and deletes those
            // of rows that setRowCount drops.
            QTableWidgetItem* item = Grid->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                Grid->setItem(row, column, item);
            }
            item->setText(ListedTargetCell(Entries[static_cast<std::size_t>(row)], column));
            // The colour is set on every pass, since a reused item may still have that of the
            // target shown there before.
            item->setForeground(Entries[static_cast<std::size_t>(row)].record.alertState ==
                                        kAlertStateRadarCpa
                                    ? QBrush(attention)
                                    : palette().windowText());
        }
    }
    // The sort column's header stands on button face, in the highlight text colour while the list is in
    // sorted order; the others keep the grid's own look.
    for (int column = 0; column < 4; ++column) {
        QTableWidgetItem* header = Grid->horizontalHeaderItem(column);
        // Empty values clear what an earlier pass set, so the former sort column loses its
        // marking.
        if (column != SortColumn) {
            header->setData(Qt::ForegroundRole, QVariant());
            header->setData(Qt::BackgroundRole, QVariant());
            continue;
        }
        header->setBackground(palette().button());
        header->setForeground(ListSorted ? palette().highlightedText() : palette().windowText());
    }
    Grid->viewport()->update();
}

bool TAisListDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        NoteOperatorActivity(0);
        TouchTime = QDateTime::currentDateTime();
        // rowAt gives -1 below the last row, which GridMouseDown ignores. The press is not
        // consumed, so the table still selects the row.
        GridMouseDown(Grid->rowAt(mouse->position().toPoint().y()), mouse->button());
    }
    return QWidget::eventFilter(watched, event);
}

void TAisListDlg::GridMouseDown(int row, Qt::MouseButton button)
{
    if (row < 0 || row >= static_cast<int>(Entries.size()))
        return;
    const ListedTarget& entry = Entries[static_cast<std::size_t>(row)];
    // The entry is a copy from the last refresh; its slot may have been freed since.
    if (entry.slot < 0 || entry.slot >= kTargetSlots || TargetTable[entry.slot].id == -1)
        return;
    // Left moves the chart, but only when the target is out of view, then opens its window; right
    // opens the window alone; other buttons do nothing.
    if (button == Qt::LeftButton) {
        GeoPoint pos = entry.record.pos;
        if (g_map && !g_map->IsPointVisible(pos.lon, pos.lat)) {
            SetAutoMode(false);
            g_map->SetCentre(&pos);
        }
    } else if (button != Qt::RightButton) {
        return;
    }
    ShowTargetWindow(entry.slot);
}
