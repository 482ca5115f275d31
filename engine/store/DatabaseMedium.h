// A chart database medium of this system (a CD or a folder): the description "CDINFO.TXT" naming the
// database and its edition, the database folder <name>/ as it is installed (chart.sqlite and its catalogue),
// and "SIGNATURE.TXT" with a SHA-256 digest per file of that folder ("<hex> <path relative to the folder>").
//
//   CDINFO.TXT      Name=<database name>
//                   Edition=<edition number>
#pragma once

#include "platform/com/HResult.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ce {

constexpr const char* kMediumInfoFile = "CDINFO.TXT";
constexpr const char* kMediumSignatureFile = "SIGNATURE.TXT";

struct MediumDatabase {
    std::string name;
    std::int32_t edition = 0;
    QString folder; // the database folder on the medium, with a trailing separator
};

// A name that stays one folder name: letters, digits, blanks, '-', '_', '(', ')' and '.', not starting with
// '.', at most 64 characters.
bool IsSafeDatabaseName(const std::string& name);

// The name and edition of a description file (the folder stays empty).
std::optional<MediumDatabase> ReadMediumDescription(const QString& file);

// The database a medium folder describes; none when the description is missing, malformed or names an unsafe
// database.
std::optional<MediumDatabase> ReadMedium(const QString& path);

// Writes the description and the digest list of the medium's database folder (a medium generator's work).
bool WriteMediumDescription(const QString& path, const std::string& name, std::int32_t edition);

// The digest check of the medium's database: S_OK with *valid 1 when every file of the folder is listed with
// its digest and every listed file is there; *valid 0 otherwise. E_INVALIDARG when the path is no folder,
// 0xE0000005 when it holds no medium, S_FALSE when it has no digest list.
HRESULT CheckMediumSignature(const QString& path, std::int32_t* valid);

// Copies the medium's database folder to `destination` (written aside, then renamed), reporting percent done.
// 0xE0000001 bad medium, 0xE0000003 database file missing, 0xE0000009 not enough space, 0xE0000006 a copy
// that failed (nothing is left behind).
HRESULT CopyMediumDatabase(const MediumDatabase& medium, const QString& destination,
                           const std::function<void(std::int32_t percent)>& progress);

} // namespace ce
