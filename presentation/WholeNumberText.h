// Whole numbers in the presentation's ini files: decimal, or hexadecimal after "0x", with an optional sign.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct WholeNumberText {
    bool negative = false;
    int base = 10;
    std::uint64_t magnitude = 0;
};

// Nothing for any other text, or a magnitude beyond 64 bits.
std::optional<WholeNumberText> ReadWholeNumberText(std::string_view text);
