// Key texts, certificates, signature files and DSA verification through libcrypto.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "exchangeset/S63Keys.h"

#include "exchangeset/S63FileNames.h"
#include "exchangeset/S63Results.h"

#include <openssl/bn.h>
#include <openssl/dsa.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Loads public keys and signatures from text files or certificates, hashes files and checks the
// signatures with libcrypto. ReadFields parses both kinds of text file, while ReadCertificate
// takes the same four key values out of a DER certificate. For a check, a key is loaded, a
// signature is read and a digest is computed; Verify then refuses any input that is incomplete.
// The public methods that read, format or verify turn exceptions into a result code.
bool FileExistsS63Keys(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool ContainsNoCase(const std::string& line, const std::string& marker)
{
    // Both sides are lowered through unsigned char, because std::tolower is undefined for negative
    // char values. The marker may stand anywhere in the line.
    const auto it = std::search(line.begin(), line.end(), marker.begin(), marker.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != line.end();
}

// One expected value of a text file: the header to look for, the exact count of hex digits and
// where the bytes go. Two digits make a byte, so 128 digits fill a 64-byte value.
struct Field {
    const char* header;
    std::size_t digits;
    ByteSequence* target;
};

// Header and value lines in turn after `skip` lines; -1 on the first mismatch or an early end.
int ReadFields(const std::string& path, int skip, const std::vector<Field>& fields)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return s63::kUnspecified;
    std::string line;
    for (int i = 0; i < skip; ++i)
        if (!std::getline(in, line))
            return s63::kUnspecified;
    // Targets are filled as the lines are read, so a failure at a later field leaves the earlier
    // ones already replaced. Callers have to go by the return code, not by the contents.
    for (const Field& field : fields) {
        if (!std::getline(in, line) || !ContainsNoCase(s63names::Trimmed(line), field.header))
            return s63::kUnspecified;
        if (!std::getline(in, line))
            return s63::kUnspecified;
        std::string digits;
        // Dots and blanks are only layout: "12AB 34CD." counts as eight digits. Trimming also
        // removes the CR that binary reading leaves at the end of the line.
        for (char c : s63names::Trimmed(line))
            if (c != '.' && c != ' ')
                digits += c;
        if (digits.size() != field.digits || HexTextToBytes(digits, *field.target) != 0)
            return s63::kUnspecified;
    }
    return 0;
}

// These deleters let std::unique_ptr release libcrypto objects on every return path, including
// when an exception is thrown.
struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct PKeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct DsaFree {
    void operator()(DSA* d) const { DSA_free(d); }
};
struct DsaSigFree {
    void operator()(DSA_SIG* s) const { DSA_SIG_free(s); }
};

// Copies a number out only if its shortest big-endian form has exactly the wanted size. A 63-byte
// value is refused for a 64-byte field, not padded, and `out` is then left as it was.
bool MinimalBytes(const BIGNUM* value, std::size_t size, ByteSequence& out)
{
    if (!value || BN_num_bits(value) == 0 || static_cast<std::size_t>(BN_num_bytes(value)) != size)
        return false;
    out.resize(size);
    BN_bn2bin(value, out.data());
    return true;
}

} // namespace

bool S63_PublicKey::IsUsable() const
{
    // The sizes are tested along with the flag because the members are public and the read methods
    // can change the values without touching `loaded`.
    return loaded && p.size() == 64 && q.size() == 20 && g.size() == 64 && y.size() == 64;
}

bool S63_PublicKey::SameValues(const S63_PublicKey& other) const
{
    return p == other.p && q == other.q && g == other.g && y == other.y;
}

int S63_PublicKey::StateCode(bool present) const
{
    // The order of the tests decides which code is reported when several states fail. An IHO key
    // that is both expired and untrusted gives -48, not -42.
    const bool iho = name == "IHO";
    if (expired)
        return iho ? -48 : -47;
    if (keyTextBad)
        return iho ? -51 : -22;
    if (!present)
        return iho ? -25 : -23;
    if (!accepted)
        return iho ? -24 : -21;
    if (!trusted)
        return iho ? -42 : -43;
    return 0;
}

