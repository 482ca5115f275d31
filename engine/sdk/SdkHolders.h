// Holders of the SDK's text and variant records, releasing what they own on every path, and the
// conversions that read them.
#pragma once

#include "engine/sdk/SdkFunctions.h"

#include <string>

namespace sdk {

// One byte per character: the character's low byte. Empty for a null or zero-length string.
std::string SDKStringToString(const SDKString& s);
std::wstring SDKStringToWString(const SDKString& s);

class SDKStringHandler {
public:
    // Narrow text; length 0: up to the terminating NUL.
    SDKStringHandler(const char* text, std::int32_t length);
    static SDKStringHandler FromText(const std::string& text);
    static SDKStringHandler FromWide(const std::wstring& text);
    static SDKStringHandler Empty();
    // The characters as they stand, without initialising first (SDKStringCreateW's own rules).
    static SDKStringHandler FromWideText(const wchar_t* text, std::int32_t length);
    SDKStringHandler(SDKStringHandler&& o) noexcept;
    SDKStringHandler(const SDKStringHandler&) = delete;
    SDKStringHandler& operator=(const SDKStringHandler&) = delete;
    ~SDKStringHandler();

    SDKString* Get() { return &s_; }
    const SDKString* GetPtr() const { return &s_; }
    std::string Text() const { return SDKStringToString(s_); }
    std::wstring Wide() const { return SDKStringToWString(s_); }

private:
    SDKStringHandler();
    SDKString s_;
};

class SDKAnyHandler {
public:
    SDKAnyHandler();
    // A string variant of the narrow text.
    explicit SDKAnyHandler(const std::string& text);
    static SDKAnyHandler FromWide(const std::wstring& text);
    SDKAnyHandler(SDKAnyHandler&& o) noexcept;
    // Copies own their own string or array.
    SDKAnyHandler(const SDKAnyHandler& o);
    SDKAnyHandler& operator=(const SDKAnyHandler& o);
    ~SDKAnyHandler();

    SDKAny* Get() { return &a_; }
    // Replaces the value with a copy of `from`; empty when the copy fails.
    SDKResult CopyFrom(const SDKAny& from);
    const SDKAny* GetConst() const { return &a_; }
    void Clear();
    SDKResult ChangeType(std::uint16_t type);
    // False for an empty variant or one that does not convert to text (out unchanged).
    bool GetString(std::string& out) const;
    bool GetWString(std::wstring& out) const;
    // False for an empty variant or one that is no number (out unchanged).
    bool GetNumber(std::uint32_t& out) const;

private:
    SDKAny a_;
};

// Text of a variant: empty for empty and null variants and for a string variant without its SDKString;
// throws std::runtime_error for any other type.
template <class T>
T GetAnyValue(const SDKAny& a);
template <>
std::string GetAnyValue<std::string>(const SDKAny& a);
template <>
std::wstring GetAnyValue<std::wstring>(const SDKAny& a);
// Integers of numeric variants (tag 1: 0); floats truncated toward zero; the 32-bit and 16-bit forms
// keep the low bits. Throws std::runtime_error for empty, text, array and unknown variants.
template <>
std::uint32_t GetAnyValue<std::uint32_t>(const SDKAny& a);
template <>
std::int64_t GetAnyValue<std::int64_t>(const SDKAny& a);
template <>
std::uint16_t GetAnyValue<std::uint16_t>(const SDKAny& a);

// The text of a variant as GetWString gives it; empty when it gives none.
std::wstring AnyToWString(const SDKAny& a);

} // namespace sdk
