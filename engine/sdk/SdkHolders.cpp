/*
 * Wraps the SDK's string and variant records in objects that free them on destruction, and reads
 * typed values out of variants. The filling constructors first put the record in its empty state,
 * and a move leaves the source empty, so an allocation has one owner. Typed reads go through
 * GetAnyValue, which throws for types it does not support; ReadValue turns that into false for the
 * handler's getters and for AnyToWString. The narrower integer forms are cut from the 64-bit one.
 */
#include "engine/sdk/SdkHolders.h"

#include <cstring>
#include <stdexcept>

namespace sdk {

std::string SDKStringToString(const SDKString& s)
{
    if (!s.chars || s.length <= 0)
        return {};
    std::string out(static_cast<std::size_t>(s.length), '\0');
    for (std::int32_t i = 0; i < s.length; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>(s.chars[i] & 0xFF);
    return out;
}

std::wstring SDKStringToWString(const SDKString& s)
{
    if (!s.chars || s.length <= 0)
        return {};
    // Each 16-bit unit becomes one wchar_t; surrogate pairs are not joined.
    return std::wstring(s.chars, s.chars + s.length);
}

SDKStringHandler::SDKStringHandler() { SDKStringInit(&s_); }

// Delegates first so that s_ is initialised: SDKStringCreateA frees the characters it finds there.
// If filling fails, the string stays empty.
SDKStringHandler::SDKStringHandler(const char* text, std::int32_t length) : SDKStringHandler()
{
    SDKStringCreateA(&s_, text, length);
}

SDKStringHandler SDKStringHandler::FromText(const std::string& text)
{
    SDKStringHandler h;
    // Length 0 would mean up to the NUL, so empty text skips the call.
    if (!text.empty())
        SDKStringCreateA(&h.s_, text.data(), static_cast<std::int32_t>(text.size()));
    return h;
}

SDKStringHandler SDKStringHandler::FromWide(const std::wstring& text)
{
    SDKStringHandler h;
    if (!text.empty())
        SDKStringCreateW(&h.s_, text.data(), static_cast<std::int32_t>(text.size()));
    return h;
}

SDKStringHandler SDKStringHandler::Empty() { return SDKStringHandler(); }

// Null text or a negative length leaves the string empty, and length 0 reads up to the NUL.
SDKStringHandler SDKStringHandler::FromWideText(const wchar_t* text, std::int32_t length)
{
    SDKStringHandler h;
    SDKStringCreateW(&h.s_, text, length);
    return h;
}

// Takes over the characters; without the reset both destructors would delete them.
SDKStringHandler::SDKStringHandler(SDKStringHandler&& o) noexcept : s_(o.s_) { SDKStringInit(&o.s_); }

SDKStringHandler::~SDKStringHandler() { SDKStringDelete(&s_); }

SDKAnyHandler::SDKAnyHandler() { SDKAnyInit(&a_); }

SDKAnyHandler::SDKAnyHandler(const std::string& text) : SDKAnyHandler()
{
    if (SDKAnyInitString(&a_) == sdkr::kOk)
        SDKStringCreateA(a_.value.str, text.data(), static_cast<std::int32_t>(text.size()));
}

SDKAnyHandler SDKAnyHandler::FromWide(const std::wstring& text)
{
    SDKAnyHandler h;
    if (SDKAnyInitString(&h.a_) == sdkr::kOk)
        SDKStringCreateW(h.a_.value.str, text.data(), static_cast<std::int32_t>(text.size()));
    return h;
}

SDKAnyHandler::SDKAnyHandler(SDKAnyHandler&& o) noexcept : a_(o.a_) { SDKAnyInit(&o.a_); }

SDKAnyHandler::SDKAnyHandler(const SDKAnyHandler& o) : SDKAnyHandler()
{
    CopyFrom(o.a_);
}

SDKAnyHandler& SDKAnyHandler::operator=(const SDKAnyHandler& o)
{
    if (this != &o)
        CopyFrom(o.a_);
    return *this;
}

SDKResult SDKAnyHandler::CopyFrom(const SDKAny& from)
{
    if (&from == &a_)
        return sdkr::kOk;
    // The old value goes first, so every failure below leaves the variant empty.
    SDKAnyClear(&a_);
    if (from.type == kSDKAnyString) {
        if (const SDKResult r = SDKAnyInitString(&a_); r != sdkr::kOk)
            return r;
        if (!from.value.str)
            return sdkr::kOk;
        if (const SDKResult r = SDKStringDuplicate(a_.value.str, from.value.str); r != sdkr::kOk) {
            SDKAnyClear(&a_);
            return r;
        }
        return sdkr::kOk;
    }
    if (from.type == kSDKAnyArray) {
        SDKArray* copy = nullptr;
        const SDKArray* src = from.value.array;
        // a_ is filled in only after the copy exists, so a failure returns with a_ still empty. A
        // null array stays an array variant with a null pointer.
        if (src) {
            if (const SDKResult r =
                    SDKArrayCreate(&copy, src->elementType, src->elementSize, src->count, src->data);
                r != sdkr::kOk)
                return r;
        }
        a_.type = kSDKAnyArray;
        a_.value.array = copy;
        return sdkr::kOk;
    }
    // The remaining types hold nothing that SDKAnyClear frees, so a plain record copy cannot lead
    // to a double delete.
    a_ = from;
    return sdkr::kOk;
}

SDKAnyHandler::~SDKAnyHandler() { SDKAnyClear(&a_); }

void SDKAnyHandler::Clear() { SDKAnyClear(&a_); }

SDKResult SDKAnyHandler::ChangeType(std::uint16_t type) { return SDKAnyChangeType(&a_, type); }

namespace {

// The value of a variant that is not empty; `out` unchanged when it does not convert.
template <class T>
bool ReadValue(const SDKAny& a, T& out)
{
    // Tested here because the text forms of GetAnyValue give an empty text, not an error, for an
    // empty variant. A null variant does pass, as an empty text or 0.
    if (a.type == kSDKAnyEmpty)
        return false;
    try {
        out = GetAnyValue<T>(a);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

bool SDKAnyHandler::GetString(std::string& out) const { return ReadValue(a_, out); }

bool SDKAnyHandler::GetWString(std::wstring& out) const { return ReadValue(a_, out); }

bool SDKAnyHandler::GetNumber(std::uint32_t& out) const { return ReadValue(a_, out); }

std::wstring AnyToWString(const SDKAny& a)
{
    std::wstring text;
    return ReadValue(a, text) ? text : std::wstring();
}

namespace {

template <class T>
T ValueAt(const SDKAny& a)
{
    T v;
    // Reads the first bytes of the value as T, so the caller must pick T to match the type tag.
    std::memcpy(&v, a.value.bytes, sizeof v);
    return v;
}

// Floats truncated toward zero; values beyond 64 bits saturate rather than overflow.
std::int64_t Truncated(double v)
{
    if (!(v == v))
        return 0;
    // The literal rounds up to 2^63, the first double that does not fit, so >= is needed to keep
    // the cast in range. NaN has already become 0, and -3.7 becomes -3.
    if (v >= 9223372036854775807.0)
        return INT64_MAX;
    if (v <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

} // namespace

template <>
std::int64_t GetAnyValue<std::int64_t>(const SDKAny& a)
{
    switch (a.type) {
    case kSDKAnyNull: return 0;
    case kSDKAnyUInt8: return ValueAt<std::uint8_t>(a);
    case kSDKAnyUInt16: return ValueAt<std::uint16_t>(a);
    case kSDKAnyUInt32: return ValueAt<std::uint32_t>(a);
    // An unsigned value above INT64_MAX comes out negative, but its bits are kept, so the 32-bit
    // and 16-bit forms still give its low bits.
    case kSDKAnyUInt64:
    case kSDKAnyInt64:
    case kSDKAnyTime:
    case kSDKAnyLong: return ValueAt<std::int64_t>(a);
    case kSDKAnyInt8:
    case kSDKAnyBool: return ValueAt<std::int8_t>(a);
    case kSDKAnyInt16: return ValueAt<std::int16_t>(a);
    case kSDKAnyInt32: return ValueAt<std::int32_t>(a);
    case kSDKAnyFloat: return Truncated(ValueAt<float>(a));
    case kSDKAnyDouble: return Truncated(ValueAt<double>(a));
    default: throw std::runtime_error("Unsupported type is used to get SDKAny value in GetAnyValue<T>()");
    }
}

template <>
std::uint32_t GetAnyValue<std::uint32_t>(const SDKAny& a)
{
    // Out-of-range values wrap: -1 gives 4294967295 and 5000000000 gives 705032704.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(GetAnyValue<std::int64_t>(a)) & 0xFFFFFFFFu);
}

template <>
std::uint16_t GetAnyValue<std::uint16_t>(const SDKAny& a)
{
    // 70000 gives 4464, and -1 gives 65535.
    return static_cast<std::uint16_t>(GetAnyValue<std::uint32_t>(a) & 0xFFFFu);
}

namespace {
// A text held by `a`, empty for an empty or null value; anything else is not a text.
template <class Text, class Convert> Text TextOfAny(const SDKAny& a, Convert convert, const char* call)
{
    if (a.type == kSDKAnyEmpty || a.type == kSDKAnyNull)
        return {};
    if (a.type == kSDKAnyString)
        return a.value.str ? convert(*a.value.str) : Text();
    throw std::runtime_error(std::string("Unsupported any type in ") + call);
}
} // namespace

template <> std::string GetAnyValue<std::string>(const SDKAny& a)
{
    return TextOfAny<std::string>(
        a, [](const SDKString& s) { return SDKStringToString(s); }, "GetAnyValue<std::string>()");
}

template <>
std::wstring GetAnyValue<std::wstring>(const SDKAny& a)
{
    return TextOfAny<std::wstring>(
        a, [](const SDKString& s) { return SDKStringToWString(s); }, "GetAnyValue<std::wstring>()");
}

} // namespace sdk
