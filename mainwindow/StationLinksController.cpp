// The network links' controller: the sentence inputs, the sentence server, the station link and the partner
// link are made, opened, kept alive and closed here; the window's network steps forward here.
#include "mainwindow/StationLinksController.h"

#include "common/Countdown.h"
#include "mainwindow/Form1.h"
#include "net450/NetworkConfig.h"
#include "net450/OwnIpAddress.h"
#include "overlays/ChartRedrawSteps.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/ProgramFolder.h"
#include "sensors/LanTextInput.h"
#include "sensors/MainOutput.h"
#include "sensors/NetworkSentenceInput.h"
#include "sensors/SentenceServer.h"
#include "sensors/SentenceSource.h"
#include "sensors/SocketErrorText.h"
#include "sensors/StationLink.h"
#include "sensors/StationLinkSettings.h"
#include "state/MainIniValues.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>

#include <array>
#include <cstring>

namespace {

std::string EndpointAddress(int entry)
{
    char address[sizeof SetupParameters.tcp_adr[0] + 1] = {};
    std::memcpy(address, SetupParameters.tcp_adr[entry], sizeof SetupParameters.tcp_adr[0]);
    return address;
}

} // namespace

void TForm1::CreateNetworkLinks()
{
    stationLinks.Create(*this);
}

void TForm1::LoadNetworkLinksInitials()
{
    OwnAddress = MainIniValues.MainWindowIni.radarNetOwnIp;
    if (!NetConfig.skarvon_ip.empty())
        OwnAddress = NetConfig.skarvon_ip;
    stationLinks.LoadInitials();
}

void TForm1::NetworkLinksSecondTick()
{
    stationLinks.SecondTick(*this);
}

void TForm1::MaintainSensorSockets()
{
    stationLinks.MaintainSensorSockets(*this);
}

void TForm1::CloseNetworkLinks()
{
    stationLinks.Close();
}

