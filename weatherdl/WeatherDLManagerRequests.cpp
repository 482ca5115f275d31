// Carrying one request through the data-centre client: sending, continuing, cancelling, reply files and
// the polling step that fetches the delivered files when the answer is complete.
#include "weatherdl/WeatherDLManager.h"

#include "senc/SdkVersions.h"
#include "weather/WeatherRequestFiles.h"
#include "weatherdl/DCAMControl.h"
#include "weatherdl/DCAMResults.h"
#include "weatherdl/WeatherDLFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The shared gate for both kinds of request. Only one may be pending at a time, since the pending
// flags and SentRequest have room for just one.
int32_t WeatherDLManager::RefuseNewRequest()
{
    if (!Initialized || !Control)
        return NotReady();
    if (RequestPending) {
        FormatHResultText(dcam::kBusy, LastError);
        return dcam::kBusy;
    }
    return dcam::kOk;
}

// Empties what the last request left behind. InfoFiles is untouched because it lists everything
// downloaded, not one request's delivery. Callers pass RefuseNewRequest first, so no pending
// request is wiped.
void WeatherDLManager::ResetForNewRequest()
{
    CurrentRequest.Clear();
    SubRequest = WeatherSubRequest();
    SentRequest.Clear();
    DownloadedInfoFiles.clear();
}

// Sends a default-constructed subscription request, which is what the reset leaves in SubRequest.
// The subscription folder is purged before sending, so this happens even if the send then fails.
int32_t WeatherDLManager::RequestSubscription()
{
    if (const int32_t refused = RefuseNewRequest())
        return refused;
    ResetForNewRequest();
    PurgeProductFiles(WeatherSubscriptionFolder());
    std::string text;
    const bool made = SubRequest.SaveToXml(text);
    return SendRequestText(made, text, "Could not generate subscription request xml data.", true);
}

// The argument must not be this manager's own CurrentRequest or SentRequest: it is taken by
// reference, and the reset clears both before the copy is made.
int32_t WeatherDLManager::RequestData(const WeatherRequest& request)
{
    if (const int32_t refused = RefuseNewRequest())
        return refused;
    ResetForNewRequest();
    SentRequest = request;
    std::string text;
    const bool made = SentRequest.SaveToXml(text);
    return SendRequestText(made, text, "Could not generate data request xml data.", false);
}

// The pending flags are set only after the client has taken the request, so a failed send leaves
// the manager free for another attempt.
int32_t WeatherDLManager::SendRequestText(bool made, const std::string& text, const char* notMade,
                                          bool subscription)
{
    if (!made) {
        LastError = notMade;
        return dcam::kFail;
    }
    if (const int32_t r = Control->SendRequest(text); r < 0)
        return ControlError(r);
    RequestPending = true;
    PendingIsSubscription = subscription;
    return dcam::kOk;
}

// Returns kFalse, which is not an error, when nothing is pending.
int32_t WeatherDLManager::ContinueRequest()
{
    if (!Initialized || !Control)
        return NotReady();
    if (!RequestPending)
        return dcam::kFalse;
    const int32_t r = Control->Continue();
    return r < 0 ? ControlError(r) : dcam::kOk;
}

// Cancels by collecting the response with no target folder and dropping the document. The flags
// are cleared only if that succeeds; after an error the request still counts as pending and can be
// cancelled again.
int32_t WeatherDLManager::CancelRequest()
{
    if (!Initialized || !Control)
        return NotReady();
    if (!RequestPending)
        return dcam::kFalse;
    std::string text;
    const bool made = PendingIsSubscription ? SubRequest.SaveToXml(text) : SentRequest.SaveToXml(text);
    if (!made) {
        LastError = "Failed to create subscription request string in CancelRequest.";
        return dcam::kFail;
    }
    std::string document;
    if (const int32_t r = Control->GetResponse(text, QString(), document); r < 0)
        return ControlError(r);
    PendingIsSubscription = RequestPending = false;
    return dcam::kOk;
}

// Feeds a reply that arrived as a file to the client, then runs one polling step at once instead
// of waiting for the timer. A path that is not an existing file is refused before the client sees
// it, and the request stays pending.
int32_t WeatherDLManager::ContinueRequestWithReplyFile(const std::string& path)
{
    if (!Initialized || !Control)
        return NotReady();
    if (!RequestPending)
        return dcam::kFalse;
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) {
        FormatHResultText(dcam::kInvalidArg, LastError);
        return dcam::kInvalidArg;
    }
    if (const int32_t r = Control->LoadReplyFile(file); r < 0)
        return ControlError(r);
    // TimerMethod does not set this value when it returns NotReady, so it starts as true to keep
    // the request pending in that case.
    bool stillPending = true;
    const int32_t r = TimerMethod(stillPending);
    // TimerMethod reports the end through stillPending but does not reset the flags itself, so its
    // caller has to.
    if (!stillPending)
        PendingIsSubscription = RequestPending = false;
    return r;
}

