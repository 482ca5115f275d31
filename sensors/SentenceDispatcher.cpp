// The sentence dispatcher: assembly, checksum test, identification and dispatch of received sentences.
#include "sensors/SentenceDispatcher.h"

#include "app/SetupParameters.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/MotionSentences.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/PositionSentences.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceContext.h"
#include "sensors/SentenceSource.h"
#include "voyage/ReplayState.h"

#include <algorithm>
#include <cstring>

SentenceAssembler SentenceAssemblers[19];

namespace {

constexpr char kTalkerTable[] = "$GP$LC$EC$EI$GL$GN$IN$II$SN!AI$HC$HE$HN$RA$SD$VD$VM$VW$WI$TI";
constexpr int kTalkerCount = 20;
constexpr char kFormatterTable[] = "$??GGA$??GLL$??VTG$??RMC$??TTM$??HDT$??GNS$??DPT$??DBT$??MTW"
                                   "$??RSD$??OSD$??VHW$??ZDA$??MWV$??ROT$??WPL$??RTE$??VBW$??ALR"
                                   "$??ABK!??VDM!??VDO$??DTM$??RSA$??BRG$??THS$??NRX$??ACK$??VDR"
                                   "$??ALF$??ACN$??HBT$??ALC$??ARC!??TTD$??TLB$??NSR$??NRM";
constexpr int kFormatterCount = 39;
static_assert(sizeof kTalkerTable - 1 == kTalkerCount * 3);
static_assert(sizeof kFormatterTable - 1 == kFormatterCount * 6);

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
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

// Proprietary names recognised on the sixth character.
int ProprietaryCode(const SentenceAssembler& a, int source, int queueIndex)
{
    const char* line = a.line;
    if (TrackControlLinkActive() && SlotTakes(kSlotAutopilot, source, queueIndex)) {
        const int type = SetupParameters.tc_ap_type;
        if (type == 1)
            return StartsWith(line, "$PESSD") ? 88 : 0;
        if (type == 0 || type == 2) {
            if (StartsWith(line, "$PANZS"))
                return 99;
            if (StartsWith(line, "$PADRT"))
                return 98;
            if (StartsWith(line, "$IICTS"))
                return 97;
            if (StartsWith(line, "$PANZR"))
                return 96;
        }
        return 0;
    }
    if (line[1] != 'P')
        return 0;
    if (StartsWith(line, "$PRTNS"))
        return 94;
    if (StartsWith(line, "$POBLN"))
        return 93;
    if (StartsWith(line, "$POLOP"))
        return 92;
    if (StartsWith(line, "$PVRKP") || StartsWith(line, "$PVRKS"))
        return 90;
    if (StartsWith(line, "$PVRKC"))
        return 91;
    return 0;
}

void Identify(SentenceAssembler& a, int source, int queueIndex)
{
    if (a.lineLength == 3) {
        a.talkerIndex = TalkerIndexOf(a.line);
    } else if (a.lineLength == 5) {
        // Most sentences are not proprietary: the second character rules them out at once.
        if (a.line[1] == 'P' && StartsWith(a.line, "$PRHO")) {
            a.proprietary = true;
            a.sentenceCode = 87;
        } else if (a.line[1] == 'D' && (StartsWith(a.line, "$DNCN") || StartsWith(a.line, "$DNPS") ||
                                        StartsWith(a.line, "$DNPE"))) {
            a.proprietary = true;
            a.sentenceCode = 95;
        }
    } else if (a.lineLength == 6 && !a.proprietary) {
        a.talkerLetter2 = a.line[2];
        a.sentenceCode = FormatterCodeOf(a.line);
        if (a.sentenceCode == 0) {
            a.sentenceCode = ProprietaryCode(a, source, queueIndex);
            a.proprietary = a.sentenceCode != 0;
        }
    }
}

// The raw copy without the checksum field and the line end.
void CutRawCopy(SentenceAssembler& a)
{
    int end = a.rawStar >= 0 ? a.rawStar : a.rawLength - 1; // the '*', else the carriage return
    if (end < 0)
        end = 0;
    if (end > kRawCopyLimit)
        end = kRawCopyLimit;
    a.raw[end] = '\0';
    a.rawLength = end;
}

bool AcceptedWithoutChecksum(int code)
{
    if (!TrackControlLinkActive())
        return true;
    if (code == 94 || code == 95)
        return true;
    return (code == 97 || code == 98) && SetupParameters.tc_ap_type == 0;
}

int EndOfLine(SentenceAssembler& a, int source, int queueIndex)
{
    a.inSentence = false;
    CutRawCopy(a);
    int code = a.sentenceCode;
    if (code == 0) {
        NoteRefused(kRefusedUnknown);
        return 0;
    }
    if (a.tagBlockFailed) {
        NoteRefused(kRefusedTagBlock);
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
    } else if (!AcceptedWithoutChecksum(code)) {
        NoteRefused(kRefusedNoChecksum);
        code = 0;
    }
    if (code != 0 && ReplayActive) {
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
    ++SentencesDispatched;
    return DispatchSentence(ctx);
}

void AppendToLine(SentenceAssembler& a, char c)
{
    if (a.lineLength < kLineBufferSize - 1) {
        a.line[a.lineLength++] = c;
        a.line[a.lineLength] = '\0';
    }
}

void OpenSentence(SentenceAssembler& a)
{
    a.inSentence = true;
    a.tagBlockFailed = a.tagFailed;
    a.tagFailed = false;
    a.inTagBlock = false; // a block cut by a start character belongs to nothing
    a.proprietary = false;
    a.lineLength = 0;
    a.line[0] = '\0';
    a.sentenceCode = 0;
    a.checksum = 0;
    a.starPosition = -1;
    a.charsAfterStar = -1;
    a.rawLength = 0;
    a.rawStar = -1;
    a.talkerIndex = 99;
    a.talkerLetter2 = 0;
}

// Longest tag block taken; anything longer is not one.
constexpr int kMaxTagBlockLength = 160;

// One character between sentences: tag blocks are checked, everything else is skipped. A block that fails
// its checksum takes the sentence right behind it down with it.
void StepOutsideSentence(SentenceAssembler& a, char c)
{
    if (!a.inTagBlock) {
        if (c == '\\') {
            a.inTagBlock = true;
            a.tagLength = 0;
            a.tagStarSeen = false;
            a.tagChecksum = 0;
            a.tagDigits = 0;
            a.tagReceived = 0;
        } else if (c == '\r' || c == '\n') {
            a.tagFailed = false;
        }
        return;
    }
    if (c == '\\') {
        a.inTagBlock = false;
        if (!a.tagStarSeen || a.tagDigits != 2 || a.tagReceived != a.tagChecksum)
            a.tagFailed = true;
        return;
    }
    if (c == '\r' || c == '\n' || ++a.tagLength > kMaxTagBlockLength) {
        a.inTagBlock = false;
        a.tagFailed = false;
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

// One character of the current read. Returns the result flags of a sentence it completed.
int StepCharacter(SentenceAssembler& a, char c, int source, int queueIndex)
{
    int flags = 0;
    if (c == '$' || c == '!') {
        // A start character always starts a sentence; one it cuts short is never taken.
        if (a.inSentence)
            NoteRefused(kRefusedCut);
        OpenSentence(a);
    } else if (!a.inSentence) {
        StepOutsideSentence(a, c);
        return 0;
    } else if (c == '*') {
        a.starPosition = a.lineLength;
        a.charsAfterStar = 0;
        a.rawStar = a.rawLength;
    } else if (a.starPosition == -1) {
        a.checksum ^= static_cast<std::uint8_t>(c);
    }

    if (a.lineLength == 3 || a.lineLength == 5 || a.lineLength == 6)
        Identify(a, source, queueIndex);

    a.raw[a.rawLength] = c;
    if (a.rawLength < kRawCopyLimit)
        ++a.rawLength;

    if (c == ' ' && a.sentenceCode != 16)
        c = '_';
    if (c == ',') {
        if (a.previous == ',')
            AppendToLine(a, '0');
        c = ' ';
        a.previous = ',';
    } else {
        a.previous = c;
    }
    // A carriage return, a line feed or both end the line.
    const bool lineEnd = c == '\r' || c == '\n';
    if (lineEnd)
        flags |= EndOfLine(a, source, queueIndex);
    AppendToLine(a, c);
    if (a.lineLength > kMaxLineLength) {
        if (a.inSentence)
            NoteRefused(kRefusedTooLong);
        a.inSentence = false;
        a.lineLength = 0;
        return flags;
    }
    // The line ends two characters after the '*', whatever follows them; the line end that normally
    // follows is then outside any sentence. Counting here keeps a checksum that is split over two reads
    // whole.
    if (a.inSentence && a.charsAfterStar >= 0 && c != '*' && ++a.charsAfterStar == 2)
        flags |= StepCharacter(a, '\r', source, queueIndex);
    return flags;
}

// Characters that need more than copying inside the fields of a sentence.
struct FieldSpecials {
    bool special[256];
    constexpr FieldSpecials() : special()
    {
        for (unsigned char c : {',', ' ', '*', '\r', '\n', '$', '!'})
            special[c] = true;
    }
};
constexpr FieldSpecials kFieldSpecials;

// The characters of the fields, between the address and the '*', do the same as in StepCharacter but
// without its tests for the sentence's start and end; most characters of a read are of this kind, and runs
// of them without a separator are copied whole. Returns the index of the first character from which
// StepCharacter has to go on.
int StepFieldCharacters(SentenceAssembler& a, const char* buffer, int k, int count)
{
    if (!a.inSentence || a.starPosition != -1 || a.lineLength <= 6)
        return k;
    // Working copies: the stores into the character arrays would otherwise make the compiler reload every
    // field of the assembler after each character.
    std::uint8_t checksum = a.checksum;
    int rawLength = a.rawLength;
    int lineLength = a.lineLength;
    char previous = a.previous;
    const bool keepBlanks = a.sentenceCode == 16;
    char* line = a.line;
    char* raw = a.raw;
    int next = count;
    while (k < count) {
        int end = k;
        while (end < count && !kFieldSpecials.special[static_cast<unsigned char>(buffer[end])])
            ++end;
        if (end > k) {
            // The line may grow to kMaxLineLength; the character that takes it beyond drops the sentence.
            int n = end - k;
            const bool tooLong = n > kMaxLineLength - lineLength;
            if (tooLong)
                n = kMaxLineLength - lineLength + 1;
            for (int i = 0; i < n; ++i)
                checksum ^= static_cast<std::uint8_t>(buffer[k + i]);
            // The raw copy keeps its first characters; the last place takes whatever comes after them.
            const int copied = std::min(n, kRawCopyLimit - rawLength);
            std::memcpy(raw + rawLength, buffer + k, static_cast<std::size_t>(copied));
            rawLength += copied;
            if (copied < n)
                raw[rawLength] = buffer[k + n - 1];
            std::memcpy(line + lineLength, buffer + k, static_cast<std::size_t>(n));
            lineLength += n;
            previous = buffer[k + n - 1];
            k += n;
            if (tooLong) {
                NoteRefused(kRefusedTooLong);
                a.inSentence = false;
                lineLength = 0;
                next = k;
                break;
            }
            continue;
        }
        char c = buffer[k];
        if (c != ',' && c != ' ') {
            next = k; // '*', a line end or a start character: StepCharacter's work
            break;
        }
        checksum ^= static_cast<std::uint8_t>(c);
        raw[rawLength] = c;
        if (rawLength < kRawCopyLimit)
            ++rawLength;
        if (c == ' ' && !keepBlanks)
            c = '_';
        if (c == ',') {
            if (previous == ',')
                line[lineLength++] = '0';
            c = ' ';
            previous = ',';
        } else {
            previous = c;
        }
        line[lineLength++] = c;
        ++k;
        if (lineLength > kMaxLineLength) {
            NoteRefused(kRefusedTooLong);
            a.inSentence = false;
            lineLength = 0;
            next = k;
            break;
        }
    }
    line[lineLength] = '\0';
    a.checksum = checksum;
    a.rawLength = rawLength;
    a.lineLength = lineLength;
    a.previous = previous;
    return next;
}

} // namespace

int TalkerIndexOf(const char* talker)
{
    // The entries are compared whole, so a match cannot straddle two entries.
    for (int i = 0; i < kTalkerCount; ++i) {
        const char* t = kTalkerTable + 3 * i;
        if (t[0] == talker[0] && t[1] == talker[1] && t[2] == talker[2])
            return i + 1;
    }
    return 99;
}

int FormatterCodeOf(const char* address)
{
    // Every entry holds "??" for the talker, so the start character and the three formatter letters decide.
    for (int i = 0; i < kFormatterCount; ++i) {
        const char* f = kFormatterTable + 6 * i;
        if (f[3] == address[3] && f[4] == address[4] && f[5] == address[5] && f[0] == address[0])
            return i + 1;
    }
    return 0;
}

void ResetSentenceAssemblers()
{
    for (SentenceAssembler& a : SentenceAssemblers)
        a = SentenceAssembler{};
}

int ParseSentenceStream(int source, int queueIndex)
{
    if (!IsValidSentenceSource(source))
        return 0;
    SentenceAssembler& a = SentenceAssemblers[source];
    int count = a.receiveCount;
    if (count < 0)
        count = 0;
    if (count > kMaxReadCount)
        count = kMaxReadCount;
    const char* buffer = a.receiveBuffer;

    if (count > 0 && SlotSourceIs(kSlotBridgeMonitor, source))
        MarkSensorData(kAgeBridgeMonitor, 30);

    int flags = 0;
    for (int k = 0; k < count; ++k) {
        if (!a.inSentence && !a.inTagBlock) {
            // Characters between sentences change nothing: go on at the next start character or tag block.
            for (; k < count; ++k) {
                const char c = buffer[k];
                if (c == '$' || c == '!' || c == '\\')
                    break;
                if (c == '\r' || c == '\n')
                    a.tagFailed = false;
            }
            if (k == count)
                break;
        }
        k = StepFieldCharacters(a, buffer, k, count);
        if (k < count)
            flags |= StepCharacter(a, buffer[k], source, queueIndex);
    }
    return flags;
}

int FeedSentenceSource(int source, int queueIndex, const char* data, int count)
{
    if (!IsValidSentenceSource(source) || count < 0 || (data == nullptr && count > 0))
        return 0;
    SentenceAssembler& a = SentenceAssemblers[source];
    if (count > kMaxReadCount)
        count = kMaxReadCount;
    if (count > 0)
        std::memcpy(a.receiveBuffer, data, static_cast<std::size_t>(count));
    a.receiveBuffer[count] = '\0';
    a.receiveCount = count;
    return ParseSentenceStream(source, queueIndex);
}
