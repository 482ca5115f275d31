// The sentence dispatcher: framing of the reads into sentences, their lines, checksum test and dispatch.
#include "sensors/SentenceDispatcher.h"

#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceContext.h"
#include "sensors/SentenceIdentify.h"
#include "sensors/SentenceSource.h"
#include "sensors/SentenceTable.h"
#include "sensors/WordScan.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

struct HexDigits {
    std::int8_t of[256];
    constexpr HexDigits() : of()
    {
        for (int c = 0; c < 256; ++c)
            of[c] = static_cast<std::int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                    : -1);
    }
};
constexpr HexDigits kHexDigits;

int HexDigit(char c)
{
    return kHexDigits.of[static_cast<unsigned char>(c)];
}

// The one or two hexadecimal digits behind the '*'; -1 when there are none.
int ReadChecksumField(const char* text)
{
    const int hi = HexDigit(text[0]);
    if (hi < 0)
        return -1;
    const int lo = HexDigit(text[1]);
    return lo < 0 ? hi : hi * 16 + lo;
}

// Blanks inside the fields of the sentence with this code stay blanks in its line.
bool KeepsBlanks(int code)
{
    const SentenceRow* row = SentenceRowOf(code);
    return row != nullptr && row->keepBlanks;
}

// A control character inside a sentence: a NUL would cut the fields the handlers read (and leaves the
// checksum as it is), a tab or another one would split a field in two.
bool HasControlCharacter(const char* s, int n)
{
    int i = 0;
    if (wordscan::kAvailable)
        for (; i + 8 <= n; i += 8)
            if (wordscan::BytesBelow(wordscan::Load(s + i), ' ') != 0)
                return true;
    for (; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) < ' ')
            return true;
    return false;
}

// Checks the sentence now in the line and runs its handler.
int CheckAndDispatch(SentenceAssembler& a, int source, int queueIndex, bool controlCharacter)
{
    int code = a.sentenceCode;
    if (code == 0) {
        NoteRefused(kRefusedUnknown);
        return 0;
    }
    if (a.tagBlockFailed) {
        NoteRefused(kRefusedTagBlock);
        return 0;
    }
    if (controlCharacter) {
        NoteRefused(kRefusedControl);
        return 0;
    }
    if (a.starPosition >= 1) {
        const int received = ReadChecksumField(a.line + a.starPosition + 1);
        if (received != a.checksum) {
            NoteRefused(kRefusedChecksum);
            code = 0;
        } else {
            a.line[a.starPosition] = '\0';
        }
    } else if (!ChecksumOptional(code, SetupParameters.tc_ap_type)) {
        NoteRefused(kRefusedNoChecksum);
        code = 0;
    }
    if (code != 0 && mainWindowState.ReplayActive) {
        NoteRefused(kRefusedReplay);
        code = 0;
    }
    if (code == 0)
        return 0;
    SentenceContext ctx;
    ctx.source = source;
    ctx.queueIndex = queueIndex;
    ctx.code = code;
    ctx.talkerIndex = a.talkerIndex;
    ctx.talkerLetter2 = a.talkerLetter2;
    ctx.line = a.line;
    ctx.raw = a.raw;
    ++DispatcherHandlers.SentenceCounts.SentencesDispatched;
    return DispatchSentence(ctx);
}

// What the characters of a sentence mean to its framing.
enum FrameClass : std::uint8_t { kPlain, kComma, kStar, kLineEnd, kStart };

struct FrameClasses {
    std::uint8_t of[256];
    constexpr FrameClasses() : of()
    {
        of[static_cast<unsigned char>(',')] = kComma;
        of[static_cast<unsigned char>('*')] = kStar;
        of[static_cast<unsigned char>('\r')] = kLineEnd;
        of[static_cast<unsigned char>('\n')] = kLineEnd;
        of[static_cast<unsigned char>('$')] = kStart;
        of[static_cast<unsigned char>('!')] = kStart;
    }
};
constexpr FrameClasses kFrameClasses;

// Below this byte value lie the characters that end or cut a sentence, its '*' and the blank, and a few
// rare others: a word at a time goes up to the first of them. Commas are handled within the word.
constexpr unsigned kStopsBelow = '*' + 1;
static_assert('$' < kStopsBelow && '!' < kStopsBelow && '\r' < kStopsBelow && '\n' < kStopsBelow &&
              ' ' < kStopsBelow && ',' >= kStopsBelow);

