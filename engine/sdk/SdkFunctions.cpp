/*
 * Implements the SDK's C calls for strings, arrays, variants, configuration, components and time.
 * The calls that store text meet in Fill, which makes the allocation. The variant calls build on
 * the string and array calls, with SDKAnyClear as the place that frees what a variant holds.
 * Strings and variants must be initialised before they are filled, cleared or deleted, since those
 * calls free or inspect what is already there.
 */
#include "engine/sdk/SdkFunctions.h"

#include "engine/sdk/ComponentRegistry.h"
#include "engine/sdk/SdkConfiguration.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

namespace {

// Copies before releasing the old characters, so a failed allocation leaves the string as it was.
// Length 0 stores a null pointer; otherwise a NUL follows the counted characters.
SDKResult Fill(SDKString* s, const char16_t* chars, std::int32_t length)
{
    char16_t* copy = nullptr;
    if (length > 0) {
        copy = new (std::nothrow) char16_t[static_cast<std::size_t>(length) + 1];
        if (!copy)
            return sdkr::kNoMemory;
        std::memcpy(copy, chars, static_cast<std::size_t>(length) * sizeof(char16_t));
        copy[length] = 0;
    }
    delete[] s->chars;
    s->chars = copy;
    s->length = length;
    return sdkr::kOk;
}

// `length` characters of `text` (up to its end when 0) into `s`, each code unit widened to 16 bits.
template <class Char> SDKResult Create(SDKString* s, const Char* text, std::int32_t length)
{
    if (!s)
        return sdkr::kNullPointer;
    if (length < 0)
        return sdkr::kWrongArgument;
    // Null text counts as empty whatever the length. An explicit length is taken as it is, so
    // embedded NULs are kept.
    const std::size_t n = !text         ? 0
                          : length == 0 ? std::char_traits<Char>::length(text)
                                        : static_cast<std::size_t>(length);
    if (n > 0x7FFFFFF)
        return sdkr::kOutOfRange;
    std::u16string wide(n, u'\0');
    // Going through the unsigned type stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (std::size_t i = 0; i < n; ++i)
        wide[i] = static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
    return Fill(s, wide.data(), static_cast<std::int32_t>(n));
}

} // namespace

