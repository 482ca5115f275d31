// Attribute values of render features: numbers, lists and texts.
#include "engine/present/FeatureAttributes.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace present {

namespace {

// Reads a feature's attributes as numbers, integers, lists or text, whatever variant type holds
// them. Numeric readers go through one path: the variant is flattened to a list of doubles, from
// arrays, comma-separated text or a single value, and the caller takes the first or all of them.
// Elements that do not convert are dropped rather than reported, so a missing attribute and an
// unreadable one look the same to numeric callers.
const Variant* Find(const RenderFeature& feature, std::int32_t code)
{
    const auto it = feature.attributes.find(code);
    return it == feature.attributes.end() ? nullptr : &it->second;
}

std::optional<double> ParseNumber(std::u16string_view text)
{
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F)
            return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    const auto first = ascii.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = ascii.find_last_not_of(" \t");
    ascii = ascii.substr(first, last - first + 1);
    char* end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    // The whole trimmed text must be consumed: " 12.5 " gives 12.5, but "12m" gives nothing. Text
    // spelling infinity or NaN is refused too.
    if (end != ascii.c_str() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Elements of a numeric one-dimensional array.
std::vector<double> ArrayNumbers(const SAFEARRAY* array)
{
    std::vector<double> out;
    if (!array)
        return out;
    const std::uint32_t n = array->ElementCount();
    const VARTYPE vt = array->vt & VT_TYPEMASK;
    if (vt == VT_VARIANT) {
        for (std::uint32_t i = 0; i < n && i < array->variants.size(); ++i) {
            const double d = array->variants[i].ToDouble(std::numeric_limits<double>::quiet_NaN());
            if (!std::isnan(d))
                out.push_back(d);
        }
        return out;
    }
    if (vt == VT_BSTR) {
        for (std::uint32_t i = 0; i < n && i < array->strings.size(); ++i)
            if (const auto d = ParseNumber(array->strings[i]))
                out.push_back(*d);
        return out;
    }
    const std::uint32_t size = VarTypeSize(vt);
    // The raw bytes are read only if the element size agrees with the type and the buffer holds
    // all n elements; otherwise the list stays empty.
    if (size == 0 || array->cbElements != size || array->data.size() < std::size_t(n) * size)
        return out;
    const std::uint8_t* p = array->data.data();
    for (std::uint32_t i = 0; i < n; ++i, p += size) {
        Variant element;
        element.vt = vt;
        std::memcpy(&element.ullVal, p, size);
        const double d = element.ToDouble(std::numeric_limits<double>::quiet_NaN());
        if (!std::isnan(d))
            out.push_back(d);
    }
    return out;
}

std::vector<double> VariantNumbers(const Variant& v)
{
    if (v.IsArray() && !(v.vt & VT_BYREF))
        return ArrayNumbers(v.parray);
    if (v.vt == VT_BSTR) {
        std::vector<double> out;
        std::u16string_view text = v.bstrVal;
        while (!text.empty()) {
            const auto comma = text.find(u',');
            // Empty or unreadable parts are skipped: "4,,6" gives 4 and 6. A comma always
            // separates, so "1,5" is two numbers, not one and a half.
            if (const auto d = ParseNumber(text.substr(0, comma)))
                out.push_back(*d);
            if (comma == std::u16string_view::npos)
                break;
            text.remove_prefix(comma + 1);
        }
        return out;
    }
    const double d = v.ToDouble(std::numeric_limits<double>::quiet_NaN());
    // A single boolean is not taken as a number, so it yields an empty list instead of a code.
    if (std::isnan(d) || v.vt == VT_BOOL)
        return {};
    return {d};
}

std::optional<std::int32_t> ToInt(double d)
{
    // The range is checked before the cast because converting an out-of-range double to an integer
    // is undefined. Fractions are cut toward zero: 2.9 gives 2, -2.9 gives -2.
    if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0)
        return std::nullopt;
    return static_cast<std::int32_t>(std::trunc(d));
}

} // namespace

std::optional<double> AttrNumber(const RenderFeature& feature, std::int32_t code)
{
    const Variant* v = Find(feature, code);
    if (!v)
        return std::nullopt;
    const auto numbers = VariantNumbers(*v);
    if (numbers.empty())
        return std::nullopt;
    // The first readable number, not necessarily the first element: "x,5" gives 5.
    return numbers.front();
}

std::optional<std::int32_t> AttrInt(const RenderFeature& feature, std::int32_t code)
{
    const auto d = AttrNumber(feature, code);
    return d ? ToInt(*d) : std::nullopt;
}

// Keeps order and duplicates, and drops values outside the 32-bit range; a missing attribute gives
// an empty list.
std::vector<std::int32_t> AttrList(const RenderFeature& feature, std::int32_t code)
{
    std::vector<std::int32_t> out;
    if (const Variant* v = Find(feature, code))
        for (double d : VariantNumbers(*v))
            if (const auto i = ToInt(d))
                out.push_back(*i);
    return out;
}

// Numbers are not converted to text: any type but a string gives an empty result, as a missing
// attribute does.
std::u16string AttrText(const RenderFeature& feature, std::int32_t code)
{
    const Variant* v = Find(feature, code);
    return v && v->vt == VT_BSTR ? v->bstrVal : std::u16string();
}

// Tests presence only: text that is no number counts as present here although AttrNumber returns
// nothing for it.
bool HasAttr(const RenderFeature& feature, std::int32_t code)
{
    const Variant* v = Find(feature, code);
    return v && v->vt != VT_EMPTY && v->vt != VT_NULL;
}

} // namespace present
