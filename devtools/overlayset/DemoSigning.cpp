/*
 * Makes a DSA key in memory, signs the cells of an overlay set with it and writes a self-signed
 * certificate with the key's text beside it. GenerateSignedOverlaySet makes the key first, passes
 * its signer to the set's generator and writes the certificate last, so that set and certificate
 * belong to the same key. Signature files and the .PUB file take their key text from one function,
 * which writes public values only. The macro must stand before the OpenSSL headers, which
 * otherwise mark the low-level DSA calls as deprecated.
 */
#define OPENSSL_SUPPRESS_DEPRECATED
#include "devtools/overlayset/DemoSigning.h"
#include "devtools/overlayset/WholeFile.h"

#include "exchangeset/S63FileNames.h"

#include <QDir>

#include <openssl/bn.h>
#include <openssl/dsa.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

namespace overlayset {

namespace {

// The scheme's sizes: p, g and y of 64 bytes, q of 20.
constexpr int kBigSize = 64;
constexpr int kQSize = 20;
// Ten years of 365 days; in seconds 315,360,000, which still fits a 32-bit long.
constexpr long kValidDays = 3650;

// Pads with leading zeros to `size` bytes, so the width is fixed: the value 5 in 20 bytes gives 38
// zeros and "05". The value must fit; SchemeSizes sees to that for the key, and r and s are
// smaller than q.
QByteArray Hex(const BIGNUM* value, int size)
{
    QByteArray bytes(size, '\0');
    BN_bn2binpad(value, reinterpret_cast<unsigned char*>(bytes.data()), size);
    return bytes.toHex().toUpper();
}

// BN_num_bytes leaves out leading zero bytes, so a g or y that happens to be shorter than 64 bytes
// is refused as well.
bool SchemeSizes(const DSA* dsa)
{
    const BIGNUM *p, *q, *g, *y;
    DSA_get0_pqg(dsa, &p, &q, &g);
    DSA_get0_key(dsa, &y, nullptr);
    return BN_num_bytes(p) == kBigSize && BN_num_bytes(q) == kQSize && BN_num_bytes(g) == kBigSize &&
           BN_num_bytes(y) == kBigSize;
}

// The eight lines of the key text, CR LF ended, as a signature file carries it.
QByteArray KeyText(const DSA* dsa)
{
    const BIGNUM *p, *q, *g, *y;
    // The get0 calls lend pointers that stay the key's property and are not freed here.
    DSA_get0_pqg(dsa, &p, &q, &g);
    DSA_get0_key(dsa, &y, nullptr);
    return "// BIG p\r\n" + Hex(p, kBigSize) + "\r\n// BIG q\r\n" + Hex(q, kQSize) + "\r\n// BIG g\r\n" +
           Hex(g, kBigSize) + "\r\n// BIG y\r\n" + Hex(y, kBigSize) + "\r\n";
}

// The "// Signature part R:" block of the key's signature over the SHA-1 of `data`; empty on failure.
QByteArray SignatureBlock(const QByteArray& data, DSA* key)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(data.constData()), static_cast<std::size_t>(data.size()),
         digest);
    // The signature object is owned here and lends r and s, so the text is built before it is
    // freed.
    DSA_SIG* sig = DSA_do_sign(digest, SHA_DIGEST_LENGTH, key);
    if (!sig)
        return {};
    const BIGNUM *r, *s;
    DSA_SIG_get0(sig, &r, &s);
    const QByteArray block = "// Signature part R:\r\n" + Hex(r, kQSize) + "\r\n// Signature part S:\r\n" +
                             Hex(s, kQSize) + "\r\n";
    DSA_SIG_free(sig);
    return block;
}

} // namespace

struct DemoDataServer::Key {
    DSA* dsa = nullptr;
    // DSA_free accepts null, so a key whose making failed halfway can be destroyed too.
    ~Key() { DSA_free(dsa); }
};

DemoDataServer::DemoDataServer(std::unique_ptr<Key> key) : key_(std::move(key)) {}

// Defined here because the unique_ptr needs the complete Key to delete it.
DemoDataServer::~DemoDataServer() = default;

