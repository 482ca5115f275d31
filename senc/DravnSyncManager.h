// The display's end of the link to the chart synchroniser: the 15-byte state exchanged with it, the
// operator's consent to an update, the chart databases detached while it writes them, and the chart-update
// dialogs held back while it works.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct WindowMessage;

constexpr std::uint64_t kSyncDataId = 277;
constexpr int kSyncMessageBytes = 15;

// The chart loader's dialogs the link opens once the synchroniser grants them: 4 the Chart Loader window,
// 5 one-click loading of the offered charts. Set by the main window when it makes the link; an empty one
// is skipped.
struct SyncLoaderDialogs {
    std::function<void()> showChartLoader;
    std::function<void()> loadOfferedCharts;
};

class DravnSyncManager {
public:
    // `ownWindow`: what the display sends as the sender of each message.
    explicit DravnSyncManager(std::uint64_t ownWindow);
    ~DravnSyncManager();
    DravnSyncManager(const DravnSyncManager&) = delete;
    DravnSyncManager& operator=(const DravnSyncManager&) = delete;

    bool Register();
    bool Unregister();
    bool SendState();
    // True when the message was the synchroniser's.
    bool OnCopyData(const WindowMessage& message);
    // Once a second.
    void Tick();
    // 1 CM-93 update, 2 manual updates, 3 chart library, 4 Chart Loader, 5 one-click loading.
    bool RequestUpdateDialog(int type);
    bool UpdateDialogClosed();
    void AnswerUpdateRequest(bool accept);

    // State bytes 0 to 6, in message order.
    std::uint8_t ChartsLocked = 0;
    std::uint8_t PeerActive = 0;
    std::uint8_t Registered = 0;
    std::uint8_t DialogGranted = 0;
    std::uint8_t DialogRequested = 0;
    std::uint8_t UpdateAccepted = 0;
    std::uint8_t KeepAlive = 0;

    bool SynchronizerFound = false; // the synchroniser's window is known
    std::uint64_t OwnWindow = 0;
    std::string LastError;
    std::array<std::uint8_t, 8> PeerEcho{};
    int RegistrationTimeout = -1;
    int ReminderDelay = -1;
    int KeepAliveDelay = -1;
    int SendBlock = -1;
    int RequestWait = -1;
    int AcceptHold = -1;
    bool ResendWanted = false;
    bool LockWanted = false;
    int RequestedDialog = 0;
    bool EverActive = false;
    SyncLoaderDialogs LoaderDialogs;

    // The synchroniser's local socket in the program folder.
    static QString SynchronizerServerName();

private:
    void OpenRequestedDialog();
    bool SetChartsLocked(bool lock);
    bool ShowUpdateNotice();
    void SetLinkLost(bool lost);
    bool EchoMatches(const std::uint8_t* bytes) const;
    bool FindSynchronizerWindow();
};

// The one link of the process; null until the start-up creates it.
extern DravnSyncManager* DravnSync;
