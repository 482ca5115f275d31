/*
 * Generates a signed overlay set in a scratch folder, puts its certificate into the certificate
 * store and builds the set into the "AIO" database. The steps share state on disk: the store is
 * filled first, and the set's signature is then judged with the keys loaded from it. The store and
 * the geodatabase root are looked up without `home`, which is merely checked to be a folder there.
 * A separate step imports chart cells as a second database and selects it in Corvana.ini in place
 * of the demo one.
 */
#include "devtools/demohome/DemoOverlay.h"

#include "devtools/demohome/DemoHome.h"
#include "devtools/demohome/DemoMainIni.h"
#include "devtools/overlayset/DemoSigning.h"
#include "devtools/overlayset/WholeFile.h"
#include "engine/sdk/ISENCBuilder.h"
#include "engine/sdk/SdkConfiguration.h"
#include "engine/sdk/SdkGlue.h"
#include "engine/sdk/SdkHolders.h"
#include "engine/sdk/SencDatabase.h"
#include "engine/store/DatabaseRegistry.h"
#include "exchangeset/S63Manager.h"
#include "exchangeset/S63Utils.h"
#include "platform/vcl/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace demohome {

namespace {

// QSaveFile replaces `to` at commit, so a failed read or write leaves a file already there as it
// was.
bool CopyAside(const QString& from, const QString& to, std::string* error)
{
    QFile in(from);
    QSaveFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 ||
        !out.commit()) {
        *error = "cannot copy " + from.toStdString() + " to " + to.toStdString();
        return false;
    }
    return true;
}

// A mark file of the store: the certificate's CRC, eight digits.
bool WriteMark(const QString& path, std::uint32_t crc, std::string* error)
{
    return overlayset::WriteWholeFile(path, QByteArray::fromStdString(CRC32ToText(crc)), error);
}

} // namespace

bool TrustCertificate(const QString& home, const QString& certificate, std::string* error)
{
    const QFileInfo crt(certificate);
    if (!QFileInfo(home).isDir() || !crt.isFile()) {
        *error = "no certificate " + certificate.toStdString();
        return false;
    }
    // The store's path does not depend on the argument `home`, so a folder other than the one in
    // force would pass the check above while the files go elsewhere.
    const QString store = QString::fromStdString(S63Manager::CertificateFolder());
    // Stored names are upper case whatever the source's: demo.crt with demo.PUB beside it becomes
    // DEMO.CRT and DEMO.TXT, with the marks DEMO.LOADED and DEMO.TRUSTED.
    const QString base = crt.completeBaseName().toUpper();
    if (store.isEmpty() || !QDir().mkpath(store)) {
        *error = "no certificate store in " + home.toStdString();
        return false;
    }
    const QDir dir(store);
    const QString stored = dir.filePath(base + ".CRT");
    if (!CopyAside(crt.absoluteFilePath(), stored, error))
        return false;
    const QString keyText = crt.dir().filePath(crt.completeBaseName() + ".PUB");
    if (QFileInfo(keyText).isFile() && !CopyAside(keyText, dir.filePath(base + ".TXT"), error))
        return false;
    // The CRC starts from all ones and is taken over the stored copy, so the marks describe the
    // bytes the store really holds.
    std::uint32_t crc = 0xFFFFFFFFu;
    if (FileCRC32(crc, stored.toStdString()) < 0) {
        *error = "cannot read " + stored.toStdString();
        return false;
    }
    // Both marks hold the same CRC, so a certificate replaced under the same name needs both
    // written again.
    if (!WriteMark(dir.filePath(base + ".LOADED"), crc, error) ||
        !WriteMark(dir.filePath(base + ".TRUSTED"), crc, error))
        return false;
    // A fresh manager loads the certificate by its base name, which shows that the files just
    // written can be used from the store.
    S63Manager manager;
    if (manager.LoadCertificate(base.toStdString()) < 0) {
        *error = "the certificate " + base.toStdString() + " is not usable";
        return false;
    }
    return true;
}

