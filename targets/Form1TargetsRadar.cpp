// Targets and radar.
#include "app/Form1.h"
#include "overlays/ExternalObjectLayer.h"
#include "overlays/LiveOverlaySteps.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "sensors/RadarTargetSentences.h"
#include "sensors/SensorSlot.h"
#include "targets/AisListDlg.h"
#include "targets/TargetConnector.h"
#include "targets/TargetReport.h"

namespace {
int TargetListSeconds = 0; // seconds since the target list's last refresh
} // namespace

void TForm1::CreateTargetsRadar()
{
    ConnectTargetConnector();
    LiveOverlaySteps.externalObjects = DrawExternalObjects;
}

void TForm1::LoadTargetsRadarInitials()
{
    // TTD and TLB are read, and TTM targets found through their label numbers, only when radar 1's target
    // input is TTD.
    TargetConnector.associationEnabled = SlotSentenceId(kSlotRadarTargets1) == kIdTtdTlb;
    const IniFile ini(ProgramPath("Corvana.ini"));
    TargetConnector.ttd_corr_is_target_num =
        ini.ReadBool("Setup", "ttd_corr_is_target_num", TargetConnector.ttd_corr_is_target_num);
    TargetConnector.show_ass_tgt_as_ais =
        ini.ReadBool("Setup", "show_ass_tgt_as_ais", TargetConnector.show_ass_tgt_as_ais);
    for (RadarOwnShipRecord& own : RadarOwnShip)
        own.osdFresh = own.ttdFresh = own.ttmFresh = -1;
    SyncTargetSourceButtons();
}

void TForm1::TargetsRadarSecondTick()
{
    CountDownRadarOwnShipAges();
    SyncTargetSourceButtons();
    // The target list follows the table every 10 seconds while it shows.
    if (++TargetListSeconds >= 10) {
        TargetListSeconds = 0;
        if (AisListDlg && AisListDlg->isVisible())
            AisListDlg->UpdateList();
    }
}
