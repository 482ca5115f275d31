// The main window's chart settings panel: binding of the controls to the settings, the pages, the texts,
// showing the current table and the periods of the date-dependent display and the update review.
#include "common/DayCountDate.h"
#include "mainwindow/Form1.h"
#include "overlays/AutoDangerDisplay.h"
#include "overlays/ChartSettingsPanel.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/Cp1252.h"
#include "platform/win/IniDocument.h"
#include "presentation/MapConfig.h"
#include "routes/WpDlg.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace {

// Both period lists hold 11 entries and are addressed by position. Index 10 is the custom range in
// either list, and index 9 of the date list is the route range. A new entry therefore has to be
// added to the text lists in LoadChartSettingsTexts, the day tables below and the index tests
// together.
constexpr int kPeriodItems = 11;
// Days added to today for date items 0 to 8, indexed by the list position: item 6, "1 week ahead",
// gives 7 and item 8, "1 month ahead", gives 30. Items 9 and 10 have no entry, so the index must
// be checked before the lookup.
constexpr int kDateDepDays[9] = {0, 1, 2, 3, 4, 5, 7, 14, 30};
// Days subtracted from today for review items 1 to 9, for example item 5, "1 month back", gives
// 30. Entry 0 stands for "off" and only keeps the positions aligned with the list.
constexpr int kUpdateDays[10] = {0, 1, 7, 14, 21, 30, 60, 90, 180, 365};

// Keeps the panel's change handlers quiet while the program itself sets the controls.
class Showing {
public:
    // The earlier value is kept because these guards nest: ShowChartSettings holds one while
    // ApplyDateDependentPeriod opens another. Clearing the flag outright at the end of the inner
    // one would let the handlers react during the rest of the outer pass. The panel must not be
    // null and must outlive the guard.
    explicit Showing(TChartSettingsPanel* panel) : panel_(panel), was_(panel->showing)
    {
        panel->showing = true;
    }
    ~Showing() { panel_->showing = was_; }

private:
    TChartSettingsPanel* panel_;
    bool was_;
};

// The setting's id travels with its control as a dynamic property, so one loop can serve many
// check boxes without a switch over them.
void Bind(QObject* control, int id)
{
    control->setProperty("Tag", id);
}

QString Text(const std::string& cp1252)
{
    return FromCp1252(cp1252);
}

double Today()
{
    // The time of day is dropped so that adding or subtracting table days yields whole days, which
    // the exact comparisons in ApplyDateDependentPeriod depend on.
    return std::floor(DayCountNow());
}

// Sets the check box from the table; true when it changed.
bool ShowCheck(QCheckBox* box)
{
    // The id comes from the tag, so TagChartSettingControls must have run before this is called.
    const bool on = MapConfigs.CurrentMapConfig->GetBool(TChartSettingsPanel::Tag(box));
    if (box->isChecked() == on)
        return false;
    box->setChecked(on);
    return true;
}

bool ShowContour(QSpinBox* ud, QLineEdit* ed)
{
    // A stored depth with a fraction is rounded down to a whole position, so 5.7 shows as 5. The
    // table keeps its own value, since nothing is written back here.
    const int position =
        static_cast<int>(std::floor(MapConfigs.CurrentMapConfig->GetFloat(TChartSettingsPanel::Tag(ud))));
    bool changed = false;
    if (ud->value() != position) {
        ud->setValue(position);
        changed = true;
    }
    // The text is built from the value read back, because a spin box limits what it is given to
    // its own range. The edit field thus agrees with the spin box even where the stored depth lies
    // outside that range. A change of the text alone is not reported to the caller.
    const QString text = QStringLiteral(" %1").arg(ud->value());
    if (ed->text() != text)
        ed->setText(text);
    return changed;
}

void SetEnabled(QWidget* w, bool on)
{
    if (w->isEnabled() != on)
        w->setEnabled(on);
}

} // namespace

