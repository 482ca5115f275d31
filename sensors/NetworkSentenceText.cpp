// Received network bytes to the LAN text inputs.
#include "sensors/NetworkSentenceText.h"

#include "sensors/LanTextInput.h"

#include <algorithm>
#include <cstring>

bool StoreNetworkText(int input, const char* data, std::size_t count)
{
    // The minimum applies to all received bytes, including any in front of the '$' or '!'.
    if (input < 0 || input >= 6 || data == nullptr || count < 9)
        return false;
    const char* end = data + count;
    const char* start = std::find_if(data, end, [](char c) { return c == '$' || c == '!'; });
    if (start == end)
        return false;
    const char* stop = std::find(start, end, '\0');
    // The backlog is tested before appending, so the text can pass the limit by one received
    // piece.
    if (input < 4 && LanTextInput[input].text.size() > kLanTextBacklogLimit)
        return false;
    AppendLanText(input, start, static_cast<std::size_t>(stop - start));
    return true;
}

int RadarSenderInput(std::uint32_t ipv4)
{
    constexpr auto Ip = [](unsigned a, unsigned b, unsigned c, unsigned d) {
        return static_cast<std::uint32_t>(a << 24 | b << 16 | c << 8 | d);
    };
    struct Sender {
        std::uint32_t address;
        int input;
    };
    static constexpr Sender kSenders[] = {
        {Ip(172, 31, 3, 6), 4},
        {Ip(192, 168, 31, 101), 4},
        {Ip(172, 31, 3, 7), 5},
        {Ip(192, 168, 31, 102), 5},
    };
    for (const Sender& s : kSenders)
        if (s.address == ipv4)
            return s.input;
    return -1;
}
