// The weather window's alarm conditions page: the sets of the alarm conditions with their check marks,
// the terms of the set opened, and the term editor at the bottom.
#include "windows/weather/WeatherDlg2.h"

#include "common/NamedControl.h"
#include "weather/WeatherAlarmCondition.h"
#include "weather/WeatherManager2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

// These marks are written into the list lines themselves, so code that changes a line's text must
// strip them, test for them or put them back.
const QString kOr = QStringLiteral("OR: ");
const QString kAnd = QStringLiteral(" AND");
constexpr int kTermPanelWidth = 244;

// The conditions when they may be changed: not while a forecast load re-checks them.
TWAlarmCondition* Conditions()
{
    // Methods that change the sets go through here and give up on null. Code that fills the lists
    // or the editor asks the manager directly, so it still works during a load.
    WeatherManager2* m = WeatherManager;
    return m && !m->IsLoading() ? m->GetAlarmCondition() : nullptr;
}

QToolButton* Toggle(const QString& text, const char* name)
{
    auto* b = Named(new QToolButton, name);
    b->setText(text);
    b->setCheckable(true);
    return b;
}

// The value box's number, with a point or a comma.
bool ReadValue(const QString& text, double& value)
{
    bool ok = false;
    value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

// The term panel as wide as its widest line plus 10 pixels, at least its usual width.
void FitTermPanel(QWidget* panel, const QListWidget* terms)
{
    // A widest line of 300 pixels gives a panel of 310; one of 200, or an empty list, gives 244.
    int widest = 0;
    const QFontMetrics metrics(terms->font());
    for (int i = 0; i < terms->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(terms->item(i)->text()));
    panel->setFixedWidth(std::max(kTermPanelWidth, widest + 10));
}

// Changes the look of the button without running its handler. A caller that needs the panels to
// follow must call the click method itself, after this, because those methods read the checked
// state.
void SetDown(QToolButton* b, bool down)
{
    const QSignalBlocker quiet(b);
    b->setChecked(down);
}

// A list's selection enables its edit and delete buttons; a double click presses edit.
void ConnectListButtons(QWidget* owner, QListWidget* list, QToolButton* edit, QPushButton* remove,
                        const std::function<void()>& editClick)
{
    QObject::connect(list, &QListWidget::itemSelectionChanged, owner, [list, edit, remove] {
        // Both tests are needed: a list can keep its current row after its selection has been
        // cleared.
        const bool any = list->currentRow() >= 0 && !list->selectedItems().isEmpty();
        edit->setEnabled(any);
        remove->setEnabled(any);
    });
    // The callback is captured by value because it is used long after this call has returned. A
    // button already down is left alone, so a double click can open the editor but not close it.
    QObject::connect(list, &QListWidget::itemDoubleClicked, owner, [edit, editClick] {
        if (edit->isEnabled() && !edit->isChecked()) {
            SetDown(edit, true);
            editClick();
        }
    });
}

} // namespace

