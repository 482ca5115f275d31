// The display text of an SDK date-and-time value with the flags of the parts it really has:
// "5.3.2014; 9:5:7", a dash for each absent part ("-.-.2014; -:-:-").
#pragma once

#include "engine/sdk/SdkTypes.h"

#include <string>

namespace sdk {

// Part flags: 0x01 year, 0x02 month, 0x04 day, 0x08 hour, 0x10 minute, 0x20 second.
// `value` (a copy, cleared before returning) holds the time in its value bytes; empty text when the SDK
// cannot convert it.
std::wstring SDKTimeToText(SDKAny value, std::uint64_t partFlags);

} // namespace sdk
