// Registry entries of the chart engine.
#include "engine/store/DatabaseRegistry.h"

#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/Registry.h"

#include <QDir>

#include <algorithm>

namespace ce {

const GUID DatabaseRegistry::kChartTopic =
    MakeGuid(0x4C0D7C80, 0xBE95, 0x11D2, {0x8D, 0x71, 0x00, 0x80, 0x48, 0xC2, 0x19, 0xD3});

namespace {

// An open key, closed on scope exit.
class Key {
public:
    // Each Key is meant for one Open or Create: a second call would overwrite h_ without closing
    // the first handle.
    Key() = default;
    ~Key()
    {
        if (h_)
            RegCloseKey(h_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // Read access is the default; Remove asks for KEY_ALL_ACCESS because it deletes a subkey
    // through the handle.
    bool Open(const std::string& path, REGSAM access = KEY_READ)
    {
        return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &h_) == ERROR_SUCCESS;
    }
    // RegCreateKeyExA opens the key if it already exists, so Install and SetDatabasesRoot use the
    // same path for a first write and for an update.
    bool Create(const std::string& path)
    {
        return RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &h_, nullptr) == ERROR_SUCCESS;
    }
    HKEY get() const { return h_; }

    // Asks for the size first, then fetches the data. A null name reads the key's default value,
    // which is how Current gets its answer. REG_EXPAND_SZ text is returned with its variables
    // unexpanded.
    std::optional<std::string> String(const char* name) const
    {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(h_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return std::nullopt;
        std::string data(size, '\0');
        if (size && RegQueryValueExA(h_, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
                        ERROR_SUCCESS)
            return std::nullopt;
        data.resize(std::min<std::size_t>(size, data.size()));
        // The stored size normally counts the terminating zero, so "S52" arrives as 4 bytes and is
        // cut back to 3; otherwise comparisons with plain strings would fail.
        while (!data.empty() && data.back() == '\0')
            data.pop_back();
        return data;
    }
    // A value of another type or one longer than 4 bytes gives nullopt, so callers choose their
    // own default.
    std::optional<DWORD> Dword(const char* name) const
    {
        DWORD type = 0, value = 0, size = sizeof value;
        if (RegQueryValueExA(h_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
                ERROR_SUCCESS ||
            type != REG_DWORD)
            return std::nullopt;
        return value;
    }
    bool SetString(const char* name, const std::string& value)
    {
        // The size passed must include the terminating zero, hence the + 1.
        return RegSetValueExA(h_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    }
    bool SetDword(const char* name, DWORD value)
    {
        return RegSetValueExA(h_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
               ERROR_SUCCESS;
    }
    // Registry key names have at most 255 characters, so the buffer holds the longest one and its
    // terminator. `size` is set again on each pass because the call replaces it with the length of
    // the name it returned.
    std::vector<std::string> SubKeys() const
    {
        std::vector<std::string> out;
        for (DWORD i = 0;; ++i) {
            char name[256];
            DWORD size = sizeof name;
            if (RegEnumKeyExA(h_, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            out.emplace_back(name, size);
        }
        return out;
    }

private:
    HKEY h_ = nullptr;
};

// An empty folder stays empty; adding a separator would turn it into the root of the drive.
QString WithTrailingSeparator(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith('/') && !folder.endsWith('\\'))
        folder += '/';
    return folder;
}

std::string DatabaseKey(const std::string& name)
{
    return std::string(DatabaseRegistry::kDatabasesKey) + "\\" + name;
}

std::string PresKey(const GUID& topic)
{
    return std::string(DatabaseRegistry::kTopicsKey) + "\\" + topic.ToString() + "\\Pres";
}

// The name becomes one component of a key path: an empty one would address the parent key, and a
// backslash would reach into a nested key. Registry key names end at 255 characters.
bool ValidName(const std::string& name)
{
    return !name.empty() && name.size() < 256 && name.find('\\') == std::string::npos;
}

} // namespace

// A missing key, a missing value and an empty value all lead to the program folder default, which
// is computed on each call and not written back.
QString DatabaseRegistry::DatabasesRoot()
{
    Key key;
    if (key.Open(kEngineKey))
        if (auto v = key.String(kRootValue); v && !v->empty())
            return WithTrailingSeparator(FromCp1252(*v));
    return WithTrailingSeparator(QDir(ProgramFolderPath()).filePath(QStringLiteral("Charts")));
}

bool DatabaseRegistry::SetDatabasesRoot(const QString& folder)
{
    Key key;
    return key.Create(kEngineKey) && key.SetString(kRootValue, ToCp1252(WithTrailingSeparator(folder)));
}

// Empty both when nothing was ever stored and when the current database was cleared.
std::string DatabaseRegistry::Current()
{
    Key key;
    if (!key.Open(kEnumKey))
        return {};
    return key.String(nullptr).value_or(std::string());
}

// The empty name is let through without a lookup because it means "no current database"; other
// names must be installed.
bool DatabaseRegistry::SetCurrent(const std::string& name)
{
    if (!name.empty() && !Find(name))
        return false;
    Key key;
    return key.Create(kEnumKey) && key.SetString(nullptr, name);
}

// Sorting gives a fixed order independent of registry enumeration. InstalledDatabases addresses
// entries by their position in this list, so changing the order changes what its indexes mean.
std::vector<InstalledDatabase> DatabaseRegistry::List()
{
    std::vector<InstalledDatabase> out;
    Key key;
    if (!key.Open(kDatabasesKey))
        return out;
    for (const std::string& name : key.SubKeys())
        if (auto d = Find(name))
            out.push_back(*d);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

// Only the key itself has to exist. Without a "Path" the folder falls back to the root plus the
// name, and without an "Edition" the edition is 0.
std::optional<InstalledDatabase> DatabaseRegistry::Find(const std::string& name)
{
    if (!ValidName(name))
        return std::nullopt;
    Key key;
    if (!key.Open(DatabaseKey(name)))
        return std::nullopt;
    InstalledDatabase d;
    d.name = name;
    const auto path = key.String("Path");
    d.folder = path && !path->empty() ? WithTrailingSeparator(FromCp1252(*path))
                                      : WithTrailingSeparator(DatabasesRoot() + QString::fromStdString(name));
    d.edition = static_cast<std::int32_t>(key.Dword("Edition").value_or(0));
    d.current = Current() == name;
    return d;
}

bool DatabaseRegistry::Install(const std::string& name, const QString& folder, std::int32_t edition)
{
    if (!ValidName(name))
        return false;
    // Must be read before the key is created, since afterwards the list would already contain the
    // new database.
    const bool first = List().empty();
    Key key;
    const QString path = folder.isEmpty() ? DatabasesRoot() + FromCp1252(name) : folder;
    if (!key.Create(DatabaseKey(name)) || !key.SetString("Path", ToCp1252(WithTrailingSeparator(path))) ||
        !key.SetDword("Edition", static_cast<DWORD>(edition)))
        return false;
    // With no database before and no current one, SetCurrent runs and finds the key just written.
    // If "A" was already installed when "B" is added, `first` is false and the current database
    // stays as it was.
    return !first || !Current().empty() || SetCurrent(name);
}

bool DatabaseRegistry::Remove(const std::string& name)
{
    if (!Find(name))
        return false;
    Key parent;
    // RegDeleteKeyA deletes a key only when it has no subkeys, so a database entry must hold
    // nothing but values.
    if (!parent.Open(kDatabasesKey, KEY_ALL_ACCESS) ||
        RegDeleteKeyA(parent.get(), name.c_str()) != ERROR_SUCCESS)
        return false;
    if (Current() == name)
        SetCurrent(std::string());
    return true;
}

// A library key that cannot be opened is skipped, but one lacking "Name" or "Path" is still listed
// with that field empty.
std::vector<PresentationLibraryEntry> DatabaseRegistry::PresentationLibraries(const GUID& topic)
{
    std::vector<PresentationLibraryEntry> out;
    Key pres;
    if (!pres.Open(PresKey(topic)))
        return out;
    for (const std::string& sub : pres.SubKeys()) {
        Key lib;
        if (!lib.Open(PresKey(topic) + "\\" + sub))
            continue;
        PresentationLibraryEntry e;
        e.key = sub;
        e.name = lib.String("Name").value_or(std::string());
        e.path = FromCp1252(lib.String("Path").value_or(std::string()));
        out.push_back(std::move(e));
    }
    return out;
}

bool DatabaseRegistry::RegisterPresentationLibrary(const GUID& topic, const std::string& library,
                                                   const QString& palFolder, const std::string& paletteName)
{
    const std::string name = paletteName.empty() ? library : paletteName;
    if (!ValidName(library) || !ValidName(name))
        return false;
    Key lib;
    return lib.Create(PresKey(topic) + "\\" + library) && lib.SetString("Name", name) &&
           lib.SetString("Path", ToCp1252(WithTrailingSeparator(palFolder)));
}

// The test is on the "Name" value and not on the key, so a library under another key that uses the
// S52 palette counts as present. An existing entry keeps its path even when `palFolder` is given.
bool DatabaseRegistry::EnsureDefaultPresentationLibraries(const QString& palFolder)
{
    for (const auto& e : PresentationLibraries(kChartTopic))
        if (e.name == "S52")
            return true;
    const QString folder =
        palFolder.isEmpty() ? QDir(ProgramFolderPath()).filePath(QStringLiteral("Color")) : palFolder;
    return RegisterPresentationLibrary(kChartTopic, "S52", folder);
}

} // namespace ce