// Needs sbtUnits, placed in its parent, and PageControlClient to exist already: the page's button
// joins the bar of the first and the page itself joins the second.
void TWeatherDlg2::BuildAlarmsPage()
{
    sbtAlarms = Toggle(QStringLiteral("Alarms"), "sbtAlarms");
    if (QLayout* bar = sbtUnits->parentWidget()->layout())
        bar->addWidget(sbtAlarms);

    TabSheetAlarms = Named(new QWidget, "TabSheetAlarms");
    auto* page = new QVBoxLayout(TabSheetAlarms);
    page->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* setBar = new QHBoxLayout;
    LabelAlarmsTitle = Named(new QLabel(QStringLiteral("Alarm Conditions")), "LabelAlarmsTitle");
    WAsbtAddSet = Toggle(QStringLiteral("Add"), "WAsbtAddSet");
    WAsbtEditSet = Toggle(QStringLiteral("Edit"), "WAsbtEditSet");
    WAbtnDeleteSet = Named(new QPushButton(QStringLiteral("Delete")), "WAbtnDeleteSet");
    setBar->addWidget(LabelAlarmsTitle, 1);
    for (QWidget* w : {static_cast<QWidget*>(WAsbtAddSet), static_cast<QWidget*>(WAsbtEditSet),
                       static_cast<QWidget*>(WAbtnDeleteSet)})
        setBar->addWidget(w);
    WAclbSets = Named(new QListWidget, "WAclbSets");
    QFont setFont(QStringLiteral("Haettenschweiler"));
    setFont.setPixelSize(19);
    WAclbSets->setFont(setFont);
    left->addLayout(setBar);
    left->addWidget(WAclbSets, 1);
    top->addLayout(left, 1);

    WApnlRight = Named(new QWidget, "WApnlRight");
    WApnlRight->setFixedWidth(kTermPanelWidth);
    auto* right = new QVBoxLayout(WApnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    auto* termBar = new QHBoxLayout;
    WAsbtAddTerm = Toggle(QStringLiteral("Add"), "WAsbtAddTerm");
    WAsbtEditTerm = Toggle(QStringLiteral("Edit"), "WAsbtEditTerm");
    WAbtnDeleteTerm = Named(new QPushButton(QStringLiteral("Delete")), "WAbtnDeleteTerm");
    termBar->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(WAsbtAddTerm), static_cast<QWidget*>(WAsbtEditTerm),
                       static_cast<QWidget*>(WAbtnDeleteTerm)})
        termBar->addWidget(w);
    WAlstTerms = Named(new QListWidget, "WAlstTerms");
    right->addLayout(termBar);
    right->addWidget(WAlstTerms, 1);
    top->addWidget(WApnlRight);
    page->addLayout(top, 1);

    WApnlBottom = Named(new QWidget, "WApnlBottom");
    WApnlBottom->setFixedHeight(36);
    auto* editor = new QHBoxLayout(WApnlBottom);
    editor->setContentsMargins(0, 0, 0, 0);
    WAchbCondAllParams = Named(new QCheckBox(QStringLiteral("Allow Missing")), "WAchbCondAllParams");
    WAcmbCondParam = Named(new QComboBox, "WAcmbCondParam");
    WArbtCondAbove = Named(new QRadioButton(QStringLiteral("Above")), "WArbtCondAbove");
    WArbtCondBelow = Named(new QRadioButton(QStringLiteral("Below")), "WArbtCondBelow");
    // Both may be unchecked for a new term, so they are kept apart by hand.
    WArbtCondAbove->setAutoExclusive(false);
    WArbtCondBelow->setAutoExclusive(false);
    WAedtCondValue = Named(new QLineEdit, "WAedtCondValue");
    WAcmbCondUnit = Named(new QComboBox, "WAcmbCondUnit");
    WAlblCondUnit = Named(new QLabel, "WAlblCondUnit");
    WAbtnCondOk = Named(new QPushButton(QStringLiteral("Set")), "WAbtnCondOk");
    for (QWidget* w : std::initializer_list<QWidget*>{WAchbCondAllParams, WAcmbCondParam, WArbtCondAbove, WArbtCondBelow,
                                                      WAedtCondValue, WAcmbCondUnit, WAlblCondUnit, WAbtnCondOk})
        editor->addWidget(w);
    editor->addStretch(1);
    page->addWidget(WApnlBottom);
    // Nothing is selected at the start, so both panels are hidden and the edit and delete buttons
    // are off until a list selection enables them.
    WApnlRight->hide();
    WApnlBottom->hide();
    WAsbtEditSet->setEnabled(false);
    WAbtnDeleteSet->setEnabled(false);
    WAsbtEditTerm->setEnabled(false);
    WAbtnDeleteTerm->setEnabled(false);
    PageControlClient->addWidget(TabSheetAlarms);

    // clicked carries the state after the press and is not sent by setChecked, so the code can
    // release this button without closing the page a second time.
    connect(sbtAlarms, &QToolButton::clicked, this, [this](bool down) { down ? ShowAlarmsPage() : HideAlarmsPage(); });
    // Another page taking the client area closes this one.
    connect(PageControlClient, &QStackedWidget::currentChanged, this, [this] {
        // HideAlarmsPage does not run on this path, so the alarms are saved here. If the user
        // released the button himself it is already up, and the test avoids a second save.
        if (PageControlClient->currentWidget() != TabSheetAlarms && sbtAlarms->isChecked()) {
            SetDown(sbtAlarms, false);
            if (WeatherManager)
                WeatherManager->SaveAlarms();
        }
    });
    connect(WAsbtAddSet, &QToolButton::clicked, this, [this] { WAsbtAddSetClick(); });
    connect(WAsbtEditSet, &QToolButton::clicked, this, [this] { WAsbtEditSetClick(); });
    connect(WAbtnDeleteSet, &QPushButton::clicked, this, [this] { WAbtnDeleteSetClick(); });
    ConnectListButtons(this, WAclbSets, WAsbtEditSet, WAbtnDeleteSet, [this] { WAsbtEditSetClick(); });
    // itemChanged reports changes of text, flags and check mark alike. FillingAlarmLists marks the
    // changes made by the code, so that they are not taken for a click on a check box.
    connect(WAclbSets, &QListWidget::itemChanged, this, [this] {
        if (!FillingAlarmLists)
            WAclbSetsClickCheck();
    });
    connect(WAsbtAddTerm, &QToolButton::clicked, this, [this] { WAsbtAddTermClick(); });
    connect(WAsbtEditTerm, &QToolButton::clicked, this, [this] { WAsbtEditTermClick(); });
    connect(WAbtnDeleteTerm, &QPushButton::clicked, this, [this] { WAbtnDeleteTermClick(); });
    ConnectListButtons(this, WAlstTerms, WAsbtEditTerm, WAbtnDeleteTerm, [this] { WAsbtEditTermClick(); });
    connect(WAchbCondAllParams, &QCheckBox::clicked, this, [this] { WAchbCondAllParamsClick(); });
    connect(WAcmbCondParam, &QComboBox::currentIndexChanged, this, [this] { WAcmbCondParamChange(); });
    // Without auto-exclusion a second click would uncheck the button, so it is checked again
    // before the other one is cleared.
    connect(WArbtCondAbove, &QRadioButton::clicked, this, [this] {
        WArbtCondAbove->setChecked(true);
        WArbtCondBelow->setChecked(false);
        UpdateAlarmSetButton();
    });
    connect(WArbtCondBelow, &QRadioButton::clicked, this, [this] {
        WArbtCondBelow->setChecked(true);
        WArbtCondAbove->setChecked(false);
        UpdateAlarmSetButton();
    });
    connect(WAedtCondValue, &QLineEdit::textChanged, this, [this] { UpdateAlarmSetButton(); });
    connect(WAcmbCondUnit, &QComboBox::currentIndexChanged, this, [this] { UpdateAlarmSetButton(); });
    connect(WAbtnCondOk, &QPushButton::clicked, this, [this] { WAbtnCondOkClick(); });
}

