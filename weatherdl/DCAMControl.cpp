/*
 * Carries one weather request at a time to a data centre and brings its files back, over HTTP or
 * through files sent by e-mail. SendRequest posts the document; after that PeekResponse, called
 * repeatedly, starts a poll whenever nothing is running and hands out each answer once. An answer
 * at 100 percent is held back until the listed files have been fetched one by one into a staging
 * folder; GetResponse then moves them to the target, or cancels when none is given. Replies arrive
 * through the event loop, and the stage, the reply in flight and the staged names tie the steps
 * together.
 */
#include "weatherdl/DCAMControl.h"

#include "weatherdl/DCAMResults.h"
#include "weatherdl/StagedDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <utility>

namespace {

// The first bounds receipts, answers and file lists; the second bounds each listed file and also a
// whole reply file, which is read into memory at once.
constexpr qint64 kMaxAnswer = 4 * 1024 * 1024;
constexpr qint64 kMaxFile = 512LL * 1024 * 1024;
// A reply is taken in pieces of this size as it arrives.
constexpr qint64 kReadPiece = 64 * 1024;
// Less than this per second over a whole time-out is no progress: a server that trickles is given up.
// Far below what a ship's satellite link carries.
constexpr qint64 kMinBytesPerSecond = 1024;

// A name the data centre gives for a delivered file, if it is a plain file name.
bool PlainName(const QString& name)
{
    // The name is joined to a folder path later, so separators, drive colons and a leading dot are
    // refused: neither "../a.grb" nor "c:a.grb" gets through. The length stops at 199 characters.
    return !name.isEmpty() && name.size() < 200 && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':'));
}

// Forecast data is GRIB from its first to its last four bytes; documents are XML. Told by the first and
// last four bytes and the size, so that a file written as it came can be checked too.
bool LooksRightEnds(const QString& name, const QByteArray& head, const QByteArray& tail, qint64 size)
{
    if (name.endsWith(QLatin1String(".grb"), Qt::CaseInsensitive) ||
        name.endsWith(QLatin1String(".grib2"), Qt::CaseInsensitive))
        return head.startsWith("GRIB") && tail.endsWith("7777");
    // XML may begin directly with its first tag, with a UTF-16 little-endian mark, or with a UTF-8
    // mark and then the tag.
    if (name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return head.startsWith('<') || head.startsWith("\xff\xfe") || head.startsWith("\xef\xbb\xbf<");
    // Other kinds of file have no known shape and need only be non-empty.
    return size > 0;
}

bool LooksRight(const QString& name, const QByteArray& bytes)
{
    return LooksRightEnds(name, bytes.left(4), bytes.right(4), bytes.size());
}

// The id of a request document; empty for an older-form subscription request, which has none.
const QString kSubscriptionFile = QStringLiteral("Subscription.xml");
// The name under which a subscription waits in the received folder between the delivery that
// brought it and the request that asks for it.
const QString kHeldSubscription = QStringLiteral("held-Subscription.xml");

QString RequestIdOf(const QString& document)
{
    // The search stays inside the SentRequest tag, so the id of a product further on is not taken.
    // Without a match the capture is empty.
    static const QRegularExpression idOf(QStringLiteral("<SentRequest[^>]*\\bid=\"([^\"]*)\""));
    return idOf.match(document).captured(1);
}

} // namespace

// Takes either a plain XML answer or a bundle: the magic line, then for each part a line with
// name, tab and size, followed by exactly that many bytes. On false, the outputs may already hold
// the parts read so far and must not be used.
bool ParseReplyBundle(const QByteArray& bytes, std::string& answer, QList<QPair<QString, QByteArray>>& parts)
{
    answer.clear();
    parts.clear();
    static const QByteArray magic = "DCAM-REPLY 1\n";
    if (!bytes.startsWith(magic)) {
        // A byte order mark decides the encoding; without one the text is taken as UTF-8.
        QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
        const QString text = decode(bytes);
        if (decode.hasError() || !text.trimmed().startsWith(QLatin1Char('<')))
            return false;
        answer = text.toStdString();
        return true;
    }
    qsizetype at = magic.size();
    while (at < bytes.size()) {
        const qsizetype eol = bytes.indexOf('\n', at);
        if (eol < 0)
            return false;
        QList<QPair<QString, qint64>> head;
        // The part's head has the form of one line of the delivered list, so the same rules for
        // names and sizes apply. A blank line yields no entry and is refused here.
        if (!ParseDeliveredList(bytes.mid(at, eol - at), head) || head.size() != 1)
            return false;
        const qint64 size = head[0].second;
        // What follows the head must hold the whole part: in 100 bytes with the line end at 29, 70
        // remain, so a size of 71 is refused.
        if (size > bytes.size() - eol - 1)
            return false;
        const QByteArray body = bytes.mid(eol + 1, size);
        if (head[0].first == QLatin1String("answer.xml"))
            answer = body.toStdString();
        else
            parts.append({head[0].first, body});
        at = eol + 1 + size;
    }
    // A bundle that brings files but no answer text is not a reply.
    return !answer.empty();
}

