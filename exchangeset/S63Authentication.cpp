// Authentication of cells with the store's keys, the confidence score of a medium and its texts.
#include "exchangeset/S63Manager.h"
#include "exchangeset/S63Records.h"
#include "exchangeset/S63Results.h"

#include <cstdio>
#include <filesystem>

namespace {

// The error_code overload reports a failing file system query as false instead of throwing.
bool Exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool Trustworthy(const S63_PublicKey& key)
{
    return key.IsUsable() && key.accepted && key.trusted && !key.expired && !key.keyTextBad;
}

} // namespace

// Checks a chain of two signatures: `key` must confirm the server key stored in the signature
// file, and that server key must confirm the cell. Returns 0 and sets `authenticated` only when
// both hold; otherwise the code tells which step failed.
int S63_Cell::VerifySignature(const S63_PublicKey* key)
{
    if (!key)
        return -23;
    if (const int rc = key->StateCode(key->IsUsable()); rc != 0)
        return rc;
    fileChecked = false;
    authenticated = false;
    try {
        if (fileName.empty() || !Exists(path))
            return -30;
        if (edition < 0)
            return -32;
        if (updateNumber < 0)
            return -33;
        fileChecked = true;
        if (!Exists(signaturePath))
            return -27;
        S63_PublicKey serverKey;
        S63_Signature keySignature, cellSignature;
        S63_Digest keyDigest, cellDigest;
        // One signature file supplies the server key, the signature over that key and the
        // signature over the cell. A part that cannot be read or hashed makes the whole file
        // unusable, with -26.
        if (serverKey.ReadTextFile(signaturePath, 8) != 0 || keySignature.ReadFile(signaturePath, 4) != 0 ||
            cellSignature.ReadFile(signaturePath, 0) != 0 || FileSHA1(keyDigest, signaturePath, 8) != 0)
            return -26;
        if (FileSHA1(cellDigest, path, 0) != 0)
            return -30;
        // The server key comes from the medium itself, so it may not vouch for the cell before
        // `key` has confirmed it. Turning -29 into -24 lets the caller tell a failure of this
        // check from the same failure of the cell's own check.
        if (const int rc = keySignature.Verify(*key, keyDigest); rc != 0)
            return rc == -29 ? -24 : rc;
        if (const int rc = cellSignature.Verify(serverKey, cellDigest); rc != 0)
            return rc;
        authenticated = true;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

// Collects the evidence for the medium in flags and adds its points to `confidence`. The first key
// of the store is used as the IHO key, the others as data server keys, so the order of the store
// matters. The score is not reset here, so the method is meant for one run per medium.
void S63_CD::Authenticate()
{
    authChecked = true;
    // Static, so that the reference below stays valid when there is no owner.
    static const std::vector<S63_PublicKey> noKeys;
    const std::vector<S63_PublicKey>& keys = owner ? owner->keys : noKeys;

    if (Exists(ihoCertPath)) {
        S63_PublicKey iho;
        if (iho.ReadCertificate(ihoCertPath) == 0 && !keys.empty() && Trustworthy(keys.front()) &&
            keys.front().SameValues(iho)) {
            ihoCertMatches = true;
            ++confidence;
        }
    }
    if (Exists(dsCertPath) && dsCertificate.ReadCertificate(dsCertPath) >= 0 && dsCertificate.IsUsable()) {
        hasDsCertificate = true;
        // These flags belong to the certificate read from the medium. Whether the store knows it
        // is recorded separately in `dsCertMatches`, and a cell confirmed only by it earns just 2
        // points.
        dsCertificate.accepted = true;
        dsCertificate.trusted = true;
        for (const S63_PublicKey& key : keys)
            if (Trustworthy(key) && key.SameValues(dsCertificate)) {
                dsCertMatches = true;
                ++confidence;
            }
    }
    int last = 0;
    bool verified = false;
    // One verified cell is enough for the whole medium. For each cell the keys are tried from
    // strongest to weakest evidence: IHO key 7 points, known data server 4, included certificate
    // 2.
    for (auto& [name, cell] : cells) {
        last = cell.VerifySignature(keys.empty() ? nullptr : &keys.front());
        if (last >= 0) {
            signedByIho = true;
            confidence += 7;
            verified = true;
            break;
        }
        for (std::size_t i = 1; i < keys.size() && !verified; ++i) {
            last = cell.VerifySignature(&keys[i]);
            if (last >= 0) {
                dsKeyIndex = static_cast<int>(i);
                signedByKnownDs = true;
                confidence += 4;
                verified = true;
            }
        }
        if (verified)
            break;
        if (dsCertificate.IsUsable()) {
            last = cell.VerifySignature(&dsCertificate);
            if (last >= 0) {
                signedByIncludedDs = true;
                confidence += 2;
                verified = true;
                break;
            }
        }
    }
    // `last` holds the result of the final attempt on the final cell, and only that result can
    // cost a point. A medium without cells leaves it at 0 and loses nothing.
    if (!verified) {
        if (last == -27) {
            signaturesMissing = true;
            --confidence;
        } else if (last == -28) {
            signatureChecksumsBad = true;
            --confidence;
        }
    }
}

// Gives nothing before Authenticate has run. After that the list of data servers comes first, then
// the name of the store key that verified a cell, and last the bare code.
std::string S63_CD::DataServerName() const
{
    if (!authChecked)
        return {};
    if (const int index = FindDataServer(dataServerCode); index >= 0)
        return DataServerNameAt(index);
    if (signedByKnownDs && owner && dsKeyIndex >= 0 && dsKeyIndex < static_cast<int>(owner->keys.size()))
        return owner->keys[dsKeyIndex].name;
    return dataServerCode;
}

// Scores from 6 are High, 4 and 5 Medium, lower ones Low. A known data server's signature (4) is
// thus Medium by itself and becomes High with two more points, while an included certificate (2)
// with one more point stays Low.
std::string S63_CD::ConfidenceText() const
{
    const char* level = confidence > 5 ? "High" : confidence > 3 ? "Medium" : "Low";
    char text[64];
    std::snprintf(text, sizeof text, "%s (%d)", level, confidence);
    return text;
}

// Appends to `lines` without clearing it. The points in the texts are fixed strings, so a change
// to the scoring in Authenticate has to be repeated here.
void S63_CD::ConfidenceDetails(std::vector<std::string>* lines) const
{
    if (!lines || !owner)
        return;
    if (!signedByIho && !signedByKnownDs && !signedByIncludedDs) {
        lines->push_back(
            "No certificates verify ENC signatures, data authenticity cannot be confirmed! (+0)");
    } else if (signedByIho) {
        lines->push_back("ENCs are signed by IHO, confirmed with trusted certificate. (+7)");
    } else if (signedByKnownDs) {
        std::string name;
        if (const int index = FindDataServer(dataServerCode); index >= 0)
            name = DataServerNameAt(index);
        else if (dsKeyIndex >= 0 && dsKeyIndex < static_cast<int>(owner->keys.size()))
            name = owner->keys[dsKeyIndex].name;
        lines->push_back("ENCs are signed by " + name + ", confirmed with trusted certificate. (+4)");
    } else {
        lines->push_back("ENCs are signed with included data server certificate. (+2)");
    }
    if (signaturesMissing)
        lines->push_back("ENC signature files are not present. (-1)");
    if (signatureChecksumsBad)
        lines->push_back("ENC signature file checksums are invalid. (-1)");
    // A certificate that is there but could not be read also ends in the "does not match" line,
    // because only an empty path counts as not provided.
    if (dsCertPath.empty())
        lines->push_back("Data Server certificate is not provided. (+0)");
    else if (dsCertMatches)
        lines->push_back("Data Server certificate is provided and matches a trusted certificate. (+1)");
    else
        lines->push_back(
            "Data Server certificate is provided, but does not match any trusted certificates. (+0)");
    if (knownDataServer)
        lines->push_back("Data is provided by a known data server. (+1)");
    else
        lines->push_back("Data is not provided by a known data server. (+0)");
    if (ihoCertPath.empty())
        lines->push_back("IHO certificate is not provided. (+0)");
    else if (ihoCertMatches)
        lines->push_back("IHO certificate is provided and matches trusted IHO certificate. (+1)");
    else
        lines->push_back("IHO certificate is provided, but does not match trusted IHO certificate. (+0)");
}
