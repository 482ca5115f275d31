#include "devtools/demohome/DemoOverlay.h"

#include "devtools/overlayset/OverlaySet.h"
#include "platform/chartsdk/SdkConfiguration.h"
#include "platform/chartsdk/SdkGlue.h"
#include "platform/chartsdk/SdkHolders.h"
#include "platform/chartsdk/ISENCBuilder.h"
#include "platform/chartsdk/SencDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace demohome {

bool InstallOverlay(const QString& home, std::string* error)
{
    const QString root = chartsdk::GeodatabaseRoot();
    const QString target = QDir(root).filePath(QStringLiteral("AIO"));
    if (root.isEmpty() || !QFileInfo(home).isDir()) {
        *error = "no geodatabase root for " + home.toStdString();
        return false;
    }
    if (chartsdk::ReadSencDatabase(target))
        return true;
    QTemporaryDir scratch;
    if (!scratch.isValid() || !overlayset::GenerateOverlaySet(scratch.filePath("set").toStdString(), error)) {
        if (error->empty())
            *error = "cannot write the overlay set";
        return false;
    }
    sdk::SDKRefPtr<sdk::gdb::senc::ISENCBuilder> builder;
    if (sdk::CreateSENCBuilder(&builder) != 0 || !builder.Get()) {
        *error = "the SENC builder is not available";
        return false;
    }
    const auto name = sdk::SDKStringHandler::FromText("AIO");
    const auto source = sdk::SDKStringHandler::FromText(scratch.filePath("set").toStdString());
    const auto to = sdk::SDKStringHandler::FromText(target.toStdString());
    const auto storage = sdk::SDKStringHandler::FromText(chartsdk::EncStorageRoot().toStdString());
    const auto certificates = sdk::SDKStringHandler::Empty();
    const SDKResult r = builder->BuildExchangeSetEnc(name.GetPtr(), source.GetPtr(), to.GetPtr(), storage.GetPtr(),
                                                     certificates.GetPtr());
    if (r != 0) {
        *error = "the overlay set was not built (SDK result " + std::to_string(r) + ")";
        return false;
    }
    return true;
}

} // namespace demohome
