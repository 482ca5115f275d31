// weatherlegend <output folder>
// Writes the legend pictures of the weather window's legend page: for each weather parameter a colour scale
// with the values at its ends and between, in the colours the weather layer fills areas with (blue low to
// red high over the same ranges). Run it again when the layer's ranges or colours change and commit what it
// writes to weather/Weatherlegend/.
#include "weather/WeatherUnits.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct Scale {
    const char* file;
    const char* title;
    std::int32_t native, shown; // unit codes: the data's and the picture's
    double low, high;           // native unit, ends of the colour ramp
};

constexpr Scale kScales[] = {
    {"pressure.png", "Pressure (hPa), isobars every 4 hPa", wunit::Pascal, wunit::hPa, 96000, 105000},
    {"temp.png",
     "Air temperature (\xC2\xB0"
     "C)",
     wunit::Kelvin, wunit::Celsius, 243.15, 313.15},
    {"wind_kn.png", "Wind speed (knots)", wunit::MetresPerSecond, wunit::Knots, 0, 30},
    {"wind_mph.png", "Wind speed (mph)", wunit::MetresPerSecond, wunit::Mph, 0, 30},
    {"wind_ms.png", "Wind speed (m/s)", wunit::MetresPerSecond, wunit::MetresPerSecond, 0, 30},
    {"wind_bft.png", "Wind force (Beaufort)", wunit::MetresPerSecond, wunit::Beaufort, 0, 30},
    {"current.png", "Current speed (knots)", wunit::MetresPerSecond, wunit::Knots, 0, 3},
    {"rain.png", "Precipitation (mm)", wunit::Millimetres, wunit::Millimetres, 0, 20},
    {"ice.png", "Ice concentration (%)", wunit::Percent, wunit::Percent, 0, 100},
    {"swell.png", "Swell height (m)", wunit::Metres, wunit::Metres, 0, 10},
    {"waves.png", "Significant wave height (m)", wunit::Metres, wunit::Metres, 0, 10},
    {"clouds.png", "Cloud cover (%)", wunit::Percent, wunit::Percent, 0, 100},
    {"seatemp.png",
     "Sea surface temperature (\xC2\xB0"
     "C)",
     wunit::Kelvin, wunit::Celsius, 271.15, 305.15},
    {"waterlevel.png", "Water level (m)", wunit::Metres, wunit::Metres, -2, 2},
};

QColor Ramp(double t)
{
    return QColor::fromHsvF(static_cast<float>((1.0 - std::clamp(t, 0.0, 1.0)) * 0.66), 0.85f, 0.95f);
}

constexpr int kWidth = 440, kHeight = 104, kLeft = 20, kRampWidth = 400;

QImage ScalePicture(const Scale& s)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    p.drawText(QRect(kLeft, 8, kRampWidth, 20), Qt::AlignLeft, QString::fromUtf8(s.title));
    const QRect ramp(kLeft, 40, kRampWidth, 36);
    for (int i = 0; i < ramp.width(); ++i)
        p.fillRect(QRect(ramp.left() + i, ramp.top(), 1, ramp.height()),
                   Ramp(static_cast<double>(i) / ramp.width()));
    p.setPen(Qt::black);
    p.drawRect(ramp);
    const auto tick = [&](double t, const QString& label) {
        const int x = ramp.left() + static_cast<int>(std::lround(t * ramp.width()));
        p.drawLine(x, ramp.bottom(), x, ramp.bottom() + 6);
        p.drawText(QRect(x - 30, ramp.bottom() + 8, 60, 18), Qt::AlignHCenter, label);
    };
    if (s.shown == wunit::Beaufort) {
        // Forces at the lower edge of their band; the lowest ones lie too close together to label.
        for (int force = 0; force <= 12; ++force) {
            const double at = BeaufortToSpeed(force, false);
            if ((force == 0 || force >= 3) && at <= s.high)
                tick((at - s.low) / (s.high - s.low), QString::number(force));
        }
        return image;
    }
    // Round values about five to the scale, in the unit shown (the conversions are linear).
    double low = 0, high = 0;
    ConvertWeatherUnit(s.native, s.low, s.shown, &low);
    ConvertWeatherUnit(s.native, s.high, s.shown, &high);
    const double raw = (high - low) / 5, magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * magnitude >= raw) {
            step = m * magnitude;
            break;
        }
    for (double v = std::ceil(low / step - 1e-9) * step; v <= high + 1e-9; v += step)
        tick((v - low) / (high - low), QString::number(v, 'f', step < 1 ? 1 : 0));
    return image;
}

// Cyclones have no colour scale: their symbols and track.
QImage CyclonePicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    p.drawText(QRect(kLeft, 8, kRampWidth, 20), Qt::AlignLeft, QStringLiteral("Tropical cyclones"));
    p.setPen(QPen(QColor(180, 0, 0), 2, Qt::DashLine));
    p.drawLine(kLeft, 45, kLeft + 60, 45);
    p.setPen(Qt::black);
    p.drawText(QPoint(kLeft + 80, 50), QStringLiteral("Track, forecast positions"));
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.drawArc(QRectF(kLeft + 14, 64, 16, 16), 0, 90 * 16);
    p.drawArc(QRectF(kLeft + 30, 80, 16, 16), 180 * 16, 90 * 16);
    p.setPen(Qt::black);
    p.drawText(QPoint(kLeft + 80, 84), QStringLiteral("Storm position at the forecast time"));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: weatherlegend <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const Scale& s : kScales)
        ok = ScalePicture(s).save(out.filePath(QString::fromLatin1(s.file))) && ok;
    ok = CyclonePicture().save(out.filePath(QStringLiteral("cyclones.png"))) && ok;
    if (!ok)
        std::fprintf(stderr, "weatherlegend: cannot write to %s\n", argv[1]);
    return ok ? 0 : 1;
}
