// The demo folder's information overlay, installed the way an operator gets it: the demo data server's
// certificate trusted in this program folder's certificate store (as "Load Certificate" and "Trust Selected"
// on the loader's Certificates page leave it), the overlay set read and authenticated as the loader reads it,
// and built by the SDK's SENC builder into the "AIO" database of the geodatabase root.
#pragma once

#include "devtools/overlayset/OverlaySet.h"

#include <QString>

#include <string>

namespace demohome {

// Puts the certificate file `certificate` (a .CRT, with its key text "<base>.PUB" beside it when there is
// one) into the program folder's certificate store, loaded and trusted. `home` must be the program folder in
// force (CORVI3_HOME). False with `error` set.
bool TrustCertificate(const QString& home, const QString& certificate, std::string* error);

// Builds the overlay set in `setFolder` into the "AIO" database when its cells are signed by a certificate
// the program folder's store trusts; a set signed otherwise, or not at all, is refused. False with `error`
// set.
bool InstallOverlaySet(const QString& home, const QString& setFolder, std::string* error);

// Installs the generated overlay unless an "AIO" database is there already: the set signed by a demo data
// server made for this call, whose certificate is trusted in this program folder only. `options` may add
// notices (their signer is the demo data server's).
bool InstallOverlay(const QString& home, std::string* error, const overlayset::SetOptions& options = {});

// The chart database the overlay's layer is offered over: the demo cells are imported again as this database,
// chosen instead of the demo database, so that the operator can switch the overlay on in the "Layers" dialog.
inline constexpr const char* kOverlayChartDatabase = "CAES";

// Imports the cells of `chartsDir` as `kOverlayChartDatabase` and selects it in place of the demo database.
// `home` must be the program folder in force (CORVI3_HOME). False with `error` set.
bool ChartsAsOverlayDatabase(const QString& home, const QString& chartsDir, std::string* error);

} // namespace demohome
