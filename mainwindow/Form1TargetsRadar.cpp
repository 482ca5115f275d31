// Targets and radar.
#include "mainwindow/Form1.h"
#include "overlays/ExternalObjectLayer.h"
#include "overlays/LiveOverlaySteps.h"
#include "overlays/UserObjectLayer.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "sensors/SensorSlot.h"
#include "state/MainWindowState.h"
#include "targets/AisMessage.h"
#include "targets/AisUnitMessages.h"
#include "targets/ExternalObjectSentences.h"
#include "targets/RadarTargetSentences.h"
#include "targets/TargetConnector.h"
#include "targets/TargetHooks.h"
#include "targets/TargetSentenceInput.h"
#include "targets/TargetTable.h"
#include "userdb/AisInfoStore.h"

#include <cstring>

namespace {

// Station reports and text messages go to the AIS information store.
void ConnectAisInfoStore()
{
    aisDecoder.AisDecoderHooks.stationFind = [](std::uint32_t key, MetHydroData& d) {
        std::string data;
        if (!ReadAisInfo(key, data, static_cast<int>(sizeof d)) || data.size() < sizeof d)
            return false;
        std::memcpy(&d, data.data(), sizeof d);
        return true;
    };
    aisDecoder.AisDecoderHooks.stationStore = [](std::uint32_t key, const MetHydroData& d, bool) {
        WriteAisInfo(key, std::string(reinterpret_cast<const char*>(&d), sizeof d));
    };
    aisDecoder.AisDecoderHooks.messageStore = [](std::int32_t key, const std::string& data) {
        AddAisInfoMessage(static_cast<std::uint32_t>(key), data);
    };
}
} // namespace

void TForm1::CreateTargetsRadar()
{
    ConnectTargetConnector();
    ConnectAisInfoStore();
    liveOverlaySteps.externalObjects = DrawExternalObjects;
    ExternalUserLineAdded = InvalidateUserObjectLayer;
    ConnectAisUnitMessages();
    ConnectTargetSentences();
    ConnectAisQueryTargets();
    // The target windows' changes (colour, trail cleared, a simulated target placed or deleted) show at the
    // next chart redraw.
    TargetHooks.requestOverlayRedraw = [](int reason) {
        mainWindowState.ChartRedrawRequest = true;
        mainWindowState.RedrawReason = reason;
    };
}

void TForm1::LoadTargetsRadarInitials()
{
    // TTD and TLB are read, and TTM targets found through their label numbers, only when radar 1's target
    // input is TTD.
    TargetTable.TargetConnector.associationEnabled = SlotSentenceId(kSlotRadarTargets1) == kIdTtdTlb;
    const IniFile ini(ProgramPath("Corvana.ini"));
    TargetTable.TargetConnector.ttd_corr_is_target_num =
        ini.ReadBool("Setup", "ttd_corr_is_target_num", TargetTable.TargetConnector.ttd_corr_is_target_num);
    TargetTable.TargetConnector.show_ass_tgt_as_ais =
        ini.ReadBool("Setup", "show_ass_tgt_as_ais", TargetTable.TargetConnector.show_ass_tgt_as_ais);
    for (RadarOwnShipRecord& own : TargetTable.RadarOwnShip)
        own.osdFresh = own.ttdFresh = own.ttmFresh = -1;
    SyncTargetSourceButtons();
}

void TForm1::TargetsRadarSecondTick()
{
    CountDownRadarOwnShipAges();
    SyncTargetSourceButtons();
}