void StationLinksController::Create(TForm1& form)
{
    for (int n = 0; n < 4; ++n)
        WSocket1to4[n] = new NetworkSentenceInput(n, &form);
    // Guarded: the inputs go with the window, the reply outlives it.
    std::array<QPointer<NetworkSentenceInput>, 4> inputs;
    for (int n = 0; n < 4; ++n)
        inputs[static_cast<std::size_t>(n)] = WSocket1to4[n];
    LanTextReply = [inputs](int source, const std::string& text) {
        const int n = source - kSourceLan1;
        if (n < 0 || n >= 4)
            return false;
        NetworkSentenceInput* input = inputs[static_cast<std::size_t>(n)];
        return input && input->Send(text);
    };
    // A station address in Network.ini replaces the one of the main settings whenever it is read.
    NetworkOwnAddressSink = [](const std::string& address) {
        if (Form1)
            Form1->OwnAddress = address;
    };
    WSocketServer1 = new SentenceServer(&form);
    // The configured stations and the bridge applications named in the settings.
    WSocketServer1->acceptPeer = [this](const QHostAddress& peer) {
        if (IsPeerStation(peer))
            return true;
        for (const QString& client : LinkSettings.sentenceServerClients)
            if (SamePeerAddress(peer, client))
                return true;
        return false;
    };
    WSocket6 = new PartnerLink(&form);
    ServerSocket3 = new StationLinkServer(
        [this, &form](QTcpSocket* client, const std::string& block) {
            StationLinkBlock(form, client, block);
        },
        &form);
    ServerSocket3->acceptPeer = IsPeerStation;
    // Errors of the station link's clients are shown only in service mode, and never raise.
    ServerSocket3->onClientError = [&form](int error) {
        if (ServiceMarkers.ServiceMode)
            ShowMessageBox(&form, QString::fromStdString(SocketErrorText(error)),
                           QStringLiteral("TCP/IP error ServerSocket3!"),
                           MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
    };
    InstallSentenceServer(WSocketServer1);
    MainOutputLinks links = GetMainOutputLinks();
    links.tcpClientsPresent = &SentenceClientsPresent;
    links.sendToTcpClients = &SendToSentenceClients;
    links.closeTcpServer = &CloseSentenceServer;
    SetMainOutputLinks(std::move(links));

    QLabel* panel = form.IpRqPanel = new QLabel(QStringLiteral("IP"), &form);
    panel->setObjectName(QStringLiteral("IpRqPanel"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setGeometry(4, 4, 28, 20);
    panel->hide();
}

void StationLinksController::LoadInitials()
{
    const IniFile ini(ProgramPath("Corvana.ini"));
    LinkSettings.sentenceServerPort = ini.ReadInteger("Setup", "sentence_server_port", 2000);
    LinkSettings.sentenceServerClients.clear();
    for (const QString& address :
         QString::fromLatin1(ini.ReadString("Setup", "sentence_server_clients", ""))
             .split(QRegularExpression(QStringLiteral("[,; ]+")), Qt::SkipEmptyParts))
        LinkSettings.sentenceServerClients.push_back(address);
    LinkSettings.stationLinkPort = ini.ReadInteger("Setup", "station_link_port", 2006);
    LinkSettings.partnerLinkPort = ini.ReadInteger("Setup", "partner_link_port", 2006);
    SocketPassMinute = -1;
    RemoteScreenCountdown = 0;
    RemoteColourScheme = 0;
    ChartRedraw.RemoteSchemePictureOwed = false;
}

bool StationLinksController::UpkeepPassDue(int minute)
{
    if (minute == SocketPassMinute)
        return false;
    SocketPassMinute = minute;
    return true;
}

void StationLinksController::SecondTick(TForm1& form)
{
    if (UpkeepPassDue(tickClock.TickLocalTime.tm_min)) {
        // The station link answers from the end of the start-up on, on the station's own address only; a
        // closed one is opened again within a minute.
        if (!ServerSocket3->IsListening()) {
            const QString address = StationLocalAddress(ReadStationLinkSettings(StationLinkSettingsPath()),
                                                        form.OwnAddress, form.OwnIpText);
            if (!address.isEmpty())
                ServerSocket3->Listen(address.toStdString(), LinkSettings.stationLinkPort);
        }
        MaintainSensorSockets(form);
    }
    WSocket6->SecondTick();
    // A picture not drawn in time is given up; the display gets its own colour scheme back.
    if (CountDown(RemoteScreenCountdown)) {
        form.IpRqPanel->hide();
        RestoreLocalColourScheme();
    }
}

void StationLinksController::MaintainSensorSockets(const TForm1& form)
{
    const TSetupParameters& s = SetupParameters;
    for (int n = 0; n < 4; ++n) {
        // An input that is switched off is never opened; an open one stays open.
        if (!s.port_active[12 + n])
            continue;
        WSocket1to4[n]->Maintain(EndpointAddress(n), s.tcp_port[n], form.OwnAddress,
                                 MainIniValues.UdpFromRadarPort);
    }
    WSocketServer1->SetEnabled(s.conning_ip);
    // On the station's own address, as the station link; without one it does not listen.
    if (s.conning_ip && !WSocketServer1->IsListening()) {
        const QString address = StationLocalAddress(ReadStationLinkSettings(StationLinkSettingsPath()),
                                                    form.OwnAddress, form.OwnIpText);
        if (!address.isEmpty())
            WSocketServer1->Listen(address.toStdString(), LinkSettings.sentenceServerPort);
    }
}

void StationLinksController::Close()
{
    ServerSocket3->Close();
    WSocketServer1->Close();
    WSocket6->Close();
}

void StationLinksController::OpenPartnerLink(const TForm1& form)
{
    if (WSocket6->IsClosed())
        WSocket6->Open(form.OwnAddress, EndpointAddress(5), LinkSettings.partnerLinkPort);
}

bool StationLinksController::SendRouteAcknowledgement(int routeId)
{
    return WSocket6->SendRouteAcknowledgement(routeId);
}
