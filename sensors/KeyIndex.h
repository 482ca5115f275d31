// A table from a key of a few characters to an entry's number (1-255) with one place per key, built at
// compile time: identification tests a single place per look-up.
#pragma once

#include <cstdint>

struct KeyIndex {
    static constexpr unsigned kBits = 8;
    static constexpr unsigned kSize = 1u << kBits;
    std::uint32_t multiplier = 0;
    std::uint32_t key[kSize] = {};
    std::uint8_t number[kSize] = {}; // 0 for a free place

    constexpr unsigned Place(std::uint32_t k) const { return (k * multiplier) >> (32 - kBits); }
    constexpr int Find(std::uint32_t k) const
    {
        const unsigned h = Place(k);
        return key[h] == k ? number[h] : 0;
    }
};

constexpr std::uint32_t Key(char a, char b, char c, char d = 0)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8 | static_cast<unsigned char>(d);
}

// The index of `count` entries; entryOf(i) gives entry i's key and number (0: not in the index). The
// multiplier of the hash is chosen so that no two keys share a place; the first of equal keys is kept.
template <typename EntryOf> constexpr KeyIndex MakeKeyIndex(int count, EntryOf entryOf)
{
    for (std::uint32_t multiplier = 2654435761u;; multiplier += 2) {
        KeyIndex index;
        index.multiplier = multiplier;
        bool shared = false;
        for (int i = 0; i < count && !shared; ++i) {
            const auto [k, number] = entryOf(i);
            if (number == 0)
                continue;
            const unsigned h = index.Place(k);
            if (index.number[h] != 0) {
                shared = index.key[h] != k;
            } else {
                index.key[h] = k;
                index.number[h] = static_cast<std::uint8_t>(number);
            }
        }
        if (!shared)
            return index;
    }
}
