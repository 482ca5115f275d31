// Authentication of cells and the confidence score of a medium.
#include "S63TestKeys.h"
#include "devtools/testsupport/TestSupport.h"
#include "exchangeset/S63Manager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace s63test;

namespace {

// Checks the result codes of verifying a single cell and the confidence score a whole medium gets
// from its cells and certificates. Three DSA keys are shared by the suite: serverDsa signs the
// cell files, while sa or stranger certifies the server's key. Whether a cell passes thus depends
// on which certifier's key the test puts into the store or onto the medium. Each test has its own
// temporary folder, so the same cell names can be used again.
class Authentication : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // release() gives up the owner's hold on each key, so the raw pointers must be freed in
        // TearDownTestSuite.
        sa = MakeKey().release();
        serverDsa = MakeKey().release();
        stranger = MakeKey().release();
    }
    static void TearDownTestSuite()
    {
        DSA_free(sa);
        DSA_free(serverDsa);
        DSA_free(stranger);
    }
    std::string Path(const std::string& name) const
    {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // Yields a key with its acceptance and trust flags on; tests switch single flags to get a
    // refusal.
    static S63_PublicKey StoreKey(DSA* dsa, const std::string& name)
    {
        S63_PublicKey key = PublicKeyOf(dsa);
        key.name = name;
        key.accepted = key.trusted = true;
        return key;
    }

    // A signed cell in the temporary folder.
    S63_Cell MakeCell(const std::string& name, DSA* certifier, bool withSignature = true)
    {
        S63_Cell cell;
        cell.fileName = name + ".000";
        cell.path = Path(cell.fileName);
        cell.edition = 1;
        cell.updateNumber = 0;
        // The name is part of the content, so differently named cells have different bytes and
        // need their own signatures.
        WriteFile(cell.path, "cell " + name + std::string(3000, 'x'));
        // The path is set even when no signature file is written, which is how the tests get a
        // cell whose signature is missing.
        cell.signaturePath = Path(name + ".SIG");
        if (withSignature)
            WriteSignatureFile(cell.signaturePath, cell.path, serverDsa, certifier);
        return cell;
    }

    static DSA* sa;
    static DSA* serverDsa;
    static DSA* stranger;
    QTemporaryDir dir;
};
DSA* Authentication::sa = nullptr;
DSA* Authentication::serverDsa = nullptr;
DSA* Authentication::stranger = nullptr;

} // namespace

TEST_F(Authentication, KeyStateDecidesBeforeAnyFileIsOpened)
{
    // Each fault appears twice because the code depends on whether the key is named "IHO". Only
    // the first pair carries two faults at once, expiry and bad key text, and shows that expiry is
    // reported first; every later pair has a single fault.
    struct Case {
        const char* name;
        bool expired, keyTextBad, loaded, accepted, trusted;
        int result;
    } cases[] = {
        {"IHO", true, true, true, true, true, -48},    {"DS", true, true, true, true, true, -47},
        {"IHO", false, true, true, true, true, -51},   {"DS", false, true, true, true, true, -22},
        {"IHO", false, false, false, true, true, -25}, {"DS", false, false, false, true, true, -23},
        {"IHO", false, false, true, false, true, -24}, {"DS", false, false, true, false, true, -21},
        {"IHO", false, false, true, true, false, -42}, {"DS", false, false, true, true, false, -43},
    };
    for (const Case& c : cases) {
        S63_PublicKey key = StoreKey(sa, c.name);
        key.expired = c.expired;
        key.keyTextBad = c.keyTextBad;
        key.loaded = c.loaded;
        key.accepted = c.accepted;
        key.trusted = c.trusted;
        S63_Cell cell;
        // Both flags start as true, so the check after the call shows that a refused key leaves
        // them unchanged.
        cell.fileChecked = cell.authenticated = true;
        EXPECT_EQ(cell.VerifySignature(&key), c.result) << c.name << " " << c.result;
        EXPECT_TRUE(cell.fileChecked && cell.authenticated);
    }
    S63_Cell cell;
    // No key at all gives the same code as a key not named "IHO" that was not loaded.
    EXPECT_EQ(cell.VerifySignature(nullptr), -23);
}

