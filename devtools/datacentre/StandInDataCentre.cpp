/*
 * Answers HTTP/1.1 requests on the loopback interface, one exchange per connection. serve gathers
 * bytes until head and body are complete, then hands them to answer, which routes on the method
 * and the last path segment. A POST to /request stores a job; /response, /files and /file look it
 * up by the id in the query, so the request has to come first. The file list is worked out anew
 * from the job and the current options at every call. ReplyFor runs the same steps without a
 * socket and packs the result into one bundle.
 */
#include "devtools/datacentre/StandInDataCentre.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>

#include <QUrl>
#include <QUrlQuery>

#include <utility>

namespace {

// Bounds the buffered bytes, head included, as well as the declared body length, so a body has to
// stay somewhat below 4194304 bytes to be served.
constexpr qsizetype kMaxRequest = 4 * 1024 * 1024;

// Sends a complete response and ends the exchange. disconnectFromHost lets the pending bytes go
// out before the socket closes, so nothing has to wait for the write.
void Reply(QTcpSocket* socket, int status, const QByteArray& body, const char* type = "text/plain")
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
                      "\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n";
    socket->write(head + body);
    socket->disconnectFromHost();
}

// A byte order mark selects the encoding, and without one the text is taken as UTF-8. The XML
// prolog is cut because JobOf tests how the document starts, and because the text is sent on as
// UTF-8 whatever encoding the prolog declared.
QString Decode(const QByteArray& bytes)
{
    QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    QString text = decode(bytes);
    const qsizetype prolog = text.indexOf(QLatin1String("?>"));
    if (text.startsWith(QLatin1String("<?xml")) && prolog > 0)
        text.remove(0, prolog + 2);
    return text.trimmed();
}

} // namespace

