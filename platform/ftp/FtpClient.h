// A small asynchronous FTP client that logs in and uploads one file (passive mode, binary). Each request
// ends with requestDone(request, error): error 0 and StatusCode() the server's last reply, or an error
// (the reply code of a refusal, kFtpSocketError, kFtpTimeout).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QTcpSocket;
class QTimer;

constexpr int kFtpSocketError = 10054;
constexpr int kFtpTimeout = 10060;

class TFtpClient : public QObject {
public:
    enum Request { ftpNone, ftpOpen, ftpUser, ftpPass, ftpPut, ftpQuit };

    explicit TFtpClient(QObject* parent = nullptr);
    ~TFtpClient() override;

    QString HostName;
    std::uint16_t Port = 21;
    QString LocalAddress; // the local end is bound to it; empty or "0.0.0.0": any
    QString UserName;
    QString PassWord;
    QString LocalFileName;
    QString HostFileName;
    int TimeoutSeconds = 15;
    qint64 MaxFileBytes = qint64(64) << 20;
    std::function<void(Request request, int error)> requestDone;

    // Each starts one request; false when it cannot start (another runs, or not connected).
    bool OpenAsync();
    bool UserAsync();
    bool PassAsync();
    bool PutAsync();
    bool QuitAsync();
    // Drops both connections without a reply.
    void Abort();

    bool Connected() const;
    int StatusCode() const { return statusCode; }
    QString ErrorMessage() const { return errorMessage; }

private:
    enum class Step { Idle, Greeting, Reply, Type, Passive, Store, Transfer, Quit };
    bool Begin(Request request, Step step, const QByteArray& command);
    void ReadReplies();
    void OnReply(int code, const QByteArray& text);
    void ConnectData(std::uint16_t port);
    void SendFile();
    void Finish(int error, const QString& message = {});
    void Fail(int error, const QString& message);

    QTcpSocket* control = nullptr;
    QTcpSocket* data = nullptr;
    QTimer* timer = nullptr;
    QByteArray input;
    QByteArray content;
    Request current = ftpNone;
    Step step = Step::Idle;
    bool storeAccepted = false;
    bool dataSent = false;
    int statusCode = 0;
    QString errorMessage;
};
