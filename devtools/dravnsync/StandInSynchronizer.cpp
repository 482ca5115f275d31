// The stand-in chart synchroniser.
#include "devtools/dravnsync/StandInSynchronizer.h"

#include "engine/store/DatabaseRegistry.h"
#include "platform/win/WindowMessages.h"

#include <QFile>

namespace {

constexpr std::uint64_t kSyncDataId = 277;
constexpr int kSyncBytes = 15;
constexpr const char* kMarker = "dravn-updating.dat";

} // namespace

StandInSynchronizer::StandInSynchronizer(QString programFolder, QObject* parent)
    : QObject(parent), folder_(std::move(programFolder))
{
    // One shot for each failed send; Send starts it again if the next try fails as well.
    retry_.setSingleShot(true);
    retry_.setInterval(500);
    connect(&retry_, &QTimer::timeout, this, [this] { Send(); });
}

StandInSynchronizer::~StandInSynchronizer()
{
    if (writing_)
        Finish();
    // The server has no parent object, so it is deleted here; the pointer is null when Listen was
    // never called.
    delete server_;
}

bool StandInSynchronizer::Listen()
{
    server_ = new WindowMessageServer({WM_COPYDATA}, [this](const WindowMessage& m) { return Receive(m); });
    return server_->Listen(
        WindowServerName(folder_, QStringLiteral("#32770"), QStringLiteral("Dravn Synchronizer")));
}

std::int32_t StandInSynchronizer::Receive(const WindowMessage& message)
{
    // Other messages and short ones are answered with 0 and change nothing. Bytes beyond the
    // fifteenth are ignored.
    if (message.dwData != kSyncDataId || message.data.size() < kSyncBytes)
        return 0;
    const auto* b = reinterpret_cast<const std::uint8_t*>(message.data.constData());
    // The first eight bytes are skipped. Byte 8 lands in display_[0], so byte 10 of the message is
    // display_[2], the registration.
    for (int i = 0; i < 7; ++i)
        display_[static_cast<std::size_t>(i)] = b[8 + i];
    received_ = true;
    // The display waits for this answer: anything sent back goes after it.
    QTimer::singleShot(0, this, [this] { React(); });
    return 1;
}

void StandInSynchronizer::React()
{
    const bool registered = display_[2] != 0, requested = display_[4] != 0, accepted = display_[5] != 0,
               keepAlive = display_[6] != 0;
    // Only a change is reported, not each message that repeats the flag.
    if (registered != registered_ && report)
        report(registered ? QStringLiteral("registered") : QStringLiteral("unregistered"));
    registered_ = registered;
    if (!registered) {
        // The state goes back to its starting value, and an unregistered display gets no message.
        state_ = {1, 0, 0, 0, 0, 0, 0, 0};
        return;
    }
    state_[7] = keepAlive ? 1 : 0;
    // Acceptance counts only while an offer is pending. StartWriting clears the offer, so a
    // display that keeps the flag set does not start a second update.
    if (offered_ && accepted && !writing_) {
        StartWriting();
    } else if (requested && !requested_ && report) {
        report(QStringLiteral("request"));
    }
    requested_ = requested;
    // Dialogs are granted while no update runs and the stand-in is not busy; a busy one stays silent.
    if (!writing_) {
        const bool grant = requested && !busy_;
        if (requested && busy_)
            return;
        // state_[4] still holds the previous answer here, so a grant is reported once and not
        // again while it lasts.
        if (grant && state_[4] == 0 && report)
            report(QStringLiteral("granted"));
        state_[2] = grant ? 1 : 0;
        state_[4] = grant ? 1 : 0;
    }
    Send();
}

void StandInSynchronizer::StartWriting()
{
    offered_ = false;
    writing_ = true;
    // The offer and any granted dialogs are withdrawn as the update begins. React sends these
    // bytes only after the markers below are written.
    state_[6] = 0;
    state_[3] = 1;
    state_[4] = 0;
    for (const ce::InstalledDatabase& d : ce::DatabaseRegistry::List()) {
        // The marker's name is appended directly, so the registry's folder has to end in a
        // separator.
        QFile marker(d.folder + QLatin1String(kMarker));
        if (marker.open(QIODevice::WriteOnly))
            marker.write(QByteArray::fromStdString(d.name) + "\r\n");
    }
    if (report)
        report(QStringLiteral("locked"));
}

void StandInSynchronizer::Finish()
{
    // The registry is listed afresh, so markers are removed from the databases installed now.
    for (const ce::InstalledDatabase& d : ce::DatabaseRegistry::List())
        QFile::remove(d.folder + QLatin1String(kMarker));
    writing_ = false;
    state_[3] = 0;
    state_[2] = 0;
    if (report)
        report(QStringLiteral("finished"));
}

bool StandInSynchronizer::Command(const QString& command)
{
    const QString c = command.trimmed();
    if (c == QLatin1String("offer")) {
        offered_ = true;
        state_[6] = 1;
    } else if (c == QLatin1String("finish")) {
        // Without a running update nothing changes, but the state is still sent.
        if (writing_)
            Finish();
    } else if (c == QLatin1String("busy on") || c == QLatin1String("busy off")) {
        // Only sets the flag; it takes effect when the display's next message reaches React.
        busy_ = c.endsWith(QLatin1String("on"));
        return true;
    } else {
        return false;
    }
    Send();
    return true;
}

void StandInSynchronizer::Send()
{
    // Until the display has sent its first message there is nothing to echo and nothing is sent.
    if (!received_)
        return;
    WindowMessage m;
    m.message = WM_COPYDATA;
    m.dwData = kSyncDataId;
    m.data = QByteArray(reinterpret_cast<const char*>(state_.data()), 8) +
             QByteArray(reinterpret_cast<const char*>(display_.data()), 7);
    std::int32_t answer = 0;
    // A retry runs Send again, which builds the message from the state at that moment, so no
    // outdated message is repeated.
    if (!SendWindowMessage(WindowServerName(folder_, QStringLiteral("TForm1")), m, true, &answer, 5000))
        retry_.start();
}
