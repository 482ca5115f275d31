// The demo folder's information overlay: the generated overlay set built by the SDK's SENC builder into
// the "AIO" database of the geodatabase root, as the SENC install leaves it.
#pragma once

#include <QString>

#include <string>

namespace demohome {

// Installs the overlay unless an "AIO" database is there already. `home` must be the program folder in
// force (CORVI3_HOME). False with `error` set when the set cannot be written or built.
bool InstallOverlay(const QString& home, std::string* error);

} // namespace demohome
