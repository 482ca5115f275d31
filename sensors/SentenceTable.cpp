// The rows of the received sentences and the look-ups built from them.
#include "sensors/SentenceTable.h"

#include "sensors/AutopilotStatus.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/KeyIndex.h"
#include "sensors/MotionSentences.h"
#include "sensors/NavtexSentences.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/PositionSentences.h"
#include "sensors/RouteSentenceHandlers.h"
#include "sensors/SensorSlot.h"
#include "sensors/TargetSentenceHandlers.h"
#include "state/SetupParameters.h"

#include <cstring>
#include <iterator>

namespace {

// The handlers other subsystems set at start-up; their sentences change nothing while one is empty.
int Run(SentenceHandler handler, const SentenceContext& c)
{
    // The result 0 means no flags, the same answer DispatchSentence gives for a sentence it does
    // not take.
    return handler ? handler(c) : 0;
}

// Looks the handler up at each call, because kRows is constexpr while these handlers are only
// filled in at start-up. The other wrappers that go through Run exist for the same reason.
int TargetTtm(const SentenceContext& c)
{
    return Run(DispatcherHandlers.TargetSentences.ttm, c);
}

// The radars' part of OSD goes to the target table, the own ship's stays here.
int TargetAndOwnShipOsd(const SentenceContext& c)
{
    Run(DispatcherHandlers.TargetSentences.radarOsd, c);
    // Both parts run for each OSD sentence, but only the own-ship handler's flags reach the
    // dispatcher.
    return HandleOsdOwnShip(c);
}

int TargetTtdTlb(const SentenceContext& c)
{
    return Run(DispatcherHandlers.TargetSentences.ttdTlb, c);
}

int TargetAisAlarm(const SentenceContext& c)
{
    return Run(DispatcherHandlers.TargetSentences.aisAlarm, c);
}

int TargetAisMessage(const SentenceContext& c)
{
    return Run(DispatcherHandlers.TargetSentences.aisMessage, c);
}

int TargetExternalObject(const SentenceContext& c)
{
    return Run(DispatcherHandlers.TargetSentences.externalObject, c);
}

int RouteReceived(const SentenceContext& c)
{
    return Run(DispatcherHandlers.RouteSentences.receivedRoute, c);
}

int RouteObject(const SentenceContext& c)
{
    return Run(DispatcherHandlers.RouteSentences.objectSentence, c);
}

int NavtexMessage(const SentenceContext& c)
{
    // The setting is read for each message, so switching it takes effect with the next NRX
    // sentence without touching the table.
    return SetupParameters.show_navtex ? HandleNavtexSentence(c) : 0;
}

using enum SentencePort;
using enum ChecksumRule;

// Identification turns an address into a code, and dispatch turns the code into the first row that
// carries it. Rows sharing a code, such as the three with 95, must therefore name the same
// handler. Their ports may differ, since ProprietaryCodeOf reads the port of each row itself.
constexpr SentenceRow kRows[] = {
    {"$??GGA", 1, HandleGga},
    {"$??GLL", 2, HandleGll},
    {"$??VTG", 3, HandleVtg},
    {"$??RMC", 4, HandleRmc},
    {"$??TTM", 5, TargetTtm},
    {"$??HDT", 6, HandleHdt},
    {"$??GNS", 7, HandleGns},
    {"$??DPT", 8, HandleDpt},
    {"$??DBT", 9, HandleDbt},
    {"$??MTW", 10, HandleMtw},
    {"$??RSD", 11, HandleRsd},
    {"$??OSD", 12, TargetAndOwnShipOsd},
    {"$??VHW", 13, HandleVhw},
    {"$??ZDA", 14, HandleZda},
    {"$??MWV", 15, HandleMwv},
    {"$??ROT", 16, HandleRot, -1, Any, Required, true},
    {"$??WPL", 17, RouteReceived, kSlotRoute},
    {"$??RTE", 18, RouteReceived, kSlotRoute},
    {"$??VBW", 19, HandleVbw},
    {"$??ALR", 20, TargetAisAlarm},
    {"$??ABK", 21, HandleAbk, kSlotAis},
    {"!??VDM", 22, TargetAisMessage},
    {"!??VDO", 23, TargetAisMessage},
    {"$??DTM", 24, HandleDtm},
    {"$??RSA", 25, HandleRsa},
    {"$??BRG", 26, HandleBearingSentence},
    {"$??THS", 27, HandleHdt},
    {"$??NRX", 28, NavtexMessage, kSlotNavtex},
    {"$??ACK", 29, HandleAck},
    {"$??VDR", 30, HandleVdr},
    {"$??ALF", 31, HandleAutopilotAlert, kSlotAutopilot},
    {"$??ACN", 32, HandleAcn},
    {"$??HBT", 33, HandleHbt},
    {"$??ALC", 34, HandleAutopilotAlert, kSlotAutopilot},
    {"$??ARC", 35, HandleAutopilotAlert, kSlotAutopilot},
    {"!??TTD", 36, TargetTtdTlb},
    {"$??TLB", 37, TargetTtdTlb},
    {"$??NSR", 38, HandleNsr},
    {"$??NRM", 39, HandleNrm, kSlotNavtex},
    // Named by their first five characters, on any source.
    {"$PRHO", 87, HandleBearingSentence},
    {"$DNCN", 95, TargetExternalObject, -1, Any, Optional},
    {"$DNPS", 95, TargetExternalObject, -1, Any, Optional},
    {"$DNPE", 95, TargetExternalObject, -1, Any, Optional},
    // The autopilot's, on the autopilot port only.
    {"$PESSD", 88, HandleAutopilotSentence, -1, AutopilotType1},
    {"$PANZS", 99, HandleAutopilotSentence, -1, AutopilotType02},
    {"$PADRT", 98, HandleAutopilotSentence, -1, AutopilotType02, OptionalOnType0},
    {"$IICTS", 97, HandleAutopilotSentence, -1, AutopilotType02, OptionalOnType0},
    {"$PANZR", 96, HandleAutopilotSentence, -1, AutopilotType02},
    // Every other source's.
    {"$PRTNS", 94, TargetExternalObject, -1, General, Optional},
    {"$POBLN", 93, HandleBearingSentence, -1, General},
    {"$POLOP", 92, HandleBearingSentence, -1, General},
    {"$PVRKP", 90, RouteObject, -1, General},
    {"$PVRKS", 90, RouteObject, -1, General},
    {"$PVRKC", 91, HandlePvrkc, -1, General},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));
