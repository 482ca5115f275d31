// The joining of the sentences of multi-sentence AIS messages (VDM, VDO) into one armoured payload.
#pragma once

#include "sensors/AisArmouredPayload.h"
#include "sensors/SentenceContext.h"

#include <cstddef>

// One sentence of an AIS message, its fields as received.
struct AisFragment {
    int total = 0;
    int number = 0;
    int sequence = 0;         // 0 when empty
    char channel = '0';       // '0' when empty
    const char* payload = ""; // in the sentence, `length` characters
    int length = 0;
    int fillBits = -1; // -1 when empty
};

// Messages being joined are told apart by source, receive queue, sentence (VDM or VDO), channel and
// sequential id: receivers interleave the parts of messages of both channels and with single-part messages
// between them. Every refused sentence counts as kRefusedField.
class AisSentenceAssembly {
public:
    // Takes one sentence: the joined payload when it completed a message, else nullptr. A damaged sentence
    // drops its message.
    const AisArmouredPayload* Take(const SentenceContext& c, const AisFragment& f);
    // A sentence whose fields could not be read: drops its message and counts it.
    void Refuse(const SentenceContext& c, const AisFragment& f);
    // The payload of the last completed message.
    const AisArmouredPayload& LastJoined() const { return joined_; }
    // Forgets every half-joined message (start-up and tests).
    void Reset() { *this = AisSentenceAssembly{}; }

private:
    struct OpenMessage {
        bool open = false;
        int source = 0;
        int queueIndex = -1;
        int code = 0;
        char channel = 0;
        int sequence = 0;
        int nextNumber = 0; // the sentence number expected next
        int total = 0;
        unsigned opened = 0; // when it was opened, to give up the oldest when every entry is taken
        std::size_t length = 0;
        char payload[kAisMessageSize] = {};
    };
    static constexpr int kOpenMessages = 8;

    OpenMessage* Find(const SentenceContext& c, char channel, int sequence);
    OpenMessage& Open(const SentenceContext& c, const AisFragment& f);
    const AisArmouredPayload* Join(OpenMessage& m, const AisFragment& f);

    OpenMessage open_[kOpenMessages];
    unsigned openCount_ = 0;
    AisArmouredPayload joined_;
};