// Gives -1 when the answer states no percentage, which callers then treat as below 100. Nine
// digits at most keep the number within an int.
int AnswerPercentage(const std::string& answer)
{
    static const QRegularExpression percent(QStringLiteral("\\bPercentage=\"(-?\\d{1,9})\""));
    const auto m = percent.match(QString::fromStdString(answer));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One bad line refuses the whole list, though files may then hold the entries before it. Blank
// lines are skipped, and trimming the size also takes off a carriage return at the line's end.
bool ParseDeliveredList(const QByteArray& bytes, QList<QPair<QString, qint64>>& files)
{
    files.clear();
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2)
            return false;
        const QString name = QString::fromUtf8(fields[0]);
        bool ok = false;
        const qint64 size = fields[1].trimmed().toLongLong(&ok);
        if (!PlainName(name) || !ok || size < 0 || size > kMaxFile)
            return false;
        files.append({name, size});
    }
    return true;
}

DCAMControl::DCAMControl(QObject* parent)
    : QObject(parent), net_(new QNetworkAccessManager(this)), progress_(new QTimer(this))
{
    connect(progress_, &QTimer::timeout, this, [this] { CheckProgress(); });
}

DCAMControl::~DCAMControl()
{
    // Comes first, so that no reply handler runs while the object is being torn down.
    DropInFlight();
    // The folder is empty until Initialize has run, and QDir reads an empty path as the current
    // directory, so this test must stay.
    if (!StagingFolder().isEmpty())
        QDir(StagingFolder()).removeRecursively();
}

// Holds a single sink: a second call replaces the first. The cookie is the same each time, and
// Unadvise does not look at it.
uint32_t DCAMControl::Advise(DCAMControlEventsSink* sink)
{
    sink_ = sink;
    return 1;
}

void DCAMControl::Unadvise(uint32_t)
{
    sink_ = nullptr;
}

// The sink writes its answer through the pointer in the argument. With no sink, or one that does
// not answer, the result is empty and the caller uses its own default.
std::string DCAMControl::RaiseFolderEvent(int dispid)
{
    std::string folder;
    std::vector<DCAMEventArg> args{&folder};
    if (sink_)
        sink_->InvokeEvent(dispid, &args);
    return folder;
}

int32_t DCAMControl::Initialize(const std::string& systemId, const QString& workFolder,
                                const std::string& clientName, const std::string& clientVersion)
{
    if (systemId.empty())
        return Fail(QStringLiteral("No system identifier."));
    workFolder_ = workFolder;
    // The data centre sees which program and version asks, on every exchange.
    client_ = QString::fromStdString(clientName).toUtf8();
    if (!clientVersion.empty())
        client_ += '/' + QString::fromStdString(clientVersion).toUtf8();
    if (!QDir().mkpath(workFolder))
        return Fail(QStringLiteral("Could not create the folder '%1'.").arg(workFolder));
    // The owner is asked during this call, so its sink has to be set before Initialize; otherwise
    // the default below the work folder is used.
    receivedFolder_ = QString::fromStdString(RaiseFolderEvent(dcam::kEventReceivedFolder));
    if (receivedFolder_.isEmpty())
        receivedFolder_ = QDir(workFolder).filePath(QStringLiteral("Received"));
    return dcam::kOk;
}

int32_t DCAMControl::SetTransport(const Transport& transport)
{
    transport_ = transport;
    // An address given as plain host and path has no scheme and gets http.
    if (!transport_.server.isEmpty() && transport_.server.scheme().isEmpty())
        transport_.server = QUrl(QStringLiteral("http://") + transport.server.toString());
    net_->setProxy(transport_.proxy);
    return dcam::kOk;
}