// Exclusive upper bound of the codes and the size of the look-up by code; the highest code in use
// is 99, so a code of 100 needs a larger limit.
constexpr int kCodeLimit = 100;

// Counts at compile time, which std::strlen does not promise, so that the name lengths and the
// static_assert below can be constants.
constexpr int Length(const char* s)
{
    int n = 0;
    while (s[n] != '\0')
        ++n;
    return n;
}

// A formatter row holds "??" for the talker, so the start character and the three formatter letters decide.
constexpr bool IsFormatter(const SentenceRow& r)
{
    return r.address[1] == '?';
}

constexpr std::uint32_t FormatterKey(const char* f)
{
    return Key(f[0], f[3], f[4], f[5]);
}

struct IndexEntry {
    std::uint32_t key;
    int number;
};

// Proprietary rows get the number 0, the value that also stands for an unknown address, so they
// cannot be identified as formatters.
constexpr KeyIndex kFormatters = MakeKeyIndex(kRowCount, [](int i) {
    return IndexEntry{FormatterKey(kRows[i].address), IsFormatter(kRows[i]) ? kRows[i].code : 0};
});

// The first row of each code, -1 for none.
struct RowsByCode {
    signed char of[kCodeLimit];
    constexpr RowsByCode() : of()
    {
        // Without this fill an unused code would hold 0, which is the index of the GGA row.
        for (signed char& r : of)
            r = -1;
        // Runs backwards so that the first row of a code is written last and wins: code 95 is set
        // to row 42, then 41, and ends at 40, the "$DNCN" row.
        for (int i = kRowCount - 1; i >= 0; --i)
            of[kRows[i].code] = static_cast<signed char>(i);
    }
};
constexpr RowsByCode kRowsByCode;

