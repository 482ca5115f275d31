// The thirteen statistics of the network input; the same record holds the fault counts of one line.
#pragma once

#include <cstdint>

// Index of each count; the result code of a count is its index plus 2 up to the output overflows.
enum ReceiverCount {
    kCountDropped = 0, // datagrams the capture ring had to drop
    kCountUdpHeader,   // datagrams without the sentence header
    kCountUdpChecksum, // datagrams with a missing or wrong UDP checksum
    kCountTagChecksum,
    kCountTagSyntax,
    kCountTagFraming, // also a line without any tag block
    kCountTagFormatting,
    kCountTagContent, // acceptance test and dropped incomplete groups
    kCountNmeaSyntax,
    kCountNmeaChecksum,
    kCountOutputOverflow, // one per queue without room for a sentence
    kCountIgnored,        // datagrams none of whose lines a queue wanted
    kCountForwarded,      // datagrams with at least one wanted line
    kReceiverCountTotal
};

struct ReceiverCounters {
    std::uint32_t count[kReceiverCountTotal] = {};

    std::uint32_t& operator[](int i) { return count[i]; }
    std::uint32_t operator[](int i) const { return count[i]; }
    void Clear()
    {
        for (std::uint32_t& c : count)
            c = 0;
    }
    // True when a count of the given range [from, to] is not zero.
    bool AnyOf(int from, int to) const
    {
        for (int i = from; i <= to; ++i)
            if (count[i] != 0)
                return true;
        return false;
    }
};
