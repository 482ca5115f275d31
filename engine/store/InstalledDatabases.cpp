// The installed-database administration object over the registry entries of the chart databases.
#include "engine/store/InstalledDatabases.h"

#include "engine/ICDAdmin.h"
#include "engine/ICDAdminEvents.h"
#include "engine/store/DatabaseMedium.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/store/DatabaseStatusFile.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionList.h"

#include <QDir>
#include <QFileInfo>

#include <QString>

#include <vector>

namespace {

// Holds no list of its own: each call reads the registry again, and an index is a position in the
// name-ordered list of that moment. Installing or removing a database can therefore shift the
// indexes a client already holds.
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
        return EntryField(index, name, [](const ce::InstalledDatabase& e) {
            return QString::fromStdString(e.name).toStdU16String();
        });
    }
    HRESULT GetEdition(std::int32_t index, std::int32_t* edition) override
    {
        return EntryField(index, edition, [](const ce::InstalledDatabase& e) { return e.edition; });
    }
    HRESULT GetCurrent(std::int32_t* index) override
    {
        if (!index)
            return E_POINTER;
        // Having no current database is not an error: the index is then -1 with S_OK.
        const std::vector<ce::InstalledDatabase> list = ce::DatabaseRegistry::List();
        *index = -1;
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
        return ce::DatabaseRegistry::SetCurrent(entry.name) ? S_OK : CDADMIN_E_REGISTRY;
    }
    HRESULT GetFolder(std::int32_t index, std::u16string* folder) override
    {
        return EntryField(index, folder,
                          [](const ce::InstalledDatabase& e) { return e.folder.toStdU16String(); });
    }
    // Unregisters the database and deletes its folder when it lies in the databases root.
    HRESULT RemoveDatabase(std::int32_t index) override
    {
        // The entry is copied out first because its folder is still needed after Remove has
        // deleted the registry key.
        ce::InstalledDatabase entry;
        if (!At(index, &entry))
            return E_INVALIDARG;
        // Unregistering comes first, so a delete that fails halfway leaves stray files but no
        // registered database pointing at them.
        if (!ce::DatabaseRegistry::Remove(entry.name))
            return CDADMIN_E_REGISTRY;
        // A folder outside the root is left on disk and the call still succeeds.
        if (InsideRoot(entry.folder) && !QDir(entry.folder).removeRecursively())
            return CDADMIN_E_FILESYSTEM;
        return S_OK;
    }
    HRESULT ExamineMedium(const std::u16string& path, std::u16string* name, std::int32_t* edition,
                          std::int32_t* reserved) override
    {
        if (!name || !edition)
            return E_POINTER;
        // Cleared before the medium is read, so a failed call leaves an empty name and edition 0.
        // `reserved` may be null, unlike the other two.
        name->clear();
        *edition = 0;
        if (reserved)
            *reserved = 0;
        const std::optional<ce::MediumDatabase> medium = ce::ReadMedium(QString::fromStdU16String(path));
        if (!medium)
            return E_FAIL;
        *name = QString::fromStdString(medium->name).toStdU16String();
        *edition = medium->edition;
        return S_OK;
    }
    // A new database is copied into the root and registered at once; an installed one is staged beside its
    // folder for UpdateDatabase.
    HRESULT CopyFromMedium(const std::u16string& path, std::int32_t, std::u16string* copied) override
    {
        if (!copied)
            return E_POINTER;
        copied->clear();
        const std::optional<ce::MediumDatabase> medium = ce::ReadMedium(QString::fromStdU16String(path));
        if (!medium)
            return CDADMIN_E_INVALIDPATH;
        const QString root = ce::DatabaseRegistry::DatabasesRoot();
        const std::optional<ce::InstalledDatabase> installed = ce::DatabaseRegistry::Find(medium->name);
        // With the root C:/Charts/ and a medium named World, the target is C:/Charts/World for a
        // new database and C:/Charts/World.update for an installed one, whose folder stays
        // untouched during the copy.
        const QString target = root + QString::fromStdString(medium->name) + (installed ? ".update" : "");
        // Clears an earlier staged copy, or an unregistered folder of the same name, so that its
        // files do not mix with the new ones.
        if (installed || QFileInfo::exists(target))
            QDir(target).removeRecursively();
        const HRESULT hr = ce::CopyMediumDatabase(*medium, target, [this](std::int32_t percent) {
            sinks_.Fire([percent](ICDAdminEvents* sink) { sink->OnProgress(percent); });
        });
        if (FAILED(hr))
            return hr;
        // UpdateDatabase is given only the staged path and reads the name and edition from this
        // description, which lies beside the database folder on the medium and is not part of the
        // copy.
        if (installed) {
            // The edition travels with the staged copy.
            if (!QFile::copy(QString::fromStdU16String(path) + "/" + ce::kMediumInfoFile,
                             target + "/" + ce::kMediumInfoFile)) {
                // Without its description the staged folder could not be installed later, so it is
                // removed.
                QDir(target).removeRecursively();
                return CDADMIN_E_FILESYSTEM;
            }
        } else if (!ce::DatabaseRegistry::Install(medium->name, target + '/', medium->edition)) {
            QDir(target).removeRecursively();
            return CDADMIN_E_REGISTRY;
        }
        *copied = target.toStdU16String();
        return S_OK;
    }
    // Puts a staged copy in place of the installed folder; the old one goes only once the new one is there.
    HRESULT UpdateDatabase(const std::u16string& copied, std::int32_t) override
    {
        // Cleaning drops a trailing separator and resolves "..", so that the suffix and root tests
        // below see the real last component.
        const QString staged = QDir::cleanPath(QString::fromStdU16String(copied));
        // The folder is going to be renamed, so only a path with the staging suffix inside the
        // databases root is accepted.
        if (!staged.endsWith(QLatin1String(".update")) || !InsideRoot(staged + '/'))
            return CDADMIN_E_INVALIDPATH;
        const QString info = staged + "/" + ce::kMediumInfoFile;
        const std::optional<ce::MediumDatabase> medium = ce::ReadMediumDescription(info);
        if (!medium)
            return CDADMIN_E_DATABASEFILE;
        const std::optional<ce::InstalledDatabase> installed = ce::DatabaseRegistry::Find(medium->name);
        if (!installed)
            return CDADMIN_E_REGISTRY;
        // Name and edition are already held in `medium`; the description serves only the staging
        // and does not belong in the installed folder.
        QFile::remove(info);
        const QString folder = QDir::cleanPath(installed->folder), old = folder + QStringLiteral(".old");
        // A leftover .old folder would make the rename below fail, because QDir::rename does not
        // replace an existing folder.
        QDir(old).removeRecursively();
        // A missing installed folder is accepted: there is nothing to set aside and the staged
        // copy simply takes its place.
        if (QFileInfo::exists(folder) && !QDir().rename(folder, old))
            return CDADMIN_E_FILESYSTEM;
        if (!QDir().rename(staged, folder)) {
            // Moves the previous folder back so that the registered path holds a database again.
            QDir().rename(old, folder);
            return CDADMIN_E_FILESYSTEM;
        }
        // The name and folder stay the same; this call mainly records the new edition. The old
        // folder is deleted only after it succeeds.
        if (!ce::DatabaseRegistry::Install(medium->name, folder + '/', medium->edition))
            return CDADMIN_E_REGISTRY;
        QDir(old).removeRecursively();
        return S_OK;
    }
    HRESULT CheckSignature(const std::u16string& path, std::int32_t* valid) override
    {
        return ce::CheckMediumSignature(QString::fromStdU16String(path), valid);
    }
    HRESULT Advise(ICDAdminEvents* sink, std::uint32_t* cookie) override { return sinks_.AdviseSink(sink, cookie); }
    HRESULT Unadvise(std::uint32_t cookie) override { return sinks_.Unadvise(cookie); }
    HRESULT ExportStatus(const std::u16string& path) override
    {
        return ce::WriteDatabaseStatusFile(QString::fromStdU16String(path), ce::DatabaseRegistry::List())
                   ? S_OK
                   : CDADMIN_E_FILESYSTEM;
    }

