// Reads a field of a packed record (settings record, replay and user-object records) by value.
//
//   EXPECT_EQ(testsupport::ByValue(record.kind), ReplayKindOwnShip);
//
// The assertions take their arguments by reference, and a reference to a misaligned field is undefined
// behaviour; passing the field by value reads it as the packed field it is.
#pragma once

namespace testsupport {

template <class T> constexpr T ByValue(T value)
{
    return value;
}

} // namespace testsupport
