// Edits of a working folder's main ini file, Corvana.ini.
#pragma once

#include "platform/vcl/IniFile.h"

#include <QString>

#include <functional>
#include <string>

namespace demohome {

// Runs `edit` on the main ini of `home`; false with the ini's error in *error when it fails.
bool EditMainIni(const QString& home, std::string* error, const std::function<void(IniFile&)>& edit);

// Puts sensor slot `slot` (from 0) on port `port` with sentence option `sentence`.
void PutSensor(IniFile& ini, int slot, int port, int sentence);

} // namespace demohome
