/*
 * Owning wrappers around the SDK's plain string and variant structs, with conversions to standard
 * strings. Constructors initialise the struct before anything is written to it, and destructors
 * release it. GetString reads a variant through the GetAnyValue specialisations, which in turn use
 * the string conversions.
 */
#include "platform/chartsdk/SdkHolders.h"

#include <stdexcept>

namespace sdk {

std::string SDKStringToString(const SDKString& s)
{
    if (!s.chars || s.length <= 0)
        return {};
    std::string out(static_cast<std::size_t>(s.length), '\0');
    // Only the low byte of each character is kept, so U+0141 becomes 0x41, the letter A. Use the
    // wide form for text beyond Latin-1.
    for (std::int32_t i = 0; i < s.length; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>(s.chars[i] & 0xFF);
    return out;
}

std::wstring SDKStringToWString(const SDKString& s)
{
    if (!s.chars || s.length <= 0)
        return {};
    return std::wstring(s.chars, s.chars + s.length);
}

SDKStringHandler::SDKStringHandler() { SDKStringInit(&s_); }

SDKStringHandler::SDKStringHandler(const char* text, std::int32_t length) : SDKStringHandler()
{
    SDKStringCreateA(&s_, text, length);
}

SDKStringHandler SDKStringHandler::FromText(const std::string& text)
{
    SDKStringHandler h;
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

// The source is initialised again after its struct is copied; otherwise both destructors would
// release the same buffer.
SDKStringHandler::SDKStringHandler(SDKStringHandler&& o) noexcept : s_(o.s_) { SDKStringInit(&o.s_); }

SDKStringHandler::~SDKStringHandler() { SDKStringDelete(&s_); }

SDKAnyHandler::SDKAnyHandler() { SDKAnyInit(&a_); }

SDKAnyHandler::SDKAnyHandler(const std::string& text) : SDKAnyHandler()
{
    // The text goes into the string held by the variant, so it is written only when that string
    // was set up.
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

SDKAnyHandler::~SDKAnyHandler() { SDKAnyClear(&a_); }

void SDKAnyHandler::Clear() { SDKAnyClear(&a_); }

SDKResult SDKAnyHandler::ChangeType(std::uint16_t type) { return SDKAnyChangeType(&a_, type); }

// An empty variant gives false and leaves out unchanged, while a null one gives true and an empty
// string. The exception for other types becomes false.
bool SDKAnyHandler::GetString(std::string& out) const
{
    if (a_.type == kSDKAnyEmpty)
        return false;
    try {
        out = GetAnyValue<std::string>(a_);
        return true;
    } catch (...) {
        return false;
    }
}

template <>
std::string GetAnyValue<std::string>(const SDKAny& a)
{
    if (a.type == kSDKAnyEmpty || a.type == kSDKAnyNull)
        return {};
    if (a.type == kSDKAnyString)
        return a.value.str ? SDKStringToString(*a.value.str) : std::string();
    // Numbers are not formatted here; a variant of another type has to become a string first, for
    // which ChangeType is there.
    throw std::runtime_error("Unsupported any type in GetAnyValue<std::string>()");
}

template <>
std::wstring GetAnyValue<std::wstring>(const SDKAny& a)
{
    if (a.type == kSDKAnyEmpty || a.type == kSDKAnyNull)
        return {};
    if (a.type == kSDKAnyString)
        return a.value.str ? SDKStringToWString(*a.value.str) : std::wstring();
    throw std::runtime_error("Unsupported any type in GetAnyValue<std::wstring>()");
}

} // namespace sdk
