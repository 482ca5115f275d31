// One assembled AIS message as the sentence input hands it to the decoder.
#pragma once

#include <cstddef>

// Room for the payload of a five-sentence message and its terminator.
constexpr std::size_t kAisMessageSize = 512;

// The 6-bit armoured payload, NUL-terminated, and the fill bits (0..5) that pad its last character, which
// are not message bits.
struct AisArmouredPayload {
    char text[kAisMessageSize] = {};
    int fillBits = 0;
};
