// The page of a multi-media S-63 set: which exchange sets of the medium in hand are loaded, their details,
// and LOAD CHARTS.
#include "windows/chartloader/TCIMainWin.h"

#include "chartloader/ChartLoadThread.h"
#include "exchangeset/LoadProgress.h"
#include "state/MainIniValues.h"
#include "chartengine/MapManager.h"
#include "exchangeset/S63Manager.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolTip>

namespace {

// The listing entry of a list item; null when the item has none.
S63_MediaListingEntry* EntryOf(QListWidgetItem* item)
{
    if (!item || !g_s63Manager)
        return nullptr;
    bool ok = false;
    // The index stored under Qt::UserRole by ShowS63Media leads to the entry. The range test gives
    // null for a row whose listing has since been cleared, and the pointer leads into the listing
    // itself, so it holds only until that listing changes.
    const int index = item->data(Qt::UserRole).toInt(&ok);
    auto& sets = g_s63Manager->mediaListing.exchangeSets;
    return ok && index >= 0 && index < static_cast<int>(sets.size()) ? &sets[static_cast<std::size_t>(index)]
                                                                     : nullptr;
}

int CheckedItems(const QListWidget* list)
{
    int checked = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ++checked;
    return checked;
}

// Mouse moves over the media list reach the window's hint handler.
class MediaListMouse : public QObject {
public:
    explicit MediaListMouse(TCIMainWin* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            window_->CheckListBoxMediaMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        // False lets the list handle the move as well; the filter only watches.
        return false;
    }

private:
    TCIMainWin* window_;
};

} // namespace

void TCIMainWin::ConnectMediaPage()
{
    CheckListBoxMedia->setMouseTracking(true);
    // The viewport, not the list frame, receives the mouse events, and without tracking moves
    // arrive only while a button is held.
    CheckListBoxMedia->viewport()->setMouseTracking(true);
    CheckListBoxMedia->viewport()->installEventFilter(new MediaListMouse(this));
    // itemChanged also comes when code alters a row, so loops that fill or tick the list must
    // block its signals.
    connect(CheckListBoxMedia, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBoxMediaClickCheck(item); });
    connect(CheckListBoxMedia, &QListWidget::currentItemChanged, this, [this] { CheckListBoxMediaClick(); });
    connect(ButtonMediaSelect, &QPushButton::clicked, this, [this] { ButtonMediaSelectClick(); });
    connect(ButtonMediaDetails, &QPushButton::clicked, this, [this] { ButtonMediaDetailsClick(); });
    connect(ButtonReturn, &QPushButton::clicked, this, [this] { ButtonReturnClick(); });
    connect(ButtonLoadChartsS63Media, &QPushButton::clicked, this, [this] { ButtonLoadChartsS63MediaClick(); });
}

void TCIMainWin::UpdateMediaButtons()
{
    // The caption names what the next click will do and follows the test in
    // ButtonMediaSelectClick: of 5 rows half is 2, so 3 ticks give SELECT NONE and 2 give SELECT
    // ALL.
    const int checked = CheckedItems(CheckListBoxMedia);
    ButtonMediaSelect->setText(checked > CheckListBoxMedia->count() / 2 ? QStringLiteral("SELECT NONE")
                                                                       : QStringLiteral("SELECT ALL"));
    ButtonLoadChartsS63Media->setEnabled(checked > 0);
}

void TCIMainWin::CheckListBoxMediaClickCheck(QListWidgetItem* item)
{
    // The tick goes into the listing entry, where ButtonLoadChartsS63MediaClick looks for chosen
    // sets; a row without an entry still refreshes the buttons.
    if (S63_MediaListingEntry* entry = EntryOf(item))
        entry->selected = item->checkState() == Qt::Checked;
    UpdateMediaButtons();
}

