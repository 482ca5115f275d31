// A small asynchronous FTP client: log in and upload one file.
#include "platform/ftp/FtpClient.h"

#include "platform/ftp/FtpProtocol.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

// Runs an FTP upload as a chain of requests, one at a time: `current` holds the request in flight
// and `step` the reply it waits for. The owner starts open, user, pass, put and quit in turn, the
// next after requestDone has reported the last. Bytes from the control socket go through
// ReadReplies to OnReply, which moves `step` on or ends the request through Finish or Fail. The
// single-shot timer ends a request whose server stays silent.
TFtpClient::TFtpClient(QObject* parent) : QObject(parent)
{
    timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this] { Fail(kFtpTimeout, QStringLiteral("Time-out")); });
}

TFtpClient::~TFtpClient()
{
    requestDone = {};
    Abort();
}

bool TFtpClient::Connected() const
{
    return control && control->state() == QAbstractSocket::ConnectedState;
}

bool TFtpClient::OpenAsync()
{
    if (current != ftpNone)
        return false;
    Abort();
    control = new QTcpSocket(this);
    connect(control, &QTcpSocket::readyRead, this, [this] { ReadReplies(); });
    // While quitting, a server that closes first is no error; the disconnected handler below ends
    // that request with 0.
    connect(control, &QTcpSocket::errorOccurred, this, [this] {
        if (current != ftpNone && step != Step::Quit)
            Fail(kFtpSocketError, control->errorString());
    });
    connect(control, &QTcpSocket::disconnected, this, [this] {
        // The last reply may come with the close.
        if (control && control->bytesAvailable() > 0)
            ReadReplies();
        if (current == ftpQuit)
            Finish(0);
        else if (current != ftpNone)
            Fail(kFtpSocketError, QStringLiteral("Connection closed"));
    });
    const QHostAddress local(LocalAddress);
    if (!LocalAddress.isEmpty() && local != QHostAddress::AnyIPv4 && !control->bind(local, 0)) {
        errorMessage = control->errorString();
        control->deleteLater();
        control = nullptr;
        return false;
    }
    // Set before connectToHost, so that a signal raised by the connection finds the request under
    // way; bytes left from an earlier connection are discarded.
    current = ftpOpen;
    step = Step::Greeting;
    input.clear();
    timer->start(TimeoutSeconds * 1000);
    control->connectToHost(HostName, Port);
    return true;
}

bool TFtpClient::UserAsync()
{
    return Begin(ftpUser, Step::Reply, "USER " + UserName.toLatin1());
}

bool TFtpClient::PassAsync()
{
    return Begin(ftpPass, Step::Reply, "PASS " + PassWord.toLatin1());
}

bool TFtpClient::PutAsync()
{
    QFile file(LocalFileName);
    if (current != ftpNone || !Connected() || !file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes) {
        errorMessage = QStringLiteral("Cannot read ") + LocalFileName;
        return false;
    }
    content = file.readAll();
    storeAccepted = false;
    dataSent = false;
    return Begin(ftpPut, Step::Type, "TYPE I");
}

bool TFtpClient::QuitAsync()
{
    return Begin(ftpQuit, Step::Quit, "QUIT");
}

bool TFtpClient::Begin(Request request, Step next, const QByteArray& command)
{
    if (current != ftpNone || !Connected())
        return false;
    current = request;
    step = next;
    timer->start(TimeoutSeconds * 1000);
    control->write(command + "\r\n");
    return true;
}

void TFtpClient::ReadReplies()
{
    input += control->readAll();
    int code = 0;
    QByteArray text;
    // OnReply may end the request and Abort the connection, which sets `control` to null, so it is
    // tested again before the next reply.
    while (control && TakeFtpReply(input, code, text))
        OnReply(code, text);
    if (control && input.size() > 16 * kFtpMaxLineBytes)
        Fail(kFtpSocketError, QStringLiteral("Reply too long"));
}

