// The chart settings panel's controls and what a change of one stores in the current table.
#include "overlays/ChartSettingsPanel.h"

#include "common/NamedControl.h"
#include "presentation/MapConfig.h"
#include "state/MainWindowLink.h"
#include "state/ManualEblVrm.h"
#include "state/NumericEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace {

// Builds the chart settings pages and carries each user change into the current settings table. A
// control's "Tag" property names its setting, and the handlers look it up at the moment of the
// change. Check boxes and combo boxes listen to signals that only the user triggers, while spin
// boxes and date pickers also signal when code sets them, so their handlers do nothing while the
// showing flag is set. Typed contour depths pass through the spin box, which does the storing.
// Dates are stored as day numbers counted from this day, which is number 0.
const QDate kDayZero(1899, 12, 30);

template <class T> T* Make(QWidget* parent, const char* name)
{
    // The parent owns the new widget and deletes it, so the panel's raw pointers need no clean-up
    // of their own.
    return Named(new T(parent), name);
}

QCheckBox* Check(QWidget* page, const char* name, const char* caption)
{
    auto* box = Make<QCheckBox>(page, name);
    box->setText(QString::fromLatin1(caption));
    return box;
}

QLabel* Label(QWidget* page, const char* name, const char* caption)
{
    auto* label = Make<QLabel>(page, name);
    label->setText(QString::fromLatin1(caption));
    return label;
}

QDateEdit* Picker(QWidget* page, const char* name)
{
    auto* picker = Make<QDateEdit>(page, name);
    picker->setCalendarPopup(true);
    // With day zero as the earliest date, PickerDay cannot return a negative number.
    picker->setMinimumDate(kDayZero);
    return picker;
}

// A setting changed on the panel reaches the view when the main window's countdown expires.
void AfterChange()
{
    // The handlers store the value before they call this, so without a main window the change is
    // still kept in the table.
    if (!MainWindow())
        return;
    MainWindow()->RequestDisplayApply();
    // Shown again because one change can alter another setting, as when StorePeriodDate moves the
    // other end of a period.
    MainWindow()->ShowChartSettings();
}

// A typed contour depth in metres, the unit letter allowed: the fraction dropped, below zero 0; the up-down
// takes it.
void TakeTypedContour(QLineEdit* ed, QSpinBox* ud)
{
    // Text that does not parse, such as a half-typed entry, leaves the spin box as it was. "12.7"
    // gives 12, "-3" gives 0, and "1500" is cut to 1000 by the spin box's range. Nothing is stored
    // here: setValue signals a changed value and that handler stores it, so typing the depth
    // already set has no effect.
    const std::optional<double> metres = ParseNumericEntry(ed->text().toStdString(), "m");
    if (metres)
        ud->setValue(std::max(0, static_cast<int>(std::floor(*metres))));
}

// Runs its handler on every key release in the watched edit.
class KeyReleaseFollower : public QObject {
public:
    // The parent is the watched edit itself, so the filter lives exactly as long as the edit does.
    KeyReleaseFollower(QObject* parent, std::function<void()> handler)
        : QObject(parent), handler_(std::move(handler))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The release comes after the edit has handled the key press, so the handler reads text
        // that already holds the new character. The event is then passed on, not swallowed, and
        // the edit works as usual.
        if (event->type() == QEvent::KeyRelease)
            handler_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

// A picked date of a period; the other end follows so the period never ends before it starts.
void StorePeriodDate(int id, double day)
{
    // The caller must have checked that there is a current table. The picked day always stands and
    // the other end gives way: with a period of 100 to 110, picking 120 as the start moves the
    // stop to 120, and picking 90 as the stop moves the start to 90. An id belongs to one period,
    // so at most one branch applies.
    TMapConfig& c = *MapConfigs.CurrentMapConfig;
    c.SetFloat(id, day);
    if (id == kCfgDateDepStart && day > c.GetFloat(kCfgDateDepStop))
        c.SetFloat(kCfgDateDepStop, day);
    else if (id == kCfgDateDepStop && c.GetFloat(kCfgDateDepStart) > day)
        c.SetFloat(kCfgDateDepStart, day);
    else if (id == kCfgUpdRevStart && day > c.GetFloat(kCfgUpdRevStop))
        c.SetFloat(kCfgUpdRevStop, day);
    else if (id == kCfgUpdRevStop && day < c.GetFloat(kCfgUpdRevStart))
        c.SetFloat(kCfgUpdRevStart, day);
}

} // namespace

