// The vertex grid's position texts: degrees, minutes and thousandths of a minute with the hemisphere
// letter, 14 characters, as the operator types them into the masked cells.
#include "chartlibrary/FormMU.h"

#include "platform/geodesy/cmgbase.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kPositionTextLength = 14;
const QChar kDegreeSign(0xB0);

QString PositionText(std::int32_t units, int degreeWidth, char positive, char negative)
{
    // Units of 1/10000 minute, truncated toward zero.
    const long long v = static_cast<long long>(std::trunc(nrm2deg(units) * 600000.0));
    const long long a = std::llabs(v);
    return QStringLiteral("%1%2 %3.%4' %5")
        .arg(a / 600000, degreeWidth, 10, QLatin1Char(' '))
        .arg(kDegreeSign)
        .arg((a % 600000) / 10000, 2, 10, QLatin1Char('0'))
        .arg((a % 10000) / 10, 3, 10, QLatin1Char('0'))
        .arg(QLatin1Char(v < 0 ? negative : positive));
}

// A field read as a decimal integer after leading blanks; false for anything else (blanks inside too).
bool ReadField(const QString& text, int from, int length, int* value)
{
    QString field = text.mid(from, length);
    while (field.startsWith(QLatin1Char(' ')))
        field.remove(0, 1);
    if (field.isEmpty())
        return false;
    for (QChar c : field)
        if (!c.isDigit())
            return false;
    *value = field.toInt();
    return true;
}

struct TypedPosition {
    int degrees = 0;
    int minutes = 0;
    int thousandths = 0;
    QChar letter;
};

// The fields of a typed text; false when a required digit is blank or a field is not a number.
bool ReadPosition(const QString& text, int degreesFrom, int degreesLength, TypedPosition* out)
{
    if (text.size() < kPositionTextLength || text[2] == QLatin1Char(' ') || text[6] == QLatin1Char(' '))
        return false;
    out->letter = text[13];
    return ReadField(text, degreesFrom, degreesLength, &out->degrees) &&
           ReadField(text, 5, 2, &out->minutes) && ReadField(text, 8, 3, &out->thousandths);
}

double MinutesPart(const TypedPosition& p)
{
    return p.minutes / 60.0 + p.thousandths / 60000.0;
}

} // namespace

QString TFormMU::LatitudeText(std::int32_t lat)
{
    return PositionText(lat, 3, 'N', 'S');
}

QString TFormMU::LongitudeText(std::int32_t lon)
{
    return PositionText(lon, 3, 'E', 'W');
}

// 0 when the text gives no value. The small offset keeps a typed zero apart from an empty entry.
std::int32_t TFormMU::ParseLatitudeText(const QString& text)
{
    TypedPosition p;
    if (!ReadPosition(text, 1, 2, &p) || (p.letter != QLatin1Char('N') && p.letter != QLatin1Char('S')))
        return 0;
    if (p.degrees > 90 || p.minutes >= 60 || (p.degrees == 90 && p.minutes > 0))
        return 0;
    const double degrees = p.degrees + MinutesPart(p) + 8e-6;
    return deg2nrm(p.letter == QLatin1Char('S') ? -degrees : degrees);
}

std::int32_t TFormMU::ParseLongitudeText(const QString& text)
{
    TypedPosition p;
    if (!ReadPosition(text, 0, 3, &p) || (p.letter != QLatin1Char('E') && p.letter != QLatin1Char('W')))
        return 0;
    if (p.degrees > 180 || p.minutes >= 60 || (p.degrees == 180 && p.minutes > 0))
        return 0;
    // The antimeridian is one meridian whichever side it is typed from.
    if (p.degrees == 180)
        return deg2nrm(-(180.0 + p.thousandths / 60000.0));
    const double degrees = p.degrees + MinutesPart(p) + 8e-6;
    return deg2nrm(p.letter == QLatin1Char('W') ? -degrees : degrees);
}

bool TFormMU::IsZeroPositionText(const QString& text)
{
    return text.size() > 10 && text.mid(2, 9) == QStringLiteral("0%1 00.000").arg(kDegreeSign);
}
