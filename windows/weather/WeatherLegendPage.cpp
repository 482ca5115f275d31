// The weather window's legend page: the colour scale picture of one weather parameter, from the pictures
// delivered in the program's Weatherlegend folder.
#include "windows/weather/WeatherDlg2.h"

#include "platform/win/ProgramFolder.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherUnits.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The picture file of a class in a unit; empty when there is none.
QString LegendFile(std::int32_t c, std::int32_t units, bool windInKnots)
{
    // Classes 1 and 2 share a picture, and so do 16 and 17. A number without a case, such as 9, 11
    // or 15, gives an empty name, which LoadLegendPicture takes as nothing to load.
    switch (c) {
    case 1:
    case 2:
        return QStringLiteral("pressure.png");
    case 3:
        return QStringLiteral("temp.png");
    case 4:
        // The knots flag outranks the unit: with it set, even wunit::Mph gives wind_kn.png.
        if (windInKnots)
            return QStringLiteral("wind_kn.png");
        // Unit 0 means that no unit was read. ShowLegendPage passes it on purpose, and
        // cmbLegendChange keeps it when the manager is not initialized.
        switch (units) {
        case 0:
        case wunit::Knots:
            return QStringLiteral("wind_kn.png");
        case wunit::Mph:
            return QStringLiteral("wind_mph.png");
        case wunit::MetresPerSecond:
            return QStringLiteral("wind_ms.png");
        case wunit::Beaufort:
            return QStringLiteral("wind_bft.png");
        default:
            return {};
        }
    case 5:
        return QStringLiteral("current.png");
    case 6:
        return QStringLiteral("rain.png");
    case 7:
        return QStringLiteral("ice.png");
    case 8:
        return QStringLiteral("swell.png");
    case 10:
        return QStringLiteral("waves.png");
    case 12:
        return QStringLiteral("clouds.png");
    case 13:
        return QStringLiteral("seatemp.png");
    case 14:
        return QStringLiteral("waterlevel.png");
    case 16:
    case 17:
        return QStringLiteral("cyclones.png");
    default:
        return {};
    }
}

} // namespace

void TWeatherDlg2::BuildLegendPage()
{
    // The widgets have the page as parent, so Qt deletes them with it.
    auto* column = new QVBoxLayout(TabSheetLegend);
    auto* row = new QHBoxLayout;
    lblShowLegend = new QLabel(QStringLiteral("Show Chart Legend for"), TabSheetLegend);
    lblShowLegend->setObjectName(QStringLiteral("lblShowLegend"));
    cmbLegend = new QComboBox(TabSheetLegend);
    cmbLegend->setObjectName(QStringLiteral("cmbLegend"));
    row->addWidget(lblShowLegend);
    row->addWidget(cmbLegend);
    row->addStretch(1);
    ImageLegend = new QLabel(TabSheetLegend);
    ImageLegend->setObjectName(QStringLiteral("ImageLegend"));
    ImageLegend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addLayout(row);
    column->addWidget(ImageLegend, 1);
    // Each index change loads a picture, including changes made by code, hence the signal blocker
    // in ShowLegendPage.
    connect(cmbLegend, &QComboBox::currentIndexChanged, this, [this] { cmbLegendChange(); });
}

void TWeatherDlg2::ShowLegendPage()
{
    // The list's first item is chosen here without its change handler: a wind legend shows knots until then.
    const QSignalBlocker quiet(cmbLegend);
    cmbLegend->clear();
    WeatherManager2* m = WeatherManager;
    if (m && m->IsDataLoaded() && !Params.empty()) {
        // Classes 2 and 16 would repeat the pictures of 1 and 17, and 9, 11 and 15 have none. The
        // class number travels as item data, so the later lookup does not depend on the name.
        for (const TWParam& p : Params)
            if (p.filled && p.paramClass != 2 && p.paramClass != 9 && p.paramClass != 11 &&
                p.paramClass != 15 && p.paramClass != 16)
                cmbLegend->addItem(QString::fromStdString(p.name), p.paramClass);
        // Loaded data without a listable parameter leaves the list empty and the former picture in
        // place; the fixed list is not used then.
        if (cmbLegend->count() == 0)
            return;
    } else {
        // Without loaded data the page still offers a legend for each of these classes, all of
        // which have a case in LegendFile.
        const std::pair<const char*, std::int32_t> fixed[] = {
            {"Pressure", 1},     {"Temperature", 3},   {"Wind", 4},         {"Current", 5},
            {"Rain/Snow", 6},    {"Ice Consentr.", 7}, {"Swell Waves", 8},  {"Total Waves", 10},
            {"Cloud Cover", 12}, {"Sea Temp.", 13},    {"Water Level", 14}, {"Cyclones", 17},
        };
        for (const auto& [name, c] : fixed)
            cmbLegend->addItem(QString::fromLatin1(name), c);
    }
    cmbLegend->setCurrentIndex(0);
    // Loaded directly because the blocked signals keep cmbLegendChange from running.
    LoadLegendPicture(cmbLegend->currentData().toInt(), 0);
}

void TWeatherDlg2::cmbLegendChange()
{
    // An emptied list reports index -1, which carries no class.
    if (cmbLegend->currentIndex() < 0)
        return;
    const std::int32_t c = cmbLegend->currentData().toInt();
    std::int32_t units = 0;
    if (WeatherManager && WeatherManager->IsInitialized())
        WeatherManager->GetParamUnits(c, &units);
    LoadLegendPicture(c, units);
}

void TWeatherDlg2::LoadLegendPicture(std::int32_t c, std::int32_t units)
{
    // Without a weather manager the flag counts as set, so wind falls back to the knots picture.
    const QString name = LegendFile(c, units, !WeatherManager || WeatherManager->GetWindInKnots());
    // A class or unit without a picture leaves the label as it was.
    if (name.isEmpty())
        return;
    // A missing or unreadable picture keeps the one shown.
    QPixmap picture;
    if (picture.load(ProgramPath(QStringLiteral("Weatherlegend/") + name)))
        ImageLegend->setPixmap(picture);
}
