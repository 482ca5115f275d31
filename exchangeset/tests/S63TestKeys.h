// Test keys, certificates and signature files of the S-63 scheme, made with libcrypto.
#pragma once

#define OPENSSL_SUPPRESS_DEPRECATED
#include "exchangeset/S63Keys.h"

#include <openssl/bn.h>
#include <openssl/dsa.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace s63test {

struct DsaDeleter {
    void operator()(DSA* d) const { DSA_free(d); }
};
using DsaPtr = std::unique_ptr<DSA, DsaDeleter>;

inline std::string Hex(const BIGNUM* value, int size)
{
    unsigned char bytes[128];
    BN_bn2binpad(value, bytes, size);
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// A 512-bit DSA key whose p, g and y fill 64 bytes (the scheme's sizes), or, with `paramsOf`, a key on the
// parameters of another key whose y has (`leadingZeroY`) or has not a leading zero byte.
inline DsaPtr MakeKey(const DSA* paramsOf = nullptr, bool leadingZeroY = false)
{
    for (int attempt = 0; attempt < 5000; ++attempt) {
        if (paramsOf) {
            DsaPtr dsa(DSAparams_dup(paramsOf));
            const BIGNUM *p, *q, *g;
            DSA_get0_pqg(dsa.get(), &p, &q, &g);
            BIGNUM* x = BN_new();
            BIGNUM* y = BN_new();
            BN_CTX* ctx = BN_CTX_new();
            BN_rand_range(x, q);
            BN_mod_exp(y, g, x, p, ctx);
            BN_CTX_free(ctx);
            const bool full = BN_num_bytes(y) == 64;
            DSA_set0_key(dsa.get(), y, x);
            if (full != leadingZeroY && !BN_is_zero(x))
                return dsa;
            continue;
        }
        DsaPtr dsa(DSA_new());
        if (DSA_generate_parameters_ex(dsa.get(), 512, nullptr, 0, nullptr, nullptr, nullptr) != 1 ||
            DSA_generate_key(dsa.get()) != 1)
            throw std::runtime_error("DSA key");
        const BIGNUM *p, *q, *g, *y;
        DSA_get0_pqg(dsa.get(), &p, &q, &g);
        DSA_get0_key(dsa.get(), &y, nullptr);
        if (BN_num_bytes(p) == 64 && BN_num_bytes(q) == 20 && BN_num_bytes(g) == 64 && BN_num_bytes(y) == 64)
            return dsa;
    }
    throw std::runtime_error("no key of the scheme's sizes");
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The eight lines of the key text, CR LF ended.
inline std::string KeyText(const DSA* dsa)
{
    const BIGNUM *p, *q, *g, *y;
    DSA_get0_pqg(dsa, &p, &q, &g);
    DSA_get0_key(dsa, &y, nullptr);
    return "// BIG p\r\n" + Hex(p, 64) + "\r\n// BIG q\r\n" + Hex(q, 20) + "\r\n// BIG g\r\n" + Hex(g, 64) +
           "\r\n// BIG y\r\n" + Hex(y, 64) + "\r\n";
}

inline S63_PublicKey PublicKeyOf(const DSA* dsa)
{
    const BIGNUM *p, *q, *g, *y;
    DSA_get0_pqg(dsa, &p, &q, &g);
    DSA_get0_key(dsa, &y, nullptr);
    S63_PublicKey key;
    HexTextToBytes(Hex(p, 64), key.p);
    HexTextToBytes(Hex(q, 20), key.q);
    HexTextToBytes(Hex(g, 64), key.g);
    HexTextToBytes(Hex(y, 64), key.y);
    key.loaded = true;
    return key;
}

// "// Signature part R:" ... block of `signer`'s signature over the SHA-1 of `data`.
inline std::string SignatureBlock(const std::string& data, DSA* signer)
{
    unsigned char digest[20];
    SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    DSA_SIG* sig = DSA_do_sign(digest, 20, signer);
    const BIGNUM *r, *s;
    DSA_SIG_get0(sig, &r, &s);
    std::string block =
        "// Signature part R:\r\n" + Hex(r, 20) + "\r\n// Signature part S:\r\n" + Hex(s, 20) + "\r\n";
    DSA_SIG_free(sig);
    return block;
}

// Signature file of a cell: the data server's signature of the cell, the certifier's signature of the data
// server's key text, and that key text.
inline void WriteSignatureFile(const std::string& path, const std::string& cellPath, DSA* dataServer,
                               DSA* certifier)
{
    const std::string keyText = KeyText(dataServer);
    WriteFile(path,
              SignatureBlock(ReadFile(cellPath), dataServer) + SignatureBlock(keyText, certifier) + keyText);
}

struct PKeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

inline EVP_PKEY* WrapDsa(DSA* dsa)
{
    EVP_PKEY* pkey = EVP_PKEY_new();
    DSA_up_ref(dsa);
    EVP_PKEY_assign_DSA(pkey, dsa);
    return pkey;
}

// DER certificate of `subject`'s key (any key type), signed by `issuer`, valid from `fromDays` to `toDays`
// relative to now.
inline void WriteCertificate(const std::string& path, EVP_PKEY* subject, EVP_PKEY* issuer, long fromDays = -1,
                             long toDays = 365)
{
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), fromDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), toDays * 86400);
    X509_set_pubkey(cert, subject);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Test"), -1,
                               -1, 0);
    X509_set_issuer_name(cert, name);
    if (X509_sign(cert, issuer, EVP_sha256()) == 0)
        throw std::runtime_error("certificate signing");
    unsigned char* der = nullptr;
    const int length = i2d_X509(cert, &der);
    WriteFile(path, std::string(reinterpret_cast<char*>(der), static_cast<std::size_t>(length)));
    OPENSSL_free(der);
    X509_free(cert);
}

inline void WriteDsaCertificate(const std::string& path, DSA* subject, DSA* issuer, long fromDays = -1,
                                long toDays = 365)
{
    std::unique_ptr<EVP_PKEY, PKeyDeleter> s(WrapDsa(subject)), i(WrapDsa(issuer));
    WriteCertificate(path, s.get(), i.get(), fromDays, toDays);
}

} // namespace s63test
