/*
 * Builds one line of text and appends it to the named file, swallowing exceptions so that a failed
 * log entry does not reach the caller.
 */
#include "common/SessionLogLine.h"

#include <QDateTime>

#include <fstream>

void AppendSessionLogLine(const std::string& logFileName, const std::string& text, bool stamped,
                          bool indented)
{
    if (logFileName.empty())
        return;
    try {
        const std::string stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy hh:mm")).toStdString();
        // A stamp such as "05.03.24 14:07" has 14 characters, so indented text starts in column
        // 16, as stamped text does.
        std::string line;
        if (stamped)
            line = stamp + " " + text;
        else if (indented)
            line = std::string(stamp.size(), ' ') + " " + text;
        else
            line = text;
        std::ofstream out(logFileName, std::ios::app);
        if (out)
            out << line << '\n';
    } catch (...) {
    }
}
