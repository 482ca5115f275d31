// The alert list window.
#include "alerts/AlarmList.h"
#include "alerts/AlertWindowServices.h"

#include "alerts/AlarmManager.h"
#include "alerts/AlertColours.h"
#include "alerts/AlertDisplayText.h"
#include "alerts/AlertLanguage.h"
#include "chartengine/MapView.h"
#include "chartengine/PickedRecords.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartInspectorLink.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QAbstractButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

TAlarmList* AlarmList = nullptr;

namespace {

constexpr int kDesignRows = 8;

// The status column's word in the operator's language.
QString StatusWord(const std::string& status)
{
    if (status == "Active")
        return AlertListWord("5", "Active");
    if (status == "Silenced")
        return AlertListWord("6", "Silenced");
    return QString::fromStdString(status);
}

// Draws data cells through the window's GridDrawCell; the header draws itself.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TAlarmList* list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        list_->GridDrawCell(painter, index.row() + 1, index.column(), option.rect);
    }

private:
    TAlarmList* list_;
};

// The columns keep their design widths and widen for a text the window's font would cut; the window
// follows the grid's width. True when the width changed.
bool FitColumns(QWidget& window, QTableWidget& grid)
{
    static constexpr int kDesignWidths[3] = {69, 296, 91};
    const QFontMetrics metrics(window.font());
    int total = 4;
    for (int c = 0; c < 3; ++c) {
        int width = kDesignWidths[c];
        if (const QTableWidgetItem* header = grid.horizontalHeaderItem(c))
            width = std::max(width, metrics.horizontalAdvance(header->text()) + 8);
        for (int r = 0; r < grid.rowCount(); ++r)
            if (const QTableWidgetItem* item = grid.item(r, c))
                width = std::max(width, metrics.horizontalAdvance(item->text()) + 6);
        grid.setColumnWidth(c, width);
        total += width;
    }
    if (grid.verticalScrollBar()->isVisible())
        total += grid.verticalScrollBar()->width();
    if (grid.width() == total)
        return false;
    grid.resize(total, grid.height());
    window.resize(total, window.height());
    return true;
}

bool Holds(const std::function<bool()>& test)
{
    return test && test();
}

} // namespace

std::string AlertListTime(double raiseTime)
{
    const double local = raiseTime - SetupParameters.time_zone * 10 / 1440.0;
    double dayPart = local - std::floor(local);
    long seconds = std::lround(dayPart * 86400.0) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string AlertListStatus(const TAlarm& alert)
{
    if (alert.Silenced)
        return "Silenced";
    return alert.Active ? "Active" : "";
}

int AlertListHeight(int rows)
{
    return rows < kDesignRows ? 212 : 25 * rows + 37;
}

TAlarmList::TAlarmList(QWidget* parent) : ShowHideSteps(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AlarmList"));
    setWindowTitle("Alert list");
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    QFont font("Haettenschweiler");
    font.setPixelSize(20);
    setFont(font);

    Grid = new QTableWidget(kDesignRows - 1, 3, this);
    Grid->setObjectName("Grid");
    // Built in English; the language switch gives the titles their words.
    Grid->setHorizontalHeaderLabels({"Time", "Alert", "Status"});
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(24);
    Grid->horizontalHeader()->setSectionsMovable(true);
    Grid->setColumnWidth(0, 69);
    Grid->setColumnWidth(1, 296);
    Grid->setColumnWidth(2, 91);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid->setItemDelegate(new CellDelegate(this));
    Grid->viewport()->installEventFilter(this);
    Grid->setGeometry(0, 0, 69 + 296 + 91 + 4, 212);
    resize(Grid->width(), 212);
}

TAlarmList::~TAlarmList()
{
    if (AlarmList == this)
        AlarmList = nullptr;
}

void TAlarmList::UpdateList()
{
    alerts_.clear();
    if (AlarmMgr)
        AlarmMgr->CopyList(&alerts_);
    const int dataRows = std::max<int>(1, static_cast<int>(alerts_.size()));
    Grid->setRowCount(dataRows);
    for (int r = 0; r < dataRows; ++r) {
        const TAlarm* a =
            r < static_cast<int>(alerts_.size()) ? &alerts_[static_cast<std::size_t>(r)] : nullptr;
        // The alert and its state in the operator's language; a two-line text (the panel's) on one line.
        const QString texts[3] = {a ? AlertDisplayText(AlertListTime(a->RaiseTime)) : QString(),
                                  a ? AlertListText(*a) : QString(),
                                  a ? StatusWord(AlertListStatus(*a)) : QString()};
        for (int c = 0; c < 3; ++c) {
            auto* item = Grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                Grid->setItem(r, c, item);
            }
            item->setText(QString(texts[c]).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        }
    }
    // A wider list is placed again against the information column.
    if (FitColumns(*this, *Grid) && isVisible() && MainWindow())
        MainWindow()->ArrangeToolWindows();
    QPalette palette = Grid->palette();
    palette.setColor(QPalette::Base, ToQColor(CautionColours().background));
    Grid->setPalette(palette);

    const int height = AlertListHeight(dataRows + 1);
    resize(width(), height);
    Grid->resize(Grid->width(), height);
    if (MainWindow())
        move(x(), MainWindow()->Window()->height() - height);
    blinkPhase_ = 0;
    Grid->viewport()->update();
}

void TAlarmList::SetBlinkPhase(int phase)
{
    blinkPhase_ = phase == 1 ? 1 : 0;
    Grid->viewport()->update();
}

void TAlarmList::GridDrawCell(QPainter* painter, int row, int column, const QRect& rect)
{
    if (row < 1)
        return;
    const std::size_t index = static_cast<std::size_t>(row - 1);
    const AlertColourPair pair =
        index < alerts_.size() ? AlertRowColours(alerts_[index], blinkPhase_) : CautionColours();
    painter->save();
    painter->setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter->setBrush(ToQColor(pair.background));
    painter->drawRect(rect.adjusted(-1, -1, 1, 1));
    const QTableWidgetItem* item = Grid->item(row - 1, column);
    if (item) {
        painter->setPen(ToQColor(pair.text));
        painter->setFont(font());
        painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, item->text());
    }
    painter->restore();
}

