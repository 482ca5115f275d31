// The "Nmea data inputs" window.
#include "windows/sensors/SetupPort.h"

#include "net450/Manage450Win.h"
#include "net450/SensorIecSlots.h"
#include "overlays/ChartInfoWindowKeys.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "state/MainWindowLink.h"
#include "state/SetupParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <cstring>

namespace {

// Shows the fifteen input slots in a read-only table and edits two settings beneath it: the
// primary position and the display of both positions. FormShow fills everything from the shared
// settings and sensor records; after that, Update alone refreshes the status column and decides
// whether the position list is enabled. The list and the tick box write straight to the shared
// records, so closing has nothing to commit. Row numbers passed between functions start at 1,
// while table items and settings arrays start at 0. One event filter catches key presses and grid
// clicks.
constexpr int kStoredSourceNetwork = 19; // 1-based, as the settings store a source
constexpr int kLastComSource = 12;
constexpr std::uint8_t kDepthCombined = 32;
constexpr std::uint8_t kTargetsTtd = 50;
constexpr int kRowWind = 14;
constexpr int kRowHeight = 24;
constexpr int kSecondaryTrackVisibleOption = 6;

// Five groups laid end to end, of 6, 5, 6, 3 and 4 names. ChoiceName finds a name by position, so
// adding or removing one means changing its start and size tables too.
const char* const kSentenceNames[24] = {"GNS",  "GGA", "GLL",  "RMC",  "VDO", "2000", "VTG", "RMC",
                                        "OSD",  "VDO", "2000", "HDT",  "OSD", "VHW",  "VDO", "THS",
                                        "2000", "DPT", "DBT",  "2000", "VHW", "OSD",  "VBW", "2000"};

const char* const kRowNames[kSetupPortRows] = {"Position 1",    "Position 2", "COG/SOG 1",  "COG/SOG 2",
                                               "Heading 1",     "Heading 2",  "Speed Log",  "Rd. targets 1",
                                               "Rd. targets 2", "Rd. curs.1", "Rd. curs.2", "AiS",
                                               "Depth",         "Rel. wind",  "Route"};

// Where each group of choices starts in the name table, by the choice's tens.
QString ChoiceName(std::uint8_t choice)
{
    // The tens digit of a choice picks the group and the units digit the name within it. Choice 32
    // is group 3, index 2, so entry 17 + 2 = 19, which reads "2000".
    static constexpr int kGroupStart[5] = {0, 6, 11, 17, 20};
    static constexpr int kGroupSize[5] = {6, 5, 6, 3, 4};
    const int group = choice / 10;
    const int index = choice % 10;
    // Without the size test an index past its group would run into the next one: choice 6 would
    // show VTG, the first name of group 1. Such choices, and those from 50 up, give an empty text.
    if (group > 4 || index >= kGroupSize[group])
        return {};
    return QString::fromLatin1(kSentenceNames[kGroupStart[group] + index]);
}

// Converts a grid row of 1..15 to the 0-based index shared by the settings arrays, the row names
// and the table items.
int Slot(int row)
{
    return row - 1;
}

int PrimaryChoice()
{
    return PositionSensors.PositionSourceChoice;
}

// Draws a grey frame one pixel outside each cell after the cell.
class FramedCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class draws first, so the frame lies over the cell's own background.
        QStyledItemDelegate::paint(painter, option, index);
        // The view uses one painter for many cells, so the pen and brush set here must be put
        // back.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
        painter->setBrush(Qt::NoBrush);
        // drawRect puts its right and bottom lines one pixel beyond the rectangle, so moving just
        // the top left corner is enough to frame all four sides.
        painter->drawRect(option.rect.adjusted(-1, -1, 0, 0));
        painter->restore();
    }
};

} // namespace

QString SensorSentenceText(int row, std::uint8_t choice, std::uint8_t depthChoice)
{
    // Rows 1 to 7 and 13 look their choice up in the name table. Rows 8 and 9 know two texts, with
    // TTM for everything but choice 50, and rows 10 to 12 and 15 have a fixed text whatever the
    // choice.
    switch (row) {
    case 8:
    case 9:
        return choice == kTargetsTtd ? QStringLiteral("TTD") : QStringLiteral("TTM");
    case 10:
    case 11:
        return QStringLiteral("RSD");
    case 12:
        return QStringLiteral("AIxx");
    case kRowWind:
        return depthChoice == kDepthCombined ? QStringLiteral("2000") : QStringLiteral("MWV");
    case 15:
        return QStringLiteral("RTE");
    default:
        // The range test gives an empty text for a row outside 1..15.
        return row >= 1 && row <= 13 ? ChoiceName(choice) : QString();
    }
}