// This has to come before the first showing of settings or texts, since both find a check box's
// setting through its tag. Without a panel nothing is bound.
void TForm1::TagChartSettingControls()
{
    TChartSettingsPanel* p = pnCSMain;
    if (!p)
        return;
    // The edit field and the spin box of one contour carry the same id, because they are two views
    // of one setting. ShowContour takes the id from the spin box.
    const std::pair<QObject*, int> tags[] = {
        {p->ckCSShallowDng, kCfgDangersShallow},
        {p->ckCSAllDng, kCfgDangersAll},
        {p->ckCSSoundings, kCfgSoundingsAll},
        {p->ckCSAllContours, kCfgDepthContours},
        {p->ckCSCablesPipes, kCfgCablesAndPipes},
        {p->ckCSTextImportant, kCfgImportantText},
        {p->ckCSTextOther, kCfgOtherText},
        {p->ckCSPosReportNames, kCfgPosReportNames},
        {p->ckCSBerthNum, kCfgBerthNumber},
        {p->ckCSLightChar, kCfgLightsCharacter},
        {p->ckCSAccuracy, kCfgAccuracySymbols},
        {p->ckCSGrid, kCfgGridLines},
        {p->ckCSLightCursor, kCfgLightsCursor},
        {p->ckCSLightActive, kCfgLightsActive},
        {p->ckCSLightSectors, kCfgLightsLeadSectors},
        {p->ckCSScaleMin, kCfgScaleMin},
        {p->ckCSSimpleSymb, kCfgSimplifiedSymbols},
        {p->ckCSPlainBound, kCfgPlainBoundaries},
        {p->ckCSLightFullLines, kCfgFullLightLines},
        {p->ckCSUnknown, kCfgUnknownShown},
        {p->ckCSShallowPattern, kCfgShallowPattern},
        {p->ckCSFourShades, kCfgFourShades},
        {p->edCSShallowCont, kCfgShallowContour},
        {p->udCSShallowCont, kCfgShallowContour},
        {p->edCSDeepCont, kCfgDeepContour},
        {p->udCSDeepCont, kCfgDeepContour},
        {p->ckCSHighlightInfo, kCfgHighlightInfo},
        {p->ckCSHighlightDoc, kCfgHighlightDocument},
        {p->ckCSHighlightDate, kCfgHighlightDateDependent},
        {p->cbCSDateDep, kCfgDateDepIndex},
        {p->dtpCSDateDepStart, kCfgDateDepStart},
        {p->dtpCSDateDepStop, kCfgDateDepStop},
        {p->cbCSUpdate, kCfgUpdRevIndex},
        {p->dtpCSUpdateStart, kCfgUpdRevStart},
        {p->dtpCSUpdateStop, kCfgUpdRevStop},
    };
    for (const auto& [control, id] : tags)
        Bind(control, id);
    // The period lists and the texts of the table, until a language file gives others.
    const IniDocument none;
    // The tags must be in place by now: the check box labels and tooltips are looked up through
    // them. If there is no current table yet, this call leaves the lists unfilled.
    LoadChartSettingsTexts(&none);
}

// Pages are numbered from 1 to 3, and another number leaves the panel as it is. The function can
// be called from code as well as after a press on a page button, so it also brings the button in
// line.
void TForm1::ShowChartSettingsPage(int page)
{
    TChartSettingsPanel* p = pnCSMain;
    if (!p || page < 1 || page > 3)
        return;
    QWidget* const pages[3] = {p->pnCSPage1, p->pnCSPage2, p->pnCSPage3};
    QRadioButton* const buttons[3] = {p->rbCSPage1, p->rbCSPage2, p->rbCSPage3};
    // The other pages go first, so that two pages are not shown together in between.
    for (int i = 0; i < 3; ++i)
        if (i != page - 1)
            pages[i]->hide();
    p->pnCSPage4->hide();
    // isHidden tests the page's own flag. isVisible would also be false while the whole panel is
    // closed, even for a page already set to be shown.
    if (pages[page - 1]->isHidden())
        pages[page - 1]->show();
    if (!buttons[page - 1]->isChecked())
        buttons[page - 1]->setChecked(true);
}