bool InstallOverlaySet(const QString& home, const QString& setFolder, std::string* error)
{
    const QString root = chartsdk::GeodatabaseRoot();
    if (root.isEmpty() || !QFileInfo(home).isDir()) {
        *error = "no geodatabase root for " + home.toStdString();
        return false;
    }
    // The store's keys, the scheme administrator's first, and the set read as the loader reads an overlay.
    S63Manager manager;
    // The medium is tied to its manager and the keys are loaded before Read, since the signer
    // flags tested below are looked at straight after it.
    manager.medium.owner = &manager;
    manager.LoadCertificate("IHO");
    std::string certificateErrors;
    manager.LoadCertificates(certificateErrors);
    S63_CD& medium = manager.medium;
    if (medium.Read(setFolder.toStdString(), false, true, false) < 0 || !medium.isAIO) {
        *error = setFolder.toStdString() + " is not an overlay set";
        return false;
    }
    // Either signer is enough: the scheme administrator or a data server known from the store.
    // This check stands before the builder, so a refused set never reaches the database.
    if (!medium.signedByIho && !medium.signedByKnownDs) {
        *error = "the overlay set is not signed by a trusted certificate";
        return false;
    }
    sdk::SDKRefPtr<sdk::gdb::senc::ISENCBuilder> builder;
    if (sdk::CreateSENCBuilder(&builder) != 0 || !builder.Get()) {
        *error = "the SENC builder is not available";
        return false;
    }
    // The builder is given pointers taken from these holders, so they are named locals that live
    // until the call returns.
    const auto name = sdk::SDKStringHandler::FromText("AIO");
    const auto source = sdk::SDKStringHandler::FromText(setFolder.toStdString());
    const auto to = sdk::SDKStringHandler::FromText(QDir(root).filePath(QStringLiteral("AIO")).toStdString());
    const auto storage = sdk::SDKStringHandler::FromText(chartsdk::EncStorageRoot().toStdString());
    const auto certificates = sdk::SDKStringHandler::FromText(S63Manager::CertificateFolder());
    const SDKResult r = builder->BuildExchangeSetEnc(name.GetPtr(), source.GetPtr(), to.GetPtr(),
                                                     storage.GetPtr(), certificates.GetPtr());
    if (r != 0) {
        *error = "the overlay set was not built (SDK result " + std::to_string(r) + ")";
        return false;
    }
    return true;
}

bool InstallOverlay(const QString& home, std::string* error, const overlayset::SetOptions& options)
{
    const QString root = chartsdk::GeodatabaseRoot();
    if (root.isEmpty() || !QFileInfo(home).isDir()) {
        *error = "no geodatabase root for " + home.toStdString();
        return false;
    }
    // A readable "AIO" database ends the call with success: no new set or certificate is made, and
    // `options` has no effect.
    if (chartsdk::ReadSencDatabase(QDir(root).filePath(QStringLiteral("AIO"))))
        return true;
    // The scratch folder is deleted when this function returns, so the build has to finish here;
    // the certificate lives on as the store's copy.
    QTemporaryDir scratch;
    if (!scratch.isValid() ||
        !overlayset::GenerateSignedOverlaySet(scratch.filePath("set").toStdString(),
                                              scratch.filePath("certificate"), error, options)) {
        // The generator's own message is kept; the general one serves when the scratch folder is
        // invalid, as the generator is then not run.
        if (error->empty())
            *error = "cannot write the overlay set";
        return false;
    }
    const QString certificate = QDir(scratch.filePath("certificate"))
                                    .filePath(QString::fromLatin1(overlayset::kDemoCertificateName) + ".CRT");
    // The certificate goes first, because the set is signed with it and would be refused while the
    // store lacks it.
    return TrustCertificate(home, certificate, error) &&
           InstallOverlaySet(home, scratch.filePath("set"), error);
}

bool ChartsAsOverlayDatabase(const QString& home, const QString& chartsDir, std::string* error)
{
    const QDir dir(home);
    const QString folder =
        dir.filePath(QStringLiteral("Charts/") + QString::fromLatin1(kOverlayChartDatabase));
    // An existing folder counts as imported, whatever `chartsDir` holds now; registration below is
    // still repeated on every call.
    if (!QFileInfo::exists(folder) && !ImportCells(folder, chartsDir, error))
        return false;
    if (!ce::DatabaseRegistry::Install(kOverlayChartDatabase, folder, 1)) {
        *error = "cannot register the overlay's chart database";
        return false;
    }
    // The selection changes last, after import and registration have succeeded, so a failure in
    // either leaves the demo database selected.
    return EditMainIni(home, error, [](IniFile& corvana) {
        corvana.WriteBool("SelectedChartDBs", kDemoDatabase, false);
        corvana.WriteBool("SelectedChartDBs", kOverlayChartDatabase, true);
    });
}

} // namespace demohome
