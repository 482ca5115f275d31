// Per-source assembly state of received sentences.
#pragma once

#include <cstdint>

constexpr int kReceiveBufferSize = 1036; // one read (at most 1024 bytes) plus a margin
constexpr int kMaxReadCount = 1024;
constexpr int kLineBufferSize = 1025;
constexpr int kMaxLineLength = 159; // a line that grows beyond this is dropped
constexpr int kRawCopySize = 161;
constexpr int kRawCopyLimit = 159;

struct SentenceAssembler {
    char receiveBuffer[kReceiveBufferSize] = {}; // the characters of the current read
    int receiveCount = 0;                        // bytes of the current read
    // The open sentence: set by '$' or '!', cleared at the end of a line or when it grows too long.
    bool inSentence = false;
    char pending[kMaxLineLength + 1] = {}; // its characters from earlier reads
    int pendingLength = 0;
    int frameLength = 0;         // the length its line has so far (an empty field adds a '0')
    bool afterComma = false;     // its last character was a comma
    int charsAfterStar = -1;     // characters after its '*'; -1 while none was seen
    bool tagBlockFailed = false; // a tag block in front of it failed its checksum
    // The sentence being scanned; once taken, as the handlers got it.
    bool proprietary = false;        // recognised as a proprietary sentence
    char line[kLineBufferSize] = {}; // blank-separated fields, NUL-terminated
    int lineLength = 0;
    int starPosition = -1;       // index of '*' in the line; -1 when there was none
    int sentenceCode = 0;        // 0 ignore, else the sentence table's code
    std::uint8_t checksum = 0;   // XOR of the characters after the start character up to the '*'
    char raw[kRawCopySize] = {}; // the characters as received
    int rawLength = 0;
    int rawStar = -1;       // index of '*' in the raw copy; -1 when there was none
    int talkerIndex = 99;   // 1-20, or 99 for an unknown talker
    char talkerLetter2 = 0; // second letter of the talker
    // Tag blocks ("\\...*hh\\") in front of a sentence, between sentences.
    bool inTagBlock = false;
    int tagLength = 0; // characters of the open tag block
    bool tagStarSeen = false;
    std::uint8_t tagChecksum = 0; // XOR of the block's characters before its '*'
    int tagDigits = 0;            // hexadecimal digits behind the block's '*'
    int tagReceived = 0;          // their value
    bool tagFailed = false;       // a block since the last sentence or line end failed its checksum
    bool tagAllowed = true;       // a backslash here opens a block: at a line's start or right after a block
};