// Texts come from two sources: the panel's own words from the language document, and the labels
// and descriptions of settings from the current table. That table must therefore have loaded its
// texts for the same language beforehand, as ApplyChartSettingsLanguage arranges.
void TForm1::LoadChartSettingsTexts(const IniDocument* language)
{
    TChartSettingsPanel* p = pnCSMain;
    if (!p || !language || !MapConfigs.CurrentMapConfig)
        return;
    const TMapConfig& c = *MapConfigs.CurrentMapConfig;
    // A key missing from the document yields the text passed in, so a partly translated file
    // leaves no blank labels. Found values are cleaned and converted from code page 1252.
    const auto word = [language](const char* key, const QString& current) {
        const std::string* raw = language->FindValue("ChartSettings", key);
        return raw ? Text(IniFile::CleanValue(*raw)) : current;
    };
    // The fallback for these two labels is what they show now, so a missing key keeps the text of
    // the language loaded before. The period words further down fall back to English instead.
    p->lblCSPage->setText(word("0t", p->lblCSPage->text()));
    p->lblCSFourShadesLine2->setText(word("34t2", p->lblCSFourShadesLine2->text()));
    for (QCheckBox* box : p->CheckBoxes()) {
        const int id = TChartSettingsPanel::Tag(box);
        box->setText(Text(c.GetLabel(id)));
        box->setToolTip(Text(c.GetDescription(id)));
    }
    for (QWidget* w : {static_cast<QWidget*>(p->edCSShallowCont), static_cast<QWidget*>(p->udCSShallowCont)})
        w->setToolTip(Text(c.GetDescription(kCfgShallowContour)));
    for (QWidget* w : {static_cast<QWidget*>(p->edCSDeepCont), static_cast<QWidget*>(p->udCSDeepCont)})
        w->setToolTip(Text(c.GetDescription(kCfgDeepContour)));
    p->lblCSContourShallowDeep->setText(Text(c.GetLabel(kCfgShallowContour)));
    p->lblCSDateDep->setText(Text(c.GetLabel(kCfgDateDepIndex)));
    p->cbCSDateDep->setToolTip(Text(c.GetDescription(kCfgDateDepIndex)));
    p->dtpCSDateDepStart->setToolTip(Text(c.GetDescription(kCfgDateDepStart)));
    p->dtpCSDateDepStop->setToolTip(Text(c.GetDescription(kCfgDateDepStop)));
    p->lblCSUpdate->setText(Text(c.GetLabel(kCfgUpdRevIndex)));
    p->cbCSUpdate->setToolTip(Text(c.GetDescription(kCfgUpdRevIndex)));
    p->dtpCSUpdateStart->setToolTip(Text(c.GetDescription(kCfgUpdRevStart)));
    p->dtpCSUpdateStop->setToolTip(Text(c.GetDescription(kCfgUpdRevStop)));

    const QString today = word("27t1", "today"), ahead = word("27t2", "ahead"),
                  route = word("27t3", "route date range"), custom = word("27t4", "custom date range"),
                  day = word("27t5", "day"), days = word("27t6", "days"), week = word("27t7", "week"),
                  weeks = word("27t8", "weeks"), month = word("27t9", "month"),
                  months = word("27t10", "months"), year = word("27t11", "year"), off = word("30t1", "off"),
                  back = word("30t2", "back");
    // The unit and direction are filled in by a single arg call, so a percent sign followed by a
    // digit in a translated word is not taken for a placeholder. item(2, days, ahead) gives "2
    // days ahead".
    const auto item = [](int n, const QString& unit, const QString& direction) {
        return QStringLiteral("%1 %2 %3").arg(n).arg(unit, direction);
    };
    // The order must match kDateDepDays: position 7 reads "2 weeks ahead" and the table holds 14
    // there.
    const QStringList dateDep = {today,
                                 item(1, day, ahead),
                                 item(2, days, ahead),
                                 item(3, days, ahead),
                                 item(4, days, ahead),
                                 item(5, days, ahead),
                                 item(1, week, ahead),
                                 item(2, weeks, ahead),
                                 item(1, month, ahead),
                                 route,
                                 custom};
    // The order must match kUpdateDays: position 8 reads "6 months back" and the table holds 180
    // there.
    const QStringList update = {off,
                                item(1, day, back),
                                item(1, week, back),
                                item(2, weeks, back),
                                item(3, weeks, back),
                                item(1, month, back),
                                item(2, months, back),
                                item(3, months, back),
                                item(6, months, back),
                                item(1, year, back),
                                custom};
    Showing showing(p);
    for (const auto& [combo, items] :
         {std::pair{p->cbCSDateDep, dateDep}, std::pair{p->cbCSUpdate, update}}) {
        // Clearing and refilling moves the current index, which would otherwise be signalled as a
        // choice made by the operator.
        const QSignalBlocker block(combo);
        const int index = combo->currentIndex();
        // The entries are created only when the count is wrong, normally on the first call. Later
        // language changes just replace the texts in place.
        if (combo->count() != kPeriodItems) {
            combo->clear();
            for (int i = 0; i < kPeriodItems; ++i)
                combo->addItem(QString());
        }
        for (int i = 0; i < kPeriodItems; ++i)
            combo->setItemText(i, items[i]);
        // The first entry added to an empty combo box becomes current by itself. Restoring the
        // saved index, -1 on the first fill, undoes that and leaves the choice to
        // ShowChartSettings.
        combo->setCurrentIndex(index);
    }
}