// The line's character for a character of a field: commas separate, blanks inside fields become
// underscores except in the sentences that keep them. `plain` ones go into the line unchanged and neither end
// a sentence nor are its '*'.
struct LineChars {
    char of[2][256];
    bool plain[256];
    constexpr LineChars() : of(), plain()
    {
        for (int keep = 0; keep < 2; ++keep)
            for (int c = 0; c < 256; ++c)
                of[keep][c] = static_cast<char>(c == ',' ? ' ' : (c == ' ' && keep == 0 ? '_' : c));
        for (int c = 0; c < 256; ++c)
            plain[c] = c != ' ' && kFrameClasses.of[c] == kPlain;
    }
};
constexpr LineChars kLineChars;

bool Plain(char c)
{
    return kLineChars.plain[static_cast<unsigned char>(c)];
}

enum class FrameEnd { Open, LineEnd, AfterChecksum, Cut, TooLong };

struct FrameResult {
    FrameEnd end;
    // Open: the end of the read; LineEnd: the line end; AfterChecksum, TooLong: after the sentence's last
    // character; Cut: the start character.
    int at;
};

// The line of a sentence as it is scanned.
struct LineScan {
    SentenceAssembler& a;
    const char* s;
    int length = 1; // the start character
    int star = -1;
    int afterStar = -1;
    std::uint8_t checksum = 0;
    bool afterComma = false;
    const char* lineChar = kLineChars.of[0];
    bool ended = false; // two characters after the '*': the end still counts for identification
    FrameResult end{FrameEnd::Open, 0};

    // Any character after the start character; true when it ended the sentence.
    bool Step(int i)
    {
        const char c = s[i];
        switch (kFrameClasses.of[static_cast<unsigned char>(c)]) {
        case kStart:
            end = {FrameEnd::Cut, i};
            return true;
        case kLineEnd:
            end = {FrameEnd::LineEnd, i};
            return true;
        case kStar:
            star = length;
            a.rawStar = std::min(i, kRawCopyLimit);
            afterStar = 0;
            break;
        case kComma:
            if (afterComma)
                a.line[length++] = '0'; // an empty field
            break;
        default:
            break;
        }
        if (star < 0)
            checksum ^= static_cast<std::uint8_t>(c);
        a.line[length++] = lineChar[static_cast<unsigned char>(c)];
        afterComma = c == ',';
        if (length > kMaxLineLength) {
            end = {FrameEnd::TooLong, i + 1};
            return true;
        }
        if (c != '*' && afterStar >= 0 && ++afterStar == 2) {
            end = {FrameEnd::AfterChecksum, i + 1};
            ended = true;
        }
        return false;
    }

    // Stores the line and, for a sentence still open, where its framing stands.
    FrameResult Finish(FrameResult r)
    {
        a.line[length] = '\0';
        a.lineLength = length;
        a.starPosition = star;
        a.checksum = checksum;
        if (r.end == FrameEnd::Open) {
            a.frameLength = length;
            a.afterComma = afterComma;
            a.charsAfterStar = afterStar;
        }
        return r;
    }
};