void TWeatherDlg2::ShowAlarmsPage()
{
    // The other page buttons are released before the switch, and the window is placed before the
    // lists are filled, so the page gets its size even without a manager.
    ReleasePageButtons(sbtAlarms);
    PageControlClient->setCurrentWidget(TabSheetAlarms);
    LeaveTimeline();
    ReleaseChartMarks();
    // As wide as the chart reaches to the right-hand panel, or the screen without it.
    const ChartEdges edges = chartEdges ? chartEdges() : ChartEdges{};
    // A negative panelLeft falls back to the screen's width, and 1127 is the cap: a panel at 900
    // gives 900, a 1920 pixel screen without a panel gives 1127.
    int width = edges.panelLeft;
    if (width < 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        width = screen ? screen->geometry().width() : 1127;
    }
    PlaceAtBottom(std::min(width, 1127), 255);
    if (!WeatherManager)
        return;
    FillAlarmSetList();
    // A button still down from an earlier visit is lifted and its click method run, which takes
    // the closing branch. The page therefore opens with no set or term being edited.
    if (WAsbtAddSet->isChecked()) {
        SetDown(WAsbtAddSet, false);
        WAsbtAddSetClick();
    }
    if (WAsbtEditSet->isChecked()) {
        SetDown(WAsbtEditSet, false);
        WAsbtEditSetClick();
    }
    // FillAlarmSetList may have restored the old row, so the selection is dropped last.
    WAclbSets->setCurrentRow(-1);
    WAclbSets->clearSelection();
}

// Runs when the user releases the page's button. SaveAlarms is called here and when another page
// takes over, not after each edit.
void TWeatherDlg2::HideAlarmsPage()
{
    if (WeatherManager)
        WeatherManager->SaveAlarms();
    PlaceAtBottom(481, 255);
    if (WtbTime->isEnabled())
        WtbTime->setFocus();
}

// Every line but the first checked one begins with "OR: " while any line is checked.
static void RelabelOr(QListWidget* list)
{
    // The first pass strips the old marks and finds the first checked line; the second needs that
    // result before it can add marks. setText sends itemChanged, so callers must have
    // FillingAlarmLists set.
    int firstChecked = -1;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        QString text = item->text();
        if (text.startsWith(kOr))
            text.remove(0, kOr.size());
        if (firstChecked < 0 && item->checkState() == Qt::Checked)
            firstChecked = i;
        item->setText(text);
    }
    // With lines A, B, C and B the first one checked, the result is "OR: A", "B", "OR: C": lines
    // above the first checked one get the mark too.
    if (firstChecked >= 0)
        for (int i = 0; i < list->count(); ++i)
            if (i != firstChecked)
                list->item(i)->setText(kOr + list->item(i)->text());
}

