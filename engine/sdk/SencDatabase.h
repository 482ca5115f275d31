// A SENC database: a folder holding a chart database of our engine and the root catalogue file "root.cat"
// with the database's name, compile time, data-server code and cell count:
//
//   SENC 1
//   name=AIO
//   compiled=1781000000000        (SDK time)
//   dataserver=XX
//   cells=4
#pragma once

#include "engine/sdk/SdkTypes.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace chartsdk {

constexpr const char* kSencCatalogueFile = "root.cat";

struct SencCatalogue {
    std::string name; // 1..64 printable ASCII characters, no path separators, not starting with '.'
    SDKTime compiled = 0;
    std::string dataServer; // "" or two characters
    std::int32_t cells = 0;
};

// Nothing for a text that is not a whole, valid catalogue.
std::optional<SencCatalogue> ParseSencCatalogue(const QByteArray& bytes);
QByteArray FormatSencCatalogue(const SencCatalogue& catalogue);
bool IsValidDatabaseName(const std::string& name);

// The catalogue of the database at `folder`; nothing unless the folder holds a valid catalogue and a
// chart database that opens.
std::optional<SencCatalogue> ReadSencDatabase(const QString& folder);
bool WriteSencCatalogue(const QString& folder, const SencCatalogue& catalogue);

// Copies the folder's files and sub-folders into `to` (which must not exist). False on the first failure.
bool CopyFolder(const QString& from, const QString& to);
// Puts the finished folder `built` in place of `target`: the old target is moved aside first and removed
// after; on failure the old target is put back and `built` removed.
bool ReplaceFolder(const QString& built, const QString& target, QString* error);
// A fresh hidden sibling folder for work on `target` (".<name>.<what>-XXXXXXXXXXXX").
QString AsideFolder(const QString& target, const char* what);

} // namespace chartsdk
