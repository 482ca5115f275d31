/*
 * Reads a time from the variant's value bytes, has the SDK split it into calendar parts, and
 * streams each part or its dash.
 */
#include "engine/sdk/SdkTimeText.h"

#include "engine/sdk/SdkFunctions.h"

#include <cstring>
#include <sstream>

namespace sdk {

std::wstring SDKTimeToText(SDKAny value, std::uint64_t partFlags)
{
    SDKTime time;
    // Copied out before SDKAnyClear empties the variant; memcpy also copes with the packed record,
    // whose value starts at offset 2.
    std::memcpy(&time, value.value.bytes, sizeof time);
    SDKTimeStruct t{};
    const SDKResult r = SDKTimeToSDKTimeStruct(&time, &t);
    SDKAnyClear(&value);
    if (r != sdkr::kOk)
        return {};
    std::wostringstream out;
    const auto part = [&](std::uint64_t flag, unsigned v, const wchar_t* after, const wchar_t* absent) {
        if (partFlags & flag)
            out << v << after;
        else
            out << absent;
    };
    part(0x04, t.day, L".", L"-.");
    part(0x02, t.month, L".", L"-.");
    part(0x01, t.year, L"; ", L"-;");
    part(0x08, t.hour, L":", L"-:");
    part(0x10, t.minute, L":", L"-:");
    part(0x20, t.second, L"", L"-");
    return out.str();
}

} // namespace sdk
