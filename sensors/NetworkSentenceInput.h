// One network sentence input (IP 1 to IP 4): a UDP listener that takes sentences from any sender, or a TCP
// client of a sentence server, decided each time it is opened. What arrives goes to the LAN text inputs.
#pragma once

#include <QObject>

#include <memory>
#include <string>

class QAbstractSocket;

class NetworkSentenceInput : public QObject {
public:
    // `input` 0-3: the input's own LAN text input.
    explicit NetworkSentenceInput(int input, QObject* parent = nullptr);
    ~NetworkSentenceInput() override;

    // The upkeep pass: a closed input is opened from the endpoint (address "0.0.0.0" listens on UDP `port`
    // at `ownAddress`, any other address is connected to over TCP from `ownAddress`); a connected TCP input
    // sends the keep-alive "<<>>". `radarPort` is the port on which datagrams of the radar senders go to
    // LAN text inputs 5 and 6.
    void Maintain(const std::string& address, int port, const std::string& ownAddress, int radarPort);
    void Close();
    // Writes the text over a connected TCP input; a failed write closes it. False when nothing was sent.
    bool Send(const std::string& text);

    bool IsClosed() const;
    bool DatagramMode() const { return datagramMode_; }
    QAbstractSocket* Socket() const { return socket_.get(); }

private:
    void Open(const std::string& address, int port, const std::string& ownAddress);
    void ReadDatagrams();
    void ReadLines();

    int input_;
    int port_ = 0;
    int radarPort_ = 0;
    bool datagramMode_ = false;
    qint64 lineLength_ = 0; // characters of the line being read, taken in pieces
    std::unique_ptr<QAbstractSocket> socket_;
};
