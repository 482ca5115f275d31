// Registry entries of the chart engine: the databases root folder, the installed databases and the
// presentation libraries of the topics, kept under HKEY_LOCAL_MACHINE as the system reads them.
//
//   SOFTWARE\C-Map\CM93v3                  "IHOGeoDatabasesPath" databases root, trailing separator
//   SOFTWARE\C-Map\CM93v3\Enum             default value: the current (default) database
//   SOFTWARE\C-Map\CM93v3\Databases\<name> "Path" its folder (trailing separator), "Edition" (DWORD)
//   SOFTWARE\C-Map\Topics\{topic}\Pres\<library>   "Name" (palette name), "Path" (folder of <Name>.pal)
#pragma once

#include "platform/com/Guid.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ce {

struct InstalledDatabase {
    std::string name;
    QString folder; // with a trailing separator
    std::int32_t edition = 0;
    bool current = false;
};

struct PresentationLibraryEntry {
    std::string key;  // sub-key name
    std::string name; // "Name" value
    QString path;     // "Path" value
};

class DatabaseRegistry {
public:
    static constexpr const char* kEngineKey = "SOFTWARE\\C-Map\\CM93v3";
    static constexpr const char* kEnumKey = "SOFTWARE\\C-Map\\CM93v3\\Enum";
    static constexpr const char* kDatabasesKey = "SOFTWARE\\C-Map\\CM93v3\\Databases";
    static constexpr const char* kTopicsKey = "SOFTWARE\\C-Map\\Topics";
    static constexpr const char* kRootValue = "IHOGeoDatabasesPath";
    // The chart topic.
    static const GUID kChartTopic;

    // The databases root folder with a trailing separator; <program folder>/Charts/ when unset.
    static QString DatabasesRoot();
    static bool SetDatabasesRoot(const QString& folder);

    // Installed databases, ordered by name.
    static std::vector<InstalledDatabase> List();
    static std::optional<InstalledDatabase> Find(const std::string& name);
    // Registers or updates a database; an empty folder means the root folder + name. The first database
    // installed becomes the current one.
    static bool Install(const std::string& name, const QString& folder, std::int32_t edition);
    // Unregisters a database (its files stay); when it was current, no database is current.
    static bool Remove(const std::string& name);
    static std::string Current();
    static bool SetCurrent(const std::string& name);

    // Presentation libraries of a topic, in key order.
    static std::vector<PresentationLibraryEntry> PresentationLibraries(const GUID& topic);
    // Registers a library under the topic with its "Name" (its palette name, the library's own name such as
    // "CMap"; empty: the library's key) and "Path" (the folder of <Name>.pal).
    static bool RegisterPresentationLibrary(const GUID& topic, const std::string& library,
                                            const QString& palFolder, const std::string& paletteName = {});
    // Registers the "S52" library of the chart topic when it is missing, its palette folder defaulting to
    // <program folder>/Color/.
    static bool EnsureDefaultPresentationLibraries(const QString& palFolder = QString());
};

} // namespace ce