// The proprietary rows with their name lengths, so that identification compares only names of the length
// it has read.
struct ProprietaryNames {
    struct Name {
        const SentenceRow* row = nullptr;
        int length = 0;
    };
    // Sized for the whole table; only the first `count` entries are filled, and the search stops
    // there.
    Name of[kRowCount];
    int count = 0;
    constexpr ProprietaryNames() : of()
    {
        for (const SentenceRow& r : kRows)
            if (!IsFormatter(r))
                of[count++] = {&r, Length(r.address)};
    }
};
constexpr ProprietaryNames kProprietaryNames;

// Every code fits the code look-up and has a handler; rows that share a code share what the dispatcher and
// the framing read, since only the code's first row is read.
constexpr bool RowsAreConsistent()
{
    // As the result feeds a static_assert, a row that breaks one of these rules stops the build
    // instead of misrouting sentences at run time.
    for (const SentenceRow& r : kRows) {
        if (r.code < 1 || r.code >= kCodeLimit || r.handler == nullptr)
            return false;
        const SentenceRow& first = kRows[kRowsByCode.of[r.code]];
        if (first.slot != r.slot || first.checksum != r.checksum || first.keepBlanks != r.keepBlanks)
            return false;
        // Formatter addresses must have exactly six characters because FormatterKey reads up to
        // index 5; proprietary names may have five or six, the lengths identification asks for.
        if (IsFormatter(r) ? Length(r.address) != 6 : Length(r.address) < 5 || Length(r.address) > 6)
            return false;
    }
    return true;
}
static_assert(RowsAreConsistent());

} // namespace

const SentenceRow* SentenceRowOf(int code)
{
    if (code < 0 || code >= kCodeLimit)
        return nullptr;
    // Codes inside the range may still have no row, such as 0, 50 or 89; they hold -1 and give
    // null.
    const int row = kRowsByCode.of[code];
    return row < 0 ? nullptr : &kRows[row];
}

int FormatterCodeOf(const char* address)
{
    return kFormatters.Find(FormatterKey(address));
}

int ProprietaryCodeOf(const char* line, int length, SentencePort port)
{
    for (int i = 0; i < kProprietaryNames.count; ++i) {
        const ProprietaryNames::Name& n = kProprietaryNames.of[i];
        // The port must match exactly, so `Any` is not a wildcard here: "$PRHO" with length 5
        // gives 87 when asked for with Any, but 0 with General. A caller has to ask for each group
        // separately. Comparing the second character first skips most names before the full
        // comparison.
        if (n.length == length && n.row->port == port && n.row->address[1] == line[1] &&
            std::strncmp(line, n.row->address, static_cast<std::size_t>(length)) == 0)
            return n.row->code;
    }
    return 0;
}

bool ChecksumOptional(int code, int autopilotType)
{
    const SentenceRow* row = SentenceRowOf(code);
    if (row == nullptr)
        return false;
    // Code 98 may come without a checksum under autopilot type 0 but needs it under type 2. A code
    // without a row always needs one.
    return row->checksum == Optional || (row->checksum == OptionalOnType0 && autopilotType == 0);
}

int DispatchSentence(const SentenceContext& c)
{
    const SentenceRow* row = SentenceRowOf(c.code);
    // A row with slot -1 skips the source check and leaves that decision to its handler. The port
    // is not checked again here, as it was part of finding the code.
    if (row == nullptr || (row->slot >= 0 && !SlotTakes(row->slot, c.source, c.queueIndex)))
        return 0;
    return row->handler(c);
}
