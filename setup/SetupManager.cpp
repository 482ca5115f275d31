// The chart system's registry values and the working folder.
#include "setup/SetupManager.h"

#include "chartloader/DatabaseResults.h"

#include "engine/CDAdminProgressLink.h"
#include "engine/ICDAdmin.h"
#include "platform/com/ClassRegistry.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/Registry.h"

#include <QDir>

// Reads the chart system's folder and identifier from the registry and carries out the work on the
// installed chart databases through the engine's administration. The constructor creates that
// administration only when both registry values are there; without it every database operation
// returns early with its failure state or result. ExamineMedium or SelectInstalledDatabase sets
// InstalledIndex, which the update, default and remove calls then act on. Each change ends in
// AfterChange, which reads the list again but leaves State and InstalledIndex alone, so the caller
// has to examine or select again before the next change.
TSetupManager* SetupManager = nullptr;

namespace {

// Gives an empty text for a missing key or value, a type other than REG_SZ, or a value longer than
// 511 bytes, which the query reports as an error.
QString ReadRegistryText(const char* path, const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char buffer[512] = {};
    // One byte of the zeroed buffer is held back, so the text ends in a zero even when the stored
    // value has none.
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    QString text;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ)
        text = QString::fromLatin1(buffer, static_cast<int>(qstrnlen(buffer, sizeof buffer)));
    RegCloseKey(key);
    return text;
}

} // namespace

TSetupManager::TSetupManager()
{
    workingFolder_ = ProgramFolderPath() + QDir::separator();
    const char* const enumKey = "SOFTWARE\\C-Map\\CM93v3\\Enum";
    chartSystemFolder_ = ReadRegistryText(enumKey, "KeyPath");
    systemId_ = ReadRegistryText(enumKey, "SystemID");
    // An identifier "AB1234" gives "1234"; one without a digit leaves the digits empty.
    for (int i = 0; i < systemId_.size(); ++i) {
        if (systemId_[i].isDigit()) {
            systemIdDigits_ = systemId_.mid(i);
            break;
        }
    }
    if (ChartSystemPresent() && SUCCEEDED(CoCreateInstance(CLSID_CDAdmin, &admin_)) && admin_)
        ReadInstalledDatabases();
    else
        admin_ = nullptr;
}

TSetupManager::~TSetupManager()
{
    // The link was made on *admin_, so it goes before the reference to the administration is
    // released.
    progress_.reset();
}

void TSetupManager::Advise()
{
    if (!admin_ || progress_)
        return;
    // Progress is looked up at each event, so it may be set or replaced after Advise.
    auto link = std::make_unique<CDAdminProgressLink>(*admin_, [this](std::int32_t percent) {
        if (Progress)
            Progress(percent);
    });
    // A link that did not connect is dropped, and a later call tries again.
    if (link->Connected())
        progress_ = std::move(link);
}

namespace {

std::u16string Wide(const std::string& text)
{
    return QString::fromStdString(text).toStdU16String();
}

int ResultOf(HRESULT hr)
{
    return DatabaseInstallResult(static_cast<std::uint32_t>(hr));
}

} // namespace

void TSetupManager::ReadInstalledDatabases()
{
    Installed.clear();
    DefaultIndex = -1;
    std::int32_t count = 0;
    if (!admin_ || FAILED(admin_->GetCount(&count)))
        return;
    std::int32_t current = -1;
    if (FAILED(admin_->GetCurrent(&current)))
        current = -1;
    for (std::int32_t i = 0; i < count; ++i) {
        TSetupDatabase entry;
        std::u16string name;
        // An entry whose name cannot be read is still added, with an empty name: a position in
        // Installed must equal the administration's index, which SetCurrent and RemoveDatabase are
        // given.
        if (SUCCEEDED(admin_->GetName(i, &name)))
            entry.name = QString::fromStdU16String(name).toStdString();
        admin_->GetEdition(i, &entry.edition);
        entry.isDefault = i == current;
        if (entry.isDefault)
            DefaultIndex = i;
        Installed.push_back(entry);
    }
}

// Compares the medium with Installed by name, so that list must be up to date before the call.
void TSetupManager::ExamineMedium()
{
    std::u16string name;
    std::int32_t edition = 0, reserved = 0;
    InstalledIndex = -1;
    if (!admin_ || FAILED(admin_->ExamineMedium(Wide(MediumPath), &name, &edition, &reserved)) ||
        name.empty()) {
        State = -1;
        MediumDatabase.clear();
        MediumEdition = 0;
        return;
    }
    MediumDatabase = QString::fromStdU16String(name).toStdString();
    MediumEdition = edition;
    State = 1;
    for (std::size_t i = 0; i < Installed.size(); ++i) {
        if (Installed[i].name != MediumDatabase)
            continue;
        const std::int32_t installed = Installed[i].edition;
        // With edition 5 installed, a medium of edition 5 gives 2, edition 7 gives 3 and edition 4
        // gives 4.
        State = installed == edition ? 2 : installed < edition ? 3 : 4;
        InstalledIndex = static_cast<std::int32_t>(i);
        break;
    }
}

// When no name matches, MediumDatabase and MediumEdition keep their former values; only State and
// InstalledIndex tell that nothing is selected.
void TSetupManager::SelectInstalledDatabase(const std::string& name)
{
    State = -1;
    InstalledIndex = -1;
    for (std::size_t i = 0; i < Installed.size(); ++i) {
        if (Installed[i].name != name)
            continue;
        State = 2;
        InstalledIndex = static_cast<std::int32_t>(i);
        MediumDatabase = name;
        MediumEdition = Installed[i].edition;
        return;
    }
}

int TSetupManager::InstallDatabase()
{
    if (!admin_)
        return 1;
    const HRESULT hr = InstallMediumDatabase(*admin_, Wide(MediumPath), Installed.empty());
    return AfterChange(hr, ResultOf(hr));
}

int TSetupManager::UpdateDatabase()
{
    if (!admin_ || InstalledIndex < 0)
        return 1;
    const HRESULT hr = UpdateMediumDatabase(*admin_, Wide(MediumPath));
    return AfterChange(hr, ResultOf(hr));
}

int TSetupManager::SetDefaultDatabase()
{
    if (!admin_ || InstalledIndex < 0)
        return 1;
    const HRESULT hr = admin_->SetCurrent(InstalledIndex);
    // Setting the default never fails on the file system.
    const int result = DatabaseRemoveResult(static_cast<std::uint32_t>(hr));
    return AfterChange(hr, result == 6 ? 1 : result);
}

int TSetupManager::RemoveDatabase()
{
    if (!admin_ || InstalledIndex < 0)
        return 1;
    // The administration removes only folders inside the databases root.
    const HRESULT hr = admin_->RemoveDatabase(InstalledIndex);
    return AfterChange(hr, DatabaseRemoveResult(static_cast<std::uint32_t>(hr)));
}

int TSetupManager::AfterChange(HRESULT hr, int failed)
{
    // Only S_OK counts as done; another success code such as S_FALSE also returns `failed` and
    // leaves the list as it was.
    if (hr != S_OK)
        return failed;
    ReadInstalledDatabases();
    return 0;
}