// Records the text and returns the failure code but leaves the stage alone: a handler that fails
// later, outside any call, has to set Stage::Failed itself for PeekResponse to report it.
int32_t DCAMControl::Fail(const QString& text)
{
    error_ = text.toStdString();
    return dcam::kFail;
}

QUrl DCAMControl::Endpoint(const char* path, const QString& name) const
{
    QUrl url = transport_.server;
    // One trailing slash is dropped, so "/base/" and "/base" both give "/base/request".
    url.setPath(url.path().chopped(url.path().endsWith(QLatin1Char('/')) ? 1 : 0) + QLatin1String(path));
    QUrlQuery query;
    // Encoded beforehand, because QUrlQuery passes characters such as a plus sign through
    // unchanged and servers commonly read that as a space.
    query.addQueryItem(QStringLiteral("id"), QString::fromLatin1(QUrl::toPercentEncoding(requestId_)));
    if (!name.isEmpty())
        query.addQueryItem(QStringLiteral("name"), QString::fromLatin1(QUrl::toPercentEncoding(name)));
    url.setQuery(query);
    return url;
}

void DCAMControl::DropInFlight()
{
    // Its answer is not wanted any more: it must not reach the handlers.
    if (download_) {
        download_->Cancel();
        download_->deleteLater();
        download_ = nullptr;
    }
    if (!inFlight_)
        return;
    // Disconnected before the abort, since abort() emits finished at once and the handler would
    // otherwise record a failure nobody asked about. With the handler gone, the reply has to be
    // released here.
    inFlight_->disconnect(this);
    inFlight_->abort();
    inFlight_->deleteLater();
    inFlight_ = nullptr;
}

QNetworkRequest DCAMControl::Request(const QUrl& url) const
{
    QNetworkRequest request(url);
    // This limit catches a connection that falls silent; one that keeps trickling is caught by
    // CheckProgress.
    request.setTransferTimeout(transport_.timeoutSeconds * 1000);
    if (!client_.isEmpty())
        request.setRawHeader("User-Agent", client_);
    return request;
}

// Makes the reply the current one and resets the counters that TakeBytes and CheckProgress share.
// With a staged download the bytes go there, otherwise into body_. Only one reply is tracked, so
// the next Send has to wait for the last reply to end or be dropped.
QNetworkReply* DCAMControl::Send(QNetworkReply* reply, qint64 limit, StagedDownload* into)
{
    inFlight_ = reply;
    download_ = into;
    body_.clear();
    bodyLimit_ = limit;
    windowBytes_ = 0;
    tooLarge_ = tooSlow_ = false;
    // Taken as it comes, in pieces, so that nothing piles up in the reply beyond what one turn brings.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { TakeBytes(reply); });
    // At least one second, because a timer with interval 0 would fire on every turn of the event
    // loop.
    progress_->start(std::max(1, transport_.timeoutSeconds) * 1000);
    return reply;
}

void DCAMControl::TakeBytes(QNetworkReply* reply)
{
    // Signals from a reply that is no longer current are ignored, and once a limit has struck
    // nothing further is taken.
    if (reply != inFlight_ || tooLarge_ || tooSlow_)
        return;
    while (reply->bytesAvailable() > 0) {
        const QByteArray piece = reply->read(kReadPiece);
        if (piece.isEmpty())
            return;
        windowBytes_ += piece.size();
        const qint64 taken = download_ ? download_->Size() : body_.size();
        // Checked before the piece is stored: with a limit of 100 and 90 taken, a piece of 20 ends
        // the reply instead of being cut to fit.
        if (taken + piece.size() > bodyLimit_) {
            // Not one byte more is taken: the reply ends here.
            tooLarge_ = true;
            body_.clear();
            if (download_)
                download_->Cancel();
            progress_->stop();
            // The abort runs the finished handler before it returns, so the flag must already be
            // set for Stopped to give the right reason.
            reply->abort();
            return;
        }
        if (download_)
            download_->Append(piece);
        else
            body_ += piece;
    }
}

