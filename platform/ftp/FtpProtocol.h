// The text side of the FTP control connection: command lines, replies, passive-mode addresses and the
// names a client may store under. Pure functions, shared by the server, the client and the fuzz target.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Longest control line either side accepts; a longer one ends the session.
constexpr int kFtpMaxLineBytes = 512;

struct FtpCommand {
    QByteArray verb;     // upper case, at most four letters; empty when the line is no command
    QByteArray argument; // the rest after one blank, as sent
};

// One line without its line end (CR LF or a lone LF).
FtpCommand ParseFtpCommand(const QByteArray& line);

// Takes the next complete reply off the front of `buffer` (a multi-line reply "123-" ... "123 " counts as
// one). False while the reply is incomplete; a malformed line gives code 0.
bool TakeFtpReply(QByteArray& buffer, int& code, QByteArray& text);

// The data port of a "227 ... (h1,h2,h3,h4,p1,p2)" or "229 ... (|||port|)" reply; 0 when there is none.
// The address a 227 reply names is not used: the data connection goes to the control connection's peer.
std::uint16_t FtpPassivePort(int code, const QByteArray& text);

// "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)." for an IPv4 address (dotted) and a port.
QByteArray FtpPassiveReply(const QString& ipv4, std::uint16_t port);

// The bare file name a STOR argument may be stored under: any folder part is dropped; empty for a name that
// is empty, "." or "..", longer than 128 characters or holding a control character.
QString FtpUploadName(const QByteArray& argument);