// A sentence from its start character s[0] through the avail characters of the read: builds its line,
// identifies it and sums it up to where it ends. It ends at a carriage return or line feed, two characters
// after its '*', or when its line grows beyond kMaxLineLength; a start character cuts it. Identification
// runs on the character that follows the line's 3rd, 5th and 6th, the one that ends the sentence included.
// The sentence still open at the end of the read leaves where its framing stands in the assembler.
FrameResult ScanSentence(SentenceAssembler& a, const char* s, int avail, int source, int queueIndex)
{
    a.proprietary = false;
    a.sentenceCode = 0;
    a.talkerIndex = 99;
    a.talkerLetter2 = 0;
    a.rawStar = -1;
    LineScan scan{a, s};
    auto identifyAt = [&](int at) {
        a.line[at] = '\0';
        a.lineLength = at;
        IdentifySentence(a, source, queueIndex);
        scan.lineChar = kLineChars.of[KeepsBlanks(a.sentenceCode)];
    };
    a.line[0] = s[0];
    int i = 1;
    // The address, identified as it grows: the usual "$ttsss" at once.
    if (avail >= 7 && Plain(s[1]) && Plain(s[2]) && Plain(s[3]) && Plain(s[4]) && Plain(s[5])) {
        // Identification at 3, 5 and 6 characters reads no further than each, so the whole address serves
        // all three.
        std::memcpy(a.line + 1, s + 1, 5);
        a.line[6] = '\0';
        a.talkerIndex = TalkerIndexOf(a.line);
        a.lineLength = 5;
        IdentifySentence(a, source, queueIndex);
        a.lineLength = 6;
        IdentifySentence(a, source, queueIndex);
        scan.lineChar = kLineChars.of[KeepsBlanks(a.sentenceCode)];
        scan.checksum = static_cast<std::uint8_t>(s[1] ^ s[2] ^ s[3] ^ s[4] ^ s[5]);
        i = scan.length = 6;
    } else {
        for (;;) {
            if (scan.length == 3 || scan.length == 5 || scan.length == 6)
                identifyAt(scan.length);
            if (scan.ended)
                return scan.Finish(scan.end);
            if (scan.length > 6)
                break;
            if (i == avail)
                return scan.Finish({FrameEnd::Open, avail});
            if (scan.Step(i++))
                return scan.Finish(scan.end);
        }
    }
    // The fields up to the '*': most of the characters, with the code known. A word at a time up to the
    // next character below kStopsBelow or the second comma of an empty field, while the line stays short
    // enough; the loop's state is kept apart from the scan's so that it stays in registers.
    if (scan.star < 0) {
        char* line = a.line;
        int length = scan.length;
        bool afterComma = scan.afterComma;
        std::uint64_t words = 0; // XOR of the characters taken a word at a time
        for (;;) {
            if (wordscan::kAvailable) {
                using namespace wordscan;
                while (i + 8 <= avail) {
                    const std::uint64_t w = Load(s + i);
                    const std::uint64_t commas = BytesEqual(w, ',');
                    const std::uint64_t stops =
                        BytesBelow(w, kStopsBelow) | (commas & (commas << 8 | (afterComma ? 0x80u : 0u)));
                    const int plain = BytesBefore(stops);
                    if (plain == 0 || plain > kMaxLineLength - length)
                        break;
                    // The line has room for a whole word beyond the longest sentence.
                    const std::uint64_t out = w ^ (commas >> 7) * (',' ^ ' ');
                    std::memcpy(line + length, &out, sizeof out);
                    words ^= w & FirstBytes(plain);
                    afterComma = LastFlagged(commas, plain);
                    length += plain;
                    i += plain;
                    if (plain < 8)
                        break;
                }
            }
            if (i == avail || s[i] == '*')
                break;
            scan.length = length;
            scan.afterComma = afterComma;
            const bool ended = scan.Step(i++);
            length = scan.length;
            afterComma = scan.afterComma;
            if (ended) {
                scan.checksum ^= wordscan::XorOfBytes(words);
                return scan.Finish(scan.end);
            }
        }
        scan.length = length;
        scan.afterComma = afterComma;
        scan.checksum ^= wordscan::XorOfBytes(words);
        if (i == avail)
            return scan.Finish({FrameEnd::Open, avail});
    }
    // The usual end: '*' and two plain characters.
    if (i + 3 <= avail && s[i] == '*' && Plain(s[i + 1]) && Plain(s[i + 2]) &&
        scan.length + 3 <= kMaxLineLength) {
        scan.star = scan.length;
        a.rawStar = std::min(i, kRawCopyLimit);
        std::memcpy(a.line + scan.length, s + i, 3);
        scan.length += 3;
        return scan.Finish({FrameEnd::AfterChecksum, i + 3});
    }
    for (; i < avail; ++i)
        if (scan.Step(i) || scan.ended)
            return scan.Finish(scan.end);
    return scan.Finish({FrameEnd::Open, avail});
}

// Follows the open sentence through b[k..count): it ends at a carriage return or line feed, two characters
// after its '*', or when its line grows beyond kMaxLineLength; a start character cuts it.
FrameResult Frame(SentenceAssembler& a, const char* b, int k, int count)
{
    int length = a.frameLength;
    bool afterComma = a.afterComma;
    int afterStar = a.charsAfterStar;
    while (k < count) {
        // A word at a time up to the next character below kStopsBelow, while the line stays short
        // enough; the second comma of an empty field adds the '0'.
        if (wordscan::kAvailable && afterStar < 0 && k + 8 <= count) {
            using namespace wordscan;
            const std::uint64_t w = Load(b + k);
            const int plain = BytesBefore(BytesBelow(w, kStopsBelow));
            if (plain > 0) {
                const std::uint64_t commas = BytesEqual(w, ',') & FirstBytes(plain);
                const int grown = plain + FlagCount(commas & (commas << 8 | (afterComma ? 0x80u : 0u)));
                if (grown <= kMaxLineLength - length) {
                    length += grown;
                    afterComma = LastFlagged(commas, plain);
                    k += plain;
                    continue;
                }
            }
        }
        const char c = b[k];
        switch (kFrameClasses.of[static_cast<unsigned char>(c)]) {
        case kStart:
            return {FrameEnd::Cut, k};
        case kLineEnd:
            return {FrameEnd::LineEnd, k};
        case kComma:
            length += afterComma ? 2 : 1; // an empty field gets a '0'
            afterComma = true;
            break;
        default:
            ++length;
            afterComma = false;
            break;
        }
        ++k;
        if (length > kMaxLineLength)
            return {FrameEnd::TooLong, k};
        if (c == '*')
            afterStar = 0;
        else if (afterStar >= 0 && ++afterStar == 2)
            return {FrameEnd::AfterChecksum, k};
    }
    a.frameLength = length;
    a.afterComma = afterComma;
    a.charsAfterStar = afterStar;
    return {FrameEnd::Open, count};
}

