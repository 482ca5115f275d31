// Fuzz target: the FTP control connection's text as either side reads it. Replies are taken off the
// buffer until none is complete (each one shortens it), every line splits into a command, every STOR name
// stays a bare file name.
#include "platform/ftp/FtpProtocol.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QByteArray buffer = input;
    int code = 0;
    QByteArray text;
    while (TakeFtpReply(buffer, code, text)) {
        if (code < 0 || code > 999)
            std::abort();
        const std::uint16_t port = FtpPassivePort(code, text);
        if (port != 0 && code != 227 && code != 229)
            std::abort();
        if (buffer.size() >= input.size())
            std::abort();
    }

    for (const QByteArray& line : input.split('\n')) {
        const FtpCommand command = ParseFtpCommand(line);
        if (command.verb.size() > 4 || (command.verb.isEmpty() && !command.argument.isEmpty()))
            std::abort();
        const QString name = FtpUploadName(command.argument);
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name == QLatin1String("..") || name == QLatin1String(".") || name.size() > 128)
            std::abort();
    }
    return 0;
}
