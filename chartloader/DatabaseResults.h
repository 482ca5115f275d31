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
extern const char* const kInstallResultTexts[8];
extern const char* const kUpdateResultTexts[8];
const char* DatabaseResultText(const char* const (&texts)[8], int result);

// The administration's steps both programs take: the database of a medium installed (the first one
// installed becomes the default), or an installed one replaced by the medium's edition.
HRESULT InstallMediumDatabase(ICDAdmin& admin, const std::u16string& medium, bool firstDatabase);
HRESULT UpdateMediumDatabase(ICDAdmin& admin, const std::u16string& medium);