QString SensorSourceText(std::uint8_t source, const char* sfi)
{
    if (source == 0)
        return QStringLiteral(" ---");
    if (source <= kLastComSource)
        return QStringLiteral("COM %1").arg(source);
    // Must come before the general case below, which would show 19 as "IP 7". Values 13 to 18
    // become IP 1 to IP 6.
    if (source == kStoredSourceNetwork)
        return QString::fromLatin1(sfi, static_cast<qsizetype>(strnlen(sfi, 6)));
    return QStringLiteral("IP %1").arg(source - kLastComSource);
}

TSetupPort::TSetupPort(QWidget* parent) : ShowHideSteps(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SetupPort"));
    setWindowTitle(QStringLiteral("Nmea data inputs"));
    setFixedSize(444, 484);

    SensorGrid = new QTableWidget(kSetupPortRows, 5, this);
    SensorGrid->setObjectName(QStringLiteral("SensorGrid"));
    SensorGrid->setHorizontalHeaderLabels({QStringLiteral("sensor"), QStringLiteral("source"),
                                           QStringLiteral("id"), QStringLiteral("description"),
                                           QStringLiteral("status")});
    SensorGrid->verticalHeader()->hide();
    // The hidden header still sets the height of the rows, which the grid's fixed geometry relies
    // on: 24 * 16 + 4 = 388 pixels for the header and 15 rows.
    SensorGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    SensorGrid->horizontalHeader()->setFixedHeight(kRowHeight);
    SensorGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    const int widths[5] = {102, 61, 45, 148, 61};
    for (int c = 0; c < 5; ++c)
        SensorGrid->setColumnWidth(c, widths[c]);
    SensorGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SensorGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SensorGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table does not take ownership of a delegate, so the grid is made its parent to have it
    // deleted.
    SensorGrid->setItemDelegate(new FramedCells(SensorGrid));
    SensorGrid->setGeometry(4, 4, 436, kRowHeight * (kSetupPortRows + 1) + 4);
    // FillGrid and Update use item() without a null check, so each cell needs its item from the
    // start.
    for (int r = 0; r < kSetupPortRows; ++r)
        for (int c = 0; c < 5; ++c)
            SensorGrid->setItem(r, c, new QTableWidgetItem());

    const int below = SensorGrid->geometry().bottom() + 10;
    tx1 = new QLabel(QStringLiteral("Use"), this);
    tx1->setObjectName(QStringLiteral("tx1"));
    tx1->setGeometry(8, below + 3, 30, 20);
    cbPos = new QComboBox(this);
    cbPos->setObjectName(QStringLiteral("cbPos"));
    cbPos->addItems(
        {QStringLiteral("Position 1"), QStringLiteral("Position 2"), QStringLiteral("Dead recon")});
    cbPos->setGeometry(40, below, 110, 24);
    tx2 = new QLabel(QStringLiteral("as primary position"), this);
    tx2->setObjectName(QStringLiteral("tx2"));
    tx2->setGeometry(158, below + 3, 180, 20);
    ckBoth = new QCheckBox(QStringLiteral("Display both primary and secondary position"), this);
    ckBoth->setObjectName(QStringLiteral("ckBoth"));
    ckBoth->setGeometry(8, below + 30, 330, 22);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(352, below + 14, 84, 28);

    // activated and clicked fire on the operator's action and not on setCurrentIndex or
    // setChecked, so filling the controls from code does not run these handlers.
    connect(cbPos, &QComboBox::activated, this, [this] { cbPosChange(); });
    connect(ckBoth, &QCheckBox::clicked, this, [this] { ckBothClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The window sees every key first, and the grid's presses.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Mouse presses on a table arrive at its viewport, not at the table itself. Qt keeps a filter
    // object once per widget, so installing it again does not make it run twice.
    SensorGrid->viewport()->installEventFilter(this);
    installEventFilter(this);
}

// Writes the first four columns; the status column belongs to Update. The depth choice is read
// ahead of the loop because the wind row's sentence depends on it.
void TSetupPort::FillGrid()
{
    const TSetupParameters& s = SetupParameters;
    const std::uint8_t depthChoice = s.sensor_id[kSlotDepth];
    for (int row = 1; row <= kSetupPortRows; ++row) {
        const int slot = Slot(row);
        const char* description = s.sensor_txt[slot];
        const QString texts[4] = {
            QString::fromLatin1(kRowNames[slot]),
            SensorSourceText(s.sensor_port[slot], SensorIecSlots.SensorIecSfi[slot]),
            SensorSentenceText(row, s.sensor_id[slot], depthChoice),
            QString::fromLatin1(description, static_cast<qsizetype>(strnlen(description, 21)))};
        for (int c = 0; c < 4; ++c)
            SensorGrid->item(slot, c)->setText(texts[c]);
    }
}

// A slot counts as having data from a value of 1 up. The position list is enabled while the choice
// is below dead reckoning and neither position's value is negative.
void TSetupPort::Update()
{
    for (int row = 1; row <= kSetupPortRows; ++row)
        SensorGrid->item(Slot(row), 4)
            ->setText(SensorData.SensorDataAge[Slot(row)] >= 1 ? QStringLiteral("data")
                                                               : QStringLiteral("no data"));
    // An unset choice may be set here as well; only dead reckoning in use keeps the list shut.
    cbPos->setEnabled(PrimaryChoice() < kChoiceDeadRecon &&
                      SensorData.SensorDataAge[kAgePosition1] >= 0 &&
                      SensorData.SensorDataAge[kAgePosition2] >= 0);
}

// A choice of 0 to 2 is itself the list index. With any other value the list follows the active
// sensor and the swap flag is set to match, but the choice itself stays as it was.
void TSetupPort::SelectPrimaryPosition()
{
    const int choice = PrimaryChoice();
    if (choice >= 0 && choice <= 2) {
        cbPos->setCurrentIndex(choice);
        return;
    }
    const bool first = PositionSensors.ActivePositionSensor == 0;
    cbPos->setCurrentIndex(first ? 0 : 1);
    SetupParameters.ship_pos_swap = !first;
}

void TSetupPort::FormShow()
{
    // While this is set, cbPosChange returns at once, so showing the window cannot overwrite the
    // operator's choice.
    filling = true;
    FillGrid();
    Update();
    ckBoth->setChecked(SetupParameters.ship_pos2_show);
    SelectPrimaryPosition();
    filling = false;
    if (auto* main = MainWindow())
        move(x(), main->Window()->mapToGlobal(QPoint(0, main->Window()->height() - height())).y());
}

// Releases the main window's button however the window was put away, so the button does not stay
// pressed.
void TSetupPort::FormHide()
{
    if (auto* main = MainWindow(); main && main->Control(MainControl::btnNmeaData).top)
        main->Control(MainControl::btnNmeaData).top->setChecked(false);
}

void TSetupPort::cbPosChange()
{
    if (filling)
        return;
    if (cbPos->currentIndex() == kChoiceDeadRecon) {
        // Dead reckoning is not chosen here.
        const int choice = PrimaryChoice();
        // Puts the list back to a position and leaves the stored choice alone.
        cbPos->setCurrentIndex(choice == kChoicePosition2 ? 1 : 0);
    } else {
        PositionSensors.PositionSourceChoice = cbPos->currentIndex();
    }
    // Read after the list may have been put back, so the flag matches what the list now shows.
    SetupParameters.ship_pos_swap = cbPos->currentIndex() == 1;
}

// With the track option on, both ticking and unticking empty the secondary track. Count and points
// are cleared together so that no old points remain behind a zero count.
void TSetupPort::ckBothClick()
{
    TSetupParameters& s = SetupParameters;
    s.ship_pos2_show = ckBoth->isChecked();
    if (s.track_dialog_options[kSecondaryTrackVisibleOption]) {
        s.secondary_track_count = 0;
        std::memset(s.secondary_track, 0, sizeof s.secondary_track);
    }
}

void TSetupPort::Button1Click()
{
    close();
}

// The window sees every key first: Esc puts it away, the others go to the main window.
bool TSetupPort::FormKeyDown(QKeyEvent* event)
{
    return ChartInfoWindowKey(this, event);
}

void TSetupPort::SensorGridMouseDown(int row)
{
    ShowNetworkWindowForSensorRow(row);
}

// Returning true swallows a key that FormKeyDown has handled. A grid press is passed on after its
// handler, so the table still gets it.
bool TSetupPort::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (FormKeyDown(static_cast<QKeyEvent*>(event)))
            return true;
    } else if (event->type() == QEvent::MouseButtonPress && watched == SensorGrid->viewport()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // rowAt gives -1 below the last row, which the test drops; the handler expects rows from
        // 1, hence the + 1.
        const int row = SensorGrid->rowAt(at.y());
        if (row >= 0)
            SensorGridMouseDown(row + 1);
    }
    return QWidget::eventFilter(watched, event);
}
