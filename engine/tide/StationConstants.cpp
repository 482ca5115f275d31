/*
 * Converts station constants to and from a single line of text, with the station's own values
 * first and one part per constituent after it. Decoding is all or nothing: one malformed number
 * refuses the whole text, so a caller does not get a station with some constituents dropped.
 */
#include "engine/tide/StationConstants.h"

#include <QString>
#include <QStringList>

#include <cmath>

namespace ce::tide {

namespace {

QString Number(double v)
{
    return QString::number(v, 'g', 9);
}

} // namespace

std::string EncodeStationConstants(const StationConstants& station)
{
    QString text =
        QStringLiteral("offset=%1;flood=%2;ebb=%3")
            .arg(Number(station.datumOffset), Number(station.floodDirection), Number(station.ebbDirection));
    // A name must hold no space or bar, because the decoder splits on both.
    for (const HarmonicConstant& c : station.constants)
        text += QStringLiteral("|%1 %2 %3")
                    .arg(QString::fromStdString(c.name), Number(c.amplitude), Number(c.phase));
    return text.toStdString();
}

std::optional<StationConstants> DecodeStationConstants(const std::string& text)
{
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char('|'));
    if (parts.size() < 2)
        return std::nullopt;
    StationConstants station;
    bool haveOffset = false;
    // The order of the keys does not matter. An unknown key is ignored, but its value must still
    // be a finite number. Without flood or ebb the direction stays -1; without offset the text is
    // refused.
    for (const QString& field : parts.front().split(QLatin1Char(';'))) {
        const QString key = field.section(QLatin1Char('='), 0, 0);
        bool ok = false;
        const double value = field.section(QLatin1Char('='), 1).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        if (key == QLatin1String("offset")) {
            station.datumOffset = value;
            haveOffset = true;
        } else if (key == QLatin1String("flood")) {
            station.floodDirection = value;
        } else if (key == QLatin1String("ebb")) {
            station.ebbDirection = value;
        }
    }
    if (!haveOffset)
        return std::nullopt;
    for (qsizetype k = 1; k < parts.size(); ++k) {
        // Repeated spaces are tolerated, but any count other than three items leaves okA and okP
        // false and refuses the text, as does a trailing bar.
        const QStringList items = parts[k].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool okA = false, okP = false;
        const double amplitude = items.size() == 3 ? items[1].toDouble(&okA) : 0.0;
        const double phase = items.size() == 3 ? items[2].toDouble(&okP) : 0.0;
        if (!okA || !okP || !std::isfinite(amplitude) || !std::isfinite(phase))
            return std::nullopt;
        station.constants.push_back({items[0].toStdString(), amplitude, phase});
    }
    return station;
}

} // namespace ce::tide