void TAlarmList::GridMouseDown(const QPoint& position)
{
    NoteOperatorActivity(0);
    const int row = Grid->rowAt(position.y());
    if (row < 0 || static_cast<std::size_t>(row) >= alerts_.size())
        return;
    const TAlarm& a = alerts_[static_cast<std::size_t>(row)];
    if ((a.Id == 257 || a.Id == 538 || a.Id == 1034) && Links.showLookAheadDangers) {
        Links.showLookAheadDangers();
        return;
    }
    if ((a.Id == 524 || a.Id == 1033) && g_map) {
        // The inspector shows the area behind the alert alone; the chart stays where it is.
        Variant object;
        g_map->GetDangerObjectVariant(a.TargetKey, a.ExtraText, &object);
        mainWindowState.KeepHighlight = true;
        if (ChartInspectorLink* inspector = ChartInspector()) {
            inspector->Window()->show();
            inspector->Window()->raise();
            inspector->ShowObjects(&object, nullptr, true);
        }
        ReleasePickedRecords(&object);
    }
}

void TAlarmList::FormShow()
{
    if (Holds(Links.dangersShown)) {
        if (Links.hideDangers)
            Links.hideDangers();
        SetInspectorVisible(false);
    }
    if (g_map) {
        if (RadarOverlayOrNoMainWindow())
            g_map->ShowAlarmObjects(false, false);
        else
            g_map->ShowAlarmObjects(Holds(Links.routeResultsShown), true);
    }
    UpdateList();
    if (ChartInspectorLink* inspector = ChartInspector())
        inspector->Window()->resize(inspector->Window()->width(), 212);
    // The main window places the list at its foot, left of the information column and its alert button.
    if (MainWindow())
        MainWindow()->ArrangeToolWindows();
}

void TAlarmList::FormHide()
{
    ButtonHeld = false;
    SetInspectorVisible(false);
    if (g_map) {
        const bool shown = Holds(Links.dangersShown);
        if (RadarOverlayOrNoMainWindow())
            g_map->ShowAlarmObjects(false, false);
        else
            g_map->ShowAlarmObjects(shown && Holds(Links.routeResultsShown),
                                    shown && !Holds(Links.routeResultsShown));
    }
    // Hidden by the alert refresh or a key as well as by the button: the button must not stay down, or the
    // next press would only release it.
    if (MainWindowLink* main = MainWindow()) {
        if (QAbstractButton* button = main->Control(MainControl::btnAlert).top) {
            const QSignalBlocker quiet(button);
            button->setChecked(false);
        }
        main->ArrangeToolWindows();
    }
}

bool TAlarmList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid->viewport() && event->type() == QEvent::MouseButtonPress)
        GridMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    return QWidget::eventFilter(watched, event);
}
