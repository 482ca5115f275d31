// The data-centre client: sends subscription and data requests to the weather data centre over HTTP
// (Internet transport) or writes them as request files for the operator to send by e-mail, polls for the
// answer, and fetches the delivered files into its received folder before it reports the answer complete,
// so that a cut or wrong download never reaches the weather folder. Everything runs on the GUI thread;
// the network replies arrive through its event loop and are taken up by the next PeekResponse.
#pragma once

#include "weatherdl/DCAMControlEvents.h"

#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QTimer;
class StagedDownload;

// The data centre's list of delivered files, a "name<TAB>size" line each; false when a name is not a plain
// file name or a size is out of range (the list is then not to be used).
bool ParseDeliveredList(const QByteArray& bytes, QList<QPair<QString, qint64>>& files);
// An e-mail reply file: "DCAM-REPLY 1", then parts, each a "name<TAB>size" line and that many bytes; the
// part "answer.xml" is the answer. A reply that is only an answer document is taken as such. False for
// anything else.
bool ParseReplyBundle(const QByteArray& bytes, std::string& answer, QList<QPair<QString, QByteArray>>& parts);
// The progress percentage an answer document carries; -1 when it carries none.
int AnswerPercentage(const std::string& answer);

class DCAMControl : public QObject {
    Q_OBJECT
public:
    explicit DCAMControl(QObject* parent = nullptr);
    ~DCAMControl() override;

    uint32_t Advise(DCAMControlEventsSink* sink);
    void Unadvise(uint32_t cookie);
    // The client name and version go to the data centre with every exchange.
    int32_t Initialize(const std::string& systemId, const QString& workFolder, const std::string& clientName,
                       const std::string& clientVersion);
    // Transport: 1 Internet, 5 E-Mail; the data centre's address; seconds before a request is given up.
    struct Transport {
        int protocol = 1;
        QUrl server;
        int timeoutSeconds = 30;
        QNetworkProxy proxy{QNetworkProxy::DefaultProxy};
    };
    int32_t SetTransport(const Transport& transport);
    // The configuration document the client works with until the operator saves one, in either form.
    int32_t GetConfiguration(std::string& text, bool grouped) const;
    const Transport& transport() const { return transport_; }
    int32_t SendRequest(const std::string& document);
    // Takes up a request sent before the program last ended: polling goes on where it was.
    void Resume(const std::string& document);
    // kFalse while no answer is there yet; kOk with the newest answer; negative when the exchange failed.
    int32_t PeekResponse(std::string& answer);
    // Moves the delivered files into target; an empty target gives the request up.
    int32_t GetResponse(const std::string& answer, const QString& target, std::string& document);
    int32_t Continue();
    int32_t LoadReplyFile(const QString& path);
    // The description of the last failure.
    const std::string& ErrorText() const { return error_; }
    // The files the last GetResponse stored, with their full paths.
    const QStringList& Delivered() const { return delivered_; }

private:
    enum class Stage { Idle, Polling, Fetching, Failed };
    int32_t Fail(const QString& text);
    QUrl Endpoint(const char* path, const QString& name = QString()) const;
    QNetworkRequest Request(const QUrl& url) const;
    // Makes the reply the one in flight, read in pieces as it comes: stopped once it brings more than
    // `limit` bytes or too little within a time-out.
    // With `into`, the bytes go to that staging file instead of memory.
    QNetworkReply* Send(QNetworkReply* reply, qint64 limit, StagedDownload* into = nullptr);
    void TakeBytes(QNetworkReply* reply);
    void CheckProgress();
    // What the finished reply brought; empty when it was stopped.
    QByteArray Body(QNetworkReply* reply);
    // When the reply was stopped: fails with the reason, naming `what`, and says so.
    bool Stopped(const QString& what);
    void DropInFlight();
    void Poll();
    void PollAnswered(QNetworkReply* reply);
    void FetchList();
    void FetchNext();
    QString StagingFolder() const;
    bool StageFile(const QString& name, const QByteArray& bytes, QString& error);
    std::string RaiseFolderEvent(int dispid);

    QNetworkAccessManager* net_;
    DCAMControlEventsSink* sink_ = nullptr;
    Transport transport_;
    QString workFolder_, receivedFolder_;
    QByteArray client_; // "name/version", the User-Agent of every exchange
    std::string error_;
    QString requestId_; // the pending request's id; empty for a subscription request
    bool requestSent_ = false;
    bool postingRequest_ = false; // the request itself is on its way
    Stage stage_ = Stage::Idle;
    QPointer<QNetworkReply> inFlight_;
    QByteArray body_;                    // what the reply in flight has brought
    StagedDownload* download_ = nullptr; // where a delivered file in flight goes instead
    qint64 bodyLimit_ = 0;               // the most it may bring
    qint64 windowBytes_ = 0;             // bytes since the progress clock last looked
    bool tooLarge_ = false;
    bool tooSlow_ = false;
    QTimer* progress_;
    std::optional<std::string> answer_; // an answer not yet peeked
    std::string finalAnswer_;           // the complete answer while its files are fetched
    QList<QPair<QString, qint64>> toFetch_;
    QStringList staged_;
    QStringList delivered_;
};
