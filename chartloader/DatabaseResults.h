// The database administration's results as small numbers, and their words for the operator: the Chart
// Loader's CM-93 page and the set-up program's database pages report the same way.
#pragma once

#include "platform/com/HResult.h"

#include <cstdint>
#include <string>

struct ICDAdmin;

// 0 done, 1 unknown, 2 disk full, 3 path, 4 registry, 5 database file, 6 file system, 7 system.
int DatabaseInstallResult(std::uint32_t code);
// 0 done, 1 unknown or no database, 4 registry, 6 file system, 7 system.
int DatabaseRemoveResult(std::uint32_t code);

// Texts by result number; numbers outside 1..7 read as success.
inline constexpr const char* kInstallResultTexts[8] = {
    "The chart database has been successfully installed.",
    "An unknown error occurred during the installation of the chart database.",
    "There is not enough free disk space on the harddisk to install this chart Database.",
    "The directory name the chart database was to be installed from is invalid (Path error).",
    "An error in the registry information for the chart database prevented the database from being installed "
    "(Registry error).",
    "An error in the chart database on cd-rom prevented the database from being installed (DB file missing "
    "or "
    "corrupted).",
    "A windows file system error occurred during the chart database installation process (Filesystem error).",
    "An unknown Windows error occurred during the chart database installation process (Windows error).",
};

inline constexpr const char* kUpdateResultTexts[8] = {
    "The chart database has been successfully updated.",
    "An unknown error occurred while updating the chart database.",
    "There is not enough free disk space on the harddisk to update this chart database.",
    "The directory name the chart database was to be updated from is invalid (Path error).",
    "An error in the registry information for the chart database prevented the database from being updated "
    "(Registry error).",
    "An error in the chart database on cd-rom prevented the database from being updated (DB file missing or "
    "corrupted).",
    "A windows file system error occurred during the chart database update process (Filesystem error).",
    "An unknown Windows error occurred during the chart database update process (Windows error).",
};

const char* DatabaseResultText(const char* const (&texts)[8], int result);

// The administration's steps both programs take: the database of a medium installed (the first one
// installed becomes the default), or an installed one replaced by the medium's edition.
HRESULT InstallMediumDatabase(ICDAdmin& admin, const std::u16string& medium, bool firstDatabase);
HRESULT UpdateMediumDatabase(ICDAdmin& admin, const std::u16string& medium);
