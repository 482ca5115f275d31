// Identification of received sentences: talker, formatter and proprietary names.
#include "sensors/SentenceIdentify.h"

#include "sensors/KeyIndex.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceTable.h"
#include "state/SetupParameters.h"

namespace {

constexpr char kTalkerTable[] = "$GP$LC$EC$EI$GL$GN$IN$II$SN!AI$HC$HE$HN$RA$SD$VD$VM$VW$WI$TI";
constexpr int kTalkerCount = 20;
// 20 talkers of three characters make 60, with the terminating null left out of the size.
static_assert(sizeof kTalkerTable - 1 == kTalkerCount * 3);

// A talker is its three characters.
constexpr std::uint32_t TalkerKey(const char* t)
{
    return Key(t[0], t[1], t[2]);
}

struct TalkerEntry {
    std::uint32_t key;
    int number;
};

constexpr KeyIndex kTalkers = MakeKeyIndex(kTalkerCount, [](int i) {
    // Numbers start at 1 because a lookup result of 0 means not found: "$GP" is 1 and "$TI" is 20.
    return TalkerEntry{TalkerKey(kTalkerTable + 3 * i), i + 1};
});

// Six-character proprietary names: the autopilot port with the track-control link takes only its
// autopilot type's, every other source only the general ones.
int ProprietaryCode(const SentenceAssembler& a, int source, int queueIndex)
{
    if (!TrackControlLinkActive() || !SlotTakes(kSlotAutopilot, source, queueIndex))
        return ProprietaryCodeOf(a.line, 6, SentencePort::General);
    switch (SetupParameters.tc_ap_type) {
    case 1:
        return ProprietaryCodeOf(a.line, 6, SentencePort::AutopilotType1);
    case 0:
    case 2:
        return ProprietaryCodeOf(a.line, 6, SentencePort::AutopilotType02);
    // With any other type, this source gets no proprietary code at all, not even a general one.
    default:
        return 0;
    }
}

} // namespace

void IdentifySentence(SentenceAssembler& a, int source, int queueIndex)
{
    // The lengths are tested for equality, so the caller has to call at exactly 3, 5 and 6
    // characters; a skipped length loses its step. A five-character name found earlier sets
    // proprietary and so blocks the six-character step.
    if (a.lineLength == 3) {
        a.talkerIndex = TalkerIndexOf(a.line);
    } else if (a.lineLength == 5) {
        const int code = ProprietaryCodeOf(a.line, 5, SentencePort::Any);
        if (code != 0) {
            a.proprietary = true;
            a.sentenceCode = code;
        }
    } else if (a.lineLength == 6 && !a.proprietary) {
        a.talkerLetter2 = a.line[2];
        a.sentenceCode = FormatterCodeOf(a.line);
        // The formatter table goes first; proprietary names are tried only when it gives 0.
        if (a.sentenceCode == 0) {
            a.sentenceCode = ProprietaryCode(a, source, queueIndex);
            a.proprietary = a.sentenceCode != 0;
        }
    }
}

int TalkerIndexOf(const char* talker)
{
    const int index = kTalkers.Find(TalkerKey(talker));
    // Turns the lookup's 0 into 99, outside the table's range of 1 to 20.
    return index == 0 ? 99 : index;
}
