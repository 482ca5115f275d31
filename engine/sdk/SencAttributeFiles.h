// The files that features' attributes name (texts and pictures of an exchange set) are kept in the folder
// "Files" of the built database and read back as datasets by their names.
#pragma once

#include "engine/sdk/IGdbFeatures.h"

#include <QString>

#include <string>

namespace chartsdk {

inline constexpr const char* kAttributeFilesFolder = "Files";
// Largest attribute file kept and read.
inline constexpr qint64 kMaxAttributeFileBytes = 16 * 1024 * 1024;

// A plain file name: letters, digits, '_', '-' and '.', not starting with '.', at most 64 characters.
bool IsAttributeFileName(const QString& name);
// Copies the text and picture files (.TXT, .TIF, .TIFF in any letter case) found under `sourceFolder` into
// `database`/Files. Files with unsafe names or over the size limit are left out; false when a copy fails.
bool CopyAttributeFiles(const QString& sourceFolder, const QString& database);
// The attribute file `name` of the database at `database` as a dataset with one reference, or null when
// the name is unsafe or the file is missing, unreadable or too big.
sdk::gdb::IDataset* NewAttributeFileDataset(const QString& database, const std::string& name);

} // namespace chartsdk
