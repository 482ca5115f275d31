// Files the generators write whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace overlayset {

// Writes `bytes` as the file at `path`, replacing it only once all are written; false with the reason in
// *error when that fails.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, std::string* error);

} // namespace overlayset
