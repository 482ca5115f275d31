// The texts of socket error numbers, as the socket error boxes of the main window show them.
#pragma once

#include <QAbstractSocket>

#include <string>

// "#<n> " and the error's text, or "Error #: <n>" for a number without a text.
std::string SocketErrorText(int error);

// The socket error number that stands for a Qt socket error (the numbering the texts use).
int SocketErrorNumber(QAbstractSocket::SocketError error);
