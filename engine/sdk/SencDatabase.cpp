/*
 * Reads and writes the root catalogue of a SENC database and provides the folder steps that builds
 * and installs are made of. A database counts as present only when its catalogue parses and its
 * chart store opens. New content is meant to be made in a folder from AsideFolder and moved in by
 * ReplaceFolder, which works by renaming; both folders share a parent, so no data is copied at
 * that point.
 */
#include "engine/sdk/SencDatabase.h"

#include "engine/store/ChartStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <charconv>

namespace chartsdk {

namespace {

constexpr qint64 kMaxCatalogueBytes = 4096;
constexpr SDKTime kMaxTime = 253402300799999LL; // end of year 9999

template <class T>
bool WholeNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and reports overflow, and `p == end` refuses trailing characters,
    // so "12x", " 12" and "" all fail.
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

} // namespace

bool IsValidDatabaseName(const std::string& name)
{
    if (name.empty() || name.size() > 64 || name.front() == '.')
        return false;
    // Refuses blanks and control characters. Bytes above 0x7E fail whether char is signed (below
    // 0x21) or unsigned (above 0x7E).
    for (const char c : name)
        if (c < 0x21 || c > 0x7E || c == '/' || c == '\\')
            return false;
    return true;
}

std::optional<SencCatalogue> ParseSencCatalogue(const QByteArray& bytes)
{
    if (bytes.size() > kMaxCatalogueBytes)
        return std::nullopt;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.front().trimmed() != "SENC 1")
        return std::nullopt;
    SencCatalogue c;
    bool hasName = false, hasTime = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Trimming also removes the CR of files with CRLF line ends.
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype eq = line.indexOf('=');
        // Refuses a line without '=' and one with an empty key. The value starts after the first
        // '=', so "name=A=B" names the database "A=B".
        if (eq <= 0)
            return std::nullopt;
        const QByteArray key = line.left(eq);
        const std::string value = line.mid(eq + 1).toStdString();
        if (key == "name") {
            if (!IsValidDatabaseName(value))
                return std::nullopt;
            c.name = value;
            hasName = true;
        } else if (key == "compiled") {
            if (!WholeNumber(value, c.compiled) || c.compiled < 0 || c.compiled > kMaxTime)
                return std::nullopt;
            hasTime = true;
        } else if (key == "dataserver") {
            if (!value.empty() && value.size() != 2)
                return std::nullopt;
            c.dataServer = value;
        } else if (key == "cells") {
            if (!WholeNumber(value, c.cells) || c.cells < 0)
                return std::nullopt;
        } // other keys belong to later versions
    }
    // Name and time are required; a missing data server or cell count keeps its default of "" or
    // 0. If a key is repeated, the last line counts.
    if (!hasName || !hasTime)
        return std::nullopt;
    return c;
}

// Checks nothing itself: a name that IsValidDatabaseName refuses would be written and then fail on
// reading.
QByteArray FormatSencCatalogue(const SencCatalogue& c)
{
    return QByteArray("SENC 1\nname=") + QByteArray::fromStdString(c.name) +
           "\ncompiled=" + QByteArray::number(static_cast<qint64>(c.compiled)) +
           "\ndataserver=" + QByteArray::fromStdString(c.dataServer) +
           "\ncells=" + QByteArray::number(c.cells) + "\n";
}

std::optional<SencCatalogue> ReadSencDatabase(const QString& folder)
{
    if (folder.isEmpty())
        return std::nullopt;
    const QDir dir(folder);
    QFile file(dir.filePath(kSencCatalogueFile));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the limit is asked for, so a file of 5000 bytes arrives as 4097 and is
    // refused instead of being parsed cut off.
    std::optional<SencCatalogue> c = ParseSencCatalogue(file.read(kMaxCatalogueBytes + 1));
    if (!c || !QFileInfo(dir.filePath(ce::ChartStore::kFileName)).isFile())
        return std::nullopt;
    std::string error;
    // Opened just as a test; the store is closed again at the end of this statement.
    if (!ce::ChartStore::Open(folder, false, &error))
        return std::nullopt;
    return c;
}

bool WriteSencCatalogue(const QString& folder, const SencCatalogue& catalogue)
{
    QSaveFile file(QDir(folder).filePath(kSencCatalogueFile));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(FormatSencCatalogue(catalogue));
    // commit also fails after an earlier write error, so the result of write needs no test of its
    // own.
    return file.commit();
}

// Calls itself for sub-folders. On failure the part already copied stays in `to`, and the caller
// has to remove it.
bool CopyFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    const QDir target(to);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isSymLink())
            continue; // a source never points the copy elsewhere
        const QString out = target.filePath(entry.fileName());
        const bool ok = entry.isDir() ? CopyFolder(entry.filePath(), out) : QFile::copy(entry.filePath(), out);
        if (!ok)
            return false;
    }
    return true;
}

QString AsideFolder(const QString& target, const char* what)
{
    // Hidden, so that listings of the databases never see work in progress.
    const QFileInfo info(target);
    // The leading dot also makes the name invalid for IsValidDatabaseName. The 12 random hex
    // digits keep parallel or abandoned work folders apart.
    return QDir(info.absolutePath()).filePath('.' + info.fileName() + '.' + what + '-' +
                                              QUuid::createUuid().toString(QUuid::Id128).left(12));
}

bool ReplaceFolder(const QString& built, const QString& target, QString* error)
{
    const auto fail = [&](const QString& why) {
        QDir(built).removeRecursively();
        if (error)
            *error = why;
        return false;
    };
    QDir().mkpath(QFileInfo(target).absolutePath());
    QString old;
    if (QFileInfo::exists(target)) {
        old = AsideFolder(target, "old");
        if (!QDir().rename(target, old))
            return fail(QStringLiteral("the installed database cannot be moved aside"));
    }
    // If this rename fails, the old folder goes back under its own name before `built` is removed.
    if (!QDir().rename(built, target)) {
        if (!old.isEmpty())
            QDir().rename(old, target);
        return fail(QStringLiteral("the new database cannot be put in place"));
    }
    // The swap is done by now, so leftovers of the old folder do not make the call fail.
    if (!old.isEmpty())
        QDir(old).removeRecursively();
    return true;
}

} // namespace chartsdk
