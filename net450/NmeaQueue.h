// Receive queue: the validated sentences of one transmission-group port and one source SFI.
#pragma once

#include "net450/NmeaMessage.h"

#include <array>
#include <cstdint>

struct NmeaQueueSlot {
    std::int32_t formatterCode = 0;
    std::int32_t talkerCode = 0;
    char text[84] = {}; // the sentence with CR LF
    NmeaQueueSlot* next = nullptr;
};

// A fixed ring of slots; at most kSlots - 1 sentences wait. Sentences of a single-value item (a position,
// a heading), of one radar target or of one AIS station replace the waiting one of the same kind in its
// place. The ring links point into the object itself, so a queue is neither copied nor moved.
class NmeaQueue {
public:
    static constexpr int kSlots = 1024;

    NmeaQueue(int port, const char* sfi);
    NmeaQueue(const NmeaQueue&) = delete;
    NmeaQueue& operator=(const NmeaQueue&) = delete;

    void Reset();
    bool Matches(const nmea_message& message) const;
    // Stores the message when port and source match; sets full when the ring has no room.
    bool Put(const nmea_message& message, bool& full);
    bool HasData() const { return head_ != tail_; }
    // Whole waiting sentences, oldest first, while their total stays below length (at least 83).
    bool Get(char* buffer, int& length);

    int Port() const { return port_; }
    const char* Sfi() const { return sfi_; }

private:
    NmeaQueueSlot* ReplaceableSlot(const nmea_message& message);

    std::int32_t port_;
    char sfi_[7];
    std::array<NmeaQueueSlot, kSlots> slots_;
    NmeaQueueSlot* head_ = nullptr;
    NmeaQueueSlot* tail_ = nullptr;
};

// True when from < to, both texts are longer than to characters and agree in [from, to).
bool SameSentenceChars(const char* text, const NmeaQueueSlot& slot, int from, int to);
