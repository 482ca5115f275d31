// The display filter of the mariner's objects.
#include "windows/userdb/SymbDlg.h"

#include "common/ButtonPairs.h"
#include "common/NamedControl.h"
#include "common/ScaleControls.h"
#include "overlays/UserObjectLayer.h"
#include "platform/win/ProgramFolder.h"
#include "routes/TextWindowRequest.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/ShipClock.h"
#include "state/ToolWindowLookup.h"
#include "userdb/LineListing.h"
#include "userdb/SelectionDatePicker.h"
#include "userdb/UserObjectDrawing.h"

#include <QCheckBox>
#include <QCursor>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The order matters: the name at index k stands for the colour bit ColourMaskBit(k + 1), so red at
// index 0 belongs to colour 1.
const char* const kColourNames[6] = {"red", "blue", "green", "yellow", "magenta", "black"};

// Turns a day number from the settings into seconds. A negative time becomes 0, since the unsigned
// conversion would make it a date far in the future.
std::uint32_t TimeOfDay(double days)
{
    const std::time_t t = DateToTimeT(days);
    return t < 0 ? 0u : static_cast<std::uint32_t>(t);
}

// The date is taken in the computer's local time zone, which is what QDateTime uses here.
QDate DateOfTime(std::uint32_t t)
{
    return QDateTime::fromSecsSinceEpoch(t).date();
}

// Goes through the day number, so a date from a picker and the same date from the settings give
// the same filter time.
std::uint32_t TimeOfDate(const QDate& date)
{
    return TimeOfDay(static_cast<double>(kSettingsDayZero.daysTo(date)));
}

// Asks for a redraw at once, unlike RedrawIn. The layer is invalidated first, so that the redraw
// builds it anew with the changed filter.
void Recompose()
{
    InvalidateUserObjectLayer();
    mainWindowState.ChartRedrawRequest = true;
}

// The one-second tick redraws the user objects after `seconds`, once the operator has done choosing.
void RedrawIn(int seconds)
{
    // A new choice overwrites the countdown, so the wait starts again and several quick changes
    // end in one redraw.
    mainWindowState.ObjectRedrawCountdown = seconds;
}

// Symbols or lines stay shown: the one clicked off turns the other on; the filter is stored and drawn.
void ShowOneAtLeast(const QCheckBox* clicked, bool& shown, QCheckBox* other, bool& otherShown)
{
    // Both flags are references into the shared filter, so they must be set before it is stored.
    shown = clicked->isChecked();
    if (!shown && !other->isChecked()) {
        // setChecked does not emit clicked, so the other box's handler does not run and its flag
        // has to be set here by hand.
        other->setChecked(true);
        otherShown = true;
    }
    StoreObjectFilterInSettings();
    RedrawIn(1);
}

} // namespace

// Copies the stored settings into the shared filter. The three dates are kept there as day numbers
// and become seconds here. If both classes are stored as off, both are turned on; the settings
// themselves change at the next store.
void LoadObjectFilterFromSettings()
{
    TSetupParameters& s = SetupParameters;
    UserObjectFilterState& f = UserDrawing.UserObjectFilter;
    f.SelectionActive = s.obj_sel_fixed;
    f.ColourMask = static_cast<std::uint32_t>(s.obj_sel_color);
    f.FilterTimeFrom = TimeOfDay(s.obj_sel_from);
    f.FilterTimeTo = TimeOfDay(s.obj_sel_to);
    f.FilterTimeAfter = TimeOfDay(s.obj_sel_after);
    f.ShowSymbols = s.symb_show;
    f.ShowLines = s.line_show;
    // One class is always shown.
    if (!f.ShowSymbols && !f.ShowLines)
        f.ShowSymbols = f.ShowLines = true;
    f.ShowTrackTime = s.obj_show_date;
}