// After a set was switched off by the editor: the first line still checked drops its "OR: ", and the first
// other line without one takes it. With nothing checked the lines stay as they are.
static void PassOrOn(QListWidget* list)
{
    // If A was just switched off in "A", "OR: B", "OR: C" and B is checked, B loses its mark and A
    // takes it, giving "OR: A", "B", "OR: C".
    int firstChecked = -1;
    for (int i = 0; i < list->count() && firstChecked < 0; ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            firstChecked = i;
    if (firstChecked < 0)
        return;
    QListWidgetItem* first = list->item(firstChecked);
    first->setText(QString(first->text()).remove(kOr));
    for (int i = 0; i < list->count(); ++i)
        if (i != firstChecked && !list->item(i)->text().contains(kOr)) {
            list->item(i)->setText(kOr + list->item(i)->text());
            break;
        }
}

void TWeatherDlg2::FillAlarmSetList()
{
    // Rebuilds the list from the conditions. The old row count and row are read before the clear,
    // which loses them.
    TWAlarmCondition* c = WeatherManager ? WeatherManager->GetAlarmCondition() : nullptr;
    const int before = WAclbSets->count(), selected = WAclbSets->currentRow();
    FillingAlarmLists = true;
    WAclbSets->clear();
    if (c) {
        // Line i stands for sets[i], and the other methods use the row as an index, so a set
        // without text still gets a line, holding one space.
        for (const TWAlarmSet& s : c->sets) {
            const QString text = s.GetDisplayText();
            auto* item = new QListWidgetItem(text.isEmpty() ? QStringLiteral(" ") : text, WAclbSets);
            // An incomplete set is greyed out and cannot be clicked. One without text stays
            // enabled even when incomplete, so that it can still be selected and deleted.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                           (s.complete || text.isEmpty() ? Qt::ItemIsEnabled : Qt::NoItemFlags));
            item->setCheckState(!text.isEmpty() && s.enabled ? Qt::Checked : Qt::Unchecked);
        }
        RelabelOr(WAclbSets);
        // The old row is restored only if the number of lines is unchanged; after an insertion or
        // deletion the same number could mean another set.
        if (WAclbSets->count() > 0 && WAclbSets->count() == before)
            WAclbSets->setCurrentRow(selected);
    }
    FillingAlarmLists = false;
}

void TWeatherDlg2::FillAlarmTermList()
{
    TWAlarmCondition* c = WeatherManager ? WeatherManager->GetAlarmCondition() : nullptr;
    const int before = WAlstTerms->count(), selected = WAlstTerms->currentRow();
    WAlstTerms->clear();
    // The terms shown belong to the current row of the set list. Without a valid row the list
    // simply stays empty.
    const int set = WAclbSets->currentRow();
    if (!c || set < 0 || set >= static_cast<int>(c->sets.size()))
        return;
    const TWAlarmSet& s = c->sets[set];
    if (s.terms.empty()) {
        WApnlRight->setFixedWidth(kTermPanelWidth);
        return;
    }
    // Non-blank lines get " AND" here and the last one loses it again below, so terms X and Y show
    // as "X AND" and "Y". A blank line never had it, hence the endsWith test.
    for (const TWAlarmTerm& t : s.terms) {
        const QString text = t.GetDisplayText();
        WAlstTerms->addItem(text.isEmpty() ? QStringLiteral(" ") : text + kAnd);
    }
    QListWidgetItem* last = WAlstTerms->item(WAlstTerms->count() - 1);
    if (last->text().endsWith(kAnd))
        last->setText(last->text().chopped(kAnd.size()));
    if (WAlstTerms->count() == before)
        WAlstTerms->setCurrentRow(selected);
    FitTermPanel(WApnlRight, WAlstTerms);
}

// The checked state is the mode: down opens the terms of the selected set, up closes them. Code
// that lifts the button with SetDown calls this afterwards to run the closing half.
void TWeatherDlg2::WAsbtEditSetClick()
{
    if (WAsbtEditSet->isChecked()) {
        FillAlarmTermList();
        WApnlRight->show();
        // The set list is locked while its terms are open, because the term methods look up the
        // set by its current row.
        WAclbSets->setEnabled(false);
        WAsbtAddSet->setEnabled(false);
        WAbtnDeleteSet->setEnabled(false);
        return;
    }
    WApnlRight->hide();
    WAclbSets->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{WAsbtAddSet, WAsbtEditSet, WAbtnDeleteSet})
        w->setEnabled(true);
    // The term editor may still be open, so its buttons are lifted quietly and the term area is
    // put back to its starting state for the next set.
    SetDown(WAsbtEditTerm, false);
    SetDown(WAsbtAddTerm, false);
    WAlstTerms->setEnabled(true);
    WAsbtAddTerm->setEnabled(true);
    WAsbtEditTerm->setEnabled(false);
    WAbtnDeleteTerm->setEnabled(false);
    WApnlBottom->hide();
    WAlstTerms->clear();
}

// Pressing the button creates no set yet. It clears the selection and opens the term editor;
// WAbtnCondOkClick makes the set together with its first term, so cancelling leaves no empty set
// behind.
void TWeatherDlg2::WAsbtAddSetClick()
{
    if (WAsbtAddSet->isChecked()) {
        WApnlRight->show();
        // A current row of -1 is what tells WAbtnCondOkClick to create a new set.
        WAclbSets->setCurrentRow(-1);
        WAclbSets->clearSelection();
        WAclbSets->setEnabled(false);
        WAsbtEditSet->setEnabled(false);
        WAbtnDeleteSet->setEnabled(false);
        WAlstTerms->clear();
        // SetDown sends no click, so the handler is called by hand, and it must find the button
        // already down to take its opening branch.
        SetDown(WAsbtAddTerm, true);
        WAsbtAddTermClick();
        return;
    }
    WApnlRight->hide();
    WAclbSets->setEnabled(true);
    WAsbtAddSet->setEnabled(true);
    WAsbtEditSet->setEnabled(false);
    WAbtnDeleteSet->setEnabled(false);
    SetDown(WAsbtEditTerm, false);
    SetDown(WAsbtAddTerm, false);
    WAlstTerms->setEnabled(true);
    WAsbtAddTerm->setEnabled(true);
    const bool setSelected = WAclbSets->currentRow() >= 0;
    WAsbtEditTerm->setEnabled(setSelected);
    WAbtnDeleteTerm->setEnabled(setSelected);
    WApnlBottom->hide();
    WAlstTerms->clear();
}

