/*
 * Builds six-byte search keys by laying two integers end to end in memory and letting the session
 * transform them for the given index.
 */
#include "userdb/UserIsamKeys.h"

#include "userdb/UserDatabase.h"

#include <cstddef>
#include <cstring>

namespace {

// The two parts one after the other, transformed for the index.
UserIsamKey TwoPartKey(int index, const void* first, std::size_t firstSize, const void* second,
                       std::size_t secondSize)
{
    UserIsamKey key{};
    std::memcpy(key.bytes, first, firstSize);
    std::memcpy(key.bytes + firstSize, second, secondSize);
    UserIsam.TransformKey(index, key.bytes);
    return key;
}

} // namespace

UserIsamKey MakeKindIdKey(int kind, std::int32_t id)
{
    const auto k = static_cast<std::int16_t>(kind);
    return TwoPartKey(kObjectByKindId, &k, 2, &id, 4);
}

UserIsamKey MakeIdNumberKey(int index, std::int32_t id, int number)
{
    // Narrowed to 16 bits because exactly two bytes are copied; with the four of the id they fill
    // the key.
    const auto n = static_cast<std::int16_t>(number);
    return TwoPartKey(index, &id, 4, &n, 2);
}