TEST_F(Authentication, CellChecks)
{
    const S63_PublicKey key = StoreKey(sa, "IHO");
    S63_Cell cell = MakeCell("GB100001", sa);
    EXPECT_EQ(cell.VerifySignature(&key), 0);
    EXPECT_TRUE(cell.fileChecked);
    EXPECT_TRUE(cell.authenticated);

    // A flipped byte in the cell.
    std::string bytes = ReadFile(cell.path);
    // Index 100 lies in the run of x after the short heading, so the content changes but not the
    // length. The same cell object is verified again, which proves that a failure resets the
    // authenticated flag.
    bytes[100] ^= 0x01;
    WriteFile(cell.path, bytes);
    EXPECT_EQ(cell.VerifySignature(&key), -29);
    EXPECT_TRUE(cell.fileChecked);
    EXPECT_FALSE(cell.authenticated);

    // The data server's key certified by another party, whatever the key's name.
    S63_Cell foreign = MakeCell("GB100002", stranger);
    EXPECT_EQ(foreign.VerifySignature(&key), -24);
    const S63_PublicKey other = StoreKey(sa, "PRIMAR");
    // Unlike the key states above, a certification that does not fit gives -24 under either name.
    EXPECT_EQ(foreign.VerifySignature(&other), -24);

    // A signature file without the key text.
    S63_Cell cut = MakeCell("GB100003", sa);
    std::string sig = ReadFile(cut.signaturePath);
    // If the marker were absent, find would return npos and resize would throw, so the test cannot
    // pass on an uncut file.
    sig.resize(sig.find("// BIG p"));
    WriteFile(cut.signaturePath, sig);
    EXPECT_EQ(cut.VerifySignature(&key), -26);

    S63_Cell unsigned_ = MakeCell("GB100004", sa, false);
    EXPECT_EQ(unsigned_.VerifySignature(&key), -27);
    // A cell without a signature still counts as checked; only authentication is missing.
    EXPECT_TRUE(unsigned_.fileChecked);

    S63_Cell numbers = MakeCell("GB100005", sa);
    numbers.edition = -1;
    EXPECT_EQ(numbers.VerifySignature(&key), -32);
    // The edition is made valid again so that the update number is the only fault left.
    numbers.edition = 2;
    numbers.updateNumber = -1;
    EXPECT_EQ(numbers.VerifySignature(&key), -33);
    EXPECT_FALSE(numbers.fileChecked);
    numbers.path = Path("gone.000");
    // updateNumber is still -1 here, so -30 shows that a missing cell file is reported ahead of
    // bad numbers.
    EXPECT_EQ(numbers.VerifySignature(&key), -30);
}

TEST_F(Authentication, MediumSignedByTheSchemeAdministratorScoresHigh)
{
    S63Manager manager;
    manager.Init();
    manager.keys.push_back(StoreKey(sa, "IHO"));
    S63_CD& medium = manager.medium;
    medium.dataServerCode = "GB";
    medium.knownDataServer = true;
    // This point is the one listed below for the known data server; Authenticate is expected to
    // add 7 for the signatures and 1 for the matching IHO certificate, 9 in all.
    medium.confidence = 1;
    medium.ihoCertPath = Path("IHO.CRT");
    // The certificate carries the same key as the store entry, which is what makes it match.
    WriteDsaCertificate(medium.ihoCertPath, sa, sa);
    // Before Authenticate the name is empty, although the server code is already set.
    EXPECT_EQ(medium.DataServerName(), "");
    const S63_Cell cell = MakeCell("GB100001", sa);
    // The map holds a copy, so the flag is checked on the map's entry at the end and not on the
    // local cell.
    medium.cells[cell.fileName] = cell;
    medium.Authenticate();
    EXPECT_EQ(medium.confidence, 9);
    EXPECT_EQ(medium.ConfidenceText(), "High (9)");
    EXPECT_EQ(medium.DataServerName(), "United Kingdom Hydrographic Office (AVCS)");
    std::vector<std::string> lines;
    medium.ConfidenceDetails(&lines);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "ENCs are signed by IHO, confirmed with trusted certificate. (+7)",
                         "Data Server certificate is not provided. (+0)",
                         "Data is provided by a known data server. (+1)",
                         "IHO certificate is provided and matches trusted IHO certificate. (+1)"}));
    EXPECT_TRUE(medium.cells.begin()->second.authenticated);
}