// One polling step. The return value and stillPending are separate answers: kOk with stillPending
// true means progress, kOk with false means finished, and a negative result with false means the
// request ended in an error. When the client is not ready, stillPending is left as the caller set
// it.
int32_t WeatherDLManager::TimerMethod(bool& stillPending)
{
    if (!Initialized || !Control)
        return NotReady();
    if (!RequestPending) {
        stillPending = false;
        return dcam::kOk;
    }
    std::string answer;
    const int32_t peek = Control->PeekResponse(answer);
    if (peek < 0) {
        stillPending = false;
        return ControlError(peek);
    }
    if (peek == dcam::kFalse) {
        stillPending = true;
        return dcam::kFalse;
    }
    std::string document;
    if (PendingIsSubscription) {
        // An answer that cannot be parsed ends the request. It is still collected, with no target
        // folder, before the parse error is reported; if collecting fails too, that error is
        // returned instead.
        if (!SubRequest.LoadFromXml(answer)) {
            stillPending = false;
            if (const int32_t r = Control->GetResponse(answer, QString(), document); r < 0)
                return ControlError(r);
            LastError = "Error parsing response peek.";
            return dcam::kFail;
        }
        // At 40 percent, for example, the caller is told to keep polling; only from 100 on are the
        // files fetched.
        if (SubRequest.Percentage < 100) {
            stillPending = true;
            return dcam::kOk;
        }
        // Set before the fetch, so that a failing GetResponse or an unreadable document also ends
        // the polling.
        stillPending = false;
        if (const int32_t r = Control->GetResponse(answer, WeatherSubscriptionFolder(), document); r < 0)
            return ControlError(r);
        if (!SubRequest.LoadFromXml(document)) {
            LastError = "Could not parse GetResponse xml data.";
            return dcam::kFail;
        }
        return dcam::kOk;
    }
    if (!CurrentRequest.LoadFromXml(answer)) {
        stillPending = false;
        if (const int32_t r = Control->GetResponse(answer, QString(), document); r < 0)
            return ControlError(r);
        LastError = "Error parsing respone peek.";
        return dcam::kFail;
    }
    // An answer to a different request is passed over and polling goes on. CurrentRequest holds
    // that other answer's data by now, so compare against SentRequest, which stays as sent.
    if (CurrentRequest.id != SentRequest.id) {
        stillPending = true;
        return dcam::kFalse;
    }
    if (CurrentRequest.Percentage < 100) {
        stillPending = true;
        return dcam::kOk;
    }
    stillPending = false;
    // Below version 500 the files go straight into the weather folder. From 500 each request gets
    // a folder of its own, so a request with id "A17" is delivered to "A17" under the databases
    // folder.
    QString target = QString::fromStdString(WeatherFolder);
    if (sdkVersions.ChartKitVersion >= 500)
        target = QDir(WeatherGeoDBsFolder()).filePath(QString::fromStdString(CurrentRequest.id));
    if (const int32_t r = Control->GetResponse(answer, target, document); r < 0)
        return ControlError(r);
    // The final document replaces the peeked answer, so CurrentRequest describes the completed
    // delivery before the information files are made.
    if (!CurrentRequest.LoadFromXml(document)) {
        LastError = "Could not parse GetResponse xml data.";
        return dcam::kFail;
    }
    if (sdkVersions.ChartKitVersion >= 500) {
        // A subscription that came with the data replaces the saved one.
        const QString came = QDir(target).filePath(QStringLiteral("Subscription.xml"));
        const QString saved = QDir(WeatherSubscriptionFolder()).filePath(QStringLiteral("Subscription.xml"));
        if (QFileInfo::exists(came))
            TakeDeliveredSubscription(came, saved);
    }
    if (sdkVersions.ChartKitVersion < kNewerDocumentVersion)
        FetchSubscriptionWithData();
    PurgeProductFiles(QString::fromStdString(WeatherFolder));
    if (const int32_t r = CreateInfoFromRequest(); r < 0) {
        // Replaces any more detailed message left by the information-file step.
        LastError = "Error creating .winfo for downloaded weather files.";
        return r;
    }
    return dcam::kOk;
}

// Returns nothing on purpose. A failure leaves its text in LastError while TimerMethod may still
// return kOk, so judge the download by the return value and not by LastError.
void WeatherDLManager::FetchSubscriptionWithData()
{
    // The older data centre hands the subscription that came with the data out to a subscription request
    // of its own; whether it succeeds does not decide the download.
    try {
        const QString folder = WeatherSubscriptionFolder();
        PurgeProductFiles(folder);
        WeatherSubRequest fresh;
        std::string text, document;
        fresh.SaveToXml(text);
        if (const int32_t r = Control->GetResponse(text, folder, document); r < 0)
            ControlError(r);
    } catch (...) {
        LastError = "Exception while getting subscription included with data download.";
    }
}