void DCAMControl::CheckProgress()
{
    QNetworkReply* reply = inFlight_;
    if (!reply || reply->isFinished()) {
        progress_->stop();
        return;
    }
    // With a time-out of 30 seconds a window must bring at least 30 x 1024 = 30720 bytes. The
    // count starts afresh after each window, so a quick start does not make up for a later stall.
    if (windowBytes_ < kMinBytesPerSecond * std::max(1, transport_.timeoutSeconds)) {
        tooSlow_ = true;
        body_.clear();
        if (download_)
            download_->Cancel();
        progress_->stop();
        reply->abort();
        return;
    }
    windowBytes_ = 0;
}

// Fetches what is still buffered when the reply ends, stops the progress timer and moves the bytes
// out. After a stop the result is empty, so handlers ask Stopped before they use it.
QByteArray DCAMControl::Body(QNetworkReply* reply)
{
    TakeBytes(reply);
    if (reply == inFlight_)
        progress_->stop();
    return tooLarge_ || tooSlow_ ? QByteArray() : std::exchange(body_, QByteArray());
}

// Turns a limit that has struck into a recorded failure. It is to be asked after the last bytes
// are taken, since those may be the ones that pass the limit, and before the reply's own error,
// which would only report the abort.
bool DCAMControl::Stopped(const QString& what)
{
    if (!tooLarge_ && !tooSlow_)
        return false;
    stage_ = Stage::Failed;
    Fail(tooLarge_ ? QStringLiteral("%1 was larger than announced; the download was stopped.").arg(what)
                   : QStringLiteral("%1 came too slowly; the download was given up.").arg(what));
    return true;
}

int32_t DCAMControl::SendRequest(const std::string& document)
{
    DropInFlight();
    QDir(StagingFolder()).removeRecursively();
    const QString text = QString::fromStdString(document);
    // The staging folder is named after the id, so the old request's folder has to be cleared
    // before the id changes.
    requestId_ = RequestIdOf(text);
    answer_.reset();
    staged_.clear();
    error_.clear();
    requestSent_ = false;
    if (transport_.protocol == 5) {
        // E-mail: the request goes into a file the operator sends; its place comes from the owner.
        std::string path = "Request.xml";
        std::vector<DCAMEventArg> ask{&path};
        if (sink_)
            sink_->InvokeEvent(dcam::kEventRequestFilePath, &ask);
        QSaveFile f(QString::fromStdString(path));
        QStringEncoder encode(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encode(text);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            return Fail(
                QStringLiteral("Could not write the request file '%1'.").arg(QString::fromStdString(path)));
        std::vector<DCAMEventArg> saved{path, std::string()};
        if (sink_)
            sink_->InvokeEvent(dcam::kEventRequestFileSaved, &saved);
        stage_ = Stage::Idle;
        // There is nothing to poll for in this mode: the request counts as sent once its file is
        // written, and the answer comes in through LoadReplyFile.
        requestSent_ = true;
        return dcam::kOk;
    }
    if (!transport_.server.isValid() || transport_.server.host().isEmpty())
        return Fail(QStringLiteral("No data centre address is configured."));
    QNetworkRequest request = Request(Endpoint("/request"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    QNetworkReply* reply = Send(net_->post(request, text.toUtf8()), kMaxAnswer);
    // Not being idle keeps PeekResponse from polling for a request that has not arrived yet.
    stage_ = Stage::Polling;
    // Tells GetResponse that a cancel must wait for this post.
    postingRequest_ = true;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        postingRequest_ = false;
        // The receipt's text is not used, but the call still drains it and stops the timer, and
        // Stopped needs its flags to be final.
        Body(reply);
        if (Stopped(QStringLiteral("The data centre's receipt")))
            return;
        if (reply->error() != QNetworkReply::NoError) {
            stage_ = Stage::Failed;
            Fail(QStringLiteral("The data centre did not take the request: %1").arg(reply->errorString()));
            return;
        }
        // Set only after the data centre has accepted the request; Continue refuses to go on
        // without it.
        requestSent_ = true;
        stage_ = Stage::Idle;
    });
    return dcam::kOk;
}

// Takes up a request that was sent earlier. Nothing goes out here: the id is restored and the next
// PeekResponse polls for it.
void DCAMControl::Resume(const std::string& document)
{
    requestId_ = RequestIdOf(QString::fromStdString(document));
    requestSent_ = true;
    stage_ = Stage::Idle;
}

void DCAMControl::Poll()
{
    QNetworkRequest request = Request(Endpoint("/response"));
    QNetworkReply* reply = Send(net_->get(request), kMaxAnswer);
    stage_ = Stage::Polling;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { PollAnswered(reply); });
}