// Copies the current table into the controls and repaints only if something differed. Check boxes
// and lists come first, because the enabling of other controls and the period calculation at the
// end read their state from the controls.
void TForm1::ShowChartSettings()
{
    TChartSettingsPanel* p = pnCSMain;
    if (!p || !MapConfigs.CurrentMapConfig)
        return;
    Showing showing(p);
    bool changed = false;
    // ShowCheck stands on the left of the "or" here and below. With the operands swapped, the
    // first change would stop the remaining boxes from being updated.
    for (QCheckBox* box :
         {p->ckCSShallowDng, p->ckCSAllDng, p->ckCSAllContours, p->ckCSSoundings, p->ckCSCablesPipes,
          p->ckCSAccuracy, p->ckCSTextImportant, p->ckCSTextOther, p->ckCSLightChar})
        changed = ShowCheck(box) || changed;

    const bool int1 = SetupParameters.pres_mode == 1;
    // In this mode both settings are switched off in the table itself, before the boxes are read
    // from it. The earlier choices are not remembered, so leaving the mode does not bring them
    // back.
    if (int1) {
        MapConfigs.CurrentMapConfig->SetBool(kCfgPosReportNames, false);
        MapConfigs.CurrentMapConfig->SetBool(kCfgBerthNumber, false);
    }
    SetEnabled(p->ckCSPosReportNames, !int1);
    SetEnabled(p->ckCSBerthNum, !int1);
    changed = ShowCheck(p->ckCSPosReportNames) || changed;
    changed = ShowCheck(p->ckCSBerthNum) || changed;

    changed = ShowCheck(p->ckCSFourShades) || changed;
    // The contour depths count only with four shades; the box may have been ticked by the operator already.
    const bool four = p->ckCSFourShades->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(p->lblCSContourShallowDeep),
                       static_cast<QWidget*>(p->edCSShallowCont), static_cast<QWidget*>(p->edCSDeepCont),
                       static_cast<QWidget*>(p->udCSShallowCont), static_cast<QWidget*>(p->udCSDeepCont)})
        SetEnabled(w, four);

    for (QCheckBox* box :
         {p->ckCSSimpleSymb, p->ckCSPlainBound, p->ckCSShallowPattern, p->ckCSGrid, p->ckCSScaleMin,
          p->ckCSUnknown, p->ckCSLightCursor, p->ckCSLightActive, p->ckCSLightSectors, p->ckCSLightFullLines,
          p->ckCSHighlightInfo, p->ckCSHighlightDoc, p->ckCSHighlightDate})
        changed = ShowCheck(box) || changed;

    changed = ShowContour(p->udCSShallowCont, p->edCSShallowCont) || changed;
    changed = ShowContour(p->udCSDeepCont, p->edCSDeepCont) || changed;

    const int dateDep = MapConfigs.CurrentMapConfig->GetInt(kCfgDateDepIndex);
    if (p->cbCSDateDep->currentIndex() != dateDep) {
        p->cbCSDateDep->setCurrentIndex(dateDep);
        changed = true;
    }
    // Only the last entry, the custom range, lets the operator edit the two dates. For the others
    // they are calculated.
    const bool custom = p->cbCSDateDep->currentIndex() == p->cbCSDateDep->count() - 1;
    SetEnabled(p->dtpCSDateDepStart, custom);
    SetEnabled(p->dtpCSDateDepStop, custom);

    const int review = MapConfigs.CurrentMapConfig->GetInt(kCfgUpdRevIndex);
    if (p->cbCSUpdate->currentIndex() != review) {
        p->cbCSUpdate->setCurrentIndex(review);
        changed = true;
    }
    const bool reviewOn = p->cbCSUpdate->currentIndex() != 0;
    for (QWidget* w : {static_cast<QWidget*>(p->dtpCSUpdateStart), static_cast<QWidget*>(p->dtpCSUpdateStop),
                       static_cast<QWidget*>(p->lblCSUpdateDash)})
        w->setVisible(reviewOn);

    // The period function stands first so that it runs even when a change is already known: it
    // also stores dates in the table. It must follow the setting of both lists, whose positions it
    // reads.
    if (ApplyDateDependentPeriod() || changed)
        p->update();
    EnforceAutoDangerDisplay(ckSafeHazards);
}

