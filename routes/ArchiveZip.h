// Zip archives of one file, as the user data backup archive holds its data file.
#pragma once

#include <QString>

#include <cstdint>

// The most a data file unpacked from an archive may hold. A station's user data come to a few megabytes;
// a received archive can claim anything, and the import reads the data file whole.
constexpr std::int64_t kMaxArchiveDataBytes = std::int64_t(64) << 20;

// Makes `zipPath` anew holding the bytes of `filePath` under the name `itemName`, compressed. False when the
// file cannot be read or the archive not written.
bool ZipOneFile(const QString& zipPath, const QString& filePath, const QString& itemName);

// Extracts the item `itemName` of `zipPath` into `targetPath` (the archive's own check of the item's bytes
// included). False when the archive cannot be opened, lacks the item, its bytes are damaged or more than
// `maxBytes`; nothing is left at `targetPath` then.
bool UnzipOneFile(const QString& zipPath, const QString& itemName, const QString& targetPath,
                  std::int64_t maxBytes = kMaxArchiveDataBytes);
