// The manager's life: binding the data-centre client, the configuration, the stored request and the list
// of downloaded files, and the client's events.
#include "weatherdl/WeatherDLManager.h"

#include "common/SystemUtils.h"

#include "senc/SdkVersions.h"
#include "weather/WeatherFolder.h"
#include "weatherdl/DCAMControl.h"
#include "weatherdl/DCAMResults.h"
#include "weatherdl/WeatherDLFiles.h"
#include "xmlbinding/WeatherSubscription.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

WeatherDLManager::WeatherDLManager()
{
    Config.SetDefaults();
}

WeatherDLManager::~WeatherDLManager()
{
    // Does nothing if Init never succeeded or StoreRequests has already run, so an explicit call
    // at exit followed by destruction stores the request once.
    StoreRequests();
}

int32_t WeatherDLManager::NotReady()
{
    FormatHResultText(dcam::kNotReady, LastError);
    return dcam::kNotReady;
}

// Takes the client's own error text when there is a client, so it has to run while Control still
// exists. Init relies on this: it records the failure here and only then releases Control. The
// code is handed back unchanged, which lets callers return the result directly.
int32_t WeatherDLManager::ControlError(int32_t code)
{
    FormatHResultText(code, LastError, Control ? Control->ErrorText() : std::string());
    return code;
}

// Must run before Control is reset, because Unadvise goes through it. The owner is cleared first,
// then the registration is withdrawn, and the sink is destroyed last. A cookie of zero counts as
// never registered, so Unadvise is skipped. Without a sink the call does nothing.
void WeatherDLManager::DisconnectSink()
{
    if (!EventSink)
        return;
    EventSink->ClearOwner();
    if (Control && EventSink->cookie)
        Control->Unadvise(EventSink->cookie);
    EventSink.reset();
}

// Hands the settings in Config to the client. Control is used without a check, so callers must
// have one; Init and SetConfig both make sure of it first.
void WeatherDLManager::ApplyTransport()
{
    DCAMControl::Transport t;
    t.protocol = Config.ProtocolType;
    t.server = QUrl(QString::fromStdString(Config.HttpHost));
    // The timeout is held between one second and one hour: 0 becomes 1, and 5000 becomes 3600.
    t.timeoutSeconds = std::clamp(Config.Timeout, 1, 3600);
    // Type 1 forces a direct connection and type 3 uses the named HTTP proxy, with user and
    // password only for authentication type 1. With another type the proxy stays as a new
    // Transport has it.
    if (Config.HTTPProxyType == 1) {
        t.proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    } else if (Config.HTTPProxyType == 3) {
        t.proxy = QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromStdString(Config.HTTPProxyServer),
                                static_cast<quint16>(std::clamp(Config.HTTPProxyPort, 0, 65535)));
        if (Config.HTTPProxyAuthType == 1) {
            t.proxy.setUser(QString::fromStdString(Config.HTTPProxyUser));
            t.proxy.setPassword(QString::fromStdString(Config.HTTPProxyPassword));
        }
    }
    Control->SetTransport(t);
}

// Binds the client in steps that each depend on the one before: system identifier, client and
// sink, configuration, transport, then a stored request. A second call after success returns kOk
// at once. After a failure Initialized stays false and no client is kept, so Init can be called
// again.
int32_t WeatherDLManager::Init()
{
    if (Initialized)
        return dcam::kOk;
    int32_t result = dcam::kOk;
    WeatherFolder = QDir::toNativeSeparators(::WeatherFolder()).toStdString();
    // The chart kit's installation names the system the data centre knows.
    ReadRegistryString(SystemId, "SOFTWARE\\C-Map\\CM93v3\\Enum", "SystemID");
    if (SystemId.empty()) {
        LastError = "C-Map System ID could not be located!";
        result = dcam::kFail;
    } else {
        Control = std::make_unique<DCAMControl>();
        EventSink = std::make_unique<DCAMControlEventsSink>(this);
        EventSink->cookie = Control->Advise(EventSink.get());
        result = Control->Initialize(SystemId, WeatherDCAMFolder(), ClientName, ClientVersion);
        if (result < 0) {
            ControlError(result);
        } else if (!Config.LoadFromFile(WeatherConfigurationFile())) {
            // No configuration file yet: the client's own, written when the operator saves one.
            std::string text;
            result = Control->GetConfiguration(text, sdkVersions.ChartKitVersion >= kGroupedConfigVersion);
            if (result < 0) {
                ControlError(result);
            } else if (!Config.LoadFromXml(text)) {
                LastError = "Could not load configuration.xml";
                result = dcam::kFail;
            }
        }
        // Undoes the binding after a failure in any step above. LastError has been filled by then,
        // so releasing the client loses no message.
        if (result < 0) {
            DisconnectSink();
            Control.reset();
        }
    }
    if (result >= 0) {
        // The transport is set before a stored request is resumed below, so the resumed request
        // runs with the configured server and proxy.
        ApplyTransport();
        LoadSubscription();
        PendingIsSubscription = RequestPending = false;
        const QString storedSub = WeatherDCAMFolder() + QStringLiteral("/Stored_SubReq.xml");
        const QString stored = WeatherDCAMFolder() + QStringLiteral("/Stored_Req.xml");
        // A stored subscription request is tried first, and the data request only if that one is
        // absent or cannot be read. The file is removed once loaded, so the request is not resumed
        // again at the next start unless StoreRequests writes it anew.
        if (QFileInfo::exists(storedSub) && SubRequest.LoadFromFile(storedSub)) {
            PendingIsSubscription = RequestPending = true;
            QFile::remove(storedSub);
            std::string text;
            SubRequest.SaveToXml(text);
            Control->Resume(text);
        } else if (QFileInfo::exists(stored) && SentRequest.LoadFromFile(stored)) {
            // TimerMethod compares the id of each answer with SentRequest, so the loaded request
            // has to be there as well as in CurrentRequest.
            CurrentRequest = SentRequest;
            RequestPending = true;
            QFile::remove(stored);
            std::string text;
            SentRequest.SaveToXml(text);
            Control->Resume(text);
        }
        Initialized = true;
        result = LoadInfoFiles();
    }
    if (result == dcam::kFail && LastError.empty())
        LastError = "Unspecified error in Init.";
    return result;
}