TEST_F(Authentication, MediumVerifiedOnlyByItsOwnCertificateScoresLow)
{
    S63Manager manager;
    manager.Init();
    // The store knows only sa, so nothing in it can confirm a key text signed by stranger.
    manager.keys.push_back(StoreKey(sa, "IHO"));
    S63_CD& medium = manager.medium;
    medium.dataServerCode = "PM";
    medium.knownDataServer = true;
    medium.confidence = 1;
    // The cells' key text is signed by the data server's own key, which the medium carries.
    medium.dsCertPath = Path("PRIMAR.CRT");
    WriteDsaCertificate(medium.dsCertPath, stranger, stranger);
    medium.cells["GB100001.000"] = MakeCell("GB100001", stranger);
    medium.Authenticate();
    EXPECT_TRUE(medium.hasDsCertificate);
    EXPECT_TRUE(medium.signedByIncludedDs);
    // The preset 1 for the known server plus 2 for the included certificate; a certificate that
    // matches nothing in the store adds 0.
    EXPECT_EQ(medium.confidence, 3);
    EXPECT_EQ(medium.ConfidenceText(), "Low (3)");
    std::vector<std::string> lines;
    medium.ConfidenceDetails(&lines);
    EXPECT_EQ(lines[0], "ENCs are signed with included data server certificate. (+2)");
    EXPECT_EQ(lines[1],
              "Data Server certificate is provided, but does not match any trusted certificates. (+0)");
}

TEST_F(Authentication, KnownDataServerKeyInTheStore)
{
    S63Manager manager;
    manager.keys.push_back(StoreKey(sa, "IHO"));
    // Second in the store, hence the key index 1 expected below.
    manager.keys.push_back(StoreKey(stranger, "SERVER"));
    manager.Init();
    S63_CD& medium = manager.medium;
    medium.dataServerCode = "ZZ";
    medium.dsCertPath = Path("DS.CRT");
    // The certificate holds the same key as the "SERVER" entry, so unlike in the previous test it
    // matches the store.
    WriteDsaCertificate(medium.dsCertPath, stranger, stranger);
    medium.cells["GB100001.000"] = MakeCell("GB100001", stranger);
    medium.Authenticate();
    EXPECT_TRUE(medium.signedByKnownDs);
    EXPECT_EQ(medium.dsKeyIndex, 1);
    EXPECT_TRUE(medium.dsCertMatches);
    EXPECT_EQ(medium.confidence, 5);
    EXPECT_EQ(medium.ConfidenceText(), "Medium (5)");
    // The name comes from the store key that confirmed the cells, not from the code "ZZ".
    EXPECT_EQ(medium.DataServerName(), "SERVER");
    std::vector<std::string> lines;
    medium.ConfidenceDetails(&lines);
    EXPECT_EQ(lines[0], "ENCs are signed by SERVER, confirmed with trusted certificate. (+4)");
}

TEST_F(Authentication, UnsignedMediumScoresMinusOne)
{
    S63Manager manager;
    manager.Init();
    manager.keys.push_back(StoreKey(sa, "IHO"));
    S63_CD& medium = manager.medium;
    medium.dataServerCode = "ZZ";
    medium.cells["GB100001.000"] = MakeCell("GB100001", sa, false);
    medium.cells["GB100002.000"] = MakeCell("GB100002", sa, false);
    medium.Authenticate();
    // Two unsigned cells still cost only one point: the deduction applies to the medium, not to
    // each cell.
    EXPECT_EQ(medium.confidence, -1);
    EXPECT_EQ(medium.ConfidenceText(), "Low (-1)");
    // With no known server and no confirming key, the code itself serves as the name.
    EXPECT_EQ(medium.DataServerName(), "ZZ");
    std::vector<std::string> lines;
    medium.ConfidenceDetails(&lines);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "No certificates verify ENC signatures, data authenticity cannot be confirmed! (+0)",
            "ENC signature files are not present. (-1)", "Data Server certificate is not provided. (+0)",
            "Data is not provided by a known data server. (+0)", "IHO certificate is not provided. (+0)"}));
}

TEST_F(Authentication, ExpiredOrUntrustedStoreKeysDoNotAuthenticate)
{
    // The cell is properly signed and certified by the very key in use, so only the key's state
    // can cause the refusals below.
    S63_Cell cell = MakeCell("GB100001", sa);
    S63_PublicKey key = StoreKey(sa, "IHO");
    key.trusted = false;
    EXPECT_EQ(cell.VerifySignature(&key), -42);
    key.trusted = true;
    key.expired = true;
    EXPECT_EQ(cell.VerifySignature(&key), -48);
}