extern "C" {

// Overwrites without freeing, so it is for raw records; use SDKStringDelete on one that holds
// characters.
SDKResult SDKStringInit(SDKString* s)
{
    if (!s)
        return sdkr::kNullPointer;
    s->length = 0;
    s->chars = nullptr;
    return sdkr::kOk;
}

SDKResult SDKStringCreateA(SDKString* s, const char* text, std::int32_t length)
{
    return Create(s, text, length);
}

SDKResult SDKStringCreateW(SDKString* s, const wchar_t* text, std::int32_t length)
{
    return Create(s, text, length);
}

SDKResult SDKStringDuplicate(SDKString* to, const SDKString* from)
{
    if (!to || !from)
        return sdkr::kNullPointer;
    if (to == from)
        return sdkr::kOk;
    return Fill(to, from->chars, from->chars ? from->length : 0);
}

SDKResult SDKStringDelete(SDKString* s)
{
    if (!s)
        return sdkr::kNullPointer;
    // Frees the characters but not the record, which ends in the initial state and can be filled
    // or deleted again.
    delete[] s->chars;
    s->chars = nullptr;
    s->length = 0;
    return sdkr::kOk;
}

SDKResult SDKArrayCreate(SDKArray** array, std::uint16_t elementType, std::uint32_t elementSize,
                         std::uint32_t count, const void* bytes)
{
    if (!array)
        return sdkr::kNullPointer;
    *array = nullptr;
    // Keeps the byte count within 32 bits by dividing instead of multiplying: for 0x40000000
    // elements the quotient is 3, so an element size of 4 is refused.
    if (elementSize == 0 || (count != 0 && elementSize > 0xFFFFFFFFu / count))
        return sdkr::kWrongArgument;
    const std::size_t size = std::size_t{elementSize} * count;
    auto* made = new (std::nothrow) SDKArray{elementType, elementSize, count, nullptr};
    if (!made)
        return sdkr::kNoMemory;
    if (size > 0) {
        made->data = new (std::nothrow) unsigned char[size]();
        if (!made->data) {
            delete made;
            return sdkr::kNoMemory;
        }
        if (bytes)
            std::memcpy(made->data, bytes, size);
    }
    *array = made;
    return sdkr::kOk;
}

SDKResult SDKArrayDelete(SDKArray* array)
{
    if (!array)
        return sdkr::kNullPointer;
    delete[] array->data;
    delete array;
    return sdkr::kOk;
}

SDKResult SDKAnyInit(SDKAny* a)
{
    if (!a)
        return sdkr::kNullPointer;
    a->type = kSDKAnyEmpty;
    a->value.i64 = 0;
    return sdkr::kOk;
}

SDKResult SDKAnyInitString(SDKAny* a)
{
    if (!a)
        return sdkr::kNullPointer;
    // Frees the old value first, so the variant is empty if the allocation below fails.
    SDKAnyClear(a);
    auto* s = new (std::nothrow) SDKString;
    if (!s)
        return sdkr::kNoMemory;
    SDKStringInit(s);
    a->type = kSDKAnyString;
    a->value.str = s;
    return sdkr::kOk;
}

SDKResult SDKAnyClear(SDKAny* a)
{
    if (!a)
        return sdkr::kNullPointer;
    // Strings take two steps, as the characters and the SDKString record are separate allocations.
    // Types other than string and array are reset with nothing freed.
    if (a->type == kSDKAnyString && a->value.str) {
        SDKStringDelete(a->value.str);
        delete a->value.str;
    }
    if (a->type == kSDKAnyArray && a->value.array)
        SDKArrayDelete(a->value.array);
    return SDKAnyInit(a);
}

// Reads the old value into a number or a text first, then replaces it. Range and format failures
// return before SDKAnyClear, so the variant keeps its old value.
SDKResult SDKAnyChangeType(SDKAny* a, std::uint16_t type)
{
    if (!a)
        return sdkr::kNullPointer;
    if (a->type == type)
        return sdkr::kOk;
    // Through text or a double; anything else cannot be converted.
    std::string text;
    double number = 0;
    bool isText = false;
    switch (a->type) {
    case kSDKAnyInt32: number = a->value.i32; break;
    case kSDKAnyInt64: number = static_cast<double>(a->value.i64); break;
    case kSDKAnyDouble: number = a->value.f64; break;
    case kSDKAnyBool: number = a->value.b ? 1 : 0; break;
    case kSDKAnyString:
        isText = true;
        if (a->value.str)
            for (std::int32_t i = 0; i < a->value.str->length; ++i)
                text += static_cast<char>(a->value.str->chars[i] & 0xFF);
        break;
    default: return sdkr::kWrongType;
    }
    if (isText && type != kSDKAnyString) {
        char* end = nullptr;
        number = std::strtod(text.c_str(), &end);
        // The whole text must be a finite number: "12" passes, while "12x", "true" and "inf" fail
        // with kWrongFormat.
        if (text.empty() || !end || *end != '\0' || !std::isfinite(number))
            return sdkr::kWrongFormat;
    }
    const auto fits = [&](double lo, double hi) { return std::isfinite(number) && number >= lo && number <= hi; };
    switch (type) {
    case kSDKAnyString: {
        // A double prints with six decimals, 0.5 as "0.500000"; a boolean prints as 1 or 0.
        if (!isText)
            text = a->type == kSDKAnyDouble ? std::to_string(number) : std::to_string(static_cast<long long>(number));
        if (const SDKResult r = SDKAnyInitString(a); r != sdkr::kOk)
            return r;
        return SDKStringCreateA(a->value.str, text.c_str(), static_cast<std::int32_t>(text.size()));
    }
    case kSDKAnyInt32:
        // The fraction is dropped after the check: 3.9 becomes 3, while 2147483647.5 is refused.
        if (!fits(-2147483648.0, 2147483647.0))
            return sdkr::kOutOfRange;
        SDKAnyClear(a);
        a->type = type;
        a->value.i32 = static_cast<std::int32_t>(number);
        return sdkr::kOk;
    case kSDKAnyInt64:
        // These bounds lie just inside the 64-bit limits, about 9.223e18, so the cast below cannot
        // overflow.
        if (!fits(-9.2e18, 9.2e18))
            return sdkr::kOutOfRange;
        SDKAnyClear(a);
        a->type = type;
        a->value.i64 = static_cast<std::int64_t>(number);
        return sdkr::kOk;
    case kSDKAnyDouble:
        SDKAnyClear(a);
        a->type = type;
        a->value.f64 = number;
        return sdkr::kOk;
    case kSDKAnyBool:
        SDKAnyClear(a);
        a->type = type;
        a->value.b = number != 0;
        return sdkr::kOk;
    default: return sdkr::kWrongType;
    }
}

SDKResult SDKGetConfig(std::int32_t, const SDKString* name, std::int32_t, std::int32_t,
                       sdk::base::ISDKConfiguration** config)
{
    if (!config)
        return sdkr::kNullPointer;
    *config = nullptr;
    if (name && name->length > 0)
        return sdkr::kNotFound; // only the default configuration exists
    return chartsdk::OpenDefaultConfiguration(config);
}

SDKResult SDKCreateComponentInstance(const SDKInterfaceID* classId, sdk::ISDKComponent** component)
{
    if (!classId || !component)
        return sdkr::kNullPointer;
    *component = chartsdk::CreateComponent(*classId);
    return *component ? sdkr::kOk : sdkr::kNotRegistered;
}

SDKResult SDKTimeToSDKTimeStruct(const SDKTime* time, SDKTimeStruct* out)
{
    if (!time || !out)
        return sdkr::kNullPointer;
    // Years 1 to 9999 only.
    constexpr SDKTime kMin = -62135596800000LL, kMax = 253402300799999LL;
    // The limits are 0001-01-01 00:00:00.000 and 9999-12-31 23:59:59.999 UTC, in milliseconds from
    // 1970. For example, 0 gives 1970-01-01 00:00 and -1 gives 1969-12-31 23:59:59.999. Outside
    // them `out` is left untouched.
    if (*time < kMin || *time > kMax)
        return sdkr::kOutOfRange;
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(*time, QTimeZone::utc());
    out->year = static_cast<std::uint16_t>(t.date().year());
    out->month = static_cast<std::uint8_t>(t.date().month());
    out->day = static_cast<std::uint8_t>(t.date().day());
    out->hour = static_cast<std::uint8_t>(t.time().hour());
    out->minute = static_cast<std::uint8_t>(t.time().minute());
    out->second = static_cast<std::uint8_t>(t.time().second());
    out->millisecond = static_cast<std::uint16_t>(t.time().msec());
    return sdkr::kOk;
}

} // extern "C"
