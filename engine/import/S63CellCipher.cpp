// Cell permits, Blowfish through libcrypto's legacy provider and the unpacking of the compressed cell.
#include "engine/import/S63CellCipher.h"

#include "engine/import/ZipFirstFile.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/win/Registry.h"

#include <QFile>
#include <QSaveFile>

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <cctype>
#include <cstring>
#include <mutex>

namespace ce {

namespace {

const char* const kPermitNotFound =
    "SSE 11 - Cell permit not found. Load the permit file provided by the data supplier.";
const char* const kPermitFormat =
    "SSE 12 - Cell permit format is incorrect. Contact your data supplier and obtain a new permit file.";
const char* const kPermitInvalid =
    "SSE 13 - Cell permit is invalid (checksum is incorrect) or is for another "
    "system. Contact your data supplier and obtain a new permit file.";
const char* const kDecryptionFailed = "SSE 21 - Decryption failed no valid cell permit found. Permits may be "
                                      "for another system or new permits may be "
                                      "required, please contact your supplier to obtain a new license.";

// A library context of its own, so that loading the legacy provider leaves the default context as it was.
OSSL_LIB_CTX* CipherContext()
{
    // The static initialiser runs once, even with several threads calling, so a failed load is
    // kept as null and not tried again, and later calls share the one context.
    static OSSL_LIB_CTX* context = [] {
        OSSL_LIB_CTX* ctx = OSSL_LIB_CTX_new();
        // Blowfish sits in the legacy provider. Loading any provider explicitly stops OpenSSL from
        // falling back to the default one, so that is loaded by name as well.
        if (ctx && (!OSSL_PROVIDER_load(ctx, "legacy") || !OSSL_PROVIDER_load(ctx, "default"))) {
            OSSL_LIB_CTX_free(ctx);
            return static_cast<OSSL_LIB_CTX*>(nullptr);
        }
        return ctx;
    }();
    return context;
}

// Takes digits of either case in pairs: "4f" gives 4 * 16 + 15 = 79. An odd length fails before
// `bytes` is touched; a bad digit fails with the bytes decoded so far left in it.
bool HexBytes(const std::string& text, std::string& bytes)
{
    if (text.size() % 2 != 0)
        return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        const int high = nibble(text[i]), low = nibble(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// A missing key, a missing value or one of another type all give an empty string, which
// DecodeCellPermit then refuses because it is not five characters long.
std::string HardwareId()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, DatabaseRegistry::kEngineKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char value[64] = {};
    // One byte is held back so that the zero-filled buffer stays terminated even when the registry
    // data has no terminator of its own. Longer data makes the query fail.
    DWORD size = sizeof value - 1, type = 0;
    const LONG rc = RegQueryValueExA(key, "HW_ID", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : std::string();
}

// The permits of a cell in the permit file, in file order.
std::vector<std::string> PermitsOf(const std::string& cell)
{
    std::vector<std::string> permits;
    QFile file(DatabaseRegistry::DatabasesRoot() + QStringLiteral("PERMIT.TXT"));
    if (!file.open(QIODevice::ReadOnly))
        return permits;
    while (!file.atEnd()) {
        std::string line = file.readLine().trimmed().toStdString();
        const std::size_t comma = line.find(',');
        // Without a comma, find gives npos and substr takes the whole line.
        const std::string permit = line.substr(0, comma);
        // The comparison is case-sensitive and covers eight characters, so `cell` must come in
        // upper case, as DecryptCellFile passes it, and a shorter name matches nothing. Other
        // lines of the file drop out here too.
        if (permit.size() >= 8 && permit.compare(0, 8, cell) == 0)
            permits.push_back(permit);
    }
    return permits;
}

} // namespace

// Works in place, but `data` is replaced only after every step succeeded; on failure the caller
// still has its input.
bool BlowfishEcb(const std::uint8_t* key, std::size_t keyLength, std::string& data, bool encrypt)
{
    if (data.size() % 8 != 0 || !key || keyLength == 0)
        return false;
    static std::mutex guard;
    std::lock_guard lock(guard);
    OSSL_LIB_CTX* context = CipherContext();
    if (!context)
        return false;
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(context, "BF-ECB", nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The order matters: the cipher is set without a key, then the key length, then the key. Given
    // at once, the key would be read at Blowfish's default of 16 bytes, past the end of the 5- and
    // 6-byte keys used here. Padding is off because the callers handle whole blocks themselves.
    bool ok = cipher && ctx &&
              EVP_CipherInit_ex2(ctx, cipher, nullptr, nullptr, encrypt ? 1 : 0, nullptr) == 1 &&
              EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(keyLength)) == 1 &&
              EVP_CipherInit_ex2(ctx, nullptr, key, nullptr, encrypt ? 1 : 0, nullptr) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1;
    std::string out(data.size() + 8, '\0');
    int length = 0, tail = 0;
    ok = ok &&
         EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &length,
                          reinterpret_cast<const unsigned char*>(data.data()),
                          static_cast<int>(data.size())) == 1 &&
         EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + length, &tail) == 1;
    // Both calls accept null, so this covers a set-up that failed half way.
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
    if (!ok)
        return false;
    out.resize(static_cast<std::size_t>(length + tail));
    data = out;
    return true;
}

// Splits the permit by position: 0-7 cell name, 8-15 expiry, 16-31 and 32-47 the two encrypted
// cell keys, 48-63 the encrypted check sum. `out` and `error` may be null, and `out` is filled
// only on success.
bool DecodeCellPermit(const std::string& permit, const std::string& hwId, CellPermit* out, std::string* error)
{
    const auto fail = [error](const char* text) {
        if (error)
            *error = text;
        return false;
    };
    std::string eck1, eck2, check;
    if (permit.size() != 64 || !HexBytes(permit.substr(16, 16), eck1) ||
        !HexBytes(permit.substr(32, 16), eck2) || !HexBytes(permit.substr(48, 16), check))
        return fail(kPermitFormat);
    for (std::size_t i = 8; i < 16; ++i)
        if (!std::isdigit(static_cast<unsigned char>(permit[i])))
            return fail(kPermitFormat);
    if (hwId.size() != 5)
        return fail(kPermitInvalid);
    // The key is the identity with its first character repeated at the end: "12345" becomes the
    // six bytes "123451".
    const std::string key6 = hwId + hwId[0];
    const auto* key = reinterpret_cast<const std::uint8_t*>(key6.data());
    if (!BlowfishEcb(key, key6.size(), check, false))
        return fail(kPermitInvalid);
    // The CRC covers the first 48 characters as text, not the bytes they stand for. It is laid out
    // high byte first and filled up to a block with four bytes of 4, so 0x12345678 is expected as
    // 12 34 56 78 04 04 04 04.
    const std::uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(permit.data()), 48);
    const std::uint8_t expected[8] = {static_cast<std::uint8_t>(crc >> 24),
                                      static_cast<std::uint8_t>(crc >> 16),
                                      static_cast<std::uint8_t>(crc >> 8),
                                      static_cast<std::uint8_t>(crc),
                                      4,
                                      4,
                                      4,
                                      4};
    if (std::memcmp(check.data(), expected, 8) != 0)
        return fail(kPermitInvalid);
    if (!BlowfishEcb(key, key6.size(), eck1, false) || !BlowfishEcb(key, key6.size(), eck2, false))
        return fail(kPermitInvalid);
    if (out) {
        out->cell = permit.substr(0, 8);
        out->expiry = permit.substr(8, 8);
        // Of the eight bytes in each decrypted block, only the first five are the cell key.
        std::memcpy(out->key1.data(), eck1.data(), 5);
        std::memcpy(out->key2.data(), eck2.data(), 5);
    }
    return true;
}

