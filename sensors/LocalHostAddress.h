// The local address a link binds to or listens on: the dotted text, or any IPv4 address when it is none.
#pragma once

#include <QHostAddress>
#include <QString>

#include <string>

inline QHostAddress LocalHostAddress(const std::string& text)
{
    const QHostAddress address(QString::fromLatin1(text.c_str()));
    return address.isNull() ? QHostAddress(QHostAddress::AnyIPv4) : address;
}
