// The installed-database administration object over the registry entries of the chart databases.
#include "platform/chartengine/store/InstalledDatabases.h"

#include "platform/chartengine/ICDAdmin.h"
#include "platform/chartengine/store/DatabaseRegistry.h"
#include "platform/chartengine/store/DatabaseStatusFile.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"

#include <QString>

#include <vector>

namespace {

// Answers questions about the installed chart databases and changes them through
// ce::DatabaseRegistry, addressing each by its position in the registry's list. The object keeps
// no list of its own: each call that needs one reads it afresh, so an index is only meaningful
// while the list stays the same between calls. Methods taking an index resolve it through At, then
// either copy a field out or hand the entry's name to the registry, which works by name. Calls for
// installing from a medium and for events answer E_NOTIMPL.
class InstalledDatabases final : public ComObject<InstalledDatabases, ICDAdmin> {
public:
    HRESULT GetCount(std::int32_t* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<std::int32_t>(ce::DatabaseRegistry::List().size());
        return S_OK;
    }
    HRESULT GetName(std::int32_t index, std::u16string* name) override
    {
        ce::InstalledDatabase entry;
        // The pointer is tested before the index, so a null name with a bad index gives E_POINTER;
        // on either error nothing is written.
        if (!name)
            return E_POINTER;
        if (!At(index, &entry))
            return E_INVALIDARG;
        *name = QString::fromStdString(entry.name).toStdU16String();
        return S_OK;
    }
    HRESULT GetEdition(std::int32_t index, std::int32_t* edition) override
    {
        ce::InstalledDatabase entry;
        if (!edition)
            return E_POINTER;
        if (!At(index, &entry))
            return E_INVALIDARG;
        *edition = entry.edition;
        return S_OK;
    }
    HRESULT GetCurrent(std::int32_t* index) override
    {
        if (!index)
            return E_POINTER;
        const std::vector<ce::InstalledDatabase> list = ce::DatabaseRegistry::List();
        *index = -1;
        // Without a break the last entry marked current wins; when none is marked the index stays
        // -1 and the call still returns S_OK.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].current)
                *index = static_cast<std::int32_t>(i);
        return S_OK;
    }
    HRESULT SetCurrent(std::int32_t index) override
    {
        ce::InstalledDatabase entry;
        if (!At(index, &entry))
            return E_INVALIDARG;
        // A bad index has already given E_INVALIDARG, so CDADMIN_E_REGISTRY means the registry
        // refused a listed database.
        return ce::DatabaseRegistry::SetCurrent(entry.name) ? S_OK : CDADMIN_E_REGISTRY;
    }
    HRESULT GetFolder(std::int32_t index, std::u16string* folder) override
    {
        ce::InstalledDatabase entry;
        if (!folder)
            return E_POINTER;
        if (!At(index, &entry))
            return E_INVALIDARG;
        *folder = entry.folder.toStdU16String();
        return S_OK;
    }
    HRESULT RemoveDatabase(std::int32_t index) override
    {
        ce::InstalledDatabase entry;
        if (!At(index, &entry))
            return E_INVALIDARG;
        return ce::DatabaseRegistry::Remove(entry.name) ? S_OK : CDADMIN_E_REGISTRY;
    }
    HRESULT ExamineMedium(const std::u16string&, std::u16string*, std::int32_t*, std::int32_t*) override
    {
        return E_NOTIMPL;
    }
    HRESULT UpdateDatabase(const std::u16string&, std::int32_t) override { return E_NOTIMPL; }
    HRESULT CopyFromMedium(const std::u16string&, std::int32_t, std::u16string*) override
    {
        return E_NOTIMPL;
    }
    HRESULT CheckSignature(const std::u16string&, std::int32_t*) override { return S_FALSE; }
    HRESULT Advise(ICDAdminEvents*, std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT Unadvise(std::uint32_t) override { return E_NOTIMPL; }
    HRESULT ExportStatus(const std::u16string& path) override
    {
        // The list is read at the moment of the export, so the file reflects the registry as it is
        // now.
        return ce::WriteDatabaseStatusFile(QString::fromStdU16String(path), ce::DatabaseRegistry::List())
                   ? S_OK
                   : CDADMIN_E_FILESYSTEM;
    }

private:
    // Copies the entry out, because the list it comes from is gone on return; on false *entry is
    // left untouched.
    static bool At(std::int32_t index, ce::InstalledDatabase* entry)
    {
        const std::vector<ce::InstalledDatabase> list = ce::DatabaseRegistry::List();
        // With three databases 0 to 2 pass, while -1 and 3 fail; an empty list rejects every
        // index.
        if (index < 0 || index >= static_cast<std::int32_t>(list.size()))
            return false;
        *entry = list[static_cast<std::size_t>(index)];
        return true;
    }
};

} // namespace

void RegisterInstalledDatabasesClass()
{
    // Only the address of the creating function is handed over; no object is made here.
    RegisterClassFactory(CLSID_CDAdmin, &InstalledDatabases::CreateInstance);
}
