// The network input's log file of status reports.
#include "net450/Net450Status.h"

#include "platform/win/ProgramFolder.h"

#include <QDateTime>
#include <QFile>

bool AppendNet450Log(const std::string& text)
{
    QFile file(ProgramPath("T450Receiver.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy hh:mm")).toLatin1();
    return file.write(stamp + ' ' + QByteArray::fromStdString(text) + "\r\n") >= 0;
}
