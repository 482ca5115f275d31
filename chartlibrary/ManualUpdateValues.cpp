// Attribute values of manual updates.
#include "chartlibrary/ManualUpdateValues.h"

#include "platform/chartengine/import/S57Dictionary.h"
#include "platform/chartengine/import/S57Values.h"
#include "platform/com/SafeArray.h"

#include <QStringList>

#include <cmath>

namespace manualupdates {

namespace {

const ce::S57AttributeInfo* Attribute(std::int32_t code)
{
    return ce::S57Dictionary::Instance().AttributeByCode(code);
}

} // namespace

std::optional<Variant> ValueFromText(std::int32_t attributeCode, const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return Variant();
    const ce::S57AttributeInfo* a = Attribute(attributeCode);
    if (!a)
        return std::nullopt;
    switch (a->type) {
    case 'E':
    case 'I': {
        std::int64_t v = 0;
        const QByteArray bytes = text.toLatin1();
        if (!ce::ParseS57Integer(bytes.constData(), v) || v < 0 || v > 0x7FFFFFFF)
            return std::nullopt;
        return ce::S57IntegerValue(v, a->vt);
    }
    case 'L': {
        std::vector<std::int16_t> values;
        for (const QString& part : text.split(QLatin1Char(','))) {
            bool ok = false;
            const int v = part.trimmed().toInt(&ok);
            if (!ok || v < 0 || v > 32767)
                return std::nullopt;
            values.push_back(static_cast<std::int16_t>(v));
        }
        return ce::S57ListValue(values);
    }
    case 'F': {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || !std::isfinite(v) || std::fabs(v) > 1e9)
            return std::nullopt;
        return a->vt == VT_R4 ? Variant::R4(static_cast<float>(v)) : Variant::R8(v);
    }
    case 'D': {
        const Variant v = ce::S57DateValue(text.toStdString(), false);
        if (v.vt != VT_DATE)
            return std::nullopt;
        return v;
    }
    default:
        return ce::TextValue(text.toStdString());
    }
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
    if ((v.vt & VT_ARRAY) && v.parray && v.parray->vt == VT_I2) {
        QStringList parts;
        const auto* values = reinterpret_cast<const std::int16_t*>(v.parray->data.data());
        for (std::size_t i = 0; i < v.parray->data.size() / 2; ++i)
            parts << QString::number(values[i]);
        return parts.join(QLatin1Char(','));
    }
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
    const std::string meaning = ce::S57Dictionary::Instance().ValueText(attributeCode, text.toInt());
    return meaning.empty() ? text
                           : text + QStringLiteral(" (") + QString::fromStdString(meaning) + QLatin1Char(')');
}

} // namespace manualupdates
