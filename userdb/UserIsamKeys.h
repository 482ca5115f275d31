// Prepared keys of the user database's two-part indexes, in the order the session compares them.
#pragma once

#include <cstdint>

struct UserIsamKey {
    std::uint8_t bytes[6];
};

// The (kind, id) index of the objects.
UserIsamKey MakeKindIdKey(int kind, std::int32_t id);
// An (object id, number) index: points and notes.
UserIsamKey MakeIdNumberKey(int index, std::int32_t id, int number);