StandInDataCentre::StandInDataCentre(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, hence the loop until none is left.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

bool StandInDataCentre::listen(quint16 port)
{
    // Port 0 lets the system pick a free port, which port() then reports.
    return server_.listen(QHostAddress::LocalHost, port);
}

QByteArray StandInDataCentre::DefaultSubscription()
{
    return "<Saved_Weather_Download_Subscription><Weather_Subscription>"
           "<Product Description=\"Global forecast\" Name=\"GFS\" Scheduled=\"1\" Valid=\"99999\" id=\"7\">"
           "<Coverage Area=\"20000\" Name=\"World\" East=\"180\" North=\"80\" South=\"-80\" West=\"-180\"/>"
           "<Object Description=\"Wind\" HeaderWeight=\"1024\" Name=\"WIND\" Weight=\"2\" id=\"1\"/>"
           "<Object Description=\"Pressure\" HeaderWeight=\"512\" Name=\"PRES\" Weight=\"1\" id=\"2\"/>"
           "<TimeStep Value=\"3\"/><TimeStep Value=\"6\"/><Period Value=\"1\"/><Period "
           "Value=\"5\"/></Product>"
           "</Weather_Subscription></Saved_Weather_Download_Subscription>";
}

// Reads the attributes with separate patterns, so their order inside the tag does not matter. A
// product lacking a numeric id or a name is left out, and the last of several with the same id
// wins.
QMap<QString, QString> StandInDataCentre::ProductNames(const QByteArray& subscription)
{
    static const QRegularExpression tag(QStringLiteral("<Product\\b([^>]*)>"));
    static const QRegularExpression name(QStringLiteral("\\bName=\"([^\"]*)\""));
    static const QRegularExpression id(QStringLiteral("\\bid=\"(\\d+)\""));
    QMap<QString, QString> names;
    for (auto m = tag.globalMatch(Decode(subscription)); m.hasNext();) {
        const QString attributes = m.next().captured(1);
        const QString productId = id.match(attributes).captured(1);
        const QString productName = name.match(attributes).captured(1);
        if (!productId.isEmpty() && !productName.isEmpty())
            names.insert(productId, productName);
    }
    return names;
}

// Sorts a document into one of four kinds, newer or older and subscription or data, and returns
// its request id through the second parameter. An older subscription has no SentRequest and gets
// the empty id; a newer one keeps the id it carries. The id also stays empty when a SentRequest
// has none, which answer rejects for data requests.
StandInDataCentre::Job StandInDataCentre::JobOf(const QByteArray& body, QString& id)
{
    Job job;
    job.received = QDateTime::currentDateTimeUtc();
    job.document = Decode(body);
    // Newer chart kits send both kinds as a SentRequest with a Type; a subscription has no products.
    job.newer = job.document.contains(QLatin1String("Type=\"Weather\""));
    job.subscription = job.document.startsWith(QLatin1String("<Subscription")) ||
                       (job.newer && !job.document.contains(QLatin1String("<Product")));
    static const QRegularExpression idOf(QStringLiteral("<SentRequest[^>]*\\bid=\"([^\"]*)\""));
    id = job.subscription && !job.newer ? QString() : idOf.match(job.document).captured(1);
    return job;
}

// Echoes the request with progress attributes put right behind the first matching tag name. For an
// older data request at 50 percent, <SentRequest id="5"> becomes <SentRequest Percentage="50"
// DCAM_State="2" id="5">. A document without the tag comes back unchanged.
QString StandInDataCentre::Answer(const Job& job, int percent)
{
    QString doc = job.document;
    const QString tag =
        job.subscription && !job.newer ? QStringLiteral("<Subscription") : QStringLiteral("<SentRequest");
    const QString state = (job.newer ? QStringLiteral(" Percentage=\"%1\" State=\"2\"")
                                     : QStringLiteral(" Percentage=\"%1\" DCAM_State=\"2\""))
                              .arg(percent);
    const qsizetype at = doc.indexOf(tag);
    if (at >= 0)
        doc.replace(at, tag.size(), tag + state);
    return doc;
}

// An unreadable file yields empty bytes rather than an error: the list then shows size 0 and /file
// answers 500.
QByteArray StandInDataCentre::content(const QString& source) const
{
    if (source.isEmpty())
        return DefaultSubscription();
    QFile f(source);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Nobody polls for an e-mailed request, so the answer states 100 percent at once. Each entry is a
// name, a tab, the byte count, a newline and then the raw bytes; a reader needs the count to find
// the next entry, since the bytes may hold newlines themselves.
QByteArray StandInDataCentre::ReplyFor(const QByteArray& requestFile) const
{
    QString id;
    const Job job = JobOf(requestFile, id);
    const QByteArray answer = Answer(job, 100).toUtf8();
    QByteArray bundle = "DCAM-REPLY 1\n";
    bundle += "answer.xml\t" + QByteArray::number(answer.size()) + '\n' + answer;
    const QMap<QString, QString> all = files(job);
    for (auto f = all.begin(); f != all.end(); ++f) {
        const QByteArray bytes = content(f.value());
        bundle += f.key().toUtf8() + '\t' + QByteArray::number(bytes.size()) + '\n' + bytes;
    }
    return bundle;
}

// Runs on every readyRead, which may bring any fragment of a request. The bytes so far are kept in
// a property of the socket, so connections do not mix, and each early return without a reply means
// waiting for more.
void StandInDataCentre::serve(QTcpSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    if (buffer.size() > kMaxRequest) {
        Reply(socket, 413, "too large");
        return;
    }
    socket->setProperty("buffer", buffer);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    qsizetype length = 0;
    // Shared by all connections, so it is cleared here; otherwise a request without a User-Agent
    // would be recorded under the previous client's name.
    agent_.clear();
    for (const QByteArray& line : lines) {
        // Header names are matched without regard to case, and 15 and 11 are the lengths of the
        // two names with their colons. A length that is no number reads as 0.
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
        else if (line.toLower().startsWith("user-agent:"))
            agent_ = QString::fromUtf8(line.mid(11).trimmed());
    }
    if (length < 0 || length > kMaxRequest) {
        Reply(socket, 400, "bad length");
        return;
    }
    // The 4 is the blank line's "\r\n\r\n". With the head ending at 100 and a length of 50, the
    // buffer must hold 154 bytes.
    if (buffer.size() - headEnd - 4 < length)
        return;
    // Emptied before answering so that bytes arriving later cannot trigger the same request again.
    socket->setProperty("buffer", QByteArray());
    answer(socket, request.value(0), QString::fromLatin1(request.value(1)), buffer.mid(headEnd + 4, length));
}

// Maps each delivered name to its source. The names are the same at every call for a job while the
// options stay put, because the stamp is the time of receipt and not the present; /file relies on
// this to find a name that /files listed.
QMap<QString, QString> StandInDataCentre::files(const Job& job) const
{
    QMap<QString, QString> out;
    if (job.subscription) {
        out.insert(QStringLiteral("Subscription.xml"), options.subscriptionFile);
        return out;
    }
    // Named as a data centre names forecasts: the time it made them, then the subscribed model's name.
    static const QRegularExpression product(
        QStringLiteral("<(?:SentProduct|Product)\\b[^>]*\\bid=\"(\\d+)\""));
    const QMap<QString, QString> names = ProductNames(content(options.subscriptionFile));
    const QString stamp = job.received.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    // The subscription goes along with the data to the older clients and to the database ones.
    if (!job.newer || job.document.contains(QLatin1String("Format=\"cm93v3\"")))
        out.insert(QStringLiteral("Subscription.xml"), options.subscriptionFile);
    for (auto m = product.globalMatch(job.document); m.hasNext();) {
        // A product the subscription does not name falls back to its id: product 12 ends in
        // "_P12.prognosis.grb".
        const QString id = m.next().captured(1);
        out.insert(
            QStringLiteral("%1_%2.prognosis.grb").arg(stamp, names.value(id, QStringLiteral("P") + id)),
            options.gribFile);
    }
    return out;
}

void StandInDataCentre::answer(QTcpSocket* socket, const QByteArray& method, const QString& target,
                               const QByteArray& body)
{
    const QUrl url(target);
    const QString key = QUrlQuery(url).queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
    // Only the last part of the path names the operation: the service may sit under any folder.
    const QString path = url.path().mid(url.path().lastIndexOf(QLatin1Char('/')));
    if (method == "POST" && path == QLatin1String("/request")) {
        QString id;
        const Job job = JobOf(body, id);
        // An older subscription is accepted without an id and stored under the empty key.
        if (!job.subscription && id.isEmpty()) {
            Reply(socket, 400, "no request id");
            return;
        }
        received << job.document;
        clients << agent_;
        // A second request with the same id replaces the first, and its poll count starts again at
        // zero.
        jobs_.insert(id, job);
        Reply(socket, 200, "accepted");
        return;
    }
    if (method == "POST" && path == QLatin1String("/cancel")) {
        // remove returns how many jobs went, so an unknown id adds nothing to the count, yet the
        // reply is still 200.
        cancelled += jobs_.remove(key);
        Reply(socket, 200, "cancelled");
        return;
    }
    // Everything below needs a stored job. A query without an id finds the one under the empty
    // key.
    auto job = jobs_.find(key);
    if (job == jobs_.end()) {
        Reply(socket, 404, "unknown request");
        return;
    }
    if (path == QLatin1String("/response")) {
        // Tested before the count goes up, so failed polls do not advance the progress.
        if (options.failStatus) {
            Reply(socket, options.failStatus, "the data centre failed");
            return;
        }
        job->polls++;
        // A step of 30 reports 30, 60, 90 and then 100 for each further poll.
        Reply(socket, 200, Answer(*job, qMin(100, job->polls * options.step)).toUtf8(), "text/xml");
        return;
    }
    if (path == QLatin1String("/files")) {
        QByteArray list;
        const QMap<QString, QString> all = files(*job);
        for (auto f = all.begin(); f != all.end(); ++f) {
            // The size of the real content, whichever failure mode is set; a client can compare it
            // with what /file delivers.
            const qint64 size = content(f.value()).size();
            list += f.key().toUtf8() + '\t' + QByteArray::number(size) + '\n';
        }
        Reply(socket, 200, list);
        return;
    }
    if (path == QLatin1String("/file")) {
        const QString name = QUrlQuery(url).queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded);
        const QMap<QString, QString> all = files(*job);
        if (!all.contains(name)) {
            Reply(socket, 404, "no such file");
            return;
        }
        const QByteArray bytes = content(all.value(name));
        if (bytes.isEmpty()) {
            Reply(socket, 500, "file unreadable");
            return;
        }
        // The modes exclude each other: the first one set in this order decides.
        if (options.wrongContent) {
            Reply(socket, 200, "<html><body>Service temporarily unavailable</body></html>", "text/html");
        } else if (options.truncate) {
            // The promised length, half of the bytes, and the line goes down.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(bytes.size()) +
                          "\r\nConnection: close\r\n\r\n" + bytes.left(bytes.size() / 2));
            socket->disconnectFromHost();
        } else if (options.holdHalf) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(bytes.size()) +
                          "\r\nConnection: close\r\n\r\n" + bytes.left(bytes.size() / 2));
            // The socket stays open with its response incomplete. Of 5 bytes, 2 have been sent and
            // 3 wait here for ReleaseHeld.
            held_.append({socket, bytes.mid(bytes.size() / 2)});
        } else if (options.trickleMs > 0) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(bytes.size()) +
                          "\r\nConnection: close\r\n\r\n");
            // Owned by the socket, so the timer goes when the socket does. The lambda carries its
            // own copy of the bytes and its position.
            auto* drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket, drip, bytes, sent = qsizetype(0)]() mutable {
                // The close comes one tick after the last byte: 3 bytes take 4 ticks.
                if (socket->state() != QAbstractSocket::ConnectedState || sent >= bytes.size()) {
                    drip->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(bytes.mid(sent++, 1));
            });
            drip->start(options.trickleMs);
        } else if (options.oversize > 0) {
            // No length: the bytes run on past the listed size until the line closes.
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + bytes +
                          QByteArray(options.oversize, 'x'));
            socket->disconnectFromHost();
        } else {
            Reply(socket, 200, bytes, "application/octet-stream");
        }
        return;
    }
    Reply(socket, 404, "unknown path");
}

void StandInDataCentre::ReleaseHeld()
{
    // held_ is emptied before anything is written, so Holding() is false at once and a second call
    // sends nothing twice.
    for (const auto& [socket, rest] : std::exchange(held_, {})) {
        socket->write(rest);
        socket->disconnectFromHost();
    }
}