void DCAMControl::PollAnswered(QNetworkReply* reply)
{
    reply->deleteLater();
    const QByteArray bytes = Body(reply);
    if (Stopped(QStringLiteral("The data centre's answer")))
        return;
    // Stays 0 when no HTTP answer came at all, which chooses between the two messages below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        stage_ = Stage::Failed;
        Fail(status ? QStringLiteral("The data centre answered HTTP %1.").arg(status)
                    : QStringLiteral("Could not reach the data centre: %1").arg(reply->errorString()));
        return;
    }
    QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    const std::string answer = QString(decode(bytes)).toStdString();
    // Includes answers without a percentage, which count as -1. The answer is handed out and the
    // stage returns to idle, so polling goes on after it has been collected.
    if (AnswerPercentage(answer) < 100) {
        answer_ = answer;
        stage_ = Stage::Idle;
        return;
    }
    // Kept apart from answer_, so that the caller does not hear of completion before the files are
    // there.
    finalAnswer_ = answer;
    FetchList();
}

void DCAMControl::FetchList()
{
    stage_ = Stage::Fetching;
    QNetworkRequest request = Request(Endpoint("/files"));
    QNetworkReply* reply = Send(net_->get(request), kMaxAnswer);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const QByteArray list = Body(reply);
        if (Stopped(QStringLiteral("The list of delivered files")))
            return;
        if (reply->error() != QNetworkReply::NoError) {
            stage_ = Stage::Failed;
            Fail(QStringLiteral("Could not list the delivered files: %1").arg(reply->errorString()));
            return;
        }
        toFetch_.clear();
        if (!ParseDeliveredList(list, toFetch_)) {
            stage_ = Stage::Failed;
            Fail(QStringLiteral("The data centre listed a file that cannot be taken."));
            return;
        }
        // Clears what an earlier attempt left, so the folder holds only files of this list.
        QDir(StagingFolder()).removeRecursively();
        if (!QDir().mkpath(StagingFolder())) {
            stage_ = Stage::Failed;
            Fail(QStringLiteral("Could not create the folder '%1'.").arg(StagingFolder()));
            return;
        }
        FetchNext();
    });
}

// Fetches one file and is called again once that file is stored, so files come strictly in list
// order and one at a time. An empty list goes straight to releasing the final answer.
void DCAMControl::FetchNext()
{
    if (toFetch_.isEmpty()) {
        answer_ = finalAnswer_;
        stage_ = Stage::Idle;
        return;
    }
    // Named copies: lambdas cannot capture structured bindings on every compiler we build with.
    const auto next = toFetch_.takeFirst();
    const auto name = next.first;
    const auto size = next.second;
    QNetworkRequest request = Request(Endpoint("/file", name));
    // The file goes to its staging file as it comes, and may not bring more than the list gave for it.
    auto* download = new StagedDownload(QDir(StagingFolder()).filePath(name), this);
    QNetworkReply* reply = Send(net_->get(request), size, download);
    connect(reply, &QNetworkReply::finished, this, [this, reply, name, size, download] {
        reply->deleteLater();
        // Bytes can still be waiting when the reply finishes; without this the size compared below
        // could be too small.
        TakeBytes(reply);
        if (reply == inFlight_)
            progress_->stop();
        // From here the handler looks after the download itself, and DropInFlight no longer
        // reaches it.
        download_ = nullptr;
        // One failed file gives up the whole delivery: the files already staged go too, so a
        // partial set is not handed on.
        auto failed = [this, download](const QString& text) {
            download->Cancel();
            download->deleteLater();
            QDir(StagingFolder()).removeRecursively();
            staged_.clear();
            stage_ = Stage::Failed;
            Fail(text);
        };
        if (Stopped(QStringLiteral("The download of '%1'").arg(name))) {
            // Stopped has already written the message; it is passed through failed() again to get
            // the clean-up as well.
            const std::string reason = error_;
            failed(QString::fromStdString(reason));
            return;
        }
        const qint64 got = download->Size();
        if (reply->error() != QNetworkReply::NoError) {
            // A broken connection is reported by how far it got, for example 300 of 1000 bytes;
            // with all bytes present the network's own message is given.
            if (got < size)
                return failed(QStringLiteral("The download of '%1' was cut short (%2 of %3 bytes).")
                                  .arg(name)
                                  .arg(got)
                                  .arg(size));
            return failed(QStringLiteral("The download of '%1' failed: %2").arg(name, reply->errorString()));
        }
        // Comes before the size check, so a GRIB file that ends early without a network error is
        // reported as not weather data, because its closing 7777 is missing.
        if (!LooksRightEnds(name, download->Head(), download->Tail(), got))
            return failed(QStringLiteral("The download of '%1' is not weather data.").arg(name));
        if (got != size)
            return failed(QStringLiteral("The download of '%1' was cut short (%2 of %3 bytes).")
                              .arg(name)
                              .arg(got)
                              .arg(size));
        stage_ = Stage::Fetching;
        download->Commit([this, download, name](bool stored) {
            download->deleteLater();
            // Storing may end after the request was cancelled. The stage has then changed, and
            // going on would fetch files for a request that was given up.
            if (stage_ != Stage::Fetching)
                return; // given up meanwhile
            if (!stored) {
                QDir(StagingFolder()).removeRecursively();
                staged_.clear();
                stage_ = Stage::Failed;
                Fail(QStringLiteral("Could not store '%1'.").arg(name));
                return;
            }
            staged_ << name;
            FetchNext();
        });
    });
}