void TWeatherDlg2::WAsbtAddTermClick()
{
    if (WAsbtAddTerm->isChecked()) {
        // With no current row, WAbtnCondOkClick appends a term instead of changing the selected
        // one.
        WAlstTerms->setCurrentRow(-1);
        WAlstTerms->clearSelection();
        WAlstTerms->setEnabled(false);
        WAsbtEditTerm->setEnabled(false);
        WAbtnDeleteTerm->setEnabled(false);
        ShowAlarmTermEditor(nullptr);
        WApnlBottom->show();
        return;
    }
    WAlstTerms->setEnabled(true);
    WAsbtEditTerm->setEnabled(false);
    WAbtnDeleteTerm->setEnabled(false);
    WApnlBottom->hide();
}

void TWeatherDlg2::WAsbtEditTermClick()
{
    if (WAsbtEditTerm->isChecked()) {
        // During a load, or when a row no longer matches the data, the button springs back up and
        // the editor stays closed.
        TWAlarmCondition* c = Conditions();
        const int set = WAclbSets->currentRow(), term = WAlstTerms->currentRow();
        if (!c || set < 0 || set >= static_cast<int>(c->sets.size()) || term < 0 ||
            term >= static_cast<int>(c->sets[set].terms.size())) {
            SetDown(WAsbtEditTerm, false);
            return;
        }
        // The editor copies what it needs from the term and keeps no pointer. WAbtnCondOkClick
        // finds the term again by its row, so the list is locked below.
        ShowAlarmTermEditor(&c->sets[set].terms[term]);
        WAlstTerms->setEnabled(false);
        WAsbtAddTerm->setEnabled(false);
        WAbtnDeleteTerm->setEnabled(false);
        WApnlBottom->show();
        return;
    }
    WAlstTerms->setEnabled(true);
    WAsbtAddTerm->setEnabled(true);
    WAbtnDeleteTerm->setEnabled(true);
    WApnlBottom->hide();
}

// Copies the check marks of the whole list into the sets instead of working out which line was
// clicked.
void TWeatherDlg2::WAclbSetsClickCheck()
{
    TWAlarmCondition* c = Conditions();
    if (!c)
        return;
    // RelabelOr changes line texts, which sends itemChanged; without this flag the handler would
    // call itself again.
    FillingAlarmLists = true;
    for (int i = 0; i < WAclbSets->count() && i < static_cast<int>(c->sets.size()); ++i)
        c->sets[i].enabled = WAclbSets->item(i)->checkState() == Qt::Checked;
    RelabelOr(WAclbSets);
    FillingAlarmLists = false;
    ApplyAlarmChange();
}

// Run after a change to a checked set or to the check marks. Edits to a set that was and stays
// unchecked skip it.
void TWeatherDlg2::ApplyAlarmChange()
{
    if (WeatherManager)
        WeatherManager->UpdateAlarmZone(true);
    // The alarm states along the routes follow the new conditions, and the chart's marks with them.
    RefreshRouteWeather();
}

void TWeatherDlg2::WAbtnDeleteTermClick()
{
    TWAlarmCondition* c = Conditions();
    const int set = WAclbSets->currentRow(), term = WAlstTerms->currentRow();
    if (!c || set < 0 || set >= static_cast<int>(c->sets.size()) || WAlstTerms->count() == 0 || term < 0 ||
        term >= static_cast<int>(c->sets[set].terms.size()))
        return;
    // Read before the deletion, because the line may be gone by the time the result is needed at
    // the end.
    const bool checked = WAclbSets->item(set)->checkState() == Qt::Checked;
    TWAlarmSet& s = c->sets[set];
    s.terms.erase(s.terms.begin() + term);
    FillAlarmTermList();
    // The line above the deleted one becomes current: deleting row 2 selects row 1, deleting row 0
    // selects nothing.
    WAlstTerms->setCurrentRow(term > 0 ? term - 1 : -1);
    if (term == 0)
        WAlstTerms->clearSelection();
    if (!s.terms.empty()) {
        // Keep both checks ahead of SetAlarmSetLine, which reads the set's complete flag to enable
        // or grey the line.
        s.CheckAvailable();
        c->CheckNoneDisabled();
        SetAlarmSetLine(set, s.GetDisplayText());
    } else {
        // A set that lost its last term is removed as well. This ends the life of s, so it must
        // not be used below.
        c->sets.erase(c->sets.begin() + set);
        // Whichever mode had the terms open is closed first. The set list is refilled last, so
        // that its rows match the shortened sets again.
        if (WAsbtAddSet->isChecked()) {
            SetDown(WAsbtAddSet, false);
            WAsbtAddSetClick();
        } else if (WAsbtEditSet->isChecked()) {
            SetDown(WAsbtEditSet, false);
            WAsbtEditSetClick();
        }
        FillAlarmSetList();
    }
    if (checked)
        ApplyAlarmChange();
}

void TWeatherDlg2::WAbtnDeleteSetClick()
{
    TWAlarmCondition* c = Conditions();
    const int set = WAclbSets->currentRow();
    if (!c || set < 0 || WAclbSets->count() == 0 || set >= static_cast<int>(c->sets.size()))
        return;
    // Remembered now, since the line is gone after the refill.
    const bool checked = WAclbSets->item(set)->checkState() == Qt::Checked;
    c->sets.erase(c->sets.begin() + set);
    FillAlarmSetList();
    if (set > 0) {
        WAclbSets->setCurrentRow(set - 1);
    } else {
        // The refilled list has no selection to lose, so the buttons are turned off by hand and
        // not left to a selection signal.
        WAclbSets->setCurrentRow(-1);
        WAclbSets->clearSelection();
        WAsbtEditSet->setEnabled(false);
        WAbtnDeleteSet->setEnabled(false);
    }
    if (checked)
        ApplyAlarmChange();
}