std::unique_ptr<DemoDataServer> DemoDataServer::Make(std::string* error)
{
    // A key of the wrong size leads to a new attempt with new parameters; a failure of the library
    // ends the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto key = std::make_unique<Key>();
        key->dsa = DSA_new();
        if (!key->dsa ||
            DSA_generate_parameters_ex(key->dsa, kBigSize * 8, nullptr, 0, nullptr, nullptr, nullptr) != 1 ||
            DSA_generate_key(key->dsa) != 1)
            break;
        if (SchemeSizes(key->dsa))
            return std::unique_ptr<DemoDataServer>(new DemoDataServer(std::move(key)));
    }
    *error = "no demo data server key could be made";
    return nullptr;
}

CellSigner DemoDataServer::Signer() const
{
    DSA* dsa = key_->dsa;
    // The signer holds a bare pointer to the key, so it must not be used after the server is gone.
    return [dsa](const std::string& cell, const QByteArray& bytes) -> SignatureFile {
        // The cell's signature by the data server, the server's signature of its own key text, that text.
        const QByteArray keyText = KeyText(dsa);
        const QByteArray cellSignature = SignatureBlock(bytes, dsa),
                         keySignature = SignatureBlock(keyText, dsa);
        // An empty result tells the caller that signing failed.
        if (cellSignature.isEmpty() || keySignature.isEmpty())
            return {};
        return {CellToSignatureName(cell) + ".000", cellSignature + keySignature + keyText};
    };
}

bool DemoDataServer::WriteCertificate(const QString& folder, std::string* error) const
{
    if (!QDir().mkpath(folder)) {
        *error = "cannot create " + folder.toStdString();
        return false;
    }
    EVP_PKEY* pkey = EVP_PKEY_new();
    X509* cert = X509_new();
    // The assignment below takes over one reference, so an extra one is taken for it and the
    // server keeps its own. If either object is null, no reference is taken.
    bool ok = pkey && cert && DSA_up_ref(key_->dsa) == 1;
    if (ok && EVP_PKEY_assign_DSA(pkey, key_->dsa) != 1) {
        // The failed assignment did not take the extra reference, so it is given back.
        DSA_free(key_->dsa);
        ok = false;
    }
    QByteArray der;
    if (ok) {
        // X.509 counts versions from zero, so 2 means version 3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a day ago, so a clock some hours behind still accepts it.
        X509_gmtime_adj(X509_getm_notBefore(cert), -86400);
        X509_gmtime_adj(X509_getm_notAfter(cert), kValidDays * 86400);
        X509_set_pubkey(cert, pkey);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(
            name, "CN", MBSTRING_ASC,
            reinterpret_cast<const unsigned char*>("Demo data server - not for navigation"), -1, -1, 0);
        // Issuer and subject are the same, which makes the certificate self-signed. The signature
        // covers all these fields, so signing comes after them.
        X509_set_issuer_name(cert, name);
        unsigned char* bytes = nullptr;
        // With a null pointer i2d_X509 allocates the buffer itself, to be released with
        // OPENSSL_free. A failed signature gives -1 and leaves `der` empty.
        const int length = X509_sign(cert, pkey, EVP_sha256()) != 0 ? i2d_X509(cert, &bytes) : -1;
        if (length > 0)
            der = QByteArray(reinterpret_cast<const char*>(bytes), length);
        OPENSSL_free(bytes);
    }
    // Both calls accept null, so each way through the steps above ends here.
    X509_free(cert);
    EVP_PKEY_free(pkey);
    if (der.isEmpty()) {
        *error = "the demo certificate could not be made";
        return false;
    }
    const QDir dir(folder);
    const QString base = QString::fromLatin1(kDemoCertificateName);
    return WriteWholeFile(dir.filePath(base + ".CRT"), der, error) &&
           WriteWholeFile(dir.filePath(base + ".PUB"), KeyText(key_->dsa), error);
}

// `options` is a copy, so the signer set below does not reach the caller's own options and outlive
// the server.
bool GenerateSignedOverlaySet(const std::string& setFolder, const QString& certificateFolder,
                              std::string* error, SetOptions options)
{
    const std::unique_ptr<DemoDataServer> server = DemoDataServer::Make(error);
    if (!server)
        return false;
    options.signer = server->Signer();
    return GenerateOverlaySet(setFolder, error, options) &&
           server->WriteCertificate(certificateFolder, error);
}

} // namespace overlayset
