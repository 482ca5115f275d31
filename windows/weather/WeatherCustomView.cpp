// The custom view of the weather window: the class shown as area fill, as lines (two), as values, and the
// arrows of wind and waves, alarm zones and cyclones, each set on its own.
#include "windows/weather/WeatherDlg2.h"

#include "common/NamedControl.h"
#include "settings/TranslatedMessage.h"
#include "weather/WeatherManager2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {

QComboBox* CustomList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    return list;
}

// The class a list shows; 0 for "Off" or nothing.
std::int32_t Shown(const QComboBox* list)
{
    // An empty list has index -1 and counts as Off.
    return list->currentIndex() < 0 ? 0 : list->currentData().toInt();
}

// A disabled box counts as off even if its check mark is still set.
bool IsOn(const QCheckBox* box)
{
    return box->isEnabled() && box->isChecked();
}

// The button names the view a click leads to: with the easy view shown it reads "Custom".
QString ViewModeCaption(bool easyShown)
{
    return easyShown ? QString::fromStdString(LanguageText("WeatherDlg", "10c", "Custom"))
                     : QString::fromStdString(LanguageText("WeatherDlg", "10e", "Easy"));
}

} // namespace

// Adds its page to PageControlVisibility, which must exist by then; FillCustomView enters the
// classes later.
void TWeatherDlg2::BuildCustomView()
{
    TabSheetVisCustom = new QWidget;
    TabSheetVisCustom->setObjectName(QStringLiteral("TabSheetVisCustom"));
    auto* grid = new QGridLayout(TabSheetVisCustom);
    cmbCustomArea = CustomList(TabSheetVisCustom, "cmbCustomArea");
    cmbCustomLines1 = CustomList(TabSheetVisCustom, "cmbCustomLines1");
    cmbCustomLines2 = CustomList(TabSheetVisCustom, "cmbCustomLines2");
    cmbCustomValues = CustomList(TabSheetVisCustom, "cmbCustomValues");
    const std::pair<const char*, QComboBox*> lists[] = {{"Area Fill", cmbCustomArea},
                                                       {"Lines 1", cmbCustomLines1},
                                                       {"Lines 2", cmbCustomLines2},
                                                       {"Values", cmbCustomValues}};
    int row = 0;
    for (const auto& [caption, list] : lists) {
        auto* label = new QLabel(QString::fromLatin1(caption), TabSheetVisCustom);
        label->setObjectName(list->objectName().replace(QStringLiteral("cmb"), QStringLiteral("lbl")));
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1);
        ++row;
    }
    auto* arrows = new QLabel(QStringLiteral("Arrows:"), TabSheetVisCustom);
    arrows->setObjectName(QStringLiteral("lblCustomArrows"));
    chbCustomWind = Named<QCheckBox>(TabSheetVisCustom, "chbCustomWind", "Wind");
    chbCustomTotalWaves = Named<QCheckBox>(TabSheetVisCustom, "chbCustomTotalWaves", "Waves");
    chbCustomSwell = Named<QCheckBox>(TabSheetVisCustom, "chbCustomSwell", "Swell");
    chbCustomAlarms = Named<QCheckBox>(TabSheetVisCustom, "chbCustomAlarms", "Alarms");
    chbCustomCyclones = Named<QCheckBox>(TabSheetVisCustom, "chbCustomCyclones", "Cyclones");
    grid->addWidget(arrows, 0, 2);
    grid->addWidget(chbCustomWind, 1, 2);
    grid->addWidget(chbCustomTotalWaves, 2, 2);
    grid->addWidget(chbCustomSwell, 3, 2);
    grid->addWidget(chbCustomAlarms, 1, 3);
    grid->addWidget(chbCustomCyclones, 2, 3);
    PageControlVisibility->addWidget(TabSheetVisCustom);

    // Refilling the lists changes their index and fires these signals; UpdatingViewControls keeps
    // that from being applied like a choice of the operator.
    for (QComboBox* list : {cmbCustomArea, cmbCustomLines1, cmbCustomLines2})
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            if (!UpdatingViewControls)
                ApplyCustomView();
        });
    // This list also decides which arrow boxes can be used, so it goes through
    // CustomValuesChanged, which applies the view afterwards.
    connect(cmbCustomValues, &QComboBox::currentIndexChanged, this, [this] {
        if (!UpdatingViewControls)
            CustomValuesChanged();
    });
    // setChecked does not emit clicked, so code that changes a box has to apply the view itself.
    for (QCheckBox* box : {chbCustomWind, chbCustomTotalWaves, chbCustomSwell, chbCustomAlarms, chbCustomCyclones})
        connect(box, &QCheckBox::clicked, this, [this] {
            if (!UpdatingViewControls)
                ApplyCustomView();
        });
}