// The set's line, its check box and "OR: " kept; disabled while the set is not complete.
void TWeatherDlg2::SetAlarmSetLine(int row, const QString& text)
{
    TWAlarmCondition* c = WeatherManager ? WeatherManager->GetAlarmCondition() : nullptr;
    QListWidgetItem* item = WAclbSets->item(row);
    if (!c || !item || row >= static_cast<int>(c->sets.size()))
        return;
    // Both setText and setFlags send itemChanged, so the flag keeps them from being handled as a
    // check mark click.
    FillingAlarmLists = true;
    // The display text carries no mark, so it is carried over from the old line: "OR: A" with the
    // new text B becomes "OR: B".
    const bool hadOr = item->text().contains(kOr);
    item->setText((hadOr ? kOr : QString()) + (text.isEmpty() ? QStringLiteral(" ") : text));
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    item->setFlags(c->sets[row].complete ? flags | Qt::ItemIsEnabled : flags);
    FillingAlarmLists = false;
}

// --- The term editor ---

void TWeatherDlg2::ShowAlarmTermEditor(const TWAlarmTerm* term)
{
    TWAlarmCondition* c = WeatherManager ? WeatherManager->GetAlarmCondition() : nullptr;
    if (!c)
        return;
    const bool haveAvailable = !c->availableParams.empty();
    // The full catalogue is listed when nothing is available, or when the edited term's parameter
    // is not, since the short list would then lack it. Otherwise the short list is used.
    const bool all = term ? !(term->available && haveAvailable) : !haveAvailable;
    {
        // Refilling would otherwise run WAcmbCondParamChange on a half-filled box. The final index
        // of -1 is needed because a combo box selects the first item added to it.
        const QSignalBlocker quiet(WAcmbCondParam);
        WAcmbCondParam->clear();
        WAchbCondAllParams->setChecked(all);
        WAchbCondAllParams->setEnabled(haveAvailable);
        for (const TWAttribute& a : all ? c->catalogue : c->availableParams)
            WAcmbCondParam->addItem(QString::fromStdString(a.name));
        WAcmbCondParam->setCurrentIndex(-1);
    }
    WArbtCondAbove->setChecked(false);
    WArbtCondBelow->setChecked(false);
    WAcmbCondUnit->clear();
    AlarmUnitCodes.clear();
    // A new term shows just the parameter box; the other fields appear through ShowAlarmUnits once
    // a parameter is chosen.
    if (!term) {
        WAedtCondValue->clear();
        WAbtnCondOk->setText(QStringLiteral("Add"));
        for (QWidget* w : std::initializer_list<QWidget*>{WArbtCondAbove, WArbtCondBelow, WAedtCondValue,
                                                          WAcmbCondUnit, WAlblCondUnit})
            w->hide();
        WAbtnCondOk->setEnabled(false);
        return;
    }
    const std::vector<TWAttribute>& list = all ? c->catalogue : c->availableParams;
    {
        const QSignalBlocker quiet(WAcmbCondParam);
        // A parameter is identified by its type and metric together, not by its name.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].type == term->type && list[i].metric == term->metric)
                WAcmbCondParam->setCurrentIndex(static_cast<int>(i));
    }
    (term->comparison == 1 ? WArbtCondAbove : WArbtCondBelow)->setChecked(true);
    // Three decimals are written and trailing zeros cut: 12.5 gives "12.500" and then "12.5", 100
    // gives "100.000" and then "100". The point is always there, so zeros of the whole part are
    // kept.
    WAedtCondValue->setText(QString::number(term->value, 'f', 3).remove(QRegularExpression(QStringLiteral("\\.?0+$"))));
    WAbtnCondOk->setText(QStringLiteral("Set"));
    // This must come last: setText above can run UpdateAlarmSetButton while AlarmUnitCodes is
    // still empty, which turns the button off.
    WAbtnCondOk->setEnabled(ShowAlarmUnits(TWAttribute{term->type, term->metric, {}}, term->unit) != 0);
}

// Fills the unit box for a parameter and returns how many units it has. AlarmUnitCodes runs
// parallel to the names, so the index in the box is also the index of the code.
std::size_t TWeatherDlg2::ShowAlarmUnits(const TWAttribute& p, std::optional<std::int32_t> unit)
{
    std::vector<QString> names;
    AlarmUnitCodes.clear();
    TWAlarmCondition::GetUnits(p, &names, &AlarmUnitCodes);
    {
        const QSignalBlocker quiet(WAcmbCondUnit);
        WAcmbCondUnit->clear();
        for (const QString& n : names)
            WAcmbCondUnit->addItem(n);
        // If no unit is given, or it is not among the codes, the first unit stays selected, as a
        // combo box does by itself when filled.
        for (std::size_t i = 0; i < AlarmUnitCodes.size(); ++i)
            if (unit && AlarmUnitCodes[i] == *unit)
                WAcmbCondUnit->setCurrentIndex(static_cast<int>(i));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{WArbtCondAbove, WArbtCondBelow, WAedtCondValue})
        w->show();
    // Several units are offered in the box, a single one is shown as a plain label, and with none
    // both stay hidden.
    WAcmbCondUnit->setVisible(names.size() > 1);
    WAlblCondUnit->setVisible(names.size() == 1);
    if (names.size() == 1)
        WAlblCondUnit->setText(names.front());
    return names.size();
}

