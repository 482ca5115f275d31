// Identification of received sentences: talker, formatter and proprietary names.
#include "sensors/SentenceIdentify.h"

#include "sensors/SensorSlot.h"
#include "sensors/SentenceContext.h"
#include "state/SetupParameters.h"

#include <cstdint>
#include <cstring>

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

// A table from a key of a few characters to an entry's number (1-255) with one place per key: the
// multiplier of the hash is chosen so that no two keys of the table share a place (the first of equal keys
// is kept), and a look-up tests a single place.
struct KeyIndex {
    static constexpr unsigned kBits = 8;
    static constexpr unsigned kSize = 1u << kBits;
    std::uint32_t multiplier = 0;
    std::uint32_t key[kSize] = {};
    std::uint8_t number[kSize] = {}; // 0 for a free place

    constexpr unsigned Place(std::uint32_t k) const { return (k * multiplier) >> (32 - kBits); }
    constexpr int Find(std::uint32_t k) const
    {
        const unsigned h = Place(k);
        return key[h] == k ? number[h] : 0;
    }
};

constexpr std::uint32_t Key(char a, char b, char c, char d = 0)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8 | static_cast<unsigned char>(d);
}

// A talker is its three characters.
constexpr std::uint32_t TalkerKey(const char* t)
{
    return Key(t[0], t[1], t[2]);
}

// Every formatter entry holds "??" for the talker, so the start character and the three formatter letters
// decide.
constexpr std::uint32_t FormatterKey(const char* f)
{
    return Key(f[0], f[3], f[4], f[5]);
}

template <typename KeyOf>
constexpr KeyIndex MakeKeyIndex(const char* table, int count, int stride, KeyOf keyOf)
{
    for (std::uint32_t multiplier = 2654435761u;; multiplier += 2) {
        KeyIndex index;
        index.multiplier = multiplier;
        bool shared = false;
        for (int i = 0; i < count && !shared; ++i) {
            const std::uint32_t k = keyOf(table + stride * i);
            const unsigned h = index.Place(k);
            if (index.number[h] != 0) {
                shared = index.key[h] != k;
            } else {
                index.key[h] = k;
                index.number[h] = static_cast<std::uint8_t>(i + 1);
            }
        }
        if (!shared)
            return index;
    }
}

constexpr KeyIndex kTalkers = MakeKeyIndex(kTalkerTable, kTalkerCount, 3, TalkerKey);
constexpr KeyIndex kFormatters = MakeKeyIndex(kFormatterTable, kFormatterCount, 6, FormatterKey);

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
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

} // namespace

void IdentifySentence(SentenceAssembler& a, int source, int queueIndex)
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

int TalkerIndexOf(const char* talker)
{
    const int index = kTalkers.Find(TalkerKey(talker));
    return index == 0 ? 99 : index;
}

int FormatterCodeOf(const char* address)
{
    return kFormatters.Find(FormatterKey(address));
}
