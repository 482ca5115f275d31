// Texts that tell the operator which part of the program folder is missing.
#include "chartlibrary/MissingFiles.h"

#include "engine/store/DatabaseRegistry.h"
#include "platform/win/Cp1252.h"
#include "platform/win/Registry.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

// The registry is a file on disk here, so the messages can name its path. They are narrow strings,
// hence the conversion to code page 1252.
std::string RegistryFileText()
{
    return ToCp1252(QDir::toNativeSeparators(RegistryFilePath()));
}

std::string FolderText(const QString& folder)
{
    return ToCp1252(QDir::toNativeSeparators(folder));
}

} // namespace

// Meant for after an attempt to open a database has failed: it tries none itself, and tells the
// two cases apart by whether the list is empty.
std::string NoChartDatabaseDetail()
{
    if (!ce::DatabaseRegistry::List().empty())
        return "None of the chart databases registered in " + RegistryFileText() + " could be opened.";
    return "No chart database is registered in " + RegistryFileText() + ".";
}

std::string ChartDatabaseFailureDetail(const std::string& name)
{
    const std::optional<ce::InstalledDatabase> found = ce::DatabaseRegistry::Find(name);
    if (!found)
        return "The chart database " + name + " is not registered in " + RegistryFileText() + ".";
    std::string text = "The chart database " + name + " registered in " + RegistryFileText() +
                       " cannot be opened from " + FolderText(found->folder);
    // A plain file standing at the folder's path also gets the "does not exist" ending, since only
    // a directory passes the test.
    text += QFileInfo(found->folder).isDir() ? "." : ": the folder does not exist.";
    return text;
}

std::string ChartRegistryProblems()
{
    const std::vector<ce::InstalledDatabase> databases = ce::DatabaseRegistry::List();
    // With no database registered the result is empty, as if nothing were missing;
    // NoChartDatabaseDetail words that case.
    if (databases.empty())
        return {};
    std::vector<std::string> lines;
    const std::string key = std::string("HKEY_LOCAL_MACHINE\\") + ce::DatabaseRegistry::kEnumKey;
    const std::string current = ce::DatabaseRegistry::Current();
    // One line at most about the current database: either no name is stored, or the stored name is
    // not among those registered.
    if (current.empty())
        lines.push_back("The current chart database is missing (key " + key + ", default value).");
    else if (!ce::DatabaseRegistry::Find(current))
        lines.push_back("The current chart database " + current + " (key " + key + ") is not registered.");
    // Folders are checked for existence only; a folder that exists but holds a damaged database
    // adds no line.
    for (const ce::InstalledDatabase& d : databases)
        if (!QFileInfo(d.folder).isDir())
            lines.push_back("The folder " + FolderText(d.folder) + " of the chart database " + d.name +
                            " does not exist.");
    const std::vector<ce::PresentationLibraryEntry> libraries =
        ce::DatabaseRegistry::PresentationLibraries(ce::DatabaseRegistry::kChartTopic);
    // An empty list adds this one line, and the loop below then has nothing to check.
    if (libraries.empty())
        lines.push_back("No chart presentation library is registered (key HKEY_LOCAL_MACHINE\\" +
                        std::string(ce::DatabaseRegistry::kTopicsKey) + "\\" +
                        ce::DatabaseRegistry::kChartTopic.ToString() + "\\Pres): charts cannot be drawn.");
    // An entry without a path is reported like a missing folder, with the path left blank in the
    // line.
    for (const ce::PresentationLibraryEntry& e : libraries)
        if (e.path.isEmpty() || !QFileInfo(e.path).isDir())
            lines.push_back("The palette folder " + FolderText(e.path) + " of the presentation library " +
                            e.key + " does not exist.");
    if (lines.empty())
        return {};
    // The heading is added only once there is a line to put under it, so callers can test the
    // result for empty.
    std::string text = "The chart registry " + RegistryFileText() + " is incomplete (it may be cut short):";
    for (const std::string& line : lines)
        text += "\n" + line;
    return text;
}

QString MissingProgramFolderText(const QString& folder)
{
    // The folder goes in after the text is put together, in place of %1 and with the platform's
    // own separators.
    return QStringLiteral(
               "The program folder %1 does not exist.\nSet CORVI3_HOME to the folder that holds the "
               "program's files, or install the program there.")
        .arg(QDir::toNativeSeparators(folder));
}
