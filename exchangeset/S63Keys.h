// S-63 public keys, signatures and file digests: the inputs of libcrypto's DSA over SHA-1.
#pragma once

#include "exchangeset/S63Utils.h"

#include <array>
#include <string>
#include <vector>

typedef struct dsa_st DSA;

class S63_PublicKey {
public:
    ByteSequence p, q, g, y; // big-endian; 64, 20, 64 and 64 bytes when usable
    std::string name;        // store name, "IHO" for the scheme administrator
    bool loaded = false;
    bool accepted = false;
    bool trusted = false;
    bool expired = false;
    bool keyTextBad = false;

    // Loaded and of the scheme's sizes.
    bool IsUsable() const;
    // Same four values.
    bool SameValues(const S63_PublicKey& other) const;
    // Code of the first failing state, the IHO key's own codes for it; 0 when none fails. `present` is what
    // the caller counts as loaded.
    int StateCode(bool present) const;

    // Eight lines "// BIG p", p, ..., "// BIG y", y after `skip` lines. 0, -1 format, -23 missing, -3.
    int ReadTextFile(const std::string& path, int skip);
    // DER X.509 certificate with a DSA key. 0, -22 unusable, -23 missing, -47 expired, -3.
    int ReadCertificate(const std::string& path);
    // New DSA key object of a usable key (caller frees), else null.
    DSA* MakeDSA() const;
    // Appends the eight lines of the key text; -2 without a list.
    int ToText(std::vector<std::string>* lines) const;
};

// SHA-1 digest with the flag that it was computed.
struct S63_Digest {
    std::array<unsigned char, 20> bytes{};
    bool valid = false;
};

class S63_Signature {
public:
    ByteSequence r, s;

    // "// Signature part R:", r, "// Signature part S:", s after `skip` lines. 0, -1, -2, -27, -3.
    int ReadFile(const std::string& path, int skip);
    // 0 valid, -29 invalid, -26 unusable inputs, -3.
    int Verify(const S63_PublicKey& key, const S63_Digest& digest) const;
};

// Digest of the file after `skip` CR LF line ends. 0, -1, -2 empty path, -3.
int FileSHA1(S63_Digest& digest, const std::string& path, int skip);
