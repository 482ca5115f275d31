// Receive queue of validated network sentences.
#include "net450/NmeaQueue.h"

#include "net450/TalkerFormatterTables.h"

#include <cstring>

namespace {

// Sentences wait in a ring of linked slots: Put fills the slot at tail_ or overwrites a waiting
// one, and Get copies out from head_ and moves it on. Equal pointers mean empty, so one slot
// always stays free. No lock is taken here, so callers must keep Put and Get on one queue from
// overlapping.
constexpr int kFormatterTtm = 85;
constexpr int kFormatterVdm = 90;
constexpr int kFormatterVdo = 91;

} // namespace

NmeaQueue::NmeaQueue(int port, const char* sfi) : port_(port)
{
    // Seven bytes are copied, the six characters and their terminating zero.
    if (sfi != nullptr && std::strlen(sfi) == 6)
        std::memcpy(sfi_, sfi, 7);
    else
        std::memcpy(sfi_, "XXXXXX", 7);
    Reset();
}

void NmeaQueue::Reset()
{
    // The modulo closes the ring by linking slot 1023 back to slot 0. Old texts stay in the slots,
    // since only the head and tail pointers decide what is waiting.
    for (int i = 0; i < kSlots; ++i) {
        slots_[i].next = &slots_[(i + 1) % kSlots];
    }
    head_ = tail_ = &slots_[0];
}

bool NmeaQueue::Matches(const nmea_message& message) const
{
    return message.port == port_ && std::strcmp(message.tag.source, sfi_) == 0;
}

bool SameSentenceChars(const char* text, const NmeaQueueSlot& slot, int from, int to)
{
    if (text == nullptr || from >= to)
        return false;
    // For the range 7 to 10 both texts need at least 11 characters, which keeps memcmp inside
    // them.
    const std::size_t need = static_cast<std::size_t>(to);
    if (std::strlen(text) <= need || std::strlen(slot.text) <= need)
        return false;
    return std::memcmp(text + from, slot.text + from, static_cast<std::size_t>(to - from)) == 0;
}

NmeaQueueSlot* NmeaQueue::ReplaceableSlot(const nmea_message& message)
{
    const int formatter = message.id.formatterCode;
    const int talker = message.id.talkerCode;
    const bool replaceable = IsReplaceableFormatter(formatter);
    const bool ttm = formatter == kFormatterTtm;
    const bool ais = formatter == kFormatterVdm || formatter == kFormatterVdo;
    if (!replaceable && !ttm && !ais)
        return nullptr;
    // A sequence digit shifts the payload start from index 14 to 15, so the end moves too and
    // seven payload characters are compared either way.
    const int aisEnd = message.id.sequenceId != -1 ? 22 : 21;
    for (NmeaQueueSlot* s = head_; s != tail_; s = s->next) {
        if (s->formatterCode != formatter || s->talkerCode != talker)
            continue;
        if (replaceable)
            return s;
        // The target number follows the address field; AIS: fragments, identifier, channel, type and MMSI.
        if (ttm ? SameSentenceChars(message.text, *s, 7, 10) : SameSentenceChars(message.text, *s, 7, aisEnd))
            return s;
    }
    return nullptr;
}

bool NmeaQueue::Put(const nmea_message& message, bool& full)
{
    if (!Matches(message))
        return false;
    // Looked up before the room test, so a replacement still succeeds when the ring is full.
    NmeaQueueSlot* slot = ReplaceableSlot(message);
    if (slot == nullptr) {
        if (tail_->next == head_) {
            // Only ever set here, so the caller has to clear it beforehand; it tells a full ring
            // from a mismatch.
            full = true;
            return false;
        }
        slot = tail_;
        tail_ = tail_->next;
    }
    std::strncpy(slot->text, message.text, sizeof slot->text - 1);
    slot->text[sizeof slot->text - 1] = '\0';
    slot->formatterCode = message.id.formatterCode;
    slot->talkerCode = message.id.talkerCode;
    return true;
}

bool NmeaQueue::Get(char* buffer, int& length)
{
    if (buffer == nullptr || length < 83 || !HasData()) {
        length = 0;
        return false;
    }
    const int capacity = length;
    int taken = 0;
    try {
        std::memset(buffer, 0, static_cast<std::size_t>(capacity));
        while (head_ != tail_) {
            const int n = static_cast<int>(std::strlen(head_->text));
            // Stopping at equality keeps one zeroed byte as terminator: with 83 bytes, an
            // 82-character sentence just fits.
            if (taken + n >= capacity)
                break;
            std::memcpy(buffer + taken, head_->text, static_cast<std::size_t>(n));
            taken += n;
            head_ = head_->next;
        }
    } catch (...) {
    }
    length = taken;
    return taken > 0;
}
