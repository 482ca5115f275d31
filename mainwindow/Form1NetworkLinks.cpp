// Network sentence inputs, the sentence server and the remote station.
#include "mainwindow/Form1.h"

#include "overlays/ChartRedrawSteps.h"
#include "net450/OwnIpAddress.h"
#include "sensors/StationLink.h"
#include "sensors/StationLinkSettings.h"
#include "net450/NetworkConfig.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/ProgramFolder.h"
#include "sensors/LanTextInput.h"
#include "sensors/MainOutput.h"
#include "sensors/NetworkSentenceInput.h"
#include "sensors/SentenceServer.h"
#include "sensors/SentenceSource.h"
#include "sensors/SocketErrorText.h"
#include "state/MainIniValues.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"

#include <QLabel>
#include <QPointer>
#include <QTcpSocket>

#include <array>
#include <cstring>

namespace {

// Ports and addresses of the links: settings of section Setup with these defaults.
struct NetworkLinkSettings {
    int sentenceServerPort = 2000;
    int stationLinkPort = 2006;
    int partnerLinkPort = 2006; // the partner station's station link
};

NetworkLinkSettings LinkSettings;

std::string EndpointAddress(int entry)
{
    char address[sizeof SetupParameters.tcp_adr[0] + 1] = {};
    std::memcpy(address, SetupParameters.tcp_adr[entry], sizeof SetupParameters.tcp_adr[0]);
    return address;
}

} // namespace

void TForm1::CreateNetworkLinks()
{
    for (int n = 0; n < 4; ++n)
        WSocket1to4[n] = new NetworkSentenceInput(n, this);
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
    WSocketServer1 = new SentenceServer(this);
    WSocket6 = new PartnerLink(this);
    ServerSocket3 = new StationLinkServer(
        [this](QTcpSocket* client, const std::string& block) { StationLinkBlock(client, block); }, this);
    ServerSocket3->acceptPeer = IsPeerStation;
    // Errors of the station link's clients are shown only in service mode, and never raise.
    ServerSocket3->onClientError = [this](int error) {
        if (ServiceMarkers.ServiceMode)
            ShowMessageBox(this, QString::fromStdString(SocketErrorText(error)),
                           QStringLiteral("TCP/IP error ServerSocket3!"),
                           MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
    };
    InstallSentenceServer(WSocketServer1);
    MainOutputLinks links = GetMainOutputLinks();
    links.tcpClientsPresent = &SentenceClientsPresent;
    links.sendToTcpClients = &SendToSentenceClients;
    links.closeTcpServer = &CloseSentenceServer;
    SetMainOutputLinks(std::move(links));

    IpRqPanel = new QLabel(QStringLiteral("IP"), this);
    IpRqPanel->setObjectName(QStringLiteral("IpRqPanel"));
    IpRqPanel->setAlignment(Qt::AlignCenter);
    IpRqPanel->setFrameShape(QFrame::Panel);
    IpRqPanel->setGeometry(4, 4, 28, 20);
    IpRqPanel->hide();
}

void TForm1::LoadNetworkLinksInitials()
{
    OwnAddress = MainIniValues.MainWindowIni.radarNetOwnIp;
    if (!NetConfig.skarvon_ip.empty())
        OwnAddress = NetConfig.skarvon_ip;
    const IniFile ini(ProgramPath("Corvana.ini"));
    LinkSettings.sentenceServerPort = ini.ReadInteger("Setup", "sentence_server_port", 2000);
    LinkSettings.stationLinkPort = ini.ReadInteger("Setup", "station_link_port", 2006);
    LinkSettings.partnerLinkPort = ini.ReadInteger("Setup", "partner_link_port", 2006);
    SocketPassMinute = -1;
    RemoteScreenCountdown = 0;
    RemoteColourScheme = 0;
    ChartRedraw.RemoteSchemePictureOwed = false;
}

void TForm1::NetworkLinksSecondTick()
{
    if (tickClock.TickLocalTime.tm_min != SocketPassMinute) {
        SocketPassMinute = tickClock.TickLocalTime.tm_min;
        // The station link answers from the end of the start-up on, on the station's own address only; a
        // closed one is opened again within a minute.
        if (!ServerSocket3->IsListening()) {
            const QString address = StationLocalAddress(ReadStationLinkSettings(StationLinkSettingsPath()),
                                                        OwnAddress, OwnIpText);
            if (!address.isEmpty())
                ServerSocket3->Listen(address.toStdString(), LinkSettings.stationLinkPort);
        }
        MaintainSensorSockets();
    }
    WSocket6->SecondTick();
    // A picture not drawn in time is given up; the display gets its own colour scheme back.
    if (RemoteScreenCountdown > 0 && --RemoteScreenCountdown == 0) {
        IpRqPanel->hide();
        RestoreLocalColourScheme();
    }
}

void TForm1::MaintainSensorSockets()
{
    const TSetupParameters& s = SetupParameters;
    for (int n = 0; n < 4; ++n) {
        // An input that is switched off is never opened; an open one stays open.
        if (!s.port_active[12 + n])
            continue;
        WSocket1to4[n]->Maintain(EndpointAddress(n), s.tcp_port[n], OwnAddress,
                                 MainIniValues.UdpFromRadarPort);
    }
    WSocketServer1->SetEnabled(s.conning_ip);
    if (s.conning_ip && !WSocketServer1->IsListening())
        WSocketServer1->Listen(OwnAddress, LinkSettings.sentenceServerPort);
}

void TForm1::CloseNetworkLinks()
{
    ServerSocket3->Close();
    WSocketServer1->Close();
    WSocket6->Close();
}

void TForm1::OpenPartnerLink()
{
    if (WSocket6->IsClosed())
        WSocket6->Open(OwnAddress, EndpointAddress(5), LinkSettings.partnerLinkPort);
}

bool TForm1::SendRouteAcknowledgement(int routeId)
{
    return WSocket6->SendRouteAcknowledgement(routeId);
}
