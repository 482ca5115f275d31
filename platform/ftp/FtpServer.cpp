// A small FTP server for uploads between stations.
#include "platform/ftp/FtpServer.h"

#include "platform/ftp/FtpProtocol.h"
#include "platform/ftp/StagedUpload.h"

#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {

// Takes uploads over FTP, with a Session per control connection. TFtpServer accepts peers, limits
// their number and owns the sessions; a Session reads command lines, answers them and receives the
// file. An upload needs a login, then PASV or EPSV to open a port, then STOR; the bytes go from
// the data socket through ReadData into a StagedUpload, which DataClosed commits. A session ends
// through Close, which hands it to TFtpServer::Remove for deletion. The handlers in Events make
// the decisions and hear the results.
constexpr int kMaxFailedLogins = 3;

// An IPv4 peer on a dual-stack listener shows as an IPv4-mapped IPv6 address; both forms become
// plain IPv4 here, so that the control and data peers compare equal.
QHostAddress Plain(const QHostAddress& address)
{
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip) : address;
}

// These verbs get 550 instead of the 502 for unknown ones. The match is exact and relies on
// ParseFtpCommand having put the verb in upper case.
bool Refused(const QByteArray& verb)
{
    static const char* const refused[] = {"CWD",  "XCWD", "CDUP", "XCUP", "MKD",  "XMKD", "RMD",
                                          "XRMD", "RETR", "DELE", "RNFR", "RNTO", "LIST", "NLST",
                                          "SIZE", "MDTM", "APPE", "STOU", "SITE", "MLSD", "MLST"};
    return std::any_of(std::begin(refused), std::end(refused), [&](const char* v) { return verb == v; });
}

} // namespace

// One client's conversation. The server holds it in `sessions` until Close moves it to `closing`;
// from then on `closed` is set and further input is not handled.
class TFtpServer::Session : public QObject {
public:
    Session(TFtpServer& owner, QTcpSocket* control) : owner(owner), control(control)
    {
        // The socket starts as a child of the listener; taken over here, it survives the
        // listener's deletion.
        control->setParent(this);
        // Kept because the socket no longer knows its peer address once disconnected, while
        // clientDisconnect still reports it.
        peer = Plain(control->peerAddress());
        connect(control, &QTcpSocket::readyRead, this, [this] { ReadControl(); });
        connect(control, &QTcpSocket::disconnected, this, [this] { Close(); });
        idle.setSingleShot(true);
        connect(&idle, &QTimer::timeout, this, [this] {
            Reply("421 Idle time-out.");
            Close();
        });
        idle.start(owner.IdleSeconds * 1000);
        loginDeadline.setSingleShot(true);
        connect(&loginDeadline, &QTimer::timeout, this, [this] {
            Reply("421 Login time-out.");
            Close();
        });
        loginDeadline.start(owner.LoginSeconds * 1000);
        Reply(owner.Banner.toLatin1());
        // The session is not in `sessions` yet, so ClientCount() leaves it out during this call.
        if (owner.events.clientConnect)
            owner.events.clientConnect(peer);
    }

    // Ends the session once: a store under way is dropped, the owner is told.
    void Close()
    {
        if (closed)
            return;
        // Set before the teardown, so that a second call from a timer, a command or the socket
        // returns at once.
        closed = true;
        idle.stop();
        loginDeadline.stop();
        if (storing)
            DropStore();
        CloseData();
        // The control connection outlives the session until its last reply is sent.
        control->disconnect(this);
        // Moved to the server, or deleting the session would delete the socket with its last reply
        // unsent.
        control->setParent(&owner);
        connect(control, &QTcpSocket::disconnected, control, &QObject::deleteLater);
        control->disconnectFromHost();
        if (control->state() == QAbstractSocket::UnconnectedState)
            control->deleteLater();
        if (owner.events.clientDisconnect)
            owner.events.clientDisconnect(peer);
        owner.Remove(this);
    }

private:
    void Reply(const QByteArray& line)
    {
        if (control->state() == QAbstractSocket::ConnectedState)
            control->write(line + "\r\n");
    }