double PickerDay(const QDateEdit* picker)
{
    // 30 December 1899 gives 0 and 1 January 1900 gives 2.
    return static_cast<double>(kDayZero.daysTo(picker->date()));
}

void SetPickerDay(QDateEdit* picker, double day)
{
    // The fraction, a time of day, is dropped: 2.75 shows 1 January 1900. A changed date makes the
    // picker signal, so set the panel's showing flag around this call when the date must not be
    // stored back.
    picker->setDate(kDayZero.addDays(static_cast<qint64>(std::floor(day))));
}

// Creates the page buttons and the four pages under one another in a single column; switching
// pages means showing one and hiding the others. The start values are set before any handler is
// connected, so building the panel stores nothing in the table.
TChartSettingsPanel::TChartSettingsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnCSMain"));
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QHBoxLayout;
    lblCSPage = Label(this, "lblCSPage", "Page");
    pages->addWidget(lblCSPage);
    rbCSPage1 = Make<QRadioButton>(this, "rbCSPage1");
    rbCSPage2 = Make<QRadioButton>(this, "rbCSPage2");
    rbCSPage3 = Make<QRadioButton>(this, "rbCSPage3");
    rbCSPage4 = Make<QRadioButton>(this, "rbCSPage4");
    int n = 1;
    // The buttons share the panel as parent, which makes Qt treat them as one exclusive group.
    for (QRadioButton* rb : {rbCSPage1, rbCSPage2, rbCSPage3, rbCSPage4}) {
        rb->setText(QString::number(n++));
        pages->addWidget(rb);
    }
    rbCSPage1->setChecked(true);
    rbCSPage4->hide();
    layout->addLayout(pages);

    pnCSPage1 = Make<QWidget>(this, "pnCSPage1");
    auto* g1 = new QVBoxLayout(pnCSPage1);
    ckCSShallowDng = Check(pnCSPage1, "ckCSShallowDng", "shallow water danger");
    ckCSAllDng = Check(pnCSPage1, "ckCSAllDng", "all dangers");
    ckCSSoundings = Check(pnCSPage1, "ckCSSoundings", "spot soundings");
    ckCSAllContours = Check(pnCSPage1, "ckCSAllContours", "all depth contours");
    ckCSCablesPipes = Check(pnCSPage1, "ckCSCablesPipes", "cables and pipes");
    ckCSTextImportant = Check(pnCSPage1, "ckCSTextImportant", "important text");
    ckCSTextOther = Check(pnCSPage1, "ckCSTextOther", "all other text");
    ckCSPosReportNames = Check(pnCSPage1, "ckCSPosReportNames", "names for pos.reports");
    ckCSBerthNum = Check(pnCSPage1, "ckCSBerthNum", "berth numbers");
    ckCSLightChar = Check(pnCSPage1, "ckCSLightChar", "light description");
    ckCSAccuracy = Check(pnCSPage1, "ckCSAccuracy", "accuracy");
    for (QCheckBox* box :
         {ckCSShallowDng, ckCSAllDng, ckCSSoundings, ckCSAllContours, ckCSCablesPipes, ckCSTextImportant,
          ckCSTextOther, ckCSPosReportNames, ckCSBerthNum, ckCSLightChar, ckCSAccuracy})
        g1->addWidget(box);
    layout->addWidget(pnCSPage1);

    pnCSPage2 = Make<QWidget>(this, "pnCSPage2");
    auto* g2 = new QGridLayout(pnCSPage2);
    ckCSGrid = Check(pnCSPage2, "ckCSGrid", "lat/long grid");
    ckCSLightCursor = Check(pnCSPage2, "ckCSLightCursor", "lights cursor info");
    ckCSLightActive = Check(pnCSPage2, "ckCSLightActive", "active lights");
    ckCSLightSectors = Check(pnCSPage2, "ckCSLightSectors", "active lead sectors");
    ckCSScaleMin = Check(pnCSPage2, "ckCSScaleMin", "scale min");
    ckCSSimpleSymb = Check(pnCSPage2, "ckCSSimpleSymb", "simplified symbols");
    ckCSPlainBound = Check(pnCSPage2, "ckCSPlainBound", "plain boundaries");
    ckCSLightFullLines = Check(pnCSPage2, "ckCSLightFullLines", "full light lines");
    ckCSUnknown = Check(pnCSPage2, "ckCSUnknown", "unknown");
    ckCSShallowPattern = Check(pnCSPage2, "ckCSShallowPattern", "shallow pattern");
    // Counts the grid rows: the ten boxes fill rows 0 to 9, which leaves row 10 for the "four" box
    // and the contour caption and row 11 for "shades" and the depth entries.
    int row = 0;
    for (QCheckBox* box :
         {ckCSGrid, ckCSLightCursor, ckCSLightActive, ckCSLightSectors, ckCSScaleMin, ckCSSimpleSymb,
          ckCSPlainBound, ckCSLightFullLines, ckCSUnknown, ckCSShallowPattern})
        g2->addWidget(box, row++, 0, 1, 3);
    ckCSFourShades = Check(pnCSPage2, "ckCSFourShades", "four");
    lblCSFourShadesLine2 = Label(pnCSPage2, "lblCSFourShadesLine2", "shades");
    lblCSContourShallowDeep = Label(pnCSPage2, "lblCSContourShallowDeep", "shallow (m) deep");
    edCSShallowCont = Make<QLineEdit>(pnCSPage2, "edCSShallowCont");
    // The leading space matches the " %g" form in which the contour handler writes depths. Text
    // and spin box value are set separately here because nothing links them until ConnectHandlers
    // has run.
    edCSShallowCont->setText(QStringLiteral(" 10"));
    udCSShallowCont = Make<QSpinBox>(pnCSPage2, "udCSShallowCont");
    edCSDeepCont = Make<QLineEdit>(pnCSPage2, "edCSDeepCont");
    edCSDeepCont->setText(QStringLiteral(" 30"));
    udCSDeepCont = Make<QSpinBox>(pnCSPage2, "udCSDeepCont");
    for (QSpinBox* ud : {udCSShallowCont, udCSDeepCont}) {
        // This range is also the limit for typed depths, since they reach the table through the
        // spin box.
        ud->setRange(0, 1000);
        ud->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }
    udCSShallowCont->setValue(10);
    udCSDeepCont->setValue(30);
    g2->addWidget(ckCSFourShades, row, 0);
    g2->addWidget(lblCSContourShallowDeep, row++, 1, 1, 2);
    g2->addWidget(lblCSFourShadesLine2, row, 0);
    g2->addWidget(edCSShallowCont, row, 1);
    g2->addWidget(udCSShallowCont, row, 2);
    g2->addWidget(edCSDeepCont, row, 3);
    g2->addWidget(udCSDeepCont, row, 4);
    layout->addWidget(pnCSPage2);

    pnCSPage3 = Make<QWidget>(this, "pnCSPage3");
    auto* g3 = new QGridLayout(pnCSPage3);
    ckCSHighlightInfo = Check(pnCSPage3, "ckCSHighlightInfo", "highlight info");
    ckCSHighlightDoc = Check(pnCSPage3, "ckCSHighlightDoc", "highlight document");
    ckCSHighlightDate = Check(pnCSPage3, "ckCSHighlightDate", "highlight date dep.");
    lblCSDateDep = Label(pnCSPage3, "lblCSDateDep", "date dependent");
    cbCSDateDep = Make<QComboBox>(pnCSPage3, "cbCSDateDep");
    // The handler stores the row number of the chosen item, so the order of the items is part of
    // the setting's meaning: "today" is 0, as is "off" in the update list.
    cbCSDateDep->addItem(QStringLiteral("today"));
    dtpCSDateDepStart = Picker(pnCSPage3, "dtpCSDateDepStart");
    lblCSDateDash = Label(pnCSPage3, "lblCSDateDash", "-");
    dtpCSDateDepStop = Picker(pnCSPage3, "dtpCSDateDepStop");
    lblCSUpdate = Label(pnCSPage3, "lblCSUpdate", "update review");
    cbCSUpdate = Make<QComboBox>(pnCSPage3, "cbCSUpdate");
    cbCSUpdate->addItem(QStringLiteral("off"));
    dtpCSUpdateStart = Picker(pnCSPage3, "dtpCSUpdateStart");
    lblCSUpdateDash = Label(pnCSPage3, "lblCSUpdateDash", "-");
    dtpCSUpdateStop = Picker(pnCSPage3, "dtpCSUpdateStop");
    g3->addWidget(ckCSHighlightInfo, 0, 0, 1, 3);
    g3->addWidget(ckCSHighlightDoc, 1, 0, 1, 3);
    g3->addWidget(ckCSHighlightDate, 2, 0, 1, 3);
    g3->addWidget(lblCSDateDep, 3, 0, 1, 3);
    g3->addWidget(cbCSDateDep, 4, 0, 1, 3);
    g3->addWidget(dtpCSDateDepStart, 5, 0);
    g3->addWidget(lblCSDateDash, 5, 1);
    g3->addWidget(dtpCSDateDepStop, 5, 2);
    g3->addWidget(lblCSUpdate, 6, 0, 1, 3);
    g3->addWidget(cbCSUpdate, 7, 0, 1, 3);
    g3->addWidget(dtpCSUpdateStart, 8, 0);
    g3->addWidget(lblCSUpdateDash, 8, 1);
    g3->addWidget(dtpCSUpdateStop, 8, 2);
    btnDangerHighlight = Make<QPushButton>(pnCSPage3, "btnDangerHighlight");
    btnDangerHighlight->setText(QStringLiteral("Select highlighting"));
    btnDangerHighlight->setCheckable(true);
    g3->addWidget(btnDangerHighlight, 9, 0, 1, 3);
    layout->addWidget(pnCSPage3);

    pnCSPage4 = Make<QWidget>(this, "pnCSPage4");
    auto* g4 = new QVBoxLayout(pnCSPage4);
    g4->addWidget(new QLabel(QStringLiteral("Page 4"), pnCSPage4));
    layout->addWidget(pnCSPage4);
    // Takes up the spare height so that a short page stays at the top.
    layout->addStretch(1);
    // Leaves page 1 in view, in agreement with the button checked above.
    for (QWidget* page : {pnCSPage2, pnCSPage3, pnCSPage4})
        page->hide();
    // Must stay last: it needs the finished controls, and connected earlier it would react to the
    // start values.
    ConnectHandlers();
}