void TWeatherDlg2::WAchbCondAllParamsClick()
{
    TWAlarmCondition* c = WeatherManager ? WeatherManager->GetAlarmCondition() : nullptr;
    if (!c)
        return;
    const int at = WAcmbCondParam->currentIndex();
    TWAttribute remembered{-1, -1, {}};
    // The check box has already changed when this runs, so the list the box was filled from is
    // told by its number of entries.
    if (at >= 0 && WAcmbCondParam->count() == static_cast<int>(c->availableParams.size()))
        remembered = c->availableParams[at];
    else if (at >= 0 && WAcmbCondParam->count() == static_cast<int>(c->catalogue.size()))
        remembered = c->catalogue[at];
    // The signal stays blocked to the end, so WAcmbCondParamChange does not run. A parameter found
    // in the new list keeps its unit and value as entered.
    const QSignalBlocker quiet(WAcmbCondParam);
    WAcmbCondParam->clear();
    if (c->availableParams.empty()) {
        WAchbCondAllParams->setChecked(true);
        WAchbCondAllParams->setEnabled(false);
    } else {
        WAchbCondAllParams->setEnabled(true);
    }
    const std::vector<TWAttribute>& list = WAchbCondAllParams->isChecked() ? c->catalogue : c->availableParams;
    int select = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        WAcmbCondParam->addItem(QString::fromStdString(list[i].name));
        if (list[i].type == remembered.type && list[i].metric == remembered.metric)
            select = static_cast<int>(i);
    }
    WAcmbCondParam->setCurrentIndex(select);
    // The parameter chosen before is not in the new list, for example one found just in the
    // catalogue, so the unit is hidden and the button turned off by hand.
    if (select < 0) {
        WAcmbCondUnit->hide();
        WAlblCondUnit->hide();
        WAbtnCondOk->setEnabled(false);
    }
}

void TWeatherDlg2::WAcmbCondParamChange()
{
    TWAlarmCondition* c = WeatherManager ? WeatherManager->GetAlarmCondition() : nullptr;
    const int at = WAcmbCondParam->currentIndex();
    if (!c || at < 0) {
        WAcmbCondUnit->hide();
        WAlblCondUnit->hide();
        WAbtnCondOk->setEnabled(false);
        return;
    }
    const bool all = WAchbCondAllParams->isChecked() || c->availableParams.empty();
    const std::vector<TWAttribute>& list = all ? c->catalogue : c->availableParams;
    if (at >= static_cast<int>(list.size()))
        return;
    const TWAttribute& p = list[at];
    // The unit the chart shows the parameter in is the one chosen.
    std::int32_t shown = 0;
    // If the manager cannot tell the unit, none is passed on and the first in the list is taken.
    const bool known = SUCCEEDED(WeatherManager->GetParamUnits(p.type, &shown));
    ShowAlarmUnits(p, known ? std::optional(shown) : std::nullopt);
    // ShowAlarmUnits changes the unit box with its signal blocked, so the button has to be
    // refreshed here.
    UpdateAlarmSetButton();
}

void TWeatherDlg2::UpdateAlarmSetButton()
{
    double value = 0;
    // The term must be whole: a parameter, a direction, a number and a unit. "12,5" passes as a
    // number and "12 kt" does not; a single unit needs no choice.
    WAbtnCondOk->setEnabled(WAcmbCondParam->currentIndex() >= 0 &&
                            (WArbtCondAbove->isChecked() || WArbtCondBelow->isChecked()) &&
                            ReadValue(WAedtCondValue->text(), value) && !AlarmUnitCodes.empty() &&
                            (AlarmUnitCodes.size() == 1 || WAcmbCondUnit->currentIndex() >= 0));
}