private:
    // Both sides end in '/', so C:/ChartsOld does not count as inside C:/Charts. The root itself
    // is excluded, since RemoveDatabase would otherwise delete all the databases in it.
    static bool InsideRoot(const QString& folder)
    {
        const QString root = QDir::cleanPath(ce::DatabaseRegistry::DatabasesRoot()) + '/';
        const QString clean = QDir::cleanPath(folder) + '/';
        return clean.startsWith(root) && clean != root;
    }
    ConnectionList<ICDAdminEvents> sinks_;

    // False for a negative index or one past the end, with `entry` left unchanged.
    static bool At(std::int32_t index, ce::InstalledDatabase* entry)
    {
        const std::vector<ce::InstalledDatabase> list = ce::DatabaseRegistry::List();
        if (index < 0 || index >= static_cast<std::int32_t>(list.size()))
            return false;
        *entry = list[static_cast<std::size_t>(index)];
        return true;
    }
    // What `field` reads of the entry at `index`, into `out`.
    template <class T, class Field> static HRESULT EntryField(std::int32_t index, T* out, Field field)
    {
        ce::InstalledDatabase entry;
        // The pointer is tested before the index, so a null `out` gives E_POINTER even when the
        // index is wrong too.
        if (!out)
            return E_POINTER;
        if (!At(index, &entry))
            return E_INVALIDARG;
        *out = field(entry);
        return S_OK;
    }
};

} // namespace

// Makes the object creatable through CLSID_CDAdmin, so it has to run before a client asks the
// class registry for it.
void RegisterInstalledDatabasesClass()
{
    RegisterClassFactory(CLSID_CDAdmin, &InstalledDatabases::CreateInstance);
}
