// Fuzz target: the radar's OSD, TTM, TTD and TLB parsers and the radar/AIS association behind them on
// arbitrary sentences. Byte 0 picks the parser, the radar and the association settings; the rest is the
// sentence. Every few inputs the table ages and the association is refreshed, as the one-second tick does.
#include "fuzz/FuzzOwnShip.h"
#include "targets/RadarTargetSentences.h"
#include "targets/TargetConnector.h"
#include "targets/TargetTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool Initialise()
{
    ResetTargetTableAroundOwnShip();
    ConnectTargetConnector();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = Initialise();
    static unsigned calls = 0;
    (void)initialised;
    if (size < 1)
        return 0;
    const std::uint8_t pick = data[0];
    const std::string sentence(reinterpret_cast<const char*>(data + 1), size - 1);
    const int radar = (pick >> 2) & 1;
    const int base = 1000 * (1 + ((pick >> 2) & 3));
    TargetTable.TargetConnector.associationEnabled = (pick & 0x10) != 0;
    TargetTable.TargetConnector.ttd_corr_is_target_num = (pick & 0x20) != 0;
    TargetTable.TargetConnector.show_ass_tgt_as_ais = (pick & 0x40) != 0;
    switch (pick & 3) {
    case 0:
        ParseOsd(radar, sentence.c_str());
        break;
    case 1:
        ParseTtm(radar, base, sentence.c_str());
        break;
    case 2:
        ParseTtd(radar, base, sentence.c_str());
        break;
    default:
        ParseTlb(radar, base, sentence.c_str());
        break;
    }
    if (++calls % 16 == 0) {
        TargetTable.TargetClock.now += 30;
        AgeTargets();
        CountDownRadarOwnShipAges();
    }
    for (int slot = 0; slot < kTargetSlots; ++slot)
        if (TargetTable[slot].id != -1) {
            IsAssociatedTargetShown(slot);
            TargetTable.TargetConnector.NextAssociated(slot);
            TargetTable.TargetConnector.AisTargetOf(slot);
        }
    return 0;
}
