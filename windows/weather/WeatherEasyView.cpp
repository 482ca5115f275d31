// The easy view of the weather window: eight toggle buttons of fixed meaning that set the drawing forms of
// the loaded parameters together, so that the usual combinations stay readable on the chart.
#include "windows/weather/WeatherDlg2.h"

#include "weather/WeatherManager2.h"

#include <QGridLayout>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// A disabled button counts as released whatever its check state, so a parameter without data
// cannot influence how the others are drawn.
bool Pressed(const QToolButton* b)
{
    return b->isEnabled() && b->isChecked();
}

} // namespace

void TWeatherDlg2::BuildEasyView()
{
    auto* grid = new QGridLayout(TabSheetVisEasy);
    // Each row pairs the address of the member that receives the button with its caption and
    // object name. The buttons start disabled; FillEasyView enables those that have data.
    const std::pair<QToolButton**, std::pair<const char*, const char*>> buttons[] = {
        {&sbtEasyPres, {"Pressure", "sbtEasyPres"}},   {&sbtEasyWind, {"Wind", "sbtEasyWind"}},
        {&sbtEasyWaves, {"Waves", "sbtEasyWaves"}},    {&sbtEasyTemp, {"Temp.", "sbtEasyTemp"}},
        {&sbtEasyClouds, {"Clouds", "sbtEasyClouds"}}, {&sbtEasyRain, {"Rain/Snow", "sbtEasyRain"}},
        {&sbtEasyAlarms, {"Alarms", "sbtEasyAlarms"}}, {&sbtEasyCyclones, {"Cyclones", "sbtEasyCyclones"}},
    };
    int n = 0;
    for (const auto& [member, texts] : buttons) {
        auto* b = new QToolButton(TabSheetVisEasy);
        b->setObjectName(QString::fromLatin1(texts.second));
        b->setText(QString::fromLatin1(texts.first));
        b->setCheckable(true);
        b->setEnabled(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Four buttons per row: the sixth one, with n = 5, lands in row 1, column 1.
        grid->addWidget(b, n / 4, n % 4);
        // The button is captured by value because the loop variable is gone when the click
        // arrives. The clicked signal stays silent on setChecked, so code can change the buttons
        // without coming back here.
        connect(b, &QToolButton::clicked, this, [this, b] { EasyButtonClicked(b); });
        *member = b;
        ++n;
    }
}

// Derives the buttons from the parameters, the reverse of ApplyEasyView. Buttons are reset first,
// so one whose parameter is no longer filled ends up disabled and released.
void TWeatherDlg2::FillEasyView()
{
    for (QToolButton* b : {sbtEasyPres, sbtEasyWind, sbtEasyWaves, sbtEasyTemp, sbtEasyClouds, sbtEasyRain,
                           sbtEasyAlarms, sbtEasyCyclones}) {
        b->setEnabled(false);
        b->setChecked(false);
    }
    for (const TWParam& p : Params) {
        if (!p.filled)
            continue;
        QToolButton* b = nullptr;
        bool down = false;
        // Each class is judged by the form that ApplyEasyView gives it whenever its button is
        // down. Pressure is read from its lines, for example, because its fill depends on the
        // other buttons. Classes 2 and 16 follow a button of another class and are skipped here.
        switch (p.paramClass) {
        case 1:
            b = sbtEasyPres, down = p.lines;
            break;
        case 3:
            b = sbtEasyTemp, down = p.area;
            break;
        case 4:
            b = sbtEasyWind, down = p.points;
            break;
        case 6:
            b = sbtEasyRain, down = p.area;
            break;
        case 10:
            b = sbtEasyWaves, down = p.area;
            break;
        case 12:
            b = sbtEasyClouds, down = p.area;
            break;
        case 15:
            b = sbtEasyAlarms, down = p.area;
            break;
        case 17:
            b = sbtEasyCyclones, down = p.points;
            break;
        default:
            continue;
        }
        b->setEnabled(true);
        b->setChecked(p.active && down);
    }
}

void TWeatherDlg2::EasyButtonClicked(QToolButton* button)
{
    if (UpdatingViewControls)
        return;
    // The area fills hide one another; clouds and rain may share the chart while nothing else is shown.
    std::vector<QToolButton*> up;
    // With wind down, pressing rain releases clouds as well; with none of these four down, rain
    // and clouds can both stay pressed.
    const bool othersDown = sbtEasyWind->isChecked() || sbtEasyPres->isChecked() ||
                            sbtEasyAlarms->isChecked() || sbtEasyCyclones->isChecked();
    if (button == sbtEasyWaves)
        up = {sbtEasyTemp, sbtEasyClouds, sbtEasyRain};
    else if (button == sbtEasyTemp)
        up = {sbtEasyWaves, sbtEasyClouds, sbtEasyRain};
    else if (button == sbtEasyClouds)
        up = othersDown ? std::vector{sbtEasyTemp, sbtEasyWaves, sbtEasyRain}
                        : std::vector{sbtEasyTemp, sbtEasyWaves};
    else if (button == sbtEasyRain)
        up = othersDown ? std::vector{sbtEasyTemp, sbtEasyWaves, sbtEasyClouds}
                        : std::vector{sbtEasyTemp, sbtEasyWaves};
    for (QToolButton* b : up)
        b->setChecked(false);
    ApplyEasyView();
}

// Turns the button states into drawing forms for the filled parameters and hands the whole set to
// the manager. Nothing happens until data is loaded.
void TWeatherDlg2::ApplyEasyView()
{
    WeatherManager2* m = WeatherManager;
    if (!m || !m->IsDataLoaded() || Params.empty())
        return;
    const bool pres = Pressed(sbtEasyPres), wind = Pressed(sbtEasyWind), waves = Pressed(sbtEasyWaves),
               temp = Pressed(sbtEasyTemp), clouds = Pressed(sbtEasyClouds), rain = Pressed(sbtEasyRain),
               alarms = Pressed(sbtEasyAlarms), cyclones = Pressed(sbtEasyCyclones);
    const auto count = [](std::initializer_list<bool> l) { return std::count(l.begin(), l.end(), true); };
    // True when exactly one of these six is pressed; alarms and cyclones do not count. Pressure
    // alone is also drawn as a fill, while pressure with wind makes two and leaves pressure with
    // its lines.
    const bool single = count({pres, wind, waves, temp, clouds, rain}) == 1;
    // Keeps two sets of lines from crossing: with pressure and temperature both pressed,
    // temperature loses its lines and keeps its fill, while pressure keeps its lines.
    const bool oneOfPresWavesTemp = count({pres, waves, temp}) == 1;
    // Waves show their points only while wind is released, since wind draws points too.
    const bool oneOfWindWaves = count({wind, waves}) == 1;
    const bool areaButton = waves || temp || clouds || rain;
    for (TWParam& p : Params) {
        if (!p.filled)
            continue;
        // Everything is switched off first, so a filled parameter whose class has no case below
        // ends up hidden, and values stay off for all filled ones.
        p.active = p.area = p.lines = p.points = p.values = false;
        const auto show = [&p](bool shown, bool area, bool lines, bool points) {
            p.active = shown;
            p.area = shown && area;
            p.lines = shown && lines;
            p.points = shown && points;
        };
        switch (p.paramClass) {
        case 1:
            show(pres, single, true, false);
            break;
        case 2:
            show(pres, false, false, true);
            break;
        case 3:
            show(temp, true, oneOfPresWavesTemp, false);
            break;
        case 4:
            // The wind fill gives way as soon as a button with an area fill is pressed; the points
            // remain.
            show(wind, !areaButton, false, true);
            break;
        case 6:
            show(rain, true, false, false);
            break;
        case 10:
            show(waves, true, oneOfPresWavesTemp, oneOfWindWaves);
            break;
        case 12:
            show(clouds, true, false, false);
            break;
        case 15:
            show(alarms, true, false, false);
            break;
        // Classes 16 and 17 share the cyclone button, one contributing the lines and the other the
        // points.
        case 16:
            show(cyclones, false, true, false);
            break;
        case 17:
            show(cyclones, false, false, true);
            break;
        default:
            break;
        }
    }
    m->ApplyParams(&Params, true);
}
