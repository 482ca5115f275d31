/*
 * Joins the parts of AIS messages into one payload and drops those that cannot be completed. Take
 * checks each sentence. A single-part message is copied straight to joined_, while a longer one
 * gets an entry in open_ through Open and grows in Join until its last part arrives. Parts must
 * come in order, and the returned pointer refers to joined_, which the next completed message
 * overwrites.
 */
#include "sensors/AisSentenceAssembly.h"

#include <cstring>

AisSentenceAssembly::OpenMessage* AisSentenceAssembly::Find(const SentenceContext& c, char channel,
                                                            int sequence)
{
    for (OpenMessage& m : open_)
        if (m.open && m.source == c.source && m.queueIndex == c.queueIndex && m.code == c.code &&
            m.channel == channel && m.sequence == sequence)
            return &m;
    return nullptr;
}

void AisSentenceAssembly::Refuse(const SentenceContext& c, const AisFragment& f)
{
    if (OpenMessage* m = Find(c, f.channel, f.sequence))
        m->open = false;
    NoteRefused(kRefusedField);
}

// A first part: a message still open under its id, or the oldest when every entry is taken, never gets
// its last part.
AisSentenceAssembly::OpenMessage& AisSentenceAssembly::Open(const SentenceContext& c, const AisFragment& f)
{
    if (OpenMessage* same = Find(c, f.channel, f.sequence)) {
        // Closing it frees an entry for the search below, so the replaced message is not counted a
        // second time there.
        same->open = false;
        NoteRefused(kRefusedField);
    }
    // The scan stops at the first free entry; if there is none, m ends on the entry with the
    // lowest opened number.
    OpenMessage* m = &open_[0];
    for (OpenMessage& e : open_) {
        if (!e.open) {
            m = &e;
            break;
        }
        if (e.opened < m->opened)
            m = &e;
    }
    if (m->open)
        NoteRefused(kRefusedField);
    m->open = true;
    m->source = c.source;
    m->queueIndex = c.queueIndex;
    m->code = c.code;
    m->channel = f.channel;
    m->sequence = f.sequence;
    // Not 2, because Join takes the first part as well and does the counting.
    m->nextNumber = 1;
    m->total = f.total;
    m->opened = ++openCount_;
    m->length = 0;
    return *m;
}

const AisArmouredPayload* AisSentenceAssembly::Join(OpenMessage& m, const AisFragment& f)
{
    const auto add = static_cast<std::size_t>(f.length);
    // One character is kept for the NUL: 500 + 11 = 511 fits, 500 + 12 = 512 is refused.
    if (m.length + add >= kAisMessageSize) {
        m.open = false;
        NoteRefused(kRefusedField);
        return nullptr;
    }
    std::memcpy(m.payload + m.length, f.payload, add);
    m.length += add;
    m.payload[m.length] = '\0';
    ++m.nextNumber;
    if (f.number != f.total)
        return nullptr;
    m.open = false;
    std::memcpy(joined_.text, m.payload, m.length + 1);
    // Only the last part's fill bits are kept.
    joined_.fillBits = f.fillBits;
    return &joined_;
}

const AisArmouredPayload* AisSentenceAssembly::Take(const SentenceContext& c, const AisFragment& f)
{
    // Fill bits pad the last character: 0..5. Anything else is a damaged sentence, and its message with it;
    // an empty part leaves nothing to decode, damaged numbering nothing to join.
    if (f.fillBits < 0 || f.fillBits > 5 || f.length <= 0 || f.total < 1 || f.number < 1 ||
        f.number > f.total) {
        Refuse(c, f);
        return nullptr;
    }
    if (f.total == 1) {
        const auto length = static_cast<std::size_t>(f.length);
        if (length >= kAisMessageSize) {
            NoteRefused(kRefusedField);
            return nullptr;
        }
        std::memcpy(joined_.text, f.payload, length);
        joined_.text[length] = '\0';
        joined_.fillBits = f.fillBits;
        return &joined_;
    }
    if (f.number == 1)
        return Join(Open(c, f), f);
    OpenMessage* m = Find(c, f.channel, f.sequence);
    // After part 1 of 3 only part 2 of 3 is accepted; a skipped or repeated later part closes the
    // message.
    if (!m || f.number != m->nextNumber || f.total != m->total) {
        if (m)
            m->open = false;
        NoteRefused(kRefusedField);
        return nullptr;
    }
    return Join(*m, f);
}
