// Tag-block parsing of received network lines.
#include "net450/TagBlockParser.h"

#include <cstring>

namespace {

// Separates a received line into its tag blocks and the sentence behind them. ParseTagBlocks
// clears the counters, checks that the leading backslashes pair up, lets ScanLine judge the
// framing, then cuts the work buffer at the backslashes and gives each block to ParseTagBlock.
// There the length, characters and checksum are checked before the fields are read into the tag
// data. The counters carry the verdict between these steps, so a fault has to raise one to be
// noticed. Blocks are cut in place and cannot be parsed a second time.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsUpperHexTagBlockParser(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F');
}

// Expects a character that passed IsUpperHexTagBlockParser; a lower-case 'a' would give 42 instead
// of 10.
int HexValueTagBlockParser(char c)
{
    return IsDigit(c) ? c - '0' : c - 'A' + 10;
}

bool IsOutsidePrintable(char c)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed. The upper limit
    // also shuts out '~' (0x7E).
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u >= 0x7E;
}

// "s:" and "d:" values: two talker characters and four digits.
bool IsSfiField(const char* field, int length)
{
    // The two characters of the prefix and six of the SFI, as in "s:GP0001". The fixed length also
    // keeps the indexes below inside the field.
    if (length != 8)
        return false;
    for (int i = 2; i < 4; ++i) {
        const unsigned char u = static_cast<unsigned char>(field[i]);
        if (u < 0x20 || u > 0x7D || std::strchr("!$*\\^,", field[i]) != nullptr)
            return false;
    }
    for (int i = 4; i < 8; ++i)
        if (!IsDigit(field[i]))
            return false;
    return true;
}

// Digits only, at most `maxDigits`; -1 when not.
long ReadNumber(const char* from, const char* to, int maxDigits)
{
    // The digit limit keeps the value from overflowing. An empty range passes and gives 0, not -1,
    // so callers have to refuse 0 themselves.
    if (to - from > maxDigits)
        return -1;
    long value = 0;
    for (const char* p = from; p < to; ++p) {
        if (!IsDigit(*p))
            return -1;
        value = value * 10 + (*p - '0');
    }
    return value;
}

// Splits the value at its dashes: "1-2-34" becomes sentence 1 of 2 in group 34. The tag data is
// written only after all three parts have passed.
bool ParseGroup(const char* value, int length, TagBlockData& tag)
{
    for (int i = 0; i < length; ++i)
        if (!IsDigit(value[i]) && value[i] != '-')
            return false;
    long parts[3];
    int count = 0;
    const char* start = value;
    const char* end = value + length;
    for (const char* p = value;; ++p) {
        // The end is tested first, so the last part is closed without reading a character beyond
        // the value.
        if (p == end || *p == '-') {
            // A fourth part is refused before it could be written past the array.
            if (count == 3)
                return false;
            parts[count++] = ReadNumber(start, p, 7);
            if (p == end)
                break;
            start = p + 1;
        }
    }
    if (count != 3)
        return false;
    // An empty part arrives here as 0 and one of more than seven digits as -1; the lower limits
    // refuse both. The sentence number may not exceed the total.
    if (parts[0] < 1 || parts[1] < 1 || parts[1] < parts[0] || parts[2] < 1 || parts[2] > 99)
        return false;
    tag.groupSentence = static_cast<int>(parts[0]);
    tag.groupTotal = static_cast<int>(parts[1]);
    tag.groupId = static_cast<int>(parts[2]);
    return true;
}

