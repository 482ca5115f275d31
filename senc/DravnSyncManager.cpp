// The link to the chart synchroniser.
#include "senc/DravnSyncManager.h"

#include "alerts/AlarmManager.h"
#include "chartengine/MapManager.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WindowMessages.h"
#include "settings/TranslatedMessage.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/ToolWindowLookup.h"

#include <QLocalSocket>
#include <QWidget>

#include <cstring>

// Keeps a small state record in step with the chart synchroniser and acts on what the peer's
// record asks for. Incoming messages go through OnCopyData, which locks the charts at once, opens
// a granted dialog and replies only when the peer's copy of this side's state is out of date. Tick
// drives the rest by countdowns: unlocking, postponed sends, registration retries, reminders and
// keep-alives. Operator actions change a state byte and then call SendState, which may leave the
// sending to a later Tick.
DravnSyncManager* DravnSync = nullptr;

namespace {

// A send waits this long for the synchroniser's answer; the GUI thread is held meanwhile.
constexpr int kSendTimeoutMs = 1000;

std::string SyncText(int number)
{
    // `number` must be 0 to 9, as it indexes this table directly.
    static const char* const defaults[10] = {
        "",
        "A chart update has been received, apply it now?",
        "Charts may be unavailable for several minutes.",
        "Update now",
        "Wait 1 hour",
        "Charts are being updated. All chart related functions are unavailable.",
        "Anti grounding alarm is disabled!",
        "The chart update will begin shortly, please wait.",
        "Charts are being chekced for updates, making this function unavailable right",
        "now. Please try again in a couple of minutes.",
    };
    return LanguageText("DravnSync", number, defaults[number]);
}

// Lowers a running counter; true in the step in which it reaches 0.
bool CountDown(int& counter)
{
    // Negative means off. A counter left at 0 would report true on each further call, so Tick sets
    // it to -1 as soon as it fires. One started at 2 fires on the second call.
    if (counter < 0)
        return false;
    if (counter > 0)
        --counter;
    return counter == 0;
}

} // namespace

DravnSyncManager::DravnSyncManager(std::uint64_t ownWindow) : OwnWindow(ownWindow) {}

DravnSyncManager::~DravnSyncManager()
{
    if (SynchronizerFound && !Unregister())
        LastError = "Failed to send unregistration message to Dravn Synchronizer";
}

QString DravnSyncManager::SynchronizerServerName()
{
    return WindowServerName(ProgramFolderPath(), QStringLiteral("#32770"),
                            QStringLiteral("Dravn Synchronizer"));
}

bool DravnSyncManager::FindSynchronizerWindow()
{
    QLocalSocket probe;
    probe.connectToServer(SynchronizerServerName());
    const bool found = probe.waitForConnected(100);
    probe.abort();
    return found;
}

bool DravnSyncManager::SendState()
{
    // A send blocks the next one until the second Tick after it. Changes made meanwhile go out in
    // one resend with the bytes as they stand then, so false here means postponed, not lost.
    if (SendBlock >= 0) {
        ResendWanted = true;
        return false;
    }
    // Restarted before the search, so that Tick tries again 60 steps later even when no
    // synchroniser is found.
    RegistrationTimeout = 60;
    if (!SynchronizerFound)
        SynchronizerFound = FindSynchronizerWindow();
    if (!SynchronizerFound)
        return false;
    WindowMessage message;
    message.message = WM_COPYDATA;
    message.wParam = OwnWindow;
    message.dwData = kSyncDataId;
    const std::uint8_t state[7] = {ChartsLocked,    PeerActive,     Registered, DialogGranted,
                                   DialogRequested, UpdateAccepted, KeepAlive};
    // The last 8 bytes received from the peer, then this side's 7. Incoming messages mirror this:
    // the peer's own 8 first, then its copy of these 7.
    message.data = QByteArray(reinterpret_cast<const char*>(PeerEcho.data()), 8) +
                   QByteArray(reinterpret_cast<const char*>(state), 7);
    std::int32_t answer = 0;
    const bool sent = SendWindowMessage(SynchronizerServerName(), message, true, &answer, kSendTimeoutMs);
    SendBlock = 2;
    return sent && answer == 1;
}

