// The CM-93 v3 database set-up over the database administration component.
#include "chartloader/SetupManager.h"

#include "chartloader/DatabaseResults.h"
#include "common/SystemUtils.h"
#include "engine/CDAdminProgressLink.h"
#include "engine/ICDAdmin.h"
#include "exchangeset/LoadProgress.h"
#include "platform/com/ClassRegistry.h"

#include <QDir>
#include <QString>
#include <QTime>

#include <atomic>

namespace {

// Tracks the installed databases and one medium, and changes the databases through the
// administration component. The constructor reads the registry, creates the component and lists
// what is installed. ExamineMedium compares the medium with that list and sets InstalledIndex,
// which UpdateDatabase and RemoveDatabase require. Each successful change reads the list again.
// Without the component the operations return 1, and the reading methods have nothing to read.
std::u16string Wide(const std::string& text)
{
    return QString::fromStdString(text).toStdU16String();
}

// The last reported event, process-wide.
std::atomic<int> lastPercent{-1};
// Shared by all SetupManager objects. No clock second equals -1, so the first event passes the
// filter.
std::atomic<int> lastSecond{-1};

} // namespace

std::string SetupManager::SystemNumberOf(const std::string& systemId)
{
    // Keeps everything from the first digit on, letters included: "AB12C" gives "12C".
    const std::size_t digit = systemId.find_first_of("0123456789");
    return digit == std::string::npos ? std::string() : systemId.substr(digit);
}

SetupManager::SetupManager()
{
    WorkingFolder = QDir::currentPath().toStdString() + "/";
    ReadRegistryString(KeyPath, "SOFTWARE\\C-Map\\CM93v3\\Enum", "KeyPath");
    ReadRegistryString(SystemID, "SOFTWARE\\C-Map\\CM93v3\\Enum", "SystemID");
    SystemNumber = SystemNumberOf(SystemID);
    Configured = !KeyPath.empty() && !SystemID.empty();
    if (Configured && SUCCEEDED(CoCreateInstance(CLSID_CDAdmin, &admin_)) && admin_)
        ReadInstalledDatabases();
    else
        admin_ = nullptr;
}

SetupManager::~SetupManager()
{
    // The progress link was built on a reference to the component, so it is released before the
    // component is.
    progress_.reset();
    admin_ = nullptr;
}

void SetupManager::Advise()
{
    if (!Configured || !admin_ || progress_)
        return;
    // The events come on the copying thread.
    auto link = std::make_unique<CDAdminProgressLink>(
        *admin_, [this](std::int32_t percent) { ReportProgress(percent); });
    // A link that did not connect is dropped, which leaves progress_ empty and lets a later Advise
    // try again.
    if (link->Connected())
        progress_ = std::move(link);
}

void SetupManager::ReadInstalledDatabases()
{
    if (!Configured || !admin_)
        return;
    Installed.clear();
    std::int32_t count = 0;
    if (FAILED(admin_->GetCount(&count)))
        return;
    // -1 equals no index, so if the current database cannot be read no entry is marked as current.
    std::int32_t current = -1;
    if (FAILED(admin_->GetCurrent(&current)))
        current = -1;
    TSetupDatabase entry;
    for (std::int32_t i = 0; i < count; ++i) {
        std::u16string name;
        if (SUCCEEDED(admin_->GetName(i, &name)))
            entry.Name = QString::fromStdU16String(name).toStdString();
        std::int32_t edition = 0;
        if (SUCCEEDED(admin_->GetEdition(i, &edition)))
            entry.Edition = edition;
        entry.Current = i == current;
        if (entry.Current)
            CurrentIndex = i;
        if (entry.Name == "World")
            WorldInstalled = true;
        Installed.push_back(entry);
    }
    if (!Installed.empty())
        AnyDatabaseInstalled = true;
}