// A file that cannot be opened counts as not encrypted, one shorter than a leader as encrypted.
bool IsEncryptedCellFile(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray leader = in.read(24);
    if (leader.size() < 24)
        return true;
    // A plain cell begins with a five-digit record length and has 'L' at index 6, as in
    // "015763LE1".
    for (int i = 0; i < 5; ++i)
        if (!std::isdigit(static_cast<unsigned char>(leader[i])))
            return true;
    return leader[6] != 'L';
}

bool DecryptCellFile(const QString& file, const QString& target, std::string* error)
{
    const auto fail = [error](const std::string& text) {
        if (error)
            *error = text;
        return false;
    };
    // "/enc/gb50001a.000" gives "GB50001A".
    const std::string cell = file.section('/', -1).left(8).toUpper().toStdString();
    const std::vector<std::string> permits = PermitsOf(cell);
    if (permits.empty())
        return fail(kPermitNotFound);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return fail(kDecryptionFailed);
    const std::string encrypted = in.readAll().toStdString();
    const std::string hwId = HardwareId();
    // Each permit that fails to decode overwrites this text, so the caller hears about the last
    // one tried.
    std::string lastError = kDecryptionFailed;
    for (const std::string& text : permits) {
        CellPermit permit;
        if (!DecodeCellPermit(text, hwId, &permit, &lastError))
            continue;
        for (const auto& key : {permit.key1, permit.key2}) {
            // Decryption works in place, so each key needs a fresh copy of the encrypted bytes.
            std::string archive = encrypted, plain;
            // A wrong key is not noticed by the cipher; it shows when the result does not unpack
            // as a zip archive with a matching CRC.
            if (!BlowfishEcb(key.data(), key.size(), archive, false) || !UnpackFirstZipFile(archive, plain))
                continue;
            // QSaveFile replaces the target only on commit, so a failed write leaves an existing
            // file as it was. It also ends the search, since another key would not help.
            QSaveFile out(target);
            if (!out.open(QIODevice::WriteOnly) ||
                out.write(plain.data(), static_cast<qint64>(plain.size())) !=
                    static_cast<qint64>(plain.size()) ||
                !out.commit())
                return fail("cannot write the decrypted cell");
            return true;
        }
        lastError = kDecryptionFailed;
    }
    return fail(lastError);
}

} // namespace ce