int S63_PublicKey::ReadTextFile(const std::string& path, int skip)
{
    try {
        if (!FileExistsS63Keys(path))
            return -23;
        const int rc = ReadFields(
            path, skip,
            {{"// BIG p", 128, &p}, {"// BIG q", 40, &q}, {"// BIG g", 128, &g}, {"// BIG y", 128, &y}});
        if (rc != 0)
            return rc;
        // Set only after all four values were read and converted; a failed read does not change
        // the flag.
        loaded = true;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

int S63_PublicKey::ReadCertificate(const std::string& path)
{
    try {
        if (!FileExistsS63Keys(path))
            return -23;
        // The old values go before the file is opened, so an unreadable certificate leaves empty
        // values, which IsUsable refuses by their size.
        p.clear();
        q.clear();
        g.clear();
        y.clear();
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return -22;
        const std::string der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (der.empty())
            return -22;
        // d2i_X509 advances the pointer it is given, hence a separate cursor and not the start of
        // the buffer itself.
        const unsigned char* cursor = reinterpret_cast<const unsigned char*>(der.data());
        std::unique_ptr<X509, X509Free> cert(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
        if (!cert)
            return -22;
        std::unique_ptr<EVP_PKEY, PKeyFree> pkey(X509_get_pubkey(cert.get()));
        if (!pkey || EVP_PKEY_get_base_id(pkey.get()) != EVP_PKEY_DSA)
            return -22;
        // This pointer and the four numbers below are borrowed from `pkey`. They must not be
        // freed, and they must be copied before `pkey` goes out of scope.
        const DSA* dsa = EVP_PKEY_get0_DSA(pkey.get());
        if (!dsa)
            return -22;
        const BIGNUM *bp = nullptr, *bq = nullptr, *bg = nullptr, *by = nullptr;
        DSA_get0_pqg(dsa, &bp, &bq, &bg);
        DSA_get0_key(dsa, &by, nullptr);
        // The values are collected in locals first, so the key receives all four or none.
        ByteSequence np, nq, ng, ny;
        if (!MinimalBytes(bp, 64, np) || !MinimalBytes(bq, 20, nq) || !MinimalBytes(bg, 64, ng) ||
            !MinimalBytes(by, 64, ny))
            return -22;
        p = std::move(np);
        q = std::move(nq);
        g = std::move(ng);
        y = std::move(ny);
        // An expired certificate still hands over its values, but it returns before `loaded` is
        // set here. StateCode reports the expiry ahead of any other state.
        if (X509_cmp_current_time(X509_get0_notAfter(cert.get())) < 0) {
            expired = true;
            return -47;
        }
        loaded = true;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

DSA* S63_PublicKey::MakeDSA() const
{
    if (!IsUsable())
        return nullptr;
    std::unique_ptr<DSA, DsaFree> dsa(DSA_new());
    if (!dsa)
        return nullptr;
    BIGNUM* bp = BN_bin2bn(p.data(), static_cast<int>(p.size()), nullptr);
    BIGNUM* bq = BN_bin2bn(q.data(), static_cast<int>(q.size()), nullptr);
    BIGNUM* bg = BN_bin2bn(g.data(), static_cast<int>(g.size()), nullptr);
    BIGNUM* by = BN_bin2bn(y.data(), static_cast<int>(y.size()), nullptr);
    // DSA_set0_pqg takes over its three numbers only when it succeeds. On failure all four still
    // belong to this function, and BN_free accepts null for those that were not made.
    if (!bp || !bq || !bg || !by || DSA_set0_pqg(dsa.get(), bp, bq, bg) != 1) {
        BN_free(bp);
        BN_free(bq);
        BN_free(bg);
        BN_free(by);
        return nullptr;
    }
    // By now `dsa` owns p, q and g, so only y is left to free by hand; freeing the others here
    // would free them twice.
    if (DSA_set0_key(dsa.get(), by, nullptr) != 1) {
        BN_free(by);
        return nullptr;
    }
    return dsa.release();
}

int S63_PublicKey::ToText(std::vector<std::string>* lines) const
{
    if (!lines)
        return s63::kInvalidArgument;
    try {
        const std::pair<const char*, const ByteSequence*> values[] = {
            {"// BIG p", &p}, {"// BIG q", &q}, {"// BIG g", &g}, {"// BIG y", &y}};
        for (const auto& [header, bytes] : values) {
            lines->push_back(header);
            std::string text;
            if (const int rc = BytesToHexText(*bytes, text, true); rc != 0)
                return rc;
            // The value line ends in a dot directly after the last digit. ReadFields drops that
            // dot again, so it does not count towards the expected length.
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            lines->push_back(text + ".");
        }
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

int S63_Signature::ReadFile(const std::string& path, int skip)
{
    try {
        if (path.empty())
            return s63::kInvalidArgument;
        if (!FileExistsS63Keys(path))
            return -27;
        // Forty hex digits give the 20 bytes that Verify demands for each half.
        return ReadFields(path, skip, {{"// Signature part R:", 40, &r}, {"// Signature part S:", 40, &s}});
    } catch (...) {
        return s63::kException;
    }
}

int S63_Signature::Verify(const S63_PublicKey& key, const S63_Digest& digest) const
{
    try {
        if (!key.IsUsable() || !digest.valid || r.size() != 20 || s.size() != 20)
            return -26;
        std::unique_ptr<DSA, DsaFree> dsa(key.MakeDSA());
        if (!dsa)
            return -26;
        std::unique_ptr<DSA_SIG, DsaSigFree> sig(DSA_SIG_new());
        BIGNUM* br = BN_bin2bn(r.data(), 20, nullptr);
        BIGNUM* bs = BN_bin2bn(s.data(), 20, nullptr);
        // Once DSA_SIG_set0 succeeds, `sig` owns both numbers and frees them. Before that they
        // must be released here, also when the signature object itself could not be made.
        if (!sig || !br || !bs || DSA_SIG_set0(sig.get(), br, bs) != 1) {
            BN_free(br);
            BN_free(bs);
            return -26;
        }
        const int result =
            DSA_do_verify(digest.bytes.data(), static_cast<int>(digest.bytes.size()), sig.get(), dsa.get());
        // DSA_do_verify returns 1 for a match, 0 for a mismatch and -1 for an error. The error
        // must not be taken for success, so only an exact 1 gives 0.
        return result == 1 ? 0 : result == 0 ? -29 : -26;
    } catch (...) {
        return s63::kException;
    }
}

int FileSHA1(S63_Digest& digest, const std::string& path, int skip)
{
    try {
        if (path.empty())
            return s63::kInvalidArgument;
        if (!FileExistsS63Keys(path))
            return s63::kUnspecified;
        std::ifstream in;
        if (!OpenNonEmptyFile(in, path))
            return s63::kUnspecified;
        // Only CR LF counts as a line end, as the signer wrote it.
        int lineEnds = 0;
        char previous = 0, c = 0;
        // Reading byte by byte stops right behind the last counted line end, so hashing starts
        // with the next byte. With `skip` 0 the loop does not run and the whole file is hashed.
        while (lineEnds < skip) {
            if (!in.get(c))
                return s63::kUnspecified;
            if (c == '\n' && previous == '\r')
                ++lineEnds;
            previous = c;
        }
        SHA_CTX ctx;
        SHA1_Init(&ctx);
        const std::size_t fed =
            FeedBlocks(in, [&ctx](const char* data, std::size_t size) { SHA1_Update(&ctx, data, size); });
        // With nothing left after the skipped lines there is no digest; otherwise the hash of
        // empty input would pass as a result.
        if (fed == 0)
            return s63::kUnspecified;
        SHA1_Final(digest.bytes.data(), &ctx);
        digest.valid = true;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}