// The reverse of the load. Dates go back as whole days counted from kSettingsDayZero, so any time
// of day in the filter is dropped. The handlers change the filter first and then call this, so the
// settings follow each choice.
void StoreObjectFilterInSettings()
{
    TSetupParameters& s = SetupParameters;
    const UserObjectFilterState& f = UserDrawing.UserObjectFilter;
    s.obj_sel_fixed = f.SelectionActive;
    s.obj_sel_color = static_cast<std::int32_t>(f.ColourMask);
    s.obj_sel_from = kSettingsDayZero.daysTo(DateOfTime(f.FilterTimeFrom));
    s.obj_sel_to = kSettingsDayZero.daysTo(DateOfTime(f.FilterTimeTo));
    s.obj_sel_after = kSettingsDayZero.daysTo(DateOfTime(f.FilterTimeAfter));
    s.symb_show = f.ShowSymbols;
    s.line_show = f.ShowLines;
    s.obj_show_date = f.ShowTrackTime;
}

TSymbDlg::TSymbDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SymbDlg"));
    setWindowTitle(QStringLiteral("Mariner Objects"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* grid = new QGridLayout(this);

    rbSel = Named<QRadioButton>(this, "rbSel", "Selection");
    rbSel->setChecked(true);
    ckAll = Named<QRadioButton>(this, "ckAll", "Show all");
    grid->addWidget(rbSel, 0, 0);
    grid->addWidget(ckAll, 0, 1);

    cklSelObjColor = new QListWidget(this);
    cklSelObjColor->setObjectName(QStringLiteral("cklSelObjColor"));
    cklSelObjColor->setToolTip(QStringLiteral("Only objects of selected colours are shown"));
    for (const char* name : kColourNames) {
        auto* item = new QListWidgetItem(QString::fromLatin1(name), cklSelObjColor);
        // Without the selectable flag a click ticks the box but does not highlight the row.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Six rows of 18 pixels and 4 for the frame make 112, so all the colours show without
    // scrolling.
    cklSelObjColor->setFixedHeight(6 * 18 + 4);
    grid->addWidget(cklSelObjColor, 1, 0, 6, 1);

    lbFrom = Named<QLabel>(this, "lbFrom", "From:");
    lbTo = Named<QLabel>(this, "lbTo", "To:");
    lbAfter = Named<QLabel>(this, "lbAfter", "After:");
    TimeFrom = MakeSelectionDatePicker(this, "TimeFrom");
    TimeTo = MakeSelectionDatePicker(this, "TimeTo");
    TimeAfter = MakeSelectionDatePicker(this, "TimeAfter");
    grid->addWidget(lbFrom, 1, 1);
    grid->addWidget(TimeFrom, 2, 1);
    grid->addWidget(lbTo, 3, 1);
    grid->addWidget(TimeTo, 4, 1);
    grid->addWidget(lbAfter, 5, 1);
    grid->addWidget(TimeAfter, 6, 1);

    ckSymbols = Named<QCheckBox>(this, "ckSymbols", "Symbols");
    ckLines = Named<QCheckBox>(this, "ckLines", "Lines/Areas");
    ckShowDate = Named<QCheckBox>(this, "ckShowDate", "Show time");
    grid->addWidget(ckSymbols, 7, 0);
    grid->addWidget(ckLines, 7, 1);
    grid->addWidget(ckShowDate, 8, 0);

    btnShow = Named<QPushButton>(this, "btnShow", "Show");
    btnShow->setDefault(true);
    btnHide = Named<QPushButton>(this, "btnHide", "Hide");
    btnEditSymb = Named<QPushButton>(this, "btnEditSymb", "Edit Symbol");
    btnEditLine = Named<QPushButton>(this, "btnEditLine", "Edit Line/Area");
    for (QPushButton* b : {btnEditSymb, btnEditLine})
        b->setToolTip(QStringLiteral("Store new or edit old "));
    btnSelect = Named<QPushButton>(this, "btnSelect", "Line");
    btnSelect->setToolTip(QStringLiteral("Select important line"));
    btnPrint = Named<QPushButton>(this, "btnPrint", "List");
    btnPrint->setToolTip(QStringLiteral("Make, edit and print line pos. list"));
    // Stays off until FormShow finds an important line to list.
    btnPrint->setEnabled(false);
    grid->addWidget(btnShow, 9, 0);
    grid->addWidget(btnHide, 9, 1);
    grid->addWidget(btnEditSymb, 10, 0);
    grid->addWidget(btnEditLine, 10, 1);
    grid->addWidget(btnSelect, 11, 0);
    grid->addWidget(btnPrint, 11, 1);
    // The window keeps the size its layout asks for and cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(ckSymbols, &QCheckBox::clicked, this, [this] { ckSymbolsClick(); });
    connect(ckLines, &QCheckBox::clicked, this, [this] { ckLinesClick(); });
    // Unlike clicked, dateChanged and itemChanged also fire when code sets a value, so their
    // handlers check filling_. They are connected after the controls are built, so building them
    // calls no handler.
    connect(TimeFrom, &QDateEdit::dateChanged, this, [this] { TimeFromChange(); });
    connect(TimeTo, &QDateEdit::dateChanged, this, [this] { TimeToChange(); });
    connect(TimeAfter, &QDateEdit::dateChanged, this, [this] { TimeAfterChange(); });
    connect(cklSelObjColor, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { cklSelObjColorClick(item); });
    connect(ckAll, &QRadioButton::clicked, this, [this] { ckAllClick(true); });
    connect(rbSel, &QRadioButton::clicked, this, [this] { rbSelClick(); });
    connect(ckShowDate, &QCheckBox::clicked, this, [this] { ckShowDateClick(); });
    connect(btnShow, &QPushButton::clicked, this, [this] { btnShowClick(); });
    connect(btnHide, &QPushButton::clicked, this, [this] { btnHideClick(); });
    connect(btnEditSymb, &QPushButton::clicked, this, [this] { btnEditSymbClick(); });
    connect(btnEditLine, &QPushButton::clicked, this, [this] { btnEditLineClick(); });
    connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
}

void TSymbDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TSymbDlg::hideEvent(QHideEvent* event)
{
    // Runs for each way of hiding the window, so the buttons need not update the data page
    // themselves.
    QDialog::hideEvent(event);
    if (auto* main = MainWindow())
        main->UpdateDataPage();
}

// Fills the controls from the shared filter with filling_ set, then lets ckAllClick enable or
// disable them to match. The filter is read through a reference, so a handler that wrote to it
// halfway would change what is still to be shown.
void TSymbDlg::FormShow()
{
    const UserObjectFilterState& f = UserDrawing.UserObjectFilter;
    filling_ = true;
    // With red and green in the mask, ticking red already fires itemChanged. Without filling_, the
    // handler would rebuild the mask from red alone, and green would be lost before its turn.
    for (int k = 0; k < 6; ++k)
        cklSelObjColor->item(k)->setCheckState(f.ColourMask & ColourMaskBit(k + 1) ? Qt::Checked
                                                                                   : Qt::Unchecked);
    TimeFrom->setDate(DateOfTime(f.FilterTimeFrom));
    TimeTo->setDate(DateOfTime(f.FilterTimeTo));
    TimeAfter->setDate(DateOfTime(f.FilterTimeAfter));
    ckSymbols->setChecked(f.ShowSymbols);
    ckLines->setChecked(f.ShowLines);
    btnPrint->setEnabled(UserDrawing.UserDrawSettings.importantLineId != 0);
    (f.SelectionActive ? rbSel : ckAll)->setChecked(true);
    ckShowDate->setChecked(f.ShowTrackTime);
    // Must be cleared before ckAllClick, which would otherwise leave SelectionActive untouched,
    // and before the operator's first change, which would be ignored.
    filling_ = false;
    ckAllClick(!f.SelectionActive);
    // The pointer is moved near the Show button only when the window is really on screen.
    if (isVisible())
        QCursor::setPos(mapToGlobal(QPoint(90, btnShow->y() + 40)));
    Recompose();
}

void TSymbDlg::ckSymbolsClick()
{
    ShowOneAtLeast(ckSymbols, UserDrawing.UserObjectFilter.ShowSymbols, ckLines,
                   UserDrawing.UserObjectFilter.ShowLines);
}

void TSymbDlg::ckLinesClick()
{
    ShowOneAtLeast(ckLines, UserDrawing.UserObjectFilter.ShowLines, ckSymbols,
                   UserDrawing.UserObjectFilter.ShowSymbols);
}

// Shared by the three date pickers; the picker's address decides which filter time is set. Dates
// set by FormShow are ignored.
void TSymbDlg::TimeChange(QDateEdit* picker)
{
    if (filling_)
        return;
    const std::uint32_t t = TimeOfDate(picker->date());
    UserObjectFilterState& f = UserDrawing.UserObjectFilter;
    (picker == TimeFrom ? f.FilterTimeFrom : picker == TimeTo ? f.FilterTimeTo : f.FilterTimeAfter) = t;
    StoreObjectFilterInSettings();
    // Three seconds let the operator step through several days before the objects are drawn again.
    RedrawIn(3);
}

void TSymbDlg::cklSelObjColorClick(QListWidgetItem*)
{
    if (filling_)
        return;
    // The mask is built again from all six boxes, so it cannot drift from what is ticked. With no
    // box ticked it is 0.
    std::uint32_t mask = 0;
    for (int k = 0; k < 6; ++k)
        if (cklSelObjColor->item(k)->checkState() == Qt::Checked)
            mask |= ColourMaskBit(k + 1);
    UserDrawing.UserObjectFilter.ColourMask = mask;
    StoreObjectFilterInSettings();
    RedrawIn(3);
    Recompose();
}

// Sets the mode for both radio buttons: true shows everything, false applies the selection. The
// colours, dates and class boxes are disabled in the first case but keep their values, so
// returning to the selection restores them.
void TSymbDlg::ckAllClick(bool fromShowAll)
{
    (fromShowAll ? ckAll : rbSel)->setChecked(true);
    const bool selection = !fromShowAll;
    if (!filling_)
        UserDrawing.UserObjectFilter.SelectionActive = selection;
    // ckShowDate is left out on purpose of the mode: showing the time works with either choice.
    // The list type is spelled out because the controls have different classes.
    for (QWidget* w : std::initializer_list<QWidget*>{lbFrom, lbTo, lbAfter, TimeFrom, TimeTo, TimeAfter,
                                                      cklSelObjColor, ckSymbols, ckLines})
        w->setEnabled(selection);
    StoreObjectFilterInSettings();
    Recompose();
}

void TSymbDlg::ckShowDateClick()
{
    UserDrawing.UserObjectFilter.ShowTrackTime = ckShowDate->isChecked();
    StoreObjectFilterInSettings();
    Recompose();
}

// The filter is already stored by the handlers of the single controls, so this button has only to
// close the window and start the redraw.
void TSymbDlg::btnShowClick()
{
    hide();
    RedrawIn(1);
}

void TSymbDlg::btnHideClick()
{
    if (auto* main = MainWindow()) {
        main->Run(MainCommand::HideUserObjectBars);
        const MainControlPair symbols = main->Control(MainControl::SymbolBtn);
        // The button pair is switched off before the tool button settings are synchronised, so
        // that they take up the new state.
        SetPair(symbols.top, symbols.side, false);
        main->SyncToolButtonSettings();
    }
    // Cleared even without a main window, so the drawing settings agree with the hidden state.
    UserDrawing.UserDrawSettings.symbolButton = false;
    hide();
    RedrawIn(1);
}

void TSymbDlg::btnEditSymbClick()
{
    if (auto* main = MainWindow())
        main->Run(MainCommand::OpenSymbolBar);
    hide();
}

void TSymbDlg::btnEditLineClick()
{
    if (auto* main = MainWindow())
        main->Run(MainCommand::OpenLineBar);
    hide();
}

void TSymbDlg::btnSelectClick()
{
    // The selection dialog in its important-line mode.
    UserDrawing.SelectionListState = 3;
    // The mode must be set before the window is shown: its FormShow keeps a kind already set, but
    // works one out for itself when it finds 0.
    SetToolWindowVisible("DbObj", true);
    RedrawIn(1);
    hide();
}

void TSymbDlg::btnPrintClick()
{
    const QString path = PathUnder(ProgramFolderPath(), "log\\line.txt");
    // The listing is written first, because the text window then opens that same file. The button
    // is enabled by FormShow only when an important line is set, so the id here is normally not 0.
    WriteLineListing(UserDrawing.UserDrawSettings.importantLineId, path.toStdString());
    ShowTextFileWindow(path.toStdString(), 305, 300, false);
}
