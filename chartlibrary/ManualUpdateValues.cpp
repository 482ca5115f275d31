// Attribute values of manual updates.
#include "chartlibrary/ManualUpdateValues.h"

#include "common/VariantDates.h"
#include "engine/import/S57Dictionary.h"
#include "engine/import/S57Values.h"
#include "engine/store/DatasetRecord.h"
#include "platform/com/SafeArray.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace manualupdates {

namespace {

const ce::S57AttributeInfo* Attribute(std::int32_t code)
{
    return ce::S57Dictionary::Instance().AttributeByCode(code);
}

} // namespace

// Three array types count as lists here; an array of 32-bit integers does not.
bool IsListType(VARTYPE vt)
{
    return vt == (VT_ARRAY | VT_UI1) || vt == (VT_ARRAY | VT_UI2) || vt == (VT_ARRAY | VT_I2);
}

QString EditText(const Variant& v)
{
    switch (v.vt) {
    case VT_I2:
        return QString::number(v.iVal);
    case VT_I4:
        return QString::number(v.lVal);
    case VT_UI1:
        return QString::number(v.bVal);
    case VT_R4:
        return QString::number(static_cast<double>(v.fltVal));
    case VT_R8:
        return QString::number(v.dblVal);
    case VT_BSTR:
        return QString::fromStdU16String(v.bstrVal);
    default:
        break;
    }
    // The element type is read from the array itself, and its data is a run of bytes, hence the
    // halved count: four bytes holding 1 and 3 give "1,3".
    if ((v.vt & VT_ARRAY) && v.parray && v.parray->vt == VT_I2) {
        QStringList parts;
        const auto* values = reinterpret_cast<const std::int16_t*>(v.parray->data.data());
        for (std::size_t i = 0; i < v.parray->data.size() / 2; ++i)
            parts << QString::number(values[i]);
        return parts.join(QLatin1Char(','));
    }
    // Three decimals of a day are steps of 86.4 seconds, so the flags in the milliseconds do not
    // show in the text.
    if (v.vt == VT_DATE)
        return QString::number(v.date, 'f', 3);
    return {};
}

QString DisplayText(std::int32_t attributeCode, const Variant& value)
{
    const QString text = EditText(value);
    const ce::S57AttributeInfo* a = Attribute(attributeCode);
    if (!a || a->type != 'E' || text.isEmpty())
        return text;
    // An enumeration code without a known meaning is shown as the bare number.
    const std::string meaning = ce::S57Dictionary::Instance().ValueText(attributeCode, text.toInt());
    return meaning.empty() ? text
                           : text + QStringLiteral(" (") + QString::fromStdString(meaning) + QLatin1Char(')');
}

double EncodeFlaggedDate(const QDate& day, bool periodic, bool monthIgnored, bool dayIgnored)
{
    // The month and day flags pass only for a periodic date; for a single date they are dropped
    // here, whatever the caller ticked.
    return EncodeFlaggedVariantDate(ce::OleDateFromCivil(day.year(), day.month(), day.day()), periodic,
                                    periodic && monthIgnored, periodic && dayIgnored, true, true);
}

FlaggedDate DecodeFlaggedDate(double date)
{
    FlaggedDate out;
    // Years 100 to 9999 only: anything else is a damaged value, not a day to pick.
    if (!std::isfinite(date) || date < -657434.0 || date >= 2958466.0)
        return out;
    // The call fills both flags through its reference parameters and returns the day number
    // without them.
    const double day = DecodeFlaggedVariantDate(date, out.monthIgnored, out.dayIgnored);
    // Cut towards zero because the fraction of an OLE date is a time of day even before the epoch:
    // -1.25 is 29 December 1899 at 06:00, and rounding down would give the 28th.
    out.day = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::trunc(day)));
    return out;
}

std::int64_t LeadingInteger(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    std::int64_t v = 0;
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    // The limit is tested before the multiplication, so v cannot overflow: with v =
    // 922337203685477580 a further 7 gives exactly the largest value, a further 8 stops there.
    // Once there, v stays.
    for (; *p >= '0' && *p <= '9'; ++p)
        v = v > (kMost - (*p - '0')) / 10 ? kMost : v * 10 + (*p - '0');
    return negative ? -v : v;
}

std::optional<double> LeadingReal(const QString& text)
{
    // Read the same whatever the system's locale says about decimal points.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    // Text that does not begin with a number counts as 0; nullopt is left for a number too large
    // to hold, such as "1e999".
    if (!m.hasMatch())
        return 0.0;
    bool ok = false;
    const double v = m.captured(0).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace manualupdates
