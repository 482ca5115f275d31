// Texts of the position entry fields.
#include "mainwindow/PositionEntryText.h"

#include "common/GeoTexts.h"

#include <cmath>
#include <cstdio>

namespace {

// Characters the line edit's mask language reads as commands; a literal of the edit mask that is one of
// them is escaped.
bool MaskCommand(QChar c)
{
    return QStringLiteral("AaNnXx90DdHhBb#><![]{}\\").contains(c);
}

// Part of a field text as a number; text that is not a number counts 0.
double Number(const QString& text, int from, int count)
{
    bool ok = false;
    const double value = text.mid(from, count).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

const char* PositionEditMask(bool longitude, bool secondsMode)
{
    if (secondsMode)
        return longitude ? "!000\xB0"
                           "00'00\" >L;1;_"
                         : "! 00\xB0"
                           "00'00\" >L;1;_";
    return longitude ? "!000\\\xB0"
                       "00.000\\' >L;1;_"
                     : "! 00\\\xB0"
                       "00.000\\' >L;1;_";
}

QString InputMaskOf(const char* editMask)
{
    const QString mask = QString::fromLatin1(editMask);
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('!') && i == 0)
            continue;
        if (c == QLatin1Char('0'))
            out += QLatin1Char('9');
        else if (c == QLatin1Char('L'))
            out += QLatin1Char('A');
        else if (c == QLatin1Char('>'))
            out += c;
        else {
            const QChar literal = c == QLatin1Char('\\') && i + 1 < mask.size() ? mask[++i] : c;
            if (MaskCommand(literal))
                out += QLatin1Char('\\');
            out += literal;
        }
    }
    return out + QStringLiteral(";_");
}

QString FormatButtonCaption(bool secondsMode)
{
    return secondsMode ? QString::fromLatin1("\xB0  '  \"") : QString::fromLatin1("\xB0 ' /100");
}

QString PositionFieldText(std::int32_t tenThousandthMinutes, bool longitude, bool secondsMode)
{
    char buffer[kGeoTextSize];
    // " DD° MM.mmm' N" or "DDD° MM.mmm' E"; the field has no blank after the degree sign.
    QString text = QString::fromLatin1(FormatLatLon(tenThousandthMinutes, buffer, longitude));
    text.remove(text.indexOf(QChar(0xB0)) + 1, 1);
    if (!secondsMode)
        return text;
    const int point = text.indexOf(QLatin1Char('.'));
    const QChar hemisphere = text.back();
    const double thousandths = text.mid(point + 1, 3).toDouble();
    char seconds[8];
    std::snprintf(seconds, sizeof seconds, "%02.0f", std::floor(thousandths * 0.06 + 0.5));
    return text.left(point) + QLatin1Char('\'') + QString::fromLatin1(seconds) + QStringLiteral("\" ") +
           hemisphere;
}

double PositionFieldDegrees(const QString& text, bool longitude, bool secondsMode)
{
    // The latitude's first character is a blank, so both fields have their degree sign at index 3.
    const double degrees = longitude ? Number(text, 0, 3) : Number(text, 1, 2);
    double value = degrees;
    if (secondsMode)
        value += Number(text, 4, 2) / 60.0 + Number(text, 7, 2) / 3600.0;
    else
        value += Number(text, 4, 6) / 60.0;
    const int at = HemispherePosition(longitude, secondsMode);
    const QChar hemisphere = at < text.size() ? text[at] : QChar();
    return hemisphere == QLatin1Char(longitude ? 'W' : 'S') ? -value : value;
}

bool PositionFieldInRange(double degrees, bool longitude)
{
    return std::fabs(degrees) <= (longitude ? 180.0 : 90.0);
}

int HemispherePosition(bool, bool secondsMode)
{
    return secondsMode ? 11 : 12;
}
