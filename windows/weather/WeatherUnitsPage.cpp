// The weather window's units page: one list per group of weather parameters that share a display unit, and
// whether wind arrows are drawn in knots whatever the wind unit.
#include "windows/weather/WeatherDlg2.h"

#include "weather/WeatherManager2.h"
#include "weather/WeatherUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <vector>

namespace {

// One list: its items with their unit codes, the classes it sets (in order), the code for an index it does
// not know, the class whose unit it shows, and the classes whose display it refreshes when shown.
struct UnitGroup {
    // Also the list's object name, by which GroupOf finds the group again.
    const char* name;
    const char* label;
    // Item order is the list's index order: UnitListChanged uses the current index to look up the
    // code here.
    std::vector<std::pair<const char*, std::int32_t>> items;
    std::vector<std::int32_t> classes;
    std::int32_t fallback;
    std::int32_t shownFrom;
    // May be empty, as for cyclone wind, whose unit change then never applies the parameters
    // again.
    std::vector<std::int32_t> refreshed;
};

// BuildUnitsPage pairs these groups with the dialog's list members by position, so the order here
// and there must match.
const std::vector<UnitGroup>& Groups()
{
    using namespace wunit;
    static const std::vector<UnitGroup> groups = {
        {"WUcmbTemp",
         "Temperature",
         {{"Celsius", Celsius}, {"Fahrenheit", Fahrenheit}, {"Kelvin", Kelvin}},
         {3, 11, 13},
         Celsius,
         3,
         {3, 13}},
        {"WUcmbSpeedCurrent",
         "Current Speed",
         {{"Knots", Knots}, {"M/s", MetresPerSecond}, {"Cm/s", CmPerSecond}},
         {5},
         Knots,
         5,
         {5}},
        {"WUcmbSpeedWind",
         "Wind Speed",
         {{"Knots", Knots}, {"Mph", Mph}, {"M/s", MetresPerSecond}, {"Beaufort", Beaufort}},
         {4},
         MetresPerSecond,
         4,
         {4}},
        {"WUcmbCyclone",
         "Cyclone Wind",
         {{"Knots", Knots}, {"Mph", Mph}, {"M/s", MetresPerSecond}},
         {17, 16},
         MetresPerSecond,
         17,
         {}},
        {"WUcmbPressure", "Pressure", {{"hPa", hPa}, {"mmHg", mmHg}}, {1, 2}, hPa, 1, {1}},
        {"WUcmbHeights", "Heights", {{"Meters", Metres}, {"Feet", Feet}}, {10, 8, 9}, Metres, 10, {10, 8}},
        {"WUcmbRain",
         "Rain/Snow",
         {{"Millimeters", Millimetres}, {"Inches", Inches}},
         {6},
         Millimetres,
         6,
         {6}},
    };
    return groups;
}

// The pointer stays valid because the table is static and never changes. Null when no group bears
// the list's object name.
const UnitGroup* GroupOf(const QComboBox* list)
{
    for (const UnitGroup& g : Groups())
        if (list->objectName() == QLatin1String(g.name))
            return &g;
    return nullptr;
}

// Reads back the pointer that BuildUnitsPage stored as a property of the list.
QLabel* LabelOf(const QComboBox* list)
{
    return list->property("label").value<QLabel*>();
}

} // namespace

void TWeatherDlg2::BuildUnitsPage()
{
    auto* grid = new QGridLayout(TabSheetUnits);
    // In the order of Groups(): the group at position n fills the member at position n, so a group
    // added or moved there needs the same change here.
    QComboBox** members[] = {&WUcmbTemp,     &WUcmbSpeedCurrent, &WUcmbSpeedWind, &WUcmbCyclone,
                             &WUcmbPressure, &WUcmbHeights,      &WUcmbRain};
    int n = 0;
    for (const UnitGroup& g : Groups()) {
        auto* label = new QLabel(QString::fromLatin1(g.label), TabSheetUnits);
        // WUcmbTemp gives WUlblTemp.
        label->setObjectName(
            QString::fromLatin1(g.name).replace(QStringLiteral("cmb"), QStringLiteral("lbl")));
        auto* list = new QComboBox(TabSheetUnits);
        list->setObjectName(QString::fromLatin1(g.name));
        list->setProperty("label", QVariant::fromValue(label));
        for (const auto& [text, code] : g.items)
            list->addItem(QString::fromLatin1(text), code);
        // Four groups to a column pair, label left and list right: n = 5 (heights) lands in row 1,
        // columns 2 and 3.
        grid->addWidget(label, n % 4, (n / 4) * 2);
        grid->addWidget(list, n % 4, (n / 4) * 2 + 1);
        // Connected after the items are added, since the first item added to an empty list makes
        // it current and would run the handler.
        connect(list, &QComboBox::currentIndexChanged, this, [this, list] { UnitListChanged(list); });
        *members[n] = list;
        ++n;
    }
    WUchbWindKnots = new QCheckBox(QStringLiteral("Detailed Wind Arrows (Knots)"), TabSheetUnits);
    WUchbWindKnots->setObjectName(QStringLiteral("WUchbWindKnots"));
    // Takes the cell an eighth group (n = 7) would get.
    grid->addWidget(WUchbWindKnots, 3, 2, 1, 2);
    // The empty row 4 takes the spare height, keeping the rows above together at the top.
    grid->setRowStretch(4, 1);
    connect(WUchbWindKnots, &QCheckBox::toggled, this, [this] { WUchbWindKnotsClick(); });
}