    void ReadControl()
    {
        input += control->readAll();
        qsizetype end;
        while (!closed && (end = input.indexOf('\n')) >= 0) {
            QByteArray line = input.left(end);
            input.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.size() > kFtpMaxLineBytes) {
                Reply("500 Line too long.");
                Close();
                return;
            }
            idle.start(owner.IdleSeconds * 1000);
            Handle(ParseFtpCommand(line));
        }
        // Text without a line end is bounded too, or `input` would grow for as long as the client
        // sent it.
        if (!closed && input.size() > kFtpMaxLineBytes) {
            Reply("500 Line too long.");
            Close();
        }
    }

    void Handle(const FtpCommand& c)
    {
        // The verbs tested before `loggedIn` work without a login, those after it need one; the
        // place of a new command in this chain decides which it is.
        const QByteArray& verb = c.verb;
        if (verb == "USER") {
            user = c.argument;
            loggedIn = false;
            Reply("331 Password required.");
        } else if (verb == "PASS") {
            Login(c.argument);
        } else if (verb == "QUIT") {
            Reply("221 Goodbye.");
            Close();
        } else if (verb == "NOOP") {
            Reply("200 OK.");
        } else if (verb == "SYST") {
            Reply("215 UNIX Type: L8");
        } else if (verb.isEmpty()) {
            Reply("500 Syntax error.");
        } else if (!loggedIn) {
            Reply("530 Not logged in.");
        } else if (verb == "TYPE") {
            // Both types are accepted, but ReadData passes the bytes on unchanged in either case.
            const QByteArray type = c.argument.trimmed().toUpper();
            Reply(type == "I" || type == "A" ? "200 Type set." : "504 Type not offered.");
        } else if (verb == "PWD" || verb == "XPWD") {
            Reply("257 \"/\" is the current folder.");
        } else if (verb == "PASV" || verb == "EPSV") {
            OpenPassive(verb == "EPSV");
        } else if (verb == "PORT" || verb == "EPRT") {
            Reply("502 Only passive mode is offered.");
        } else if (verb == "STOR") {
            StartStore(c.argument);
        } else if (Refused(verb)) {
            Reply("550 Not allowed.");
        } else {
            Reply("502 Command not implemented.");
        }
    }

    void Login(const QByteArray& password)
    {
        if (user.isEmpty()) {
            Reply("503 Send USER first.");
            return;
        }
        // Without an authenticate handler no login succeeds.
        const auto& check = owner.events.authenticate;
        if (check && check(QString::fromLatin1(user), QString::fromLatin1(password))) {
            loggedIn = true;
            loginDeadline.stop();
            Reply("230 User logged in.");
            return;
        }
        Reply("530 Login incorrect.");
        // The count runs over the whole session and a new USER does not reset it: the third wrong
        // password is answered with 530 and then closes.
        if (++failedLogins >= kMaxFailedLogins)
            Close();
    }

    void OpenPassive(bool extended)
    {
        CloseData();
        passive = new QTcpServer(this);
        const QHostAddress local = Plain(control->localAddress());
        // Port 0 lets the system pick a free one. A 227 reply has room for an IPv4 address alone,
        // so PASV over IPv6 gets 425 while EPSV works.
        if (!passive->listen(local, 0) || (!extended && local.protocol() != QAbstractSocket::IPv4Protocol)) {
            Reply("425 Cannot open a data connection.");
            CloseData();
            return;
        }
        connect(passive, &QTcpServer::newConnection, this, [this] { AcceptData(); });
        const std::uint16_t port = passive->serverPort();
        if (extended)
            Reply("229 Entering Extended Passive Mode (|||" + QByteArray::number(port) + "|).");
        else
            Reply(FtpPassiveReply(local.toString(), port));
    }

    // Only the control connection's peer may open the data connection, and only once.
    void AcceptData()
    {
        while (QTcpSocket* socket = passive ? passive->nextPendingConnection() : nullptr) {
            if (data || Plain(socket->peerAddress()) != peer) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            data = socket;
            data->setParent(this);
            connect(data, &QTcpSocket::readyRead, this, [this] { ReadData(); });
            connect(data, &QTcpSocket::disconnected, this, [this] { DataClosed(); });
            passive->close();
        }
    }

    void StartStore(const QByteArray& argument)
    {
        // A listening port is enough: the client may connect after sending STOR.
        if (!passive && !data) {
            Reply("425 Use PASV first.");
            return;
        }
        const QString name = FtpUploadName(argument);
        const QString path =
            name.isEmpty() || !owner.events.buildFilePath ? QString() : owner.events.buildFilePath(name);
        if (path.isEmpty()) {
            Reply("553 File name not allowed.");
            return;
        }
        // A link planted at the name would have the file written where it points: the file is written
        // aside and renamed over the name, following no link, and a link at the name is refused.
        filePath = path;
        file = std::make_unique<StagedUpload>();
        const StagedUpload::Opened opened = file->Open(path);
        if (opened != StagedUpload::Opened::Ok) {
            file.reset();
            // A refused name ends with the reply alone; other failures to open are also reported
            // through storSessionClosed.
            if (opened == StagedUpload::Opened::NameRefused) {
                Reply("553 File name not allowed.");
                return;
            }
            Reply("451 Cannot store the file.");
            Told(false);
            return;
        }
        storing = true;
        received = 0;
        Reply("150 Opening data connection.");
        // Bytes that came before STOR were left in the socket by ReadData, and no new signal need
        // follow for them, so they are fetched now.
        if (data) {
            ReadData();
            if (storing && data && data->state() != QAbstractSocket::ConnectedState)
                DataClosed();
        }
    }

    void ReadData()
    {
        if (!storing || !data)
            return;
        idle.start(owner.IdleSeconds * 1000);
        const QByteArray bytes = data->readAll();
        received += bytes.size();
        // Tested before writing, so the chunk that passes the limit is not written; exactly
        // MaxUploadBytes is still accepted.
        if (received > owner.MaxUploadBytes) {
            DropStore();
            CloseData();
            Reply("552 The file is too large.");
            return;
        }
        if (!file->Write(bytes)) {
            DropStore();
            CloseData();
            Reply("451 Cannot store the file.");
        }
    }

    void DataClosed()
    {
        if (!storing) {
            CloseData();
            return;
        }
        // The close marks the end of the file, but bytes may still wait in the socket; reading
        // them can itself drop the store, hence the second test.
        ReadData();
        if (!storing)
            return;
        storing = false;
        // The reply waits for Commit, so 226 is not sent for a file that failed at the last step.
        const bool stored = file->Commit();
        file.reset();
        CloseData();
        Reply(stored ? "226 Transfer complete." : "451 Cannot store the file.");
        Told(stored);
    }

    // Tells the owner that the file was not stored, and leaves the reply and the data connection
    // to the caller.
    void DropStore()
    {
        storing = false;
        if (file)
            file->Cancel();
        file.reset();
        Told(false);
    }

    void Told(bool stored)
    {
        if (owner.events.storSessionClosed)
            owner.events.storSessionClosed(filePath, stored);
    }

    void CloseData()
    {
        if (data) {
            // Detached before abort(), whose disconnected signal would otherwise run DataClosed
            // again; deleted later because the socket may be the one whose signal is being
            // handled.
            data->disconnect(this);
            data->abort();
            data->deleteLater();
            data = nullptr;
        }
        if (passive) {
            passive->close();
            passive->deleteLater();
            passive = nullptr;
        }
    }

    TFtpServer& owner;
    QTcpSocket* control;
    QHostAddress peer;
    QByteArray input;
    QByteArray user;
    bool loggedIn = false;
    int failedLogins = 0;
    QTcpServer* passive = nullptr;
    QTcpSocket* data = nullptr;
    std::unique_ptr<StagedUpload> file;
    QString filePath;
    bool storing = false;
    qint64 received = 0;
    QTimer idle;
    QTimer loginDeadline;
    bool closed = false;
};