// The raw copy: the characters up to the '*', or up to the line end without one, at most kRawCopyLimit.
// Its count includes the character that ended the sentence, so a line of kRawCopyLimit characters without
// a checksum loses its last one.
void CopyRaw(SentenceAssembler& a, const char* s, int n)
{
    const int stored = std::min(n + 1, kRawCopyLimit);
    int end = a.rawStar >= 0 ? a.rawStar : stored - 1;
    end = std::clamp(end, 0, kRawCopyLimit);
    std::memcpy(a.raw, s, static_cast<std::size_t>(end));
    a.raw[end] = '\0';
    a.rawLength = end;
}

void AppendToLine(SentenceAssembler& a, char c)
{
    if (a.lineLength < kLineBufferSize - 1) {
        a.line[a.lineLength++] = c;
        a.line[a.lineLength] = '\0';
    }
}

// Longest tag block taken; anything longer is not one.
constexpr int kMaxTagBlockLength = 160;

// One character between sentences: tag blocks are checked, everything else is skipped. A block that fails
// its checksum takes the sentence right behind it down with it. Only a backslash at the start of a line or
// right after a block opens one: backslashes in the noise before a sentence are noise.
void StepOutsideSentence(SentenceAssembler& a, char c)
{
    if (!a.inTagBlock) {
        if (c == '\\' && a.tagAllowed) {
            a.inTagBlock = true;
            a.tagLength = 0;
            a.tagStarSeen = false;
            a.tagChecksum = 0;
            a.tagDigits = 0;
            a.tagReceived = 0;
        } else {
            const bool lineEnd = c == '\r' || c == '\n';
            if (lineEnd)
                a.tagFailed = false;
            a.tagAllowed = lineEnd;
        }
        return;
    }
    if (c == '\\') {
        a.inTagBlock = false;
        if (!a.tagStarSeen || a.tagDigits != 2 || a.tagReceived != a.tagChecksum)
            a.tagFailed = true;
        a.tagAllowed = true; // another block may follow
        return;
    }
    const bool lineEnd = c == '\r' || c == '\n';
    if (lineEnd || ++a.tagLength > kMaxTagBlockLength) {
        a.inTagBlock = false;
        a.tagFailed = false;
        a.tagAllowed = lineEnd;
        return;
    }
    if (!a.tagStarSeen) {
        if (c == '*')
            a.tagStarSeen = true;
        else
            a.tagChecksum ^= static_cast<std::uint8_t>(c);
        return;
    }
    const int digit = HexDigit(c);
    if (digit < 0 || ++a.tagDigits > 2)
        a.tagDigits = 3; // never matches
    else
        a.tagReceived = a.tagReceived * 16 + digit;
}

void OpenSentence(SentenceAssembler& a)
{
    a.inSentence = true;
    a.tagBlockFailed = a.tagFailed;
    a.tagFailed = false;
    a.inTagBlock = false; // a block cut by a start character belongs to nothing
    a.pendingLength = 0;
    a.frameLength = 1;
    a.afterComma = false;
    a.charsAfterStar = -1;
}

// Keeps b[from..to) of the open sentence for the next read. The line grows with every character, so
// what an open sentence holds (and the character that ends it) always fits.
void KeepPending(SentenceAssembler& a, const char* b, int from, int to)
{
    const int add = std::min(to - from, static_cast<int>(sizeof a.pending) - a.pendingLength);
    std::memcpy(a.pending + a.pendingLength, b + from, static_cast<std::size_t>(add));
    a.pendingLength += add;
}