bool DravnSyncManager::Register()
{
    if (PeerActive && Registered)
        return true;
    Registered = 1;
    return SendState();
}

bool DravnSyncManager::Unregister()
{
    if (!PeerActive && !Registered)
        return true;
    Registered = 0;
    return SendState();
}

bool DravnSyncManager::EchoMatches(const std::uint8_t* bytes) const
{
    // Must keep the byte order of SendState, or a correct copy would look stale and cause needless
    // replies.
    const std::uint8_t state[7] = {ChartsLocked,    PeerActive,     Registered, DialogGranted,
                                   DialogRequested, UpdateAccepted, KeepAlive};
    return std::memcmp(bytes, state, 7) == 0;
}

bool DravnSyncManager::OnCopyData(const WindowMessage& message)
{
    if (message.message != WM_COPYDATA || message.dwData != kSyncDataId ||
        message.data.size() < kSyncMessageBytes)
        return false;
    try {
        const auto* b = reinterpret_cast<const std::uint8_t*>(message.data.constData());
        RegistrationTimeout = -1;
        KeepAliveDelay = 30;
        SetLinkLost(false);
        if (b[0]) {
            PeerActive = 1;
            EverActive = true;
        } else {
            PeerActive = 0;
            KeepAliveDelay = -1;
        }
        // b[3] outranks b[2], and under b[2] a lock (b[5]) outranks a grant (b[4]): with b[2],
        // b[4] and b[5] set, the charts are locked and no dialog opens.
        if (b[3]) {
            LockWanted = true;
            DialogGranted = 0;
        } else if (b[2]) {
            if (b[5]) {
                LockWanted = true;
            } else if (b[4]) {
                LockWanted = false;
                if (DialogRequested)
                    OpenRequestedDialog();
                DialogGranted = 1;
            } else {
                LockWanted = false;
            }
        } else {
            LockWanted = false;
            DialogGranted = 0;
        }
        // Locks before the reply below, so that the reply already reports it. Unlocking is left to
        // Tick.
        if (!ChartsLocked && LockWanted)
            SetChartsLocked(true);
        if (b[6])
            ShowUpdateNotice();
        if (b[7])
            KeepAlive = 0;
        // Stored first because the reply sends these bytes back. Once the peer's copy agrees, no
        // reply follows and the exchange comes to rest.
        std::memcpy(PeerEcho.data(), b, 8);
        if (!EchoMatches(b + 8))
            SendState();
        return true;
    } catch (...) {
        return false;
    }
}

void DravnSyncManager::Tick()
{
    // Tried again on each step for as long as ChartsLocked stays set after a failed reattachment.
    if (ChartsLocked && !LockWanted)
        SetChartsLocked(false);
    if (CountDown(AcceptHold)) {
        AcceptHold = -1;
        UpdateAccepted = 0;
    }
    if (CountDown(SendBlock)) {
        SendBlock = -1;
        if (ResendWanted) {
            ResendWanted = false;
            SendState();
        }
    }
    // No grant within ten steps: the request is withdrawn, and the operator is told unless another
    // message panel is showing.
    if (CountDown(RequestWait)) {
        RequestWait = -1;
        UpdateDialogClosed();
        if (MainWindow() && !MainWindow()->IsMessagePanelVisible())
            MainWindow()->ShowMessagePanel(SyncText(8), SyncText(9), "", "OK", 0, false, -1, 0);
    }
    if (CountDown(RegistrationTimeout)) {
        RegistrationTimeout = -1;
        // With PeerActive cleared, Register sends even if already registered; with
        // SynchronizerFound cleared, SendState searches afresh.
        PeerActive = 0;
        SynchronizerFound = false;
        if (!Register()) {
            LastError = "Timeout, failed to send registration message to Dravn Synchronizer";
            SetLinkLost(true);
            DialogGranted = 0;
        }
    }
    if (CountDown(ReminderDelay)) {
        ReminderDelay = -1;
        ShowUpdateNotice();
    }
    // Fires 30 steps after the last message from an active peer, then stays off until another
    // arrives. KeepAlive remains 1 until a message with b[7] set lowers it.
    if (CountDown(KeepAliveDelay)) {
        KeepAliveDelay = -1;
        KeepAlive = 1;
        SendState();
    }
}

