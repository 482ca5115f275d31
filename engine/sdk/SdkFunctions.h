// The SDK's C functions. Every function returns an SDK result code.
#pragma once

#include "engine/sdk/SdkTypes.h"

namespace sdk {
class ISDKComponent;
namespace base {
class ISDKConfiguration;
}
} // namespace sdk

extern "C" {
// An empty string that SDKStringDelete can release.
SDKResult SDKStringInit(SDKString* s);
// Fills the string with narrow text; length 0 means up to the terminating NUL. Replaces what it held.
SDKResult SDKStringCreateA(SDKString* s, const char* text, std::int32_t length);
// Fills the string with wide text of the given length (0: up to NUL), each character cut to 16 bits.
SDKResult SDKStringCreateW(SDKString* s, const wchar_t* text, std::int32_t length);
// Copies `from` into `to`, which must have been initialised.
SDKResult SDKStringDuplicate(SDKString* to, const SDKString* from);
SDKResult SDKStringDelete(SDKString* s);

// A new array of `count` elements of `elementSize` bytes, copied from `bytes` (null: zeroes), into *array.
SDKResult SDKArrayCreate(SDKArray** array, std::uint16_t elementType, std::uint32_t elementSize,
                         std::uint32_t count, const void* bytes);
SDKResult SDKArrayDelete(SDKArray* array);

SDKResult SDKAnyInit(SDKAny* a);
// Makes the variant a string variant owning a new empty SDKString.
SDKResult SDKAnyInitString(SDKAny* a);
// Releases what the variant owns and leaves it empty.
SDKResult SDKAnyClear(SDKAny* a);
// Converts the value in place (strings, integers, doubles, booleans between each other).
SDKResult SDKAnyChangeType(SDKAny* a, std::uint16_t type);

// The configuration named `name` (null: the default one) into *config, counted.
SDKResult SDKGetConfig(std::int32_t reserved, const SDKString* name, std::int32_t reserved2, std::int32_t reserved3,
                       sdk::base::ISDKConfiguration** config);
// A new component of the class named `classId`, counted, into *component.
SDKResult SDKCreateComponentInstance(const SDKInterfaceID* classId, sdk::ISDKComponent** component);
SDKResult SDKTimeToSDKTimeStruct(const SDKTime* time, SDKTimeStruct* out);
}