// Follows the current request's id, so it changes when the id does. Only letters, digits and
// hyphens are kept: "{12AB-34}" becomes "12AB-34". An id with nothing left uses a fixed name.
QString DCAMControl::StagingFolder() const
{
    if (receivedFolder_.isEmpty())
        return QString();
    QString id = requestId_;
    id.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z-]")));
    return QDir(receivedFolder_).filePath(id.isEmpty() ? QStringLiteral("subscription") : id);
}

// Stores a file that is already in memory, as the parts of a reply bundle are, under the same
// checks as a download. The name is added to the staged list only after the file is committed.
bool DCAMControl::StageFile(const QString& name, const QByteArray& bytes, QString& error)
{
    if (!PlainName(name) || !LooksRight(name, bytes)) {
        error = QStringLiteral("The download of '%1' is not weather data.").arg(name);
        return false;
    }
    QSaveFile out(QDir(StagingFolder()).filePath(name));
    // The order matters: the folder has to exist before the file in it can be opened.
    if (!QDir().mkpath(StagingFolder()) || !out.open(QIODevice::WriteOnly) ||
        out.write(bytes) != bytes.size() || !out.commit()) {
        error = QStringLiteral("Could not store '%1'.").arg(name);
        return false;
    }
    staged_ << name;
    return true;
}

// Gives kFail after a failure until Continue or a new request clears it, kOk once for each answer,
// and kFalse while there is nothing new.
int32_t DCAMControl::PeekResponse(std::string& answer)
{
    if (stage_ == Stage::Failed)
        return dcam::kFail;
    if (answer_) {
        answer = *answer_;
        answer_.reset();
        return dcam::kOk;
    }
    // A poll starts only from idle, so frequent calls do not pile up requests.
    if (stage_ == Stage::Idle && requestSent_ && transport_.protocol != 5)
        Poll();
    return dcam::kFalse;
}