// Brings a route or custom period up to date so that it includes today, and returns true if it did
// so. The fixed periods return false untouched, because ApplyDateDependentPeriod calculates them
// from today anyway.
bool TForm1::RefreshDateHighlight()
{
    if (!MapConfigs.CurrentMapConfig)
        return false;
    TMapConfig& c = *MapConfigs.CurrentMapConfig;
    const int routeItem = kPeriodItems - 2, customItem = kPeriodItems - 1;
    const int selector = c.GetInt(kCfgDateDepIndex);
    if (selector != routeItem && selector != customItem)
        return false;
    double start = c.GetFloat(kCfgDateDepStart), stop = c.GetFloat(kCfgDateDepStop);
    const double today = Today();
    if (selector == routeItem) {
        // The route range is turned into a custom one. If it stayed on the route item,
        // ShowChartSettings would calculate the days from the route again and overwrite the
        // extension made below. When the route gives no dates, the stored days are kept.
        c.SetInt(kCfgDateDepIndex, customItem);
        double first = 0.0, last = 0.0;
        if (WpDlg && WpDlg->GetRouteDateRange(first, last)) {
            start = std::floor(first);
            stop = std::floor(last);
        }
    }
    // Only the end that today lies beyond is moved. A period of days 100 to 110 becomes 100 to 115
    // on day 115, and 95 to 110 on day 95.
    if (today < start)
        start = today;
    else if (today > stop)
        stop = today;
    // The days must be in the table before ShowChartSettings runs, since for a custom range the
    // pickers are filled from there.
    c.SetFloat(kCfgDateDepStart, start);
    c.SetFloat(kCfgDateDepStop, stop);
    ShowChartSettings();
    RequestDisplayApply();
    RequestChartRefresh();
    return true;
}