TFtpServer::TFtpServer(QObject* parent) : QObject(parent) {}

TFtpServer::~TFtpServer()
{
    // Cleared first, so that closing the sessions calls none of the owner's handlers.
    events = {};
    Stop();
}

bool TFtpServer::Start(const QHostAddress& address, std::uint16_t port)
{
    Stop();
    listener = new QTcpServer(this);
    // One place beyond MaxClients leaves room in the queue for a surplus client, which Accept then
    // answers with 421.
    listener->setMaxPendingConnections(MaxClients + 1);
    connect(listener, &QTcpServer::newConnection, this, [this] { Accept(); });
    if (listener->listen(address, port))
        return true;
    delete listener;
    listener = nullptr;
    return false;
}

void TFtpServer::Stop()
{
    // The listener goes first, so no client can join while the sessions close; Close takes its
    // session out of `sessions`, which ends the loop.
    delete listener;
    listener = nullptr;
    while (!sessions.empty())
        sessions.back()->Close();
    // Deletes the sessions at once instead of from the event loop, so Stop must not be called from
    // inside a session's own handler.
    closing.clear();
}

bool TFtpServer::Active() const
{
    return listener && listener->isListening();
}

std::uint16_t TFtpServer::Port() const
{
    return listener ? listener->serverPort() : 0;
}

int TFtpServer::ClientCount() const
{
    // Sessions waiting in `closing` are not counted, so a place is free as soon as Close has run.
    return static_cast<int>(sessions.size());
}

void TFtpServer::Accept()
{
    while (QTcpSocket* socket = listener ? listener->nextPendingConnection() : nullptr) {
        const QHostAddress peer = Plain(socket->peerAddress());
        const char* refusal = nullptr;
        if (events.acceptPeer && !events.acceptPeer(peer))
            refusal = "421 Not allowed.\r\n";
        else if (ClientCount() >= MaxClients)
            refusal = "421 Too many connections.\r\n";
        // A refused peer gets no Session, so the reply is written to the socket directly, line end
        // included.
        if (refusal) {
            socket->write(refusal);
            socket->disconnectFromHost();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        sessions.push_back(std::make_unique<Session>(*this, socket));
    }
}

void TFtpServer::Remove(Session* session)
{
    const auto it = std::find_if(sessions.begin(), sessions.end(),
                                 [&](const std::unique_ptr<Session>& s) { return s.get() == session; });
    if (it == sessions.end())
        return;
    // A session ends inside its own handlers: it is deleted once they have returned.
    closing.push_back(std::move(*it));
    sessions.erase(it);
    QTimer::singleShot(0, this, [this] { closing.clear(); });
}
