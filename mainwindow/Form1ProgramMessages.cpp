// Window messages from other programs: the main window's local socket and what each message does.
#include "alerts/AlarmManager.h"
#include "mainwindow/Form1.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WindowMessages.h"
#include "routes/exchange/VeskelManager.h"
#include "senc/DravnSyncManager.h"

#include <QDebug>

namespace {

// Sent by the program that passes screenshots to the voyage data recorder when it regains and loses contact.
constexpr std::uint32_t kVdrScreenshotContact = WM_USER + 1027;
constexpr std::uint32_t kVdrScreenshotLost = WM_USER + 1028;

} // namespace

void TForm1::ListenForProgramMessages()
{
    ProgramMessages = new WindowMessageServer(
        {WM_COPYDATA, kVdrScreenshotContact, kVdrScreenshotLost},
        [this](const WindowMessage& m) { return Dispatch(m); }, this);
    const QString name = WindowServerName(ProgramFolderPath(), QStringLiteral("TForm1"));
    if (!ProgramMessages->Listen(name))
        qWarning().noquote() << "Messages from other programs cannot reach the main window:" << name;
}

std::int32_t TForm1::Dispatch(const WindowMessage& message)
{
    switch (message.message) {
    case WM_COPYDATA:
        return OnCopyData(message);
    case kVdrScreenshotContact:
        ClearVdrScreenshotAlert();
        return 0;
    case kVdrScreenshotLost:
        RaiseVdrScreenshotAlert();
        return 0;
    default:
        return 0;
    }
}

// Each receiver recognises its own messages by their identifier; the window does not look into the data.
std::int32_t TForm1::OnCopyData(const WindowMessage& message)
{
    if (routeExchange)
        routeExchange->OnCopyData(message);
    if (DravnSync)
        DravnSync->OnCopyData(message);
    return 0;
}

void TForm1::RaiseVdrScreenshotAlert()
{
    if (AlarmMgr)
        AlarmMgr->Raise(2037, 1037);
}

void TForm1::ClearVdrScreenshotAlert()
{
    if (AlarmMgr)
        AlarmMgr->Clear(2037, 1037);
}
