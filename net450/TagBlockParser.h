// Tag blocks in front of a received sentence: framing, checksum and the parameters the receiver uses.
#pragma once

#include "net450/ReceiverCounters.h"

#include <string>

// What the tag blocks of one line said.
struct TagBlockData {
    char source[7] = {}; // "s:" SFI
    bool hasSource = false;
    char destination[7] = {}; // "d:" SFI
    bool toOwnStation = false;
    bool toOtherStation = false;
    int lineCount = -1;     // "n:" 1..999
    int groupSentence = -1; // "g:" sentence number, total and group id
    int groupTotal = -1;
    int groupId = -1;
    std::string text;   // "t:" as received, escapes not decoded
    bool valid = false; // the last tag block parsed was free of errors

    void Reset() { *this = TagBlockData(); }
};

// Checks the tag blocks of a NUL-terminated line (no CR LF) and leaves the sentence that follows them
// at the start of work (which may be the line's own buffer). Zeroes all counts first and raises the one
// that says why on failure. Without keepFields each tag block starts from empty tag data, so only the
// last block's parameters remain.
bool ParseTagBlocks(const char* line, char* work, TagBlockData& tag, ReceiverCounters& counts,
                    const char* ownSfi, bool keepFields);
// One tag block's text between its backslashes; cut in place. Returns the tag data's valid flag.
bool ParseTagBlock(char* block, TagBlockData& tag, ReceiverCounters& counts, const char* ownSfi);