// Field checks of one block; false with the count raised at the first fault.
bool ParseFields(char* block, TagBlockData& tag, ReceiverCounters& counts, const char* ownSfi)
{
    char* field = block;
    if (*field == '\0') {
        ++counts[kCountTagFormatting];
        return false;
    }
    while (field != nullptr) {
        // The pointer outlives the cut: strlen then sees one field only, and the next field starts
        // right behind the comma.
        char* comma = std::strchr(field, ',');
        if (comma != nullptr)
            *comma = '\0';
        const int length = static_cast<int>(std::strlen(field));
        if (length < 2) {
            ++counts[kCountTagFormatting];
            return false;
        }
        if (field[1] != ':') {
            ++counts[kCountTagSyntax];
            return false;
        }
        switch (field[0]) {
        case 's':
        case 'd':
            if (!IsSfiField(field, length)) {
                ++counts[kCountTagSyntax];
                return false;
            }
            if (field[0] == 's') {
                std::memcpy(tag.source, field + 2, 6);
                tag.source[6] = '\0';
                tag.hasSource = true;
            } else {
                std::memcpy(tag.destination, field + 2, 6);
                tag.destination[6] = '\0';
                // Each "d:" field sets one of the two flags, so a block with several can have both
                // set, while destination keeps the last one.
                const bool own = ownSfi != nullptr && std::strcmp(tag.destination, ownSfi) == 0;
                (own ? tag.toOwnStation : tag.toOtherStation) = true;
            }
            break;
        case 'n': {
            // Every character a digit; leading zeros are no digits of the value ("n:00001" is 1).
            const char* digits = field + 2;
            const char* end = field + length;
            while (end - digits > 1 && *digits == '0')
                ++digits;
            const long n = ReadNumber(digits, end, 4);
            // An empty value comes back as 0, five significant digits as -1, and 1000 to 9999 are
            // read in full; all of them fail this range.
            if (n < 1 || n > 999) {
                ++counts[kCountTagSyntax];
                return false;
            }
            tag.lineCount = static_cast<int>(n);
            break;
        }
        case 'g':
            if (!ParseGroup(field + 2, length - 2, tag)) {
                ++counts[kCountTagSyntax];
                return false;
            }
            break;
        case 't':
            tag.text.assign(field + 2, static_cast<std::size_t>(length - 2));
            if (length - 2 > 73)
                ++counts[kCountTagSyntax];
            break;
        default: // other parameters are not used here
            break;
        }
        field = comma != nullptr ? comma + 1 : nullptr;
    }
    return true;
}

// Checks one block from the outside in, for example "n:1*65": length, place of the '*', commas,
// escapes, then the checksum. The fields are read only when all of these hold.
bool CheckBlock(char* block, TagBlockData& tag, ReceiverCounters& counts, const char* ownSfi)
{
    const int length = static_cast<int>(std::strlen(block));
    // Six is the length of "n:1*65", a one-character value with its checksum. It also keeps the
    // indexes around star inside the block.
    if (length < 6) {
        ++counts[kCountTagFormatting];
        return false;
    }
    if (length > 78) {
        ++counts[kCountTagSyntax];
        return false;
    }
    const int star = length - 3;
    if (block[star] != '*') {
        ++counts[kCountTagChecksum];
        return false;
    }
    if (block[0] == ',' || block[star - 1] == ',' || std::strstr(block, ",,") != nullptr) {
        ++counts[kCountTagSyntax];
        return false;
    }
    // Up to the checksum no second '*' may occur, and each '^' needs two upper-case hex digits
    // that end before the '*'.
    for (int i = 0; i < star; ++i) {
        if (block[i] == '*') {
            ++counts[kCountTagSyntax];
            return false;
        }
        if (block[i] == '^' && (i + 2 >= star || !IsUpperHexTagBlockParser(block[i + 1]) ||
                                !IsUpperHexTagBlockParser(block[i + 2]))) {
            ++counts[kCountTagSyntax];
            return false;
        }
    }
    if (!IsUpperHexTagBlockParser(block[star + 1]) || !IsUpperHexTagBlockParser(block[star + 2])) {
        ++counts[kCountTagChecksum];
        return false;
    }
    // The checksum is the XOR of the characters before the '*'. For "n:1*65" that is 0x6E ^ 0x3A =
    // 0x54, then ^ 0x31 = 0x65.
    unsigned char sum = 0;
    for (int i = 0; i < star; ++i)
        sum ^= static_cast<unsigned char>(block[i]);
    if (sum != HexValueTagBlockParser(block[star + 1]) * 16 + HexValueTagBlockParser(block[star + 2])) {
        ++counts[kCountTagChecksum];
        return false;
    }
    // Cuts the checksum off, so that it does not become part of the last field's value.
    block[star] = '\0';
    return ParseFields(block, tag, counts, ownSfi);
}

