// Status texts of the network input and its log file.
#include "net450/Net450Status.h"

#include "platform/win/ProgramFolder.h"

#include <QDateTime>
#include <QFile>

std::string Net450StatusText;

void ReportNet450Status(const std::string& text, bool log)
{
    Net450StatusText = " " + text;
    if (log)
        AppendNet450Log(text);
}

bool AppendNet450Log(const std::string& text)
{
    QFile file(ProgramPath("T450Receiver.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy hh:mm")).toLatin1();
    return file.write(stamp + ' ' + QByteArray::fromStdString(text) + "\r\n") >= 0;
}
