// A small FTP server for uploads between stations: the owner checks each peer and login and decides where a
// file is stored; only storing is offered (passive mode), everything that reads, lists, removes or changes
// folders is refused.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTcpServer;

class TFtpServer : public QObject {
public:
    // What the owner decides and is told; every handler may be empty.
    struct Events {
        // A connection from this address may go on (no handler: every address may).
        std::function<bool(const QHostAddress& peer)> acceptPeer;
        std::function<bool(const QString& user, const QString& password)> authenticate;
        std::function<void(const QHostAddress& peer)> clientConnect;
        std::function<void(const QHostAddress& peer)> clientDisconnect;
        // The full path an upload of the (bare) file name is stored under; empty refuses it.
        std::function<QString(const QString& fileName)> buildFilePath;
        // After each upload: whether the file was stored whole.
        std::function<void(const QString& path, bool stored)> storSessionClosed;
    };

    explicit TFtpServer(QObject* parent = nullptr);
    ~TFtpServer() override;

    QString Banner = QStringLiteral("220 FTP server ready.");
    int MaxClients = 2;
    qint64 MaxUploadBytes = qint64(64) << 20;
    int IdleSeconds = 120;
    // Seconds from the connection to the login; commands do not extend it, so that a session that never
    // logs in cannot hold one of the few places.
    int LoginSeconds = 30;
    Events events;

    bool Start(const QHostAddress& address, std::uint16_t port);
    // Closes the listener and every session.
    void Stop();
    bool Active() const;
    std::uint16_t Port() const;
    int ClientCount() const;

private:
    class Session;
    void Accept();
    void Remove(Session* session);
    QTcpServer* listener = nullptr;
    std::vector<std::unique_ptr<Session>> sessions;
    std::vector<std::unique_ptr<Session>> closing;
};
