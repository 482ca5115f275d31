// A CM-93 v3 database medium of this system: <folder>/<name>/ a chart database of the given cells,
// CDINFO.TXT naming it and its edition, SIGNATURE.TXT with the digests of its files.
#pragma once

#include <QString>

#include <string>

namespace cm93medium {

// Writes the medium into `folder` (an existing database of that name there is replaced). False with `error`
// set when the name is unsafe, the cells cannot be imported or a file cannot be written.
bool Make(const QString& folder, const std::string& name, int edition, const QString& chartsDir,
          std::string* error);

} // namespace cm93medium
