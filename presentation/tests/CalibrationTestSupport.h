// Helpers of the colour calibration tests: a colour folder with files written by the test, and the debug
// lines the calibrator gives while a test runs.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace caltest {

inline std::vector<std::string>& Messages()
{
    static std::vector<std::string> lines;
    return lines;
}

// Collects debug lines for its lifetime.
class MessageCatcher {
public:
    MessageCatcher()
    {
        Messages().clear();
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            Messages().push_back(text.toStdString());
        });
    }
    ~MessageCatcher() { qInstallMessageHandler(previous_); }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;
    const std::vector<std::string>& Lines() const { return Messages(); }

private:
    QtMessageHandler previous_ = nullptr;
};

class ColourFolder {
public:
    QString Path() const { return dir_.path(); }
    QString File(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    void Write(const QString& name, const std::string& text) const
    {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }
    std::string Read(const QString& name) const
    {
        QFile f(File(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll().toStdString();
    }

private:
    QTemporaryDir dir_;
};

// A colour definition line: the record tag and length, then the token and the unit-separated fields.
inline std::string ColLine(const std::string& token, const std::string& x, const std::string& y,
                           const std::string& L, const std::string& name)
{
    const char us = 31;
    // A token shorter than its five characters ends at a separator.
    const std::string tokenField = token.size() < 5 ? token + us : token;
    return "CCIE   20" + tokenField + x + us + y + us + L + us + name + us + "\n";
}

// A monitor with sRGB primaries and straight luminance lines from 0 at level 0 to the peaks at 255.
inline std::string LinearMonitor(const std::string& extraGeneral = "")
{
    return "[general]\ncount=1\ncoord=xy\nthreshold=5\nerror_marker= !\n" + extraGeneral +
           "\n[gamma]\nxr=0.64\nyr=0.33\nxg=0.30\nyg=0.60\nxb=0.15\nyb=0.06\n"
           "[red luminance]\n0=0\n255=20\n[green luminance]\n0=0\n255=70\n[blue luminance]\n0=0\n255=10\n";
}

} // namespace caltest