// Sets the controls from Params, which FillViewControls reads beforehand, and leaves Params
// unchanged. Every control starts as off; each loaded class then adds its entries and switches on
// what it shows.
void TWeatherDlg2::FillCustomView()
{
    for (QComboBox* list : {cmbCustomArea, cmbCustomLines1, cmbCustomLines2, cmbCustomValues}) {
        list->clear();
        list->addItem(QStringLiteral("Off"), 0);
        list->setCurrentIndex(0);
    }
    for (QCheckBox* box : {chbCustomWind, chbCustomTotalWaves, chbCustomSwell, chbCustomAlarms, chbCustomCyclones}) {
        box->setEnabled(false);
        box->setChecked(false);
    }
    // Only a list still on Off takes a selection, so the first shown class in the order of Params
    // wins and later ones are merely listed.
    const auto add = [](QComboBox* list, const TWParam& p, bool show) {
        list->addItem(QString::fromStdString(p.name), p.paramClass);
        if (show && list->currentIndex() == 0)
            list->setCurrentIndex(list->count() - 1);
    };
    for (const TWParam& p : Params) {
        if (!p.filled)
            continue;
        const std::int32_t c = p.paramClass;
        if (p.allowsArea && c != 15)
            add(cmbCustomArea, p, p.active && p.area);
        if (p.allowsLines && c != 16) {
            const bool first = p.active && p.lines && cmbCustomLines1->currentIndex() == 0;
            add(cmbCustomLines1, p, first);
            add(cmbCustomLines2, p, p.active && p.lines && !first);
        }
        // A class that cannot show values counts as chosen when its points are on; ApplyCustomView
        // likewise gives it points and leaves values off.
        if (p.allowsPoints && c != 2 && c != 15 && c != 17)
            add(cmbCustomValues, p, p.active && (p.values || (p.points && !p.allowsValues)));
        QCheckBox* arrow = c == 4 ? chbCustomWind : c == 8 ? chbCustomSwell : c == 10 ? chbCustomTotalWaves : nullptr;
        if (arrow) {
            arrow->setEnabled(true);
            arrow->setChecked(p.active && p.points && !p.values);
        }
        if (c == 15) {
            chbCustomAlarms->setEnabled(true);
            chbCustomAlarms->setChecked(p.active && p.area);
        }
        // Class 17 alone decides the check mark, while ApplyCustomView switches classes 16 and 17
        // together from it.
        if (c == 17) {
            chbCustomCyclones->setEnabled(true);
            chbCustomCyclones->setChecked(p.active && p.points);
        }
    }
}

void TWeatherDlg2::CustomValuesChanged()
{
    // A class shown as values has no arrows.
    const std::int32_t c = Shown(cmbCustomValues);
    for (auto [arrowClass, box] : {std::pair{4, chbCustomWind}, std::pair{8, chbCustomSwell},
                                   std::pair{10, chbCustomTotalWaves}}) {
        // With class 8 chosen as values, Swell is unchecked and disabled. Unchecking applies
        // nothing by itself, so the view is applied once, after the loop.
        if (c == arrowClass)
            box->setChecked(false);
        box->setEnabled(c != arrowClass);
    }
    ApplyCustomView();
}

void TWeatherDlg2::ApplyCustomView()
{
    WeatherManager2* m = WeatherManager;
    if (!m || !m->IsDataLoaded() || Params.empty())
        return;
    const std::int32_t area = Shown(cmbCustomArea), lines1 = Shown(cmbCustomLines1), lines2 = Shown(cmbCustomLines2),
                       values = Shown(cmbCustomValues);
    for (TWParam& p : Params) {
        if (!p.filled)
            continue;
        const std::int32_t c = p.paramClass;
        p.active = p.area = p.lines = p.points = p.values = false;
        if (p.allowsArea && area == c)
            p.active = p.area = true;
        if (p.allowsLines && (lines1 == c || lines2 == c))
            p.active = p.lines = true;
        if (p.allowsPoints && values == c) {
            p.active = p.points = true;
            p.values = p.allowsValues;
        }
        // The high and low markers follow the isobars.
        if (c == 2 && (lines1 == 1 || lines2 == 1))
            p.active = p.points = true;
        QCheckBox* arrow = c == 4 ? chbCustomWind : c == 8 ? chbCustomSwell : c == 10 ? chbCustomTotalWaves : nullptr;
        // Arrows are points without values, so a class the values list already shows as values is
        // left alone.
        if (arrow && IsOn(arrow) && !p.values)
            p.active = p.points = true;
        if (c == 15 && IsOn(chbCustomAlarms))
            p.active = p.area = true;
        // One box drives two classes: 16 as lines and 17 as points.
        if (c == 16 && IsOn(chbCustomCyclones))
            p.active = p.lines = true;
        if (c == 17 && IsOn(chbCustomCyclones))
            p.active = p.points = true;
    }
    m->ApplyParams(&Params, true);
}

void TWeatherDlg2::btnViewModeClick()
{
    // Switching views applies nothing: the new view shows what the other one left.
    const bool toCustom = PageControlVisibility->currentWidget() == TabSheetVisEasy;
    if (!sbtLegend->isChecked() && !sbtUnits->isChecked() && !sbtTimeline->isChecked() && !sbtAlarms->isChecked())
        PlaceAtBottom(width(), 255);
    // Only the view being opened is refilled, from settings read afresh, so it picks up what was
    // applied in the other one.
    FillViewControls(!toCustom, toCustom);
    PageControlVisibility->setCurrentWidget(toCustom ? TabSheetVisCustom : TabSheetVisEasy);
    btnViewMode->setText(ViewModeCaption(!toCustom));
}

void TWeatherDlg2::ShowEasyView()
{
    PageControlVisibility->setCurrentWidget(TabSheetVisEasy);
    btnViewMode->setText(ViewModeCaption(true));
}