void TCIMainWin::ButtonMediaSelectClick()
{
    // Decided once before the loop, since the ticks it counts change in there.
    const bool select = CheckedItems(CheckListBoxMedia) <= CheckListBoxMedia->count() / 2;
    {
        // Otherwise each changed tick would run CheckListBoxMediaClickCheck, with a new count of
        // the whole list.
        const QSignalBlocker quiet(CheckListBoxMedia);
        for (int i = 0; i < CheckListBoxMedia->count(); ++i) {
            QListWidgetItem* item = CheckListBoxMedia->item(i);
            S63_MediaListingEntry* entry = EntryOf(item);
            // Exchange sets that could not be read keep their state.
            if (!entry || !entry->medium.authChecked)
                continue;
            entry->selected = select;
            item->setCheckState(select ? Qt::Checked : Qt::Unchecked);
        }
    }
    // The blocked signals kept UpdateMediaButtons from running, so both buttons are set here.
    ButtonMediaSelect->setText(select ? QStringLiteral("SELECT NONE") : QStringLiteral("SELECT ALL"));
    ButtonLoadChartsS63Media->setEnabled(select);
}

void TCIMainWin::CheckListBoxMediaClick()
{
    // With no current row, as after the list is emptied, EntryOf gives null and the button goes
    // grey.
    ButtonMediaDetails->setEnabled(EntryOf(CheckListBoxMedia->currentItem()) != nullptr);
}

void TCIMainWin::CheckListBoxMediaMouseMove(const QPoint& at)
{
    if (CheckListBoxMedia->count() == 0)
        return;
    QListWidgetItem* item = CheckListBoxMedia->itemAt(at);
    if (!item)
        return;
    const QString text = item->text();
    // The hint comes only for text wider than the list less 20 pixels: in a list 300 wide, 281
    // pixels get one and 280 do not.
    const bool cut =
        QFontMetrics(CheckListBoxMedia->font()).horizontalAdvance(text) > CheckListBoxMedia->width() - 20;
    CheckListBoxMedia->setToolTip(cut ? text : QString());
    // Another item: the hint showing goes, so that this one's can come.
    const int row = CheckListBoxMedia->row(item);
    if (row != LastHintItem)
        QToolTip::hideText();
    LastHintItem = row;
}

void TCIMainWin::ButtonMediaDetailsClick()
{
    S63_MediaListingEntry* entry = EntryOf(CheckListBoxMedia->currentItem());
    // The entry's own medium is passed, so ShowS63Source reads the cells into the listing. That
    // full reading is what lets the low-confidence question in ButtonLoadChartsS63MediaClick apply
    // to the set.
    if (entry && entry->medium.authChecked)
        ShowS63Source(true, &entry->medium);
}

void TCIMainWin::ButtonReturnClick()
{
    PageControlChartRight->setCurrentWidget(TabChartS63Media);
}

void TCIMainWin::ButtonLoadChartsS63MediaClick()
{
    S63Manager* manager = g_s63Manager;
    if (LoadProgress.LoadInProgress || !manager || !manager->mediaListing.listingRead)
        return;
    const S63_MediaListing& listing = manager->mediaListing;
    const std::string name = "(S63-" + listing.dataServerCode + ")";
    // A 1-click run asks neither question and goes straight to the load.
    if (!OneClickActive) {
        // Asked once when a chosen exchange set whose cells were read (its details shown) cannot be
        // independently verified; the page's quick reading gives no score.
        bool low = false;
        // One such set is enough for the question: confidence 3 counts as low, 4 does not.
        for (const S63_MediaListingEntry& e : listing.exchangeSets)
            low = low || (e.selected && e.medium.authChecked && !e.medium.cells.empty() && e.medium.confidence < 4);
        if (low &&
            !Ask("Warning: Confidence of authenticity is low for this S-63 data source!\nThis means that the "
                 "system cannot independently verify the authenticity of the charts.\nDo you still want to "
                 "load?"))
            return;
        if (!ConfirmDatabaseUnavailable(name))
            return;
    }
    MainIniValues.LatestChartLoadPath = listing.folder;
    // The lock comes before the thread starts, so the loading cannot run ahead of it;
    // ShowJobFinished holds the matching UnlockDatabase.
    LockDatabase(name);
    ChartLoadThread::Start(SessionLogPath, this, LoadProgress);
}