// Writes the editor's fields into a term. When adding, it first creates the missing set and term
// with their lines, then goes on along the same path as an edit.
void TWeatherDlg2::WAbtnCondOkClick()
{
    TWAlarmCondition* c = Conditions();
    if (!c)
        return;
    if (WAsbtAddTerm->isChecked()) {
        // No current row means a new set is being built. Once it exists its line stays current, so
        // further terms go into the same set. Taking the last line relies on AddSet appending.
        if (WAclbSets->currentRow() < 0) {
            c->AddSet();
            bool anyChecked = false;
            // The new line is unchecked, so by the rule of RelabelOr it begins with "OR: " as soon
            // as some other line is checked.
            for (int i = 0; i < WAclbSets->count(); ++i)
                anyChecked = anyChecked || WAclbSets->item(i)->checkState() == Qt::Checked;
            FillingAlarmLists = true;
            auto* item = new QListWidgetItem(anyChecked ? kOr : QStringLiteral(" "), WAclbSets);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(Qt::Unchecked);
            FillingAlarmLists = false;
            // Selected, but "Edit" and "Delete" wait for a click on a line.
            const QSignalBlocker quiet(WAclbSets);
            WAclbSets->setCurrentRow(WAclbSets->count() - 1);
        }
        const int set = WAclbSets->currentRow();
        if (WAlstTerms->currentRow() < 0 && set >= 0 && set < static_cast<int>(c->sets.size())) {
            c->AddTerm(c->sets[set]);
            WAlstTerms->addItem(QStringLiteral(" "));
            WAlstTerms->setCurrentRow(WAlstTerms->count() - 1);
            // The line that was last until now gets its " AND", because another term follows it.
            if (WAlstTerms->count() > 1) {
                QListWidgetItem* before = WAlstTerms->item(WAlstTerms->count() - 2);
                before->setText(before->text() + kAnd);
            }
        }
    }
    const int set = WAclbSets->currentRow(), termRow = WAlstTerms->currentRow();
    // When the rows do not match a stored term, the editor is closed and no field is written.
    if (set < 0 || termRow < 0 || set >= static_cast<int>(c->sets.size()) ||
        termRow >= static_cast<int>(c->sets[set].terms.size())) {
        WAlstTerms->setEnabled(true);
        WAsbtAddTerm->setEnabled(true);
        SetDown(WAsbtEditTerm, false);
        SetDown(WAsbtAddTerm, false);
        WAbtnDeleteTerm->setEnabled(true);
        WApnlBottom->hide();
        return;
    }
    // These references are taken after AddSet and AddTerm, since growing the containers could move
    // their elements.
    TWAlarmSet& s = c->sets[set];
    TWAlarmTerm& t = s.terms[termRow];
    const std::vector<TWAttribute>& list = WAchbCondAllParams->isChecked() ? c->catalogue : c->availableParams;
    const int at = WAcmbCondParam->currentIndex();
    if (at >= 0 && at < static_cast<int>(list.size())) {
        t.name = list[at].name;
        t.type = list[at].type;
        t.metric = list[at].metric;
    }
    // 1 means Above and 2 means Below, as ShowAlarmTermEditor reads it back.
    t.comparison = WArbtCondAbove->isChecked() ? 1 : 2;
    double value = 0;
    // Text that is not a number leaves the term's earlier value in place.
    if (ReadValue(WAedtCondValue->text(), value))
        t.value = value;
    // The limit depends on the metric, so the new metric has to be stored before this.
    t.value = LimitAlarmValue(t.metric, t.value);
    if (AlarmUnitCodes.size() > 1 && WAcmbCondUnit->currentIndex() >= 0)
        t.unit = AlarmUnitCodes[WAcmbCondUnit->currentIndex()];
    else if (AlarmUnitCodes.size() == 1)
        t.unit = AlarmUnitCodes.front();
    // For this combination the value is kept whole by rounding down: 7.9 is stored as 7. The unit
    // is part of the test, so it must be set first.
    if (t.type == 4 && t.metric == 15 && t.unit == 256)
        t.value = std::floor(t.value);

    s.CheckAvailable();
    c->CheckNoneDisabled();
    QListWidgetItem* termItem = WAlstTerms->item(termRow);
    // The display text has no " AND", so it is noted from the old line and put back.
    const bool and_ = termItem->text().contains(kAnd);
    const QString termText = t.GetDisplayText();
    termItem->setText((termText.isEmpty() ? QStringLiteral(" ") : termText) + (and_ ? kAnd : QString()));
    SetAlarmSetLine(set, s.GetDisplayText());
    bool switchedOff = false;
    // While parameters are available, an incomplete set may not stay on. The check mark and
    // enabled are both changed here, because the muted signal will not copy one to the other.
    if (!c->availableParams.empty() && !s.complete) {
        FillingAlarmLists = true;
        WAclbSets->item(set)->setCheckState(Qt::Unchecked);
        s.enabled = false;
        PassOrOn(WAclbSets);
        FillingAlarmLists = false;
        // The line is unchecked by now, so this flag is what makes the change take effect at the
        // end.
        switchedOff = true;
    }
    if (WAsbtEditTerm->isChecked()) {
        WAlstTerms->setEnabled(true);
        WAsbtAddTerm->setEnabled(true);
        SetDown(WAsbtEditTerm, false);
        WAbtnDeleteTerm->setEnabled(true);
        WApnlBottom->hide();
    } else if (WAsbtAddTerm->isChecked()) {
        // Adding goes on: the editor is emptied and the current row cleared, so the next press
        // appends another term.
        WAlstTerms->setCurrentRow(-1);
        WAlstTerms->clearSelection();
        ShowAlarmTermEditor(nullptr);
    }
    if (switchedOff || WAclbSets->item(set)->checkState() == Qt::Checked)
        ApplyAlarmChange();
    // The new text may be the widest line, or may have replaced it, so the panel is measured
    // again.
    FitTermPanel(WApnlRight, WAlstTerms);
}