std::vector<QCheckBox*> TChartSettingsPanel::CheckBoxes() const
{
    // In page order, 11, 11 and 3 boxes. ConnectHandlers goes through this list, so a check box
    // missing from it would store nothing when clicked.
    return {ckCSShallowDng,     ckCSAllDng,     ckCSSoundings,      ckCSAllContours,    ckCSCablesPipes,
            ckCSTextImportant,  ckCSTextOther,  ckCSPosReportNames, ckCSBerthNum,       ckCSLightChar,
            ckCSAccuracy,       ckCSGrid,       ckCSLightCursor,    ckCSLightActive,    ckCSLightSectors,
            ckCSScaleMin,       ckCSSimpleSymb, ckCSPlainBound,     ckCSLightFullLines, ckCSUnknown,
            ckCSShallowPattern, ckCSFourShades, ckCSHighlightInfo,  ckCSHighlightDoc,   ckCSHighlightDate};
}

int TChartSettingsPanel::Tag(const QObject* control)
{
    // A control without the property would convert to 0, which is a valid setting id; the ok flag
    // tells the two apart.
    bool ok = false;
    const int tag = control->property("Tag").toInt(&ok);
    return ok ? tag : -1;
}

void TChartSettingsPanel::ConnectHandlers()
{
    // Gives -1 when there is no current table or the tag lies outside it. It is asked on every
    // change and not once at connection, so a tag set later or another current table is respected.
    const auto bound = [](const QObject* control) {
        const int id = Tag(control);
        return MapConfigs.CurrentMapConfig && id >= 0 && id < kMapConfigCount ? id : -1;
    };
    // Qt sends clicked for the user's action and not for setChecked, so showing the table needs no
    // guard here.
    for (QCheckBox* box : CheckBoxes())
        connect(box, &QCheckBox::clicked, this, [box, bound](bool checked) {
            if (const int id = bound(box); id >= 0) {
                MapConfigs.CurrentMapConfig->SetBool(id, checked);
                AfterChange();
            }
        });
    // A contour step stores the depth and shows it in its entry unless a value is being typed there; the
    // rest of the panel stays as it is.
    for (auto pair : {std::pair{udCSShallowCont, edCSShallowCont}, std::pair{udCSDeepCont, edCSDeepCont}}) {
        QSpinBox* const ud = pair.first;
        QLineEdit* const ed = pair.second;
        connect(ud, &QSpinBox::valueChanged, this, [this, ud, ed, bound](int value) {
            // valueChanged also comes when code sets the value; without this, showing a table
            // would write to it.
            if (showing)
                return;
            if (const int id = bound(ud); id >= 0) {
                MapConfigs.CurrentMapConfig->SetFloat(id, value);
                ShowEntryValue(ed, QString::asprintf(" %g", static_cast<double>(value)));
                if (MainWindow())
                    MainWindow()->RequestDisplayApply();
            }
        });
        // Enter or leaving the entry takes the text; the filter below does so at each key as well.
        // Typing "12" therefore stores 1 first and then 12.
        connect(ed, &QLineEdit::editingFinished, this, [ud, ed] { TakeTypedContour(ed, ud); });
        ed->installEventFilter(new KeyReleaseFollower(ed, [ud, ed] {
            // Noted before the depth is taken, because taking it can run the spin box handler,
            // which calls ShowEntryValue on this same entry.
            NoteEntryKeyRelease();
            TakeTypedContour(ed, ud);
        }));
    }
    // Like clicked, activated comes from the user's choice alone and not from setCurrentIndex.
    for (QComboBox* cb : {cbCSDateDep, cbCSUpdate})
        connect(cb, &QComboBox::activated, this, [cb, bound](int index) {
            if (const int id = bound(cb); id >= 0) {
                MapConfigs.CurrentMapConfig->SetInt(id, index);
                AfterChange();
            }
        });
    for (QDateEdit* picker : {dtpCSDateDepStart, dtpCSDateDepStop, dtpCSUpdateStart, dtpCSUpdateStop})
        connect(picker, &QDateEdit::dateChanged, this, [this, picker, bound] {
            // SetPickerDay also triggers dateChanged, so dates being shown must not be taken for
            // picked ones.
            if (showing)
                return;
            if (const int id = bound(picker); id >= 0) {
                StorePeriodDate(id, PickerDay(picker));
                AfterChange();
            }
        });
    int page = 1;
    for (QRadioButton* rb : {rbCSPage1, rbCSPage2, rbCSPage3, rbCSPage4}) {
        // Button 4 leads to page 1. The number is copied into a constant for each button because
        // page itself moves on with the loop.
        const int asked = page == 4 ? 1 : page;
        connect(rb, &QRadioButton::clicked, this, [asked] {
            if (MainWindow())
                MainWindow()->ShowChartSettingsPage(asked);
        });
        ++page;
    }
}