// Data flows in two directions here. A custom range goes from the table to the pickers, while any
// other choice is calculated and written to both. The result is true when a picker or a stored day
// changed, which tells ShowChartSettings to repaint.
bool TForm1::ApplyDateDependentPeriod()
{
    TChartSettingsPanel* p = pnCSMain;
    if (!p || !MapConfigs.CurrentMapConfig)
        return false;
    Showing showing(p);
    bool result = false;
    try {
        TMapConfig& c = *MapConfigs.CurrentMapConfig;
        const double today = Today();
        // Changes the picker only, never the table. With zeroIsDayOne, a stored 0 is shown as day
        // 1; the review period uses this, the date-dependent one does not.
        const auto showStored = [&](QDateEdit* picker, int id, bool zeroIsDayOne) {
            double day = c.GetFloat(id);
            if (zeroIsDayOne && day == 0.0)
                day = 1.0;
            if (PickerDay(picker) != std::floor(day)) {
                SetPickerDay(picker, day);
                result = true;
            }
        };
        // Picker and table are both compared, so a mismatch in either one rewrites the two
        // together. The lambda's own return value lets the caller react to this one date, while
        // result gathers all changes.
        const auto store = [&](QDateEdit* picker, int id, double day) {
            if (PickerDay(picker) != day || c.GetFloat(id) != day) {
                SetPickerDay(picker, day);
                c.SetFloat(id, day);
                result = true;
                return true;
            }
            return false;
        };
        // A loaded, accepted route is checked against the charts of the new period.
        const auto recheckRoute = [] {
            if (CurrentRoute && CurrentRoute->id != 0 && CurrentRoute->mode == kRouteReady)
                CurrentRoute->recheck = true;
        };

        const int dateItem = p->cbCSDateDep->currentIndex();
        const int last = p->cbCSDateDep->count() - 1;
        // The second test requires a filled list. In an empty one the current index and count
        // minus one are both -1 and would pass for the custom entry.
        if (dateItem == last && last == kPeriodItems - 1) {
            showStored(p->dtpCSDateDepStart, kCfgDateDepStart, false);
            showStored(p->dtpCSDateDepStop, kCfgDateDepStop, false);
        } else {
            // Today alone is the period when nothing else applies, such as with no entry selected
            // or a route without dates.
            double start = today, stop = today;
            // "route date range": the days of the route in the route editor, when it gives them.
            double first = 0.0, lastDay = 0.0;
            if (dateItem == kPeriodItems - 2 && WpDlg && WpDlg->GetRouteDateRange(first, lastDay)) {
                start = std::floor(first);
                stop = std::floor(lastDay);
            }
            if (dateItem >= 0 && dateItem <= 8)
                stop = today + kDateDepDays[dateItem];
            if (store(p->dtpCSDateDepStart, kCfgDateDepStart, start))
                recheckRoute();
            if (store(p->dtpCSDateDepStop, kCfgDateDepStop, stop))
                recheckRoute();
        }

        const int updateItem = p->cbCSUpdate->currentIndex();
        // With the review off, or no entry selected, the stored review days stay as they were.
        if (updateItem > 0) {
            if (updateItem == p->cbCSUpdate->count() - 1 && updateItem == kPeriodItems - 1) {
                showStored(p->dtpCSUpdateStart, kCfgUpdRevStart, true);
                showStored(p->dtpCSUpdateStop, kCfgUpdRevStop, true);
                SetEnabled(p->dtpCSUpdateStart, true);
                SetEnabled(p->dtpCSUpdateStop, true);
            } else if (updateItem <= 9) {
                // These pickers are locked because their dates follow from the entry: item 4 gives
                // today minus 21 up to today. Unlike the date-dependent period, a new review
                // period does not ask for a route recheck.
                SetEnabled(p->dtpCSUpdateStart, false);
                SetEnabled(p->dtpCSUpdateStop, false);
                store(p->dtpCSUpdateStart, kCfgUpdRevStart, today - kUpdateDays[updateItem]);
                store(p->dtpCSUpdateStop, kCfgUpdRevStop, today);
            }
        }
    } catch (...) {
        // The result so far stands.
    }
    return result;
}

void ApplyChartSettingsLanguage(const QString& languageFile)
{
    IniLoad status = IniLoad::Ok;
    // If the file cannot be loaded, the tables and the panel keep their present texts.
    const IniDocument language = LoadIniDocument(languageFile, &status);
    if (status == IniLoad::Ok)
        ApplyChartSettingsLanguage(language);
}

void ApplyChartSettingsLanguage(const IniDocument& language)
{
    // The tables come before the panel, which copies its labels and descriptions from the current
    // one. Without a main window only the tables are translated.
    for (TMapConfig& table : MapConfigs.MapConfigPresets)
        table.LoadTexts(&language);
    if (Form1) {
        Form1->LoadChartSettingsTexts(&language);
        // The text loading leaves the settings alone, so the values and the calculated periods are
        // shown in a second step.
        Form1->ShowChartSettings();
    }
}
