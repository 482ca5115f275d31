// Encrypted (S-63) cell files: the cell permits of this system, decryption with the cell keys and the
// unpacking of the compressed cell. The system's hardware identity is the registry value "HW_ID" under
// "SOFTWARE\C-Map\CM93v3"; the permits are the file "PERMIT.TXT" in the databases root folder.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <string>

namespace ce {

struct CellPermit {
    std::string cell;   // eight-character cell name
    std::string expiry; // yyyymmdd
    std::array<std::uint8_t, 5> key1{};
    std::array<std::uint8_t, 5> key2{};
};

// Blowfish in ECB mode over whole 8-byte blocks; false for a partial block or a cipher failure.
bool BlowfishEcb(const std::uint8_t* key, std::size_t keyLength, std::string& data, bool encrypt);

// Decodes a 64-character cell permit with the 5-character hardware identity. On failure `error` holds the
// scheme's text: a permit of the wrong form, or one whose check sum does not decrypt with this system's
// identity.
bool DecodeCellPermit(const std::string& permit, const std::string& hwId, CellPermit* out,
                      std::string* error);

// A cell file that does not start with an ISO 8211 leader is taken as encrypted.
bool IsEncryptedCellFile(const QString& file);

// Decrypts an encrypted cell file with its permit and writes the plain cell to `target`. False with the
// scheme's error text when no permit, a bad permit or no key opens the file.
bool DecryptCellFile(const QString& file, const QString& target, std::string* error);

} // namespace ce
