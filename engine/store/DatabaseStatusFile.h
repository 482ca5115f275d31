// The status file of the installed chart databases: per database its edition, folder and whether it is
// the default one, then one line per chart cell with its edition, update number, issue and update dates and
// compilation scale. An ini-style text file, written aside and renamed.
#pragma once

#include "engine/store/DatabaseRegistry.h"

#include <QString>

#include <vector>

namespace ce {

// False when the file cannot be written (its folder missing or read-only).
bool WriteDatabaseStatusFile(const QString& path, const std::vector<InstalledDatabase>& databases);

} // namespace ce
