/*
 * Names the download's folders and does its file work. Text files pass through LoadTextFile and
 * SaveTextFileUtf16, which convert between UTF-16 on disk and Windows-1252 in memory and report
 * failure, exceptions included, as false. The rest clears out leftover product files, words result
 * codes and moves a delivered subscription over the saved one.
 */
#include "weatherdl/WeatherDLFiles.h"

#include "platform/win/AtomicFile.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "weather/WeatherFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <cstdio>

QString WeatherDCAMFolder()
{
    return PathUnder(WeatherFolder(), "DCAM");
}

QString WeatherSubscriptionFolder()
{
    return PathUnder(WeatherFolder(), "Subscription");
}

QString WeatherInfoFolder()
{
    return PathUnder(WeatherFolder(), "winfo");
}

QString WeatherGeoDBsFolder()
{
    return PathUnder(WeatherFolder(), "WeatherGeoDBs");
}

QString WeatherSendFolder()
{
    return PathUnder(WeatherFolder(), "Send");
}

QString WeatherReceivedFolder()
{
    return PathUnder(WeatherFolder(), "Received");
}

QString WeatherConfigurationFile()
{
    return PathUnder(WeatherDCAMFolder(), "configuration.xml");
}

bool MakeWeatherFolders()
{
    bool ok = true;
    // ok is tested last so that a failed folder does not keep the later ones from being made. An
    // empty path counts as a failure and never reaches mkpath.
    for (const QString& folder : {WeatherDCAMFolder(), WeatherSubscriptionFolder(), WeatherInfoFolder(),
                                  WeatherGeoDBsFolder(), WeatherSendFolder(), WeatherReceivedFolder()})
        ok = !folder.isEmpty() && QDir().mkpath(folder) && ok;
    return ok;
}

bool LoadTextFile(const QString& path, std::string& text)
{
    try {
        QFile f(path);
        if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
            return false;
        const qint64 size = f.size();
        if (size <= 0)
            return false;
        const QByteArray bytes = f.readAll();
        // A short read counts as a failure, so that a cut-off text is not taken for the whole
        // file.
        if (bytes.size() != size)
            return false;
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = size > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
        const bool little = b0 == 0xFF && b1 == 0xFE, big = b0 == 0xFE && b1 == 0xFF;
        // A file of nothing but the mark has no units to convert and falls through to the
        // byte-for-byte copy below.
        if ((little || big) && size > 2) {
            // For 7 bytes this gives (7 - 2) / 2 = 2 units, and the last byte is left over.
            const qsizetype units = (size - 2) / 2; // an odd last byte is dropped
            QString wide(units, Qt::Uninitialized);
            for (qsizetype i = 0; i < units; ++i) {
                const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
                const auto hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
                // lo and hi are the first and second byte of the pair as they lie in the file. FF
                // FE 41 00 gives 0x41 | 0x00 << 8, FE FF 00 41 gives 0x41 | 0x00 << 8 with the
                // roles swapped; both are the letter A.
                wide[i] = QChar(little ? char16_t(lo | hi << 8) : char16_t(hi | lo << 8));
            }
            text = ToCp1252(wide);
            return true;
        }
        text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return true;
    } catch (...) {
        return false;
    }
}

bool SaveTextFileUtf16(const QString& path, const std::string& text, bool ownerOnly)
{
    try {
        const QFileInfo info(path);
        // A file marked read-only is left alone, also for a user whom the system would let write it.
        if (info.exists() && (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner)))
            return false;
        const QString wide = FromCp1252(text);
        QByteArray bytes;
        bytes.reserve(2 + 2 * wide.size());
        bytes.append(char(0xFF)).append(char(0xFE));
        // The low byte goes first, to match the mark: 0x20AC is written as AC 20.
        for (QChar c : wide)
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // Narrowed while it is still the file written aside, so that it is never readable under its name.
        if (ownerOnly && fchmod(f.handle(), S_IRUSR | S_IWUSR) != 0) {
            f.cancelWriting();
            return false;
        }
        // The new file takes the name only when all bytes were accepted. Without the commit,
        // QSaveFile discards what it wrote and the old file stays.
        return f.write(bytes) == bytes.size() && f.commit();
    } catch (...) {
        return false;
    }
}

void PurgeProductFiles(const QString& folder)
{
    try {
        const QDir dir(folder);
        if (folder.isEmpty() || !dir.exists())
            return;
        // Paths are collected first and removed afterwards, from this folder only, not from its
        // subfolders.
        QStringList doomed;
        const auto entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& e : entries) {
            const QString name = e.fileName();
            // The ending is compared without regard to case, the inner part with it:
            // "a.products.xml" goes, "a.products.xml.bak" and "A.PRODUCTS.XML" stay.
            if (name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) &&
                (name.contains(QLatin1String(".products.xml")) ||
                 name.contains(QLatin1String(".subscription.xml"))))
                doomed << e.absoluteFilePath();
        }
        for (const QString& path : doomed)
            QFile::remove(path);
    } catch (...) {
    }
}

namespace {

// The few results the download produces itself; others come with the failing component's text.
const char* KnownResultText(uint32_t code)
{
    switch (code) {
    case 0x80004005u:
        return "Unspecified error";
    case 0x80070057u:
        return "The parameter is incorrect";
    case 0x8007000Eu:
        return "Not enough memory resources are available to complete this operation";
    case 0x80004001u:
        return "Not implemented";
    default:
        return "";
    }
}

} // namespace

std::string& FormatHResultText(int32_t code, std::string& text, const std::string& description)
{
    // The component's own description wins, then the known text for the code, then the general
    // wording. Code 0x80004005 without a description gives "Unspecified error (HR=0x80004005)".
    std::string what = description;
    if (what.empty())
        what = KnownResultText(static_cast<uint32_t>(code));
    if (what.empty())
        what = "Unidentified error";
    char hr[32];
    std::snprintf(hr, sizeof hr, " (HR=%#08x)", static_cast<unsigned>(code));
    text = what + hr;
    return text;
}

bool TakeDeliveredSubscription(const QString& came, const QString& saved)
{
    std::string bytes;
    if (ReadFileBytes(came, bytes) != FileReadStatus::Ok || !QDir().mkpath(QFileInfo(saved).absolutePath()) ||
        !WriteFileAtomically(saved, bytes))
        return false;
    // Removed only after the save has succeeded, so a failure leaves the delivered file where it
    // came. Whether the removal works does not change the result.
    QFile::remove(came);
    return true;
}
