// The text side of the FTP control connection.
#include "platform/ftp/FtpProtocol.h"

#include <QList>

#include <algorithm>

namespace {

// Turns control-connection bytes into commands and replies, and back, without keeping state
// between calls. TakeFtpReply works on a buffer its caller keeps: it reads lines through TakeLine
// and removes them once the whole reply is there. The passive-mode functions are a pair:
// FtpPassiveReply writes the port as two numbers that FtpPassivePort puts together again. Input
// that does not fit yields an empty verb, code 0, port 0 or an empty name.
constexpr int kMaxNameChars = 128;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The reply code of a line "ddd " or "ddd-"; 0 when the line has none.
int LineCode(const QByteArray& line, char& separator)
{
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]))
        return 0;
    separator = line.size() > 3 ? line[3] : ' ';
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

// Takes one line off the front of the buffer without its line end; false when no line end has come.
bool TakeLine(QByteArray& buffer, qsizetype& from, QByteArray& line)
{
    // The bytes stay in `buffer`; `from` alone moves, and only when a line is complete.
    const qsizetype end = buffer.indexOf('\n', from);
    if (end < 0)
        return false;
    line = buffer.mid(from, end - from);
    if (line.endsWith('\r'))
        line.chop(1);
    from = end + 1;
    return true;
}

} // namespace

FtpCommand ParseFtpCommand(const QByteArray& line)
{
    FtpCommand command;
    const qsizetype blank = line.indexOf(' ');
    const QByteArray verb = blank < 0 ? line : line.left(blank);
    if (verb.isEmpty() || verb.size() > 4)
        return command;
    for (char c : verb)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return command;
    command.verb = verb.toUpper();
    // The first blank alone divides: "stor a b.txt" gives the verb STOR and the argument "a
    // b.txt".
    if (blank >= 0)
        command.argument = line.mid(blank + 1);
    return command;
}

bool TakeFtpReply(QByteArray& buffer, int& code, QByteArray& text)
{
    qsizetype from = 0;
    QByteArray line;
    if (!TakeLine(buffer, from, line))
        return false;
    char separator = ' ';
    code = LineCode(line, separator);
    text = line;
    if (code != 0 && separator == '-') {
        // Continuation lines run until a line with the same code and a blank.
        for (;;) {
            QByteArray next;
            if (!TakeLine(buffer, from, next))
                return false;
            text += '\n' + next;
            char nextSeparator = '-';
            if (LineCode(next, nextSeparator) == code && nextSeparator == ' ')
                break;
        }
    }
    // Removed in one go: a call that returns false leaves the buffer whole, and the next call
    // starts over from the first line.
    buffer.remove(0, from);
    return true;
}

std::uint16_t FtpPassivePort(int code, const QByteArray& text)
{
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.indexOf(')', open + 1);
    if (open < 0 || close < 0)
        return 0;
    const QByteArray inside = text.mid(open + 1, close - open - 1);
    bool ok = false;
    if (code == 229) {
        // (|||port|): the delimiter is the first character.
        if (inside.size() < 5)
            return 0;
        // "|||50000|" splits into three empty parts, "50000" and an empty one; the size test above
        // also keeps inside[0] in range.
        const QList<QByteArray> parts = inside.split(inside[0]);
        if (parts.size() != 5)
            return 0;
        const unsigned port = parts[3].toUInt(&ok);
        return ok && port > 0 && port < 65536 ? static_cast<std::uint16_t>(port) : 0;
    }
    if (code != 227)
        return 0;
    const QList<QByteArray> parts = inside.split(',');
    if (parts.size() != 6)
        return 0;
    unsigned values[6];
    for (int i = 0; i < 6; ++i) {
        values[i] = parts[i].trimmed().toUInt(&ok);
        if (!ok || values[i] > 255)
            return 0;
    }
    // "195,80" gives 195 * 256 + 80 = 50000. With both at most 255 the result fits 16 bits, and
    // "0,0" gives 0, no port.
    const unsigned port = values[4] * 256 + values[5];
    return static_cast<std::uint16_t>(port);
}

QByteArray FtpPassiveReply(const QString& ipv4, std::uint16_t port)
{
    QByteArray numbers = ipv4.toLatin1();
    numbers.replace('.', ',');
    return "227 Entering Passive Mode (" + numbers + ',' + QByteArray::number(port / 256) + ',' +
           QByteArray::number(port % 256) + ").";
}

QString FtpUploadName(const QByteArray& argument)
{
    QByteArray name = argument;
    // "in/logs/a.txt" leaves "a.txt"; the tests below come after the cut, so "x/.." is refused
    // too.
    const qsizetype slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == ".." || name.size() > kMaxNameChars)
        return {};
    // Without the cast, Latin-1 letters above 0x7f would be negative where char is signed and be
    // refused as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ':')
            return {};
    return QString::fromLatin1(name);
}
