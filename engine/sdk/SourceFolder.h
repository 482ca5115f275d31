// What a build reads from a source folder: an exchange set (CATALOG.031 with its cells, each checked
// against the catalogue's CRC) or a plain folder of S-57 encoded cells, in the folder or its ENC_ROOT;
// chart sticks (ENC_ROOT beside INFO, a ready SENC database under INFO/SENC); the data-server code of the
// set's serial file.
#pragma once

#include "engine/sdk/SdkTypes.h"

#include <QString>

#include <string>
#include <vector>

namespace chartsdk {

struct SourceCell {
    QString file;
    std::string crc; // the catalogue's CRC of the file, "" when it gives none
};

struct SourceSet {
    QString folder;    // where the cells are
    QString catalogue; // CATALOG.031, "" for a plain folder
    bool overlay = false; // an information-overlay set (SERIAL.AIO beside it)
    std::vector<QString> cells;         // base cells (their updates beside them), then lone updates
    std::vector<SourceCell> catalogued; // every cell file CATALOG.031 lists
};

// The folder holding the set: `folder` when it has CATALOG.031 or cells, else its ENC_ROOT when that
// has; "" when neither.
QString ExchangeSetFolder(const QString& folder);
// Reads the set at ExchangeSetFolder(folder). kNotFound when there is none or it holds no cell, or a
// catalogued file is missing; kWrongFormat for a damaged catalogue. `problem` says what was wrong.
SDKResult ReadSourceSet(const QString& folder, SourceSet& set, std::string& problem);
// The catalogued files whose content does not match their CRC.
std::vector<QString> CrcMismatches(const SourceSet& set);

// Two characters of SERIAL.ENC / SERIAL.AIO in the folder or its parent, "??" for a set of cells without
// one, "" when the folder holds no set.
std::string DataServerCode(const QString& folder);

// Stick layout: "ENC_ROOT" with cells beside "INFO"; "INFO/SENC" holding a SENC database.
QString StickEncRoot(const QString& folder);  // "" when not a stick's ENC data
QString StickSencFolder(const QString& folder); // "" when no SENC database there

// A folder given by a caller: '\' separators become '/', a trailing separator is dropped.
QString NormalisedFolder(const std::string& path);

} // namespace chartsdk