// Acts on how the sentence s[0..] scanned ended; returns where the characters after it start in s.
int EndSentence(SentenceAssembler& a, const char* s, FrameResult r, int source, int queueIndex, int& flags)
{
    switch (r.end) {
    case FrameEnd::Open:
        return r.at;
    case FrameEnd::Cut:
        // A start character always starts a sentence; one it cuts short is never taken.
        NoteRefused(kRefusedCut);
        a.inSentence = false;
        return r.at;
    case FrameEnd::TooLong:
        NoteRefused(kRefusedTooLong);
        a.inSentence = false;
        a.tagAllowed = false;
        return r.at;
    case FrameEnd::LineEnd:
    case FrameEnd::AfterChecksum:
        break;
    }
    // The line ends two characters after the '*', whatever follows them; the line end that normally follows
    // is then outside any sentence.
    const bool lineEnd = r.end == FrameEnd::LineEnd;
    a.inSentence = false;
    a.pendingLength = 0;
    a.tagAllowed = lineEnd;
    CopyRaw(a, s, r.at);
    flags |= CheckAndDispatch(a, source, queueIndex, HasControlCharacter(s + 1, r.at - 1));
    AppendToLine(a, lineEnd ? s[r.at] : '\r');
    if (a.lineLength > kMaxLineLength)
        a.lineLength = 0;
    return lineEnd ? r.at + 1 : r.at;
}

// A sentence starting at b[k]; returns the index of the first character after it.
int StartSentence(SentenceAssembler& a, const char* b, int k, int count, int source, int queueIndex,
                  int& flags)
{
    OpenSentence(a);
    const FrameResult r = ScanSentence(a, b + k, count - k, source, queueIndex);
    if (r.end == FrameEnd::Open)
        KeepPending(a, b, k, count);
    return k + EndSentence(a, b + k, r, source, queueIndex, flags);
}

// The sentence left open by the read before, through this read; returns the index of the first character
// after it.
int GoOnWithSentence(SentenceAssembler& a, const char* b, int count, int source, int queueIndex, int& flags)
{
    FrameResult r = Frame(a, b, 0, count);
    switch (r.end) {
    case FrameEnd::Open:
        KeepPending(a, b, 0, count);
        return count;
    case FrameEnd::Cut:
    case FrameEnd::TooLong:
        return EndSentence(a, a.pending, r, source, queueIndex, flags);
    case FrameEnd::LineEnd:
    case FrameEnd::AfterChecksum:
        break;
    }
    // The whole sentence, its line end included, is scanned again from the start.
    const int used = r.end == FrameEnd::LineEnd ? r.at + 1 : r.at;
    KeepPending(a, b, 0, used);
    r = ScanSentence(a, a.pending, a.pendingLength, source, queueIndex);
    EndSentence(a, a.pending, r, source, queueIndex, flags);
    return used;
}

} // namespace

void ResetSentenceAssemblers()
{
    for (SentenceAssembler& a : DispatcherHandlers.SentenceAssemblers)
        a = SentenceAssembler{};
}

int ParseSentenceStream(int source, int queueIndex)
{
    if (!IsValidSentenceSource(source))
        return 0;
    SentenceAssembler& a = DispatcherHandlers.SentenceAssemblers[source];
    int count = a.receiveCount;
    if (count < 0)
        count = 0;
    if (count > kMaxReadCount)
        count = kMaxReadCount;
    const char* buffer = a.receiveBuffer;

    if (count > 0 && SlotSourceIs(kSlotBridgeMonitor, source))
        MarkSensorData(kAgeBridgeMonitor, 30);

    int flags = 0;
    int k = 0;
    if (a.inSentence)
        k = GoOnWithSentence(a, buffer, count, source, queueIndex, flags);
    while (k < count) {
        if (!a.inTagBlock) {
            // Characters between sentences change nothing: go on at the next start character or tag block.
            const int from = k;
            for (; k < count; ++k) {
                const char c = buffer[k];
                if (c == '$' || c == '!' || c == '\\')
                    break;
                if (c == '\r' || c == '\n')
                    a.tagFailed = false;
            }
            if (k > from)
                a.tagAllowed = buffer[k - 1] == '\r' || buffer[k - 1] == '\n';
            if (k == count)
                break;
        }
        const char c = buffer[k];
        if (c == '$' || c == '!') {
            k = StartSentence(a, buffer, k, count, source, queueIndex, flags);
        } else {
            StepOutsideSentence(a, c);
            ++k;
        }
    }
    return flags;
}

int FeedSentenceSource(int source, int queueIndex, const char* data, int count)
{
    if (!IsValidSentenceSource(source) || count < 0 || (data == nullptr && count > 0))
        return 0;
    SentenceAssembler& a = DispatcherHandlers.SentenceAssemblers[source];
    if (count > kMaxReadCount)
        count = kMaxReadCount;
    if (count > 0)
        std::memcpy(a.receiveBuffer, data, static_cast<std::size_t>(count));
    a.receiveBuffer[count] = '\0';
    a.receiveCount = count;
    return ParseSentenceStream(source, queueIndex);
}