void SetupManager::ExamineMedium()
{
    std::u16string name;
    std::int32_t edition = 0, reserved = 0;
    // An empty name counts as no medium, even when the call succeeds. The fields are then reset so
    // that nothing from an earlier medium remains.
    if (!admin_ || FAILED(admin_->ExamineMedium(Wide(MediumPath), &name, &edition, &reserved)) ||
        name.empty()) {
        State = -1;
        Found = false;
        InstalledIndex = -1;
        MediumDatabase.clear();
        MediumEdition = 0;
        return;
    }
    Found = true;
    State = 1;
    InstalledIndex = -1;
    MediumDatabase = QString::fromStdU16String(name).toStdString();
    MediumEdition = edition;
    for (std::size_t i = 0; i < Installed.size(); ++i) {
        if (Installed[i].Name != MediumDatabase)
            continue;
        // With edition 5 on the medium, an installed edition 5 gives 2, an installed 6 gives 4
        // (the medium is older) and an installed 4 gives 3 (the medium is newer).
        State = Installed[i].Edition == MediumEdition ? 2 : Installed[i].Edition > MediumEdition ? 4 : 3;
        InstalledIndex = static_cast<std::int32_t>(i);
        break;
    }
}

int SetupManager::SignatureResult(HRESULT hr, std::int32_t valid)
{
    // S_OK only says that the check ran; valid holds its verdict. S_FALSE is a success code too,
    // so the codes are compared exactly and not with SUCCEEDED.
    if (hr == S_OK)
        return valid != 0 ? 0 : 9;
    if (hr == E_INVALIDARG || hr == CDADMIN_E_SIGNATUREPATH)
        return 3;
    if (hr == CDADMIN_E_SYSTEM)
        return 7;
    if (hr == S_FALSE)
        return 10;
    return 9;
}

int SetupManager::InstallResult(HRESULT hr)
{
    return DatabaseInstallResult(static_cast<std::uint32_t>(hr));
}

int SetupManager::RemoveResult(HRESULT hr)
{
    return DatabaseRemoveResult(static_cast<std::uint32_t>(hr));
}

int SetupManager::CheckSignature()
{
    try {
        if (!admin_)
            return 1;
        std::int32_t valid = 0;
        const HRESULT hr = admin_->CheckSignature(Wide(MediumPath), &valid);
        return SignatureResult(hr, valid);
    } catch (...) {
        return 1;
    }
}

int SetupManager::InstallDatabase()
{
    if (!admin_)
        return 1;
    // The last argument tells the installation whether no database is installed yet, so Installed
    // must be up to date.
    const HRESULT hr = InstallMediumDatabase(*admin_, Wide(MediumPath), Installed.empty());
    // Anything but S_OK, other success codes included, is turned into a result number, and the
    // list is not read again.
    if (hr != S_OK)
        return InstallResult(hr);
    ReadInstalledDatabases();
    return 0;
}

int SetupManager::UpdateDatabase()
{
    // The index only shows that the medium's database is installed; it is not passed to the
    // update. It dates from the last ExamineMedium, so it is checked against the present list.
    if (!admin_ || InstalledIndex < 0 || InstalledIndex >= static_cast<std::int32_t>(Installed.size()))
        return 1;
    const HRESULT hr = UpdateMediumDatabase(*admin_, Wide(MediumPath));
    if (hr != S_OK)
        return InstallResult(hr);
    ReadInstalledDatabases();
    return 0;
}

int SetupManager::RemoveDatabase()
{
    if (!admin_ || InstalledIndex < 0 || InstalledIndex >= static_cast<std::int32_t>(Installed.size()))
        return 1;
    // The index fits the component's own numbering because Installed is filled in order from 0.
    const HRESULT hr = admin_->RemoveDatabase(InstalledIndex);
    if (hr != S_OK)
        return RemoveResult(hr);
    ReadInstalledDatabases();
    return 0;
}

void SetupManager::ReportProgress(std::int32_t percent)
{
    ReportProgressAt(percent, QTime::currentTime().second());
}

void SetupManager::ReportProgressAt(std::int32_t percent, int second)
{
    // An unchanged percentage gets through once a second: 40 reported twice in second 12 is
    // written once, and again in second 13.
    if (percent == lastPercent && second == lastSecond)
        return;
    lastPercent = percent;
    lastSecond = second;
    if (!progressData)
        return;
    std::string step;
    {
        // The text is copied under the lock and the lock released before Set, so the load thread
        // need not wait for Set to change the step.
        std::lock_guard hold(StepLock);
        step = StepText;
    }
    progressData->Set(percent, 100, "Jeppesen database", step);
}
