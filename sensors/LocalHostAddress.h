// The local address a link binds to or listens on: the dotted text, or any IPv4 address when it is none.
#pragma once

#include <QHostAddress>
#include <QString>
#include <QTcpServer>

#include <string>

inline QHostAddress LocalHostAddress(const std::string& text)
{
    const QHostAddress address(QString::fromLatin1(text.c_str()));
    return address.isNull() ? QHostAddress(QHostAddress::AnyIPv4) : address;
}

// Starts `server` listening on the address and port; a failed attempt leaves it closed.
inline bool ListenOn(QTcpServer& server, const std::string& address, int port)
{
    if (port < 0 || port > 65535)
        return false;
    if (server.listen(LocalHostAddress(address), static_cast<quint16>(port)))
        return true;
    server.close();
    return false;
}
