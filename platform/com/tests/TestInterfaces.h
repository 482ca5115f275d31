// Small interfaces for the COM runtime tests.
#pragma once

#include "platform/com/Unknown.h"

// Gives the tests three interfaces, each tied to its identifier by a static iid member, so that
// templated code can find the identifier from the type. ITestDerived extends ITestBase, so one
// object can be asked for either.
inline constexpr IID IID_ITestBase =
    MakeGuid(0x6C1B0E01, 0x2A4F, 0x4B7E, {0x9A, 0x11, 0x30, 0x5D, 0x7E, 0x21, 0x44, 0x01});
inline constexpr IID IID_ITestDerived =
    MakeGuid(0x6C1B0E02, 0x2A4F, 0x4B7E, {0x9A, 0x11, 0x30, 0x5D, 0x7E, 0x21, 0x44, 0x02});
inline constexpr IID IID_ITestOther =
    MakeGuid(0x6C1B0E03, 0x2A4F, 0x4B7E, {0x9A, 0x11, 0x30, 0x5D, 0x7E, 0x21, 0x44, 0x03});
// No interface below carries this one, so tests can ask for something their objects do not list.
inline constexpr IID IID_ITestAbsent =
    MakeGuid(0x6C1B0E04, 0x2A4F, 0x4B7E, {0x9A, 0x11, 0x30, 0x5D, 0x7E, 0x21, 0x44, 0x04});

struct ITestBase : IUnknown {
    static constexpr const IID& iid = IID_ITestBase;
    virtual int Value() = 0;
};

struct ITestDerived : ITestBase {
    static constexpr const IID& iid = IID_ITestDerived;
    virtual int Twice() = 0;
};

struct ITestOther : IUnknown {
    static constexpr const IID& iid = IID_ITestOther;
    virtual int Other() = 0;
};
