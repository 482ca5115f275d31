// The weather download client: binds the data-centre client with the system's identifier and the DCAM
// working folder, keeps the transport configuration, the subscription, the one pending subscription or data
// request and the list of downloaded weather files. The weather window drives it on the GUI thread and
// polls it with TimerMethod; the main window makes the one instance at start-up (the weather window's
// WeatherDL) and has it store a pending request at exit.
#pragma once

#include "weather/WeatherRequestFiles.h"
#include "weatherdl/DCAMControlEvents.h"
#include "weatherdl/WeatherDLConfig.h"
#include "weatherdl/WeatherFileInfo.h"
#include "weatherdl/WeatherSub.h"
#include "weatherdl/WeatherSubRequest.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DCAMControl;

class WeatherDLManager {
public:
    WeatherDLManager();
    ~WeatherDLManager();
    WeatherDLManager(const WeatherDLManager&) = delete;
    WeatherDLManager& operator=(const WeatherDLManager&) = delete;

    WeatherDLConfig Config;
    WeatherSub Subscription;
    WeatherSubRequest SubRequest;
    bool PendingIsSubscription = false;
    WeatherRequest CurrentRequest;
    bool RequestPending = false;
    WeatherRequest SentRequest;
    std::unique_ptr<DCAMControl> Control;
    std::string ClientName = "Dravn DCAMTest";
    std::string ClientVersion = "1.0";
    std::string SystemId; // the chart kit's system identifier, read by Init; Init fails without one
    std::string WeatherFolder;
    std::string LastError;
    std::vector<WeatherFileInfo> InfoFiles;           // newest first
    std::vector<WeatherFileInfo> DownloadedInfoFiles; // what the last completed data request delivered
    bool Initialized = false;
    std::unique_ptr<DCAMControlEventsSink> EventSink;
    // Where the weather window has request files go (empty: the program folder), and how it hears of one
    // saved; unset while there is no window.
    QString RequestDirectory;
    std::function<void(const QString& path)> onRequestFileSaved;

    int32_t Init();
    int32_t SetConfig();
    void StoreRequests();
    int32_t LoadInfoFiles();
    // Reads the subscription again; false when it cannot be read.
    bool LoadSubscription();

    int32_t RequestSubscription();
    int32_t RequestData(const WeatherRequest& request);
    int32_t ContinueRequest();
    int32_t CancelRequest();
    int32_t ContinueRequestWithReplyFile(const std::string& path);
    int32_t TimerMethod(bool& stillPending);

    // The data-centre client's events.
    int32_t OnRequestFilePath(std::string* path);
    int32_t OnSendFolder(std::string* folder);
    int32_t OnReceivedFolder(std::string* folder);
    int32_t OnRequestFileSaved(const std::string& path, const std::string& unused);

    // The information files of what a completed data request delivered, in the form of the chart kit
    // version: below 405 one per new stamped data file of a requested model, from 405 one per requested
    // product for its newest new file, from 500 one for the request's database folder. 0 when written.
    int32_t CreateInfoFromRequest();
    int32_t CreateInfoFromRequest42();
    int32_t CreateInfoFromRequest45();
    int32_t CreateInfoFromRequest50();
    // Writes a record's information file and adds the record to both lists; false when not written.
    bool WriteInfoFile(const WeatherFileInfo& info);

    // Deleting downloaded data with its information file and list entry: one entry of InfoFiles, or every
    // entry sent more than maxAgeDays ago (deletedCount: those removed completely).
    int32_t DeleteWeatherFile(uint32_t index);
    int32_t DeleteOldWeatherFiles(double maxAgeDays, int32_t& deletedCount);

private:
    // Why a new request cannot be made now (not bound, one pending); 0 when it can.
    int32_t RefuseNewRequest();
    void ResetForNewRequest();
    // Sends a request's text once it was made (else notMade is the last error) and marks it pending.
    int32_t SendRequestText(bool made, const std::string& text, const char* notMade, bool subscription);
    void DisconnectSink();
    int32_t ControlError(int32_t code);
    void FetchSubscriptionWithData();
    int32_t NotReady();
    void ApplyTransport();
    // Newest send time first.
    void SortInfoFiles();
    // The end of an information-file form: sorted and 0 when it wrote what it had to, else E_FAIL.
    int32_t Closed(bool written);
    // WriteInfoFile, with anything thrown taken as a failed write.
    bool WriteInfoFileGuarded(const WeatherFileInfo& info);
};
