// Zip archives of one file, as the user data backup archive holds its data file.
#pragma once

#include <QString>

// Makes `zipPath` anew holding the bytes of `filePath` under the name `itemName`, compressed. False when the
// file cannot be read or the archive not written.
bool ZipOneFile(const QString& zipPath, const QString& filePath, const QString& itemName);

// Extracts the item `itemName` of `zipPath` into `targetPath` (the archive's own check of the item's bytes
// included). False when the archive cannot be opened, lacks the item, or its bytes are damaged.
bool UnzipOneFile(const QString& zipPath, const QString& itemName, const QString& targetPath);