// The framing scan: one pass over the line, first fault counted.
void ScanLine(const char* line, ReceiverCounters& counts)
{
    bool inBlock = false;
    bool inSentence = false;
    for (const char* p = line; *p != '\0'; ++p) {
        const char c = *p;
        if (IsOutsidePrintable(c)) {
            // The same bad character is blamed on the sentence once a '$' or '!' has opened it,
            // and on the tag part before that.
            ++counts[inSentence ? kCountNmeaSyntax : kCountTagSyntax];
            return;
        }
        if (c == '$' || c == '!') {
            if (inBlock) {
                ++counts[kCountTagSyntax];
                return;
            }
            if (inSentence) {
                ++counts[kCountNmeaSyntax];
                return;
            }
            inSentence = true;
        } else if (c == '\\') {
            if (inSentence) {
                ++counts[kCountNmeaSyntax];
                return;
            }
            // Two backslashes in a row are an empty block when the first one opens. When the first
            // one closes a block, the second opens the next, and that is allowed.
            if (!inBlock && p[1] == '\\') {
                ++counts[kCountTagSyntax];
                return;
            }
            inBlock = !inBlock;
        } else if (!inBlock && !inSentence) {
            // Text outside any block and before the sentence start, as between a closing backslash
            // and the '$'.
            ++counts[kCountTagFormatting];
            return;
        }
    }
}

} // namespace

bool ParseTagBlock(char* block, TagBlockData& tag, ReceiverCounters& counts, const char* ownSfi)
{
    try {
        CheckBlock(block, tag, counts, ownSfi);
        // The verdict comes from the counters rather than from CheckBlock's result. They are not
        // cleared here, so a count in this range raised earlier by the caller fails this block
        // too.
        tag.valid = !counts.AnyOf(kCountTagChecksum, kCountOutputOverflow);
        return tag.valid;
    } catch (...) {
        return false;
    }
}

bool ParseTagBlocks(const char* line, char* work, TagBlockData& tag, ReceiverCounters& counts,
                    const char* ownSfi, bool keepFields)
{
    try {
        tag.Reset();
        counts.Clear();
        if (line == nullptr || work == nullptr)
            return false;
        const std::size_t length = std::strlen(line);
        // work needs room for the line and its NUL. memmove allows the two buffers to overlap.
        if (work != line)
            std::memmove(work, line, length + 1);
        if (length < 2 || work[0] != '\\') {
            ++counts[kCountTagFraming];
            return false;
        }
        int leading = 0;
        int total = 0;
        bool sentenceSeen = false;
        for (const char* p = work; *p != '\0'; ++p) {
            if (*p == '$' || *p == '!')
                sentenceSeen = true;
            if (*p == '\\') {
                ++total;
                // Counts only backslashes ahead of the first '$' or '!', since those delimit the
                // tag blocks; an odd number means one was never closed.
                if (!sentenceSeen)
                    ++leading;
            }
        }
        if (leading % 2 != 0) {
            ++counts[kCountTagFraming];
            return false;
        }
        ScanLine(work, counts);
        // ScanLine returns nothing. All counters were zeroed above, so any raised one is its
        // finding.
        if (counts.AnyOf(0, kReceiverCountTotal - 1))
            return false;
        if (total % 2 != 0) {
            ++counts[kCountTagFraming];
            return false;
        }
        // Pieces between backslashes: tag blocks, then the sentence.
        char* p = work;
        bool anyPiece = false;
        bool sentence = false;
        while (*p != '\0') {
            while (*p == '\\')
                ++p;
            if (*p == '\0')
                break;
            char* end = std::strchr(p, '\\');
            const std::size_t pieceLength =
                end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p);
            anyPiece = true;
            // A piece starting with '!' but shorter than six characters is handled as a tag block
            // instead and fails the checks there.
            if (*p == '$' || (*p == '!' && pieceLength >= 6)) {
                // The sentence moves to the front over blocks already parsed. Source and target
                // share the buffer and may overlap, which memcpy would not allow.
                std::memmove(work, p, pieceLength);
                work[pieceLength] = '\0';
                sentence = true;
                break;
            }
            // Taken before the backslash is overwritten with the NUL that ends this block's text.
            char* next = end != nullptr ? end + 1 : p + pieceLength;
            if (end != nullptr)
                *end = '\0';
            // With keepFields the blocks add up: a source from the first block survives a second
            // one that holds only "n:".
            if (!keepFields)
                tag.Reset();
            // The failed block has left tag.valid false, which makes the function return false
            // after the loop.
            if (!ParseTagBlock(p, tag, counts, ownSfi))
                break;
            p = next;
        }
        if (!anyPiece) {
            ++counts[kCountTagFraming];
            return false;
        }
        if (!tag.valid)
            return false;
        if (!sentence) {
            // Tag blocks without a sentence: the validator refuses what is left.
            work[0] = '\\';
            work[1] = '\0';
        }
        if (work[0] == '\0') {
            ++counts[kCountNmeaSyntax];
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}
