// Records and result codes that cross the SDK's boundary: 32-bit result codes, 48-byte name identifiers of
// interfaces and component classes, the text record and the variant record.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

using SDKResult = std::int32_t;

// Result codes the SDK itself returns. Small positive codes are success with information.
namespace sdkr {
constexpr SDKResult kOk = 0;
constexpr SDKResult kTrue = 1;
constexpr SDKResult kFalse = 2;
constexpr SDKResult kEndOfFile = 3;
constexpr SDKResult kEmpty = 4;
constexpr SDKResult kExistsAlready = 5;
constexpr SDKResult kStopped = 6;
constexpr SDKResult kUnexpected = static_cast<SDKResult>(0x80000001u);
constexpr SDKResult kUnknown = static_cast<SDKResult>(0x80000002u);
constexpr SDKResult kInternal = static_cast<SDKResult>(0x80000003u);
constexpr SDKResult kWrongArgument = static_cast<SDKResult>(0x80000004u);
constexpr SDKResult kNullPointer = static_cast<SDKResult>(0x80000005u);
constexpr SDKResult kNoMemory = static_cast<SDKResult>(0x80000006u);
constexpr SDKResult kNotInitialized = static_cast<SDKResult>(0x80000007u);
constexpr SDKResult kNotSupported = static_cast<SDKResult>(0x80000008u);
constexpr SDKResult kNotImplemented = static_cast<SDKResult>(0x80000009u);
constexpr SDKResult kCannotPerform = static_cast<SDKResult>(0x80000010u);
constexpr SDKResult kNotFound = static_cast<SDKResult>(0x80000011u);
constexpr SDKResult kNotExist = static_cast<SDKResult>(0x80000012u);
constexpr SDKResult kNoSpace = static_cast<SDKResult>(0x80000013u);
constexpr SDKResult kNotOpened = static_cast<SDKResult>(0x80000014u);
constexpr SDKResult kReadOnly = static_cast<SDKResult>(0x80000016u);
constexpr SDKResult kWrongFormat = static_cast<SDKResult>(0x80000018u);
constexpr SDKResult kNotRegistered = static_cast<SDKResult>(0x80000017u);
constexpr SDKResult kWrongType = static_cast<SDKResult>(0x80000019u);
constexpr SDKResult kOutOfRange = static_cast<SDKResult>(0x80000022u);
constexpr SDKResult kNotLoaded = static_cast<SDKResult>(0x80000024u);
constexpr SDKResult kAccessDenied = static_cast<SDKResult>(0x80000028u);
// S-63 data-protection codes: 0x81000000 + the scheme's error number.
constexpr SDKResult kSseBase = static_cast<SDKResult>(0x81000000u);
} // namespace sdkr

inline bool SDKOk(SDKResult r) { return r == 0; }
inline bool SDKFailed(SDKResult r) { return r < 0; }
inline bool SDKSucceeded(SDKResult r) { return r >= 0; }

// An interface's or component class's ASCII name, NUL-padded to 48 bytes; compared over all 48 bytes.
struct SDKInterfaceID {
    char name[48] = {};

    static SDKInterfaceID Of(std::string_view text)
    {
        SDKInterfaceID id;
        std::memcpy(id.name, text.data(), text.size() < sizeof id.name ? text.size() : sizeof id.name);
        return id;
    }
    bool operator==(const SDKInterfaceID& o) const { return std::memcmp(name, o.name, sizeof name) == 0; }
};
static_assert(sizeof(SDKInterfaceID) == 48);

// Text record: length in characters and 16-bit characters, owned by the record once created.
struct SDKString {
    std::int32_t length;
    char16_t* chars;
};

// Variant type codes.
enum SDKAnyType : std::uint16_t {
    kSDKAnyEmpty = 0,
    kSDKAnyNull = 1,
    kSDKAnyUInt8 = 2,
    kSDKAnyUInt16 = 3,
    kSDKAnyUInt32 = 4,
    kSDKAnyUInt64 = 5,
    kSDKAnyInt8 = 6,
    kSDKAnyInt16 = 7,
    kSDKAnyInt32 = 8,
    kSDKAnyInt64 = 9,
    kSDKAnyFloat = 10,
    kSDKAnyDouble = 11,
    kSDKAnyBool = 12,   // one byte
    kSDKAnyTime = 13,   // an SDKTime
    kSDKAnyString = 14, // the value holds a pointer to an SDKString the variant owns
    kSDKAnyArray = 16,  // the value holds a pointer to an SDKArray the variant owns
    kSDKAnyLong = 19,   // 64-bit integer
};

#pragma pack(push, 1)
// One-dimensional array record: element type (a variant type code), element size in bytes, element count and
// the elements, owned by the record once created.
struct SDKArray {
    std::uint16_t elementType;
    std::uint32_t elementSize;
    std::uint32_t count;
    unsigned char* data;
};

// Variant record: a type code and 8 bytes of value.
struct SDKAny {
    std::uint16_t type;
    union {
        std::int64_t i64;
        std::int32_t i32;
        std::int16_t i16;
        std::int8_t i8;
        float f32;
        double f64;
        bool b;
        SDKString* str;
        SDKArray* array;
        unsigned char bytes[8];
    } value;
};
#pragma pack(pop)
static_assert(sizeof(SDKAny) == 10);

// An SDK time: milliseconds since 1970-01-01 00:00 UTC.
using SDKTime = std::int64_t;

struct SDKTimeStruct {
    std::uint16_t year;
    std::uint8_t month;
    std::uint8_t day;
    std::uint8_t hour;
    std::uint8_t minute;
    std::uint8_t second;
    std::uint16_t millisecond;
};