void TWeatherDlg2::ShowUnitsPage()
{
    const std::vector<QComboBox*> lists = {WUcmbTemp,     WUcmbSpeedCurrent, WUcmbSpeedWind, WUcmbCyclone,
                                           WUcmbPressure, WUcmbHeights,      WUcmbRain};
    WeatherManager2* m = WeatherManager;
    // Setting an index runs UnitListChanged at once; the flag makes it return, so showing a unit
    // doesn't write it back to the manager.
    SettingUnits = true;
    if (m && m->IsInitialized()) {
        for (QComboBox* list : lists) {
            list->setEnabled(true);
            LabelOf(list)->setEnabled(true);
        }
        WUchbWindKnots->setEnabled(true);
        // The box's own handler runs when its state changes: the flag goes to the manager as it is.
        SettingUnits = false;
        WUchbWindKnots->setChecked(m->GetWindInKnots());
        SettingUnits = true;
        for (QComboBox* list : lists) {
            std::int32_t code = 0;
            // One class stands for the whole group: heights shows the unit of class 10, though 8
            // and 9 are set with it.
            m->GetParamUnits(GroupOf(list)->shownFrom, &code);
            // A unit the list does not offer leaves it as it was.
            if (const int i = list->findData(code); i >= 0)
                list->setCurrentIndex(i);
        }
    } else {
        for (QComboBox* list : lists) {
            // Index -1 leaves nothing selected while there is no initialized manager to ask.
            list->setCurrentIndex(-1);
            list->setEnabled(false);
            LabelOf(list)->setEnabled(false);
        }
        WUchbWindKnots->setEnabled(false);
    }
    SettingUnits = false;
}

void TWeatherDlg2::UnitListChanged(QComboBox* list)
{
    WeatherManager2* m = WeatherManager;
    const UnitGroup* g = GroupOf(list);
    if (SettingUnits || !g || !m || !m->IsInitialized())
        return;
    const int i = list->currentIndex();
    // On wind speed, index 1 gives Mph, while -1 gives the fallback MetresPerSecond, which isn't
    // the first item.
    const std::int32_t code = i >= 0 && i < static_cast<int>(g->items.size())
                                  ? g->items[static_cast<std::size_t>(i)].second
                                  : g->fallback;
    for (std::int32_t c : g->classes)
        m->SetParamUnits(c, code);
    // The units are already set by now, so a choice made before data is loaded still reaches the
    // manager.
    if (!m->IsDataLoaded())
        return;
    m->GetLoadedParams(&Params);
    // One active class is enough: the parameters are applied once at most, however many classes
    // match.
    for (std::int32_t c : g->refreshed)
        if (m->IsParamActive(c)) {
            m->ApplyParams(&Params, true);
            break;
        }
    // Runs for the last known position even if no refreshed class was active.
    if (cursorKnown_)
        CursorAt(cursorLon_, cursorLat_);
}

void TWeatherDlg2::WUchbWindKnotsClick()
{
    WeatherManager2* m = WeatherManager;
    if (SettingUnits || !m)
        return;
    // Set before the data check, so the flag is kept even with nothing loaded; class 4 below is
    // the one the wind speed list sets.
    m->SetWindInKnots(WUchbWindKnots->isChecked());
    if (m->IsDataLoaded() && m->IsParamActive(4))
        m->ApplyParams(&Params, true);
}