void TFtpClient::OnReply(int code, const QByteArray& text)
{
    statusCode = code;
    if (current == ftpNone)
        return;
    // Restarted per reply, so TimeoutSeconds bounds the wait between replies rather than the whole
    // request.
    timer->start(TimeoutSeconds * 1000);
    // Codes 100 to 399 go on; 530 becomes error 530, and a malformed line (code 0) becomes
    // kFtpSocketError.
    if (code < 100 || code >= 400) {
        Fail(code == 0 ? kFtpSocketError : code, QString::fromLatin1(text));
        return;
    }
    switch (step) {
    case Step::Greeting:
        if (code == 220)
            Finish(0);
        break;
    case Step::Reply:
        // 331 ends USER with error 0 just as 230 does; StatusCode() tells the owner which one
        // came.
        if (code >= 200)
            Finish(0);
        break;
    case Step::Type:
        step = Step::Passive;
        control->write("PASV\r\n");
        break;
    case Step::Passive: {
        const std::uint16_t port = FtpPassivePort(code, text);
        if (port == 0) {
            Fail(kFtpSocketError, QString::fromLatin1(text));
            return;
        }
        // STOR is sent without waiting for the data connection, which may come up before or after
        // the server's 150; SendFile is therefore tried at both events.
        ConnectData(port);
        step = Step::Store;
        const QString name = HostFileName.isEmpty() ? QFileInfo(LocalFileName).fileName() : HostFileName;
        control->write("STOR " + name.toLatin1() + "\r\n");
        break;
    }
    case Step::Store:
        if (code == 150 || code == 125) {
            storeAccepted = true;
            step = Step::Transfer;
            SendFile();
        }
        break;
    case Step::Transfer:
        if (code == 226 || code == 250)
            Finish(0);
        break;
    case Step::Quit:
        if (code == 221) {
            control->disconnectFromHost();
            // The disconnect may already have run the disconnected handler and finished the
            // request; the test keeps requestDone from being called twice.
            if (current == ftpQuit)
                Finish(0);
        }
        break;
    case Step::Idle:
        break;
    }
}

// The data connection goes to the control connection's peer, whatever address the reply named.
void TFtpClient::ConnectData(std::uint16_t port)
{
    data = new QTcpSocket(this);
    connect(data, &QTcpSocket::connected, this, [this] { SendFile(); });
    connect(data, &QTcpSocket::errorOccurred, this, [this] {
        if (!dataSent && current == ftpPut)
            Fail(kFtpSocketError, data->errorString());
    });
    // From the control connection's local address: servers take data only from the peer that logged in.
    data->bind(control->localAddress(), 0);
    data->connectToHost(control->peerAddress(), port);
}

void TFtpClient::SendFile()
{
    if (!storeAccepted || dataSent || !data || data->state() != QAbstractSocket::ConnectedState)
        return;
    dataSent = true;
    data->write(content);
    // Closes after the buffered bytes have gone; the close is what marks the end of the file.
    data->disconnectFromHost();
}

// Resets the state before calling requestDone, so that the owner can start the next request from
// inside the callback.
void TFtpClient::Finish(int error, const QString& message)
{
    timer->stop();
    const Request done = current;
    current = ftpNone;
    step = Step::Idle;
    errorMessage = message;
    if (done == ftpPut || error != 0) {
        content.clear();
        if (data) {
            data->disconnect(this);
            data->deleteLater();
            data = nullptr;
        }
    }
    // A refusal such as 550 keeps the control connection, so another request can follow; quitting
    // or a lost connection drops it.
    if (done == ftpQuit || (error != 0 && !Connected()))
        Abort();
    if (done != ftpNone && requestDone)
        requestDone(done, error);
}

void TFtpClient::Fail(int error, const QString& message)
{
    if (current == ftpNone)
        return;
    Finish(error, message);
}

// The sockets are detached before abort(), whose signals would otherwise re-enter the handlers,
// and deleted later because this may run inside one of them. requestDone is not called.
void TFtpClient::Abort()
{
    timer->stop();
    for (QTcpSocket** socket : {&data, &control}) {
        if (!*socket)
            continue;
        (*socket)->disconnect(this);
        (*socket)->abort();
        (*socket)->deleteLater();
        *socket = nullptr;
    }
    current = ftpNone;
    step = Step::Idle;
}