// An empty target means cancel; otherwise the staged files are moved there and their paths kept in
// delivered_. In both cases the request is finished afterwards, and the document returned is the
// answer passed in.
int32_t DCAMControl::GetResponse(const std::string& answer, const QString& target, std::string& document)
{
    if (target.isEmpty()) {
        // Given up: the data centre forgets it, and so do we. A request still on its way is cancelled once
        // it has arrived, so that the cancel cannot overtake it.
        const QUrl cancel = Endpoint("/cancel");
        auto sendCancel = [this, cancel] {
            QNetworkRequest request = Request(cancel);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
            // Not made the current reply, so a new request does not abort it. Its outcome is
            // ignored and it releases itself.
            QNetworkReply* reply = net_->post(request, QByteArray());
            connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        };
        if (inFlight_ && postingRequest_) {
            QNetworkReply* post = inFlight_;
            // Let go of here, so that a following SendRequest does not abort the post that the
            // cancel is waiting for.
            inFlight_ = nullptr;
            // Takes off the handlers of SendRequest. It must come before the connect below, which
            // it would otherwise undo.
            post->disconnect(this);
            connect(post, &QNetworkReply::finished, this, [post, sendCancel] {
                post->deleteLater();
                sendCancel();
            });
        } else {
            DropInFlight();
            // A request the data centre has not accepted, or one sent by e-mail, has nothing to
            // cancel there.
            if (requestSent_ && transport_.protocol != 5)
                sendCancel();
        }
        postingRequest_ = false;
        QDir(StagingFolder()).removeRecursively();
        staged_.clear();
        requestSent_ = false;
        stage_ = Stage::Idle;
        document = answer;
        return dcam::kOk;
    }
    delivered_.clear();
    if (!QDir().mkpath(target))
        return Fail(QStringLiteral("Could not create the folder '%1'.").arg(target));
    const QString text = QString::fromStdString(answer);
    // The older data centre sends the subscription along with the data but hands it out apart: it waits
    // here for the subscription request that fetches it.
    const bool olderData = text.contains(QLatin1String("<SentProduct"));
    const QString held =
        receivedFolder_.isEmpty() ? QString() : QDir(receivedFolder_).filePath(kHeldSubscription);
    for (const QString& name : staged_) {
        const QString from = QDir(StagingFolder()).filePath(name);
        const bool hold =
            olderData && !held.isEmpty() && name.compare(kSubscriptionFile, Qt::CaseInsensitive) == 0;
        const QString to = hold ? held : QDir(target).filePath(name);
        // QFile::rename does not replace an existing file, so an older one of the same name is
        // removed first.
        QFile::remove(to);
        if (!QFile::rename(from, to))
            return Fail(QStringLiteral("Could not move '%1' to '%2'.").arg(name, target));
        if (!hold)
            delivered_ << to;
    }
    const bool subscriptionDocument =
        text.contains(QLatin1String("<Subscription")) && !text.contains(QLatin1String("<SentRequest"));
    // Applies when the answer is a subscription and no files came with it: the copy held back from
    // the earlier delivery is handed out now, and moving it means that this happens once.
    if (staged_.isEmpty() && subscriptionDocument && !held.isEmpty() && QFileInfo::exists(held)) {
        const QString to = QDir(target).filePath(kSubscriptionFile);
        QFile::remove(to);
        if (!QFile::rename(held, to))
            return Fail(QStringLiteral("Could not move the subscription to '%1'.").arg(target));
        delivered_ << to;
    }
    QDir(StagingFolder()).removeRecursively();
    staged_.clear();
    // Ends the exchange: PeekResponse does not poll again until another request is sent or
    // resumed.
    requestSent_ = false;
    document = answer;
    return dcam::kOk;
}

// Clears a failure so that the next PeekResponse polls again under the same id. That makes sense
// only if the data centre has the request; if the post itself failed, it has to be sent anew.
int32_t DCAMControl::Continue()
{
    error_.clear();
    if (stage_ == Stage::Failed)
        stage_ = Stage::Idle;
    if (!requestSent_ && transport_.protocol != 5)
        return Fail(QStringLiteral("The request did not reach the data centre; start it again."));
    return dcam::kOk;
}

int32_t DCAMControl::LoadReplyFile(const QString& path)
{
    // A reply received by e-mail: the answer, with the delivered files when it is complete.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFile)
        return Fail(QStringLiteral("Could not read the reply file '%1'.").arg(path));
    std::string answer;
    QList<QPair<QString, QByteArray>> parts;
    if (!ParseReplyBundle(f.readAll(), answer, parts))
        return Fail(QStringLiteral("'%1' is not a reply of the data centre.").arg(path));
    // The parts are taken together or not at all: one that fails its check removes those staged
    // before it.
    for (const auto& [name, bytes] : parts) {
        QString error;
        if (!StageFile(name, bytes, error)) {
            QDir(StagingFolder()).removeRecursively();
            staged_.clear();
            return Fail(error);
        }
    }
    // Set only after the parts are staged, so the answer that PeekResponse hands out next already
    // has its files in place.
    answer_ = answer;
    return dcam::kOk;
}
