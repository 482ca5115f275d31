// The network input's log file of status reports.
#include "net450/Net450Status.h"

#include "platform/win/ProgramFolder.h"

#include <QDateTime>
#include <QFile>

// Each call opens the log for appending, writes one stamped line and closes it again, so nothing
// stays open between reports.
bool AppendNet450Log(const std::string& text, std::string* error)
{
    QFile file(ProgramPath("T450Receiver.log"));
    const QByteArray stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy hh:mm")).toLatin1();
    // Written data may still be buffered, so flush has to succeed before true is returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) &&
        file.write(stamp + ' ' + QByteArray::fromStdString(text) + "\r\n") >= 0 && file.flush())
        return true;
    if (error)
        *error = file.errorString().toStdString();
    return false;
}
