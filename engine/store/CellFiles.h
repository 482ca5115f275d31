// Where a chart database keeps the files of a cell: the cell files themselves and the picture and text files
// that its objects name (PICREP, TXTDSC, NTXTDS).
#pragma once

#include "platform/com/Variant.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace ce {

// S-57 attributes whose values name files beside the cell.
constexpr std::int32_t kPicrepAttribute = 120; // PICREP, pictures
constexpr std::int32_t kTxtdscAttribute = 158; // TXTDSC, texts
constexpr std::int32_t kNtxtdsAttribute = 304; // NTXTDS, texts in the national language

// The folder of a cell's files in the database folder.
QString StoredCellFolder(const QString& databaseFolder, const std::string& cell);

// True for an attribute whose value names files.
bool NamesFiles(std::int32_t attribute);

// The file names an attribute value names (several separated by ";" or ","): only plain names, which stay in
// the cell's folder, and none that could be taken for a cell file (a three-digit extension).
std::vector<QString> NamedFiles(const Variant& value);

} // namespace ce
