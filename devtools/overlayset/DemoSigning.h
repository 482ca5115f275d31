// The demo data server: a DSA key made when the demo overlay is written (never stored), which signs the
// overlay's cells as a data server signs an exchange set and certifies its own key. Its certificate is
// trusted only where it is installed on purpose (the demo working folder); anywhere else the signed set is as
// unknown as any other.
#pragma once

#include "devtools/overlayset/OverlaySet.h"

#include <QString>

#include <memory>
#include <string>

namespace overlayset {

// Name of the demo data server's certificate ("<name>.CRT" with its key text "<name>.PUB").
inline constexpr const char* kDemoCertificateName = "XXDEMO";

class DemoDataServer {
public:
    // A fresh key; null with `error` set when none can be made.
    static std::unique_ptr<DemoDataServer> Make(std::string* error);
    ~DemoDataServer();
    DemoDataServer(const DemoDataServer&) = delete;
    DemoDataServer& operator=(const DemoDataServer&) = delete;

    // Signs every cell of a set written with these options.
    CellSigner Signer() const;
    // Writes "<folder>/XXDEMO.CRT" (the key certified by itself) and "<folder>/XXDEMO.PUB" (its key text).
    bool WriteCertificate(const QString& folder, std::string* error) const;

private:
    struct Key;
    explicit DemoDataServer(std::unique_ptr<Key> key);
    std::unique_ptr<Key> key_;
};

// Writes the demo set signed by a fresh demo data server into `setFolder` and its certificate into
// `certificateFolder`. False with a reason.
bool GenerateSignedOverlaySet(const std::string& setFolder, const QString& certificateFolder,
                              std::string* error, SetOptions options = {});

} // namespace overlayset