bool WeatherDLManager::LoadSubscription()
{
    return Subscription.LoadFromFile(SubscriptionFile());
}

// Saves the request still pending for the next Init to resume, then releases the client. Clearing
// Initialized makes a repeated call harmless.
void WeatherDLManager::StoreRequests()
{
    if (!Initialized)
        return;
    // LoadInfoFiles appends to this list, so leaving entries here would double them if Init ran
    // again.
    InfoFiles.clear();
    if (PendingIsSubscription) {
        WeatherSubRequest copy = SubRequest;
        copy.SaveToFile(WeatherDCAMFolder() + QStringLiteral("/Stored_SubReq.xml"));
    } else if (RequestPending) {
        WeatherRequest copy = SentRequest;
        copy.SaveToFile(WeatherDCAMFolder() + QStringLiteral("/Stored_Req.xml"));
    }
    DisconnectSink();
    Control.reset();
    Initialized = false;
}

// The XML is generated before anything changes, so a configuration that cannot be written out
// neither reaches the client nor replaces the file. If only the save fails, the new transport is
// already in force for this run.
int32_t WeatherDLManager::SetConfig()
{
    if (!Initialized || !Control)
        return NotReady();
    if (!Config.ConfigLoaded) {
        LastError = "Configuration.xml has not been loaded.";
        return dcam::kFail;
    }
    std::string text;
    if (!Config.SaveToXml(text)) {
        LastError = "Could not generate Configuration XML data.";
        return dcam::kFail;
    }
    ApplyTransport();
    if (!Config.SaveToFile(WeatherConfigurationFile())) {
        LastError = "Could not save configuration.xml changes.";
        return dcam::kFail;
    }
    return dcam::kOk;
}

// Appends to InfoFiles without clearing it first. An information file that cannot be read is left
// out without an error, and the result is kOk even for an empty folder.
int32_t WeatherDLManager::LoadInfoFiles()
{
    const QDir folder(WeatherInfoFolder());
    const QStringList names = folder.entryList({QStringLiteral("*.winfo")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        WeatherFileInfo info;
        if (info.LoadFromFile(folder.filePath(name)))
            InfoFiles.push_back(info);
    }
    if (!names.isEmpty())
        SortInfoFiles();
    return dcam::kOk;
}

// The path works both ways: the client offers a name and gets back a full path. Only the part
// after the last slash, backslash or colon is kept. With RequestDirectory "D:/mail", an offered
// "C:\out\Req7.xml" comes back as "D:/mail/Req7.xml", and an empty one as "D:/mail/Request.xml".
int32_t WeatherDLManager::OnRequestFilePath(std::string* path)
{
    if (!path)
        return dcam::kInvalidArg;
    std::string name = "Request.xml";
    if (!path->empty()) {
        const size_t cut = path->find_last_of("\\/:");
        name = cut == std::string::npos ? *path : path->substr(cut + 1);
    }
    QString folder = RequestDirectory;
    // A directory that has since disappeared is treated like an unset one, and the program folder
    // is used.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    *path = (folder + QString::fromStdString(name)).toStdString();
    return dcam::kOk;
}

int32_t WeatherDLManager::OnSendFolder(std::string* folder)
{
    if (!folder)
        return dcam::kInvalidArg;
    *folder = WeatherSendFolder().toStdString();
    return dcam::kOk;
}

int32_t WeatherDLManager::OnReceivedFolder(std::string* folder)
{
    if (!folder)
        return dcam::kInvalidArg;
    *folder = WeatherReceivedFolder().toStdString();
    return dcam::kOk;
}

int32_t WeatherDLManager::OnRequestFileSaved(const std::string& path, const std::string&)
{
    // An empty path keeps the window's fields but may still show them.
    if (onRequestFileSaved)
        onRequestFileSaved(QString::fromStdString(path));
    return dcam::kOk;
}
