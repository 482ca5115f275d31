// Input sources of received sentences and their numbering in the settings.
#pragma once

// A source number: 0-11 COM1-COM12, 12-17 LAN text inputs 1-6, 18 the IEC 61162-450 network (a
// receive-queue index tells which queue). The settings store a source 1-based, 0 meaning none.
enum SentenceSource : int {
    kSourceCom1 = 0,
    kSourceLan1 = 12,
    kSourceLan5 = 16, // radar 1 data sender
    kSourceLan6 = 17, // radar 2 data sender
    kSourceNetwork = 18,
};

constexpr int kComPortCount = 12;
constexpr int kLanInputCount = 6;
constexpr int kSentenceSourceCount = 19;

// The queue index of every call and slot that does not belong to a network receive queue.
constexpr int kNoQueue = -1;

constexpr bool IsValidSentenceSource(int source)
{
    return source >= 0 && source < kSentenceSourceCount;
}

constexpr bool IsComSource(int source)
{
    return source >= kSourceCom1 && source < kSourceCom1 + kComPortCount;
}
