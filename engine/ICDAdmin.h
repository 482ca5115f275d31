// The installed chart databases: their names, editions and folders, the default one, and the installing,
// updating and removing of databases from a medium (a folder holding a database).
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <string>

struct ICDAdminEvents;

// Failures of the administration, beside E_INVALIDARG.
constexpr HRESULT CDADMIN_E_INVALIDPATH = static_cast<HRESULT>(0xE0000001u);
constexpr HRESULT CDADMIN_E_REGISTRY = static_cast<HRESULT>(0xE0000002u);
constexpr HRESULT CDADMIN_E_DATABASEFILE =
    static_cast<HRESULT>(0xE0000003u); // missing or damaged on the medium
constexpr HRESULT CDADMIN_E_SIGNATUREPATH = static_cast<HRESULT>(0xE0000005u);
constexpr HRESULT CDADMIN_E_FILESYSTEM = static_cast<HRESULT>(0xE0000006u);
constexpr HRESULT CDADMIN_E_SYSTEM = static_cast<HRESULT>(0xE0000008u);
constexpr HRESULT CDADMIN_E_DISKFULL = static_cast<HRESULT>(0xE0000009u);

// Indices run from 0 to count - 1; an index outside gives E_INVALIDARG.
struct ICDAdmin : IUnknown {
    static constexpr const IID& iid = IID_ICDAdmin;

    virtual HRESULT GetCount(std::int32_t* count) = 0;
    virtual HRESULT GetName(std::int32_t index, std::u16string* name) = 0;
    // The edition of a database; shown after its name when 2 or more.
    virtual HRESULT GetEdition(std::int32_t index, std::int32_t* edition) = 0;
    // Index of the default (current) database; -1 when there is none.
    virtual HRESULT GetCurrent(std::int32_t* index) = 0;
    virtual HRESULT SetCurrent(std::int32_t index) = 0;
    // The database on a medium: its name and edition (reserved: 0). A failure or an empty name: none there.
    virtual HRESULT ExamineMedium(const std::u16string& path, std::u16string* name, std::int32_t* edition,
                                  std::int32_t* reserved) = 0;
    // Replaces an installed database by the copy CopyFromMedium made (its result text); options 0.
    virtual HRESULT UpdateDatabase(const std::u16string& copied, std::int32_t options) = 0;
    virtual HRESULT RemoveDatabase(std::int32_t index) = 0;
    // Copies the database of a medium into the database root (options 0), reporting progress to the advised
    // sinks; *copied names the copy for UpdateDatabase (a new database is installed at once).
    virtual HRESULT CopyFromMedium(const std::u16string& path, std::int32_t options,
                                   std::u16string* copied) = 0;
    // The folder of a database, ending with a separator.
    virtual HRESULT GetFolder(std::int32_t index, std::u16string* folder) = 0;
    // Checks the signature of the database on a medium: *valid non-zero when valid. S_FALSE when the check
    // cannot be made.
    virtual HRESULT CheckSignature(const std::u16string& path, std::int32_t* valid) = 0;
    // Progress sinks (one reference kept each); Unadvise with an unknown cookie gives CONNECT_E_NOCONNECTION.
    virtual HRESULT Advise(ICDAdminEvents* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
    // Writes the status of the installed databases (their cells with edition, update and scale) to a file;
    // a folder that cannot be written gives a failure.
    virtual HRESULT ExportStatus(const std::u16string& path)
    {
        (void)path;
        return E_NOTIMPL;
    }
};