bool DravnSyncManager::RequestUpdateDialog(int type)
{
    if (!g_MapManager || g_MapManager->UpdateState() != 0)
        return false;
    RequestedDialog = type;
    RequestWait = 10;
    // Without an active peer there is no grant to wait for, so the dialog opens at once, though
    // the result is false.
    if (!PeerActive) {
        OpenRequestedDialog();
        return false;
    }
    if (DialogGranted && DialogRequested) {
        OpenRequestedDialog();
        return true;
    }
    DialogRequested = 1;
    return SendState();
}

bool DravnSyncManager::UpdateDialogClosed()
{
    // Withdraws only the request; DialogGranted keeps its value until a message or a lost link
    // changes it.
    RequestedDialog = 0;
    if (!DialogGranted && !DialogRequested)
        return true;
    DialogRequested = 0;
    return SendState();
}

void DravnSyncManager::OpenRequestedDialog()
{
    if (RequestedDialog == 0)
        return;
    // Stops the wait, or Tick would report the function as unavailable after its dialog has
    // opened.
    RequestWait = -1;
    try {
        if (RequestedDialog == 4 && LoaderDialogs.showChartLoader)
            LoaderDialogs.showChartLoader();
        if (RequestedDialog == 3)
            SetToolWindowVisible("FormCC", true);
        if (RequestedDialog == 5 && LoaderDialogs.loadOfferedCharts)
            LoaderDialogs.loadOfferedCharts();
        if (RequestedDialog == 2)
            SetToolWindowVisible("FormMU", true);
        if (RequestedDialog == 1)
            SetToolWindowVisible("Cm93Update", true);
    } catch (...) {
    }
    RequestedDialog = 0;
}

void DravnSyncManager::AnswerUpdateRequest(bool accept)
{
    // While this is 1, ShowUpdateNotice stays quiet; Tick clears it after 120 steps. A refusal
    // silences the notice for 3600 steps instead, an hour at one Tick a second.
    UpdateAccepted = accept ? 1 : 0;
    if (accept) {
        ReminderDelay = -1;
        AcceptHold = 120;
        if (MainWindow())
            MainWindow()->ShowMessagePanel(SyncText(7), " ", "", "", 0, true, 60, 0);
    } else {
        ReminderDelay = 3600;
    }
    SendState();
}

bool DravnSyncManager::ShowUpdateNotice()
{
    if (ReminderDelay > 0 || UpdateAccepted)
        return false;
    if (!MainWindow())
        return false;
    MainWindow()->ShowMessagePanel(SyncText(1), SyncText(2), SyncText(3), SyncText(4), 0, false, 300,
                                   kMessageSyncRequest);
    return true;
}

bool DravnSyncManager::SetChartsLocked(bool lock)
{
    if (!g_MapManager)
        return false;
    try {
        if (lock) {
            int mode = 2;
            if (g_MapManager->DetachDatabases(mode) < 0) {
                // After a failed detach or reattach the byte follows the map manager's own state,
                // not the lock that was asked for.
                ChartsLocked = g_MapManager->UpdateState() != 0;
                return false;
            }
            if (AlarmMgr)
                AlarmMgr->Raise(1554, 554);
            if (MainWindow())
                MainWindow()->ShowMessagePanel(SyncText(5), SyncText(6), "", "", 1, true, -1, 0);
        } else {
            if (g_MapManager->ReattachDatabases() < 0) {
                ChartsLocked = g_MapManager->UpdateState() != 0;
                return false;
            }
            if (AlarmMgr)
                AlarmMgr->Clear(1554, 554);
            if (MainWindow())
                MainWindow()->HideMessagePanel();
            mainWindowState.ChartDatabaseListPending = true;
        }
        ChartsLocked = lock ? 1 : 0;
        return true;
    } catch (...) {
        return false;
    }
}

void DravnSyncManager::SetLinkLost(bool lost)
{
    // Until the peer has once reported itself active no alert is raised, so a display that runs
    // without a synchroniser stays quiet.
    if (!EverActive || !AlarmMgr)
        return;
    if (lost)
        AlarmMgr->Raise(1553, 553);
    else
        AlarmMgr->Clear(1553, 553);
}
