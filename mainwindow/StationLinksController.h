// The network links' controller: the four sentence inputs, the sentence server, the station link with the
// chart pictures of the server view and the partner link; the minute of their last upkeep pass, the picture
// still owed and the colour scheme it is drawn in. The main window owns one; its network steps forward here.
// The steps are given the window; the rules over values need none, so tests make the controller alone.
#pragma once

#include <QString>

#include <string>
#include <vector>

class NetworkSentenceInput;
class PartnerLink;
class QTcpSocket;
class SentenceServer;
class StationLinkServer;
struct StationRequest;
class TForm1;

// Seconds a chart picture stays owed after a request.
constexpr int kPictureOwedSeconds = 10;

class StationLinksController {
public:
    // Ports of the links: settings of section Setup with these defaults.
    struct NetworkLinkSettings {
        int sentenceServerPort = 2000;
        // Addresses of the bridge applications the sentence server serves besides the stations.
        std::vector<QString> sentenceServerClients;
        int stationLinkPort = 2006;
        int partnerLinkPort = 2006; // the partner station's station link
    };

    // The links and the "IP" panel are made with the window.
    void Create(TForm1& form);
    void LoadInitials();
    // Once a minute the upkeep pass; the partner link's second; an owed picture given up when its time ran
    // out.
    void SecondTick(TForm1& form);
    // Opens, re-opens and keeps alive the four sentence inputs and the sentence server.
    void MaintainSensorSockets(const TForm1& form);
    // The exit command's close of every link.
    void Close();
    // Opens the partner link after a transfer archive came; sends the acknowledgement of a route taken
    // over while it is connected.
    void OpenPartnerLink(const TForm1& form);
    bool SendRouteAcknowledgement(int routeId);
    // One block received on the station link.
    void StationLinkBlock(TForm1& form, QTcpSocket* client, const std::string& block);
    void ApplyServerViewRequest(TForm1& form, const StationRequest& request);
    // The main cycle's answer to an owed chart picture, after the server view finished drawing.
    void SendServerPicture(TForm1& form);
    // The chart views back in the display's colour scheme after a picture in another one.
    void RestoreLocalColourScheme();

    // True when the clock's minute is not the one of the last upkeep pass, which it then becomes.
    bool UpkeepPassDue(int minute);
    // A request of the server view owes a picture; a view set-up gives the scheme it is drawn in. True when
    // that scheme is not the display's.
    bool TakeViewRequest(const StationRequest& request, int localScheme);

    NetworkSentenceInput* WSocket1to4[4] = {};
    PartnerLink* WSocket6 = nullptr;
    SentenceServer* WSocketServer1 = nullptr;
    StationLinkServer* ServerSocket3 = nullptr;
    NetworkLinkSettings LinkSettings;
    int SocketPassMinute = -1;     // minute of the clock of the last upkeep pass
    int RemoteScreenCountdown = 0; // seconds a chart picture is still owed
    int RemoteColourScheme = 0;    // the scheme the last view set-up asked for
};
