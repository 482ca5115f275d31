// The certificate store's marks, states and order.
#include "S63TestKeys.h"
#include "devtools/testsupport/TestSupport.h"
#include "exchangeset/S63Manager.h"
#include "exchangeset/S63Utils.h"

#include <filesystem>

#include <gtest/gtest.h>

using namespace s63test;
namespace fs = std::filesystem;

namespace {

// Checks S63Manager::LoadCertificate and LoadCertificates against a folder of small files per
// name: the .CRT itself, .LOADED and .TRUSTED marks holding its CRC, and an optional .TXT with the
// key. Install writes the certificate and its marks, tests then replace or spoil single files, and
// the result codes and the manager's keys list are compared. IHO has result codes of its own for
// most failures and takes the first place in the list.
class Store : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Both keys are shared by all tests of the suite. release() takes them out of their smart
        // pointers, so TearDownTestSuite has to free them.
        iho = MakeKey().release();
        primar = MakeKey().release();
    }
    static void TearDownTestSuite()
    {
        DSA_free(iho);
        DSA_free(primar);
    }
    void SetUp() override
    {
        folder = S63Manager::CertificateFolder();
        fs::create_directories(folder);
    }
    std::string File(const std::string& name) const { return folder + "/" + name; }
    std::string CrcText(const std::string& name) const
    {
        std::uint32_t crc = 0;
        FileCRC32(crc, File(name + ".CRT"));
        return CRC32ToText(crc);
    }
    // Installs a certificate of `key` as the chart loader does, optionally trusted.
    void Install(const std::string& name, DSA* key, bool trust, long toDays = 365)
    {
        // The certificate must be written before the marks, because they hold the CRC of the
        // finished file. Without trust no .TRUSTED file is written, but one from an earlier call
        // is not removed either.
        WriteDsaCertificate(File(name + ".CRT"), key, iho, -1, toDays);
        WriteFile(File(name + ".LOADED"), CrcText(name) + "\r\n");
        if (trust)
            WriteFile(File(name + ".TRUSTED"), CrcText(name) + "\r\n");
    }

    static DSA* iho;
    static DSA* primar;
    testsupport::TempProgramFolder home;
    std::string folder;
    S63Manager manager;
};
DSA* Store::iho = nullptr;
DSA* Store::primar = nullptr;

} // namespace

TEST_F(Store, InstalledButNotTrusted)
{
    Install("IHO", iho, false);
    // A missing trust mark gives -42 for IHO and -43 for other names, yet the entry is still
    // listed, as loaded and accepted but not trusted.
    EXPECT_EQ(manager.LoadCertificate("IHO"), -42);
    ASSERT_EQ(manager.keys.size(), 1u);
    EXPECT_EQ(manager.keys[0].name, "IHO");
    EXPECT_TRUE(manager.keys[0].loaded);
    EXPECT_TRUE(manager.keys[0].accepted);
    EXPECT_FALSE(manager.keys[0].trusted);

    Install("PRIMAR", primar, false);
    EXPECT_EQ(manager.LoadCertificate("PRIMAR"), -43);
    // Installing again rewrites the certificate along with both marks, so they match once more.
    Install("PRIMAR", primar, true);
    EXPECT_EQ(manager.LoadCertificate("PRIMAR"), 0);
    EXPECT_EQ(manager.LoadCertificate(""), -2);
}

TEST_F(Store, MarksMustMatchTheCertificateExactly)
{
    Install("IHO", iho, true);
    std::string lower = CrcText("IHO");
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A CRC without letters is the same in lower case, and the mark would then rightly match.
    if (lower != CrcText("IHO")) {
        WriteFile(File("IHO.LOADED"), lower + "\r\n");
        EXPECT_EQ(manager.LoadCertificate("IHO"), -25);
    }
    // A new .CRT without new marks.
    Install("IHO", iho, true);
    Install("PRIMAR", primar, true);
    // Swaps the keys under the two names while the marks keep the CRCs of the former files, so
    // neither certificate matches its marks any longer.
    WriteDsaCertificate(File("IHO.CRT"), primar, primar);
    WriteDsaCertificate(File("PRIMAR.CRT"), iho, iho);
    EXPECT_EQ(manager.LoadCertificate("IHO"), -25);
    EXPECT_EQ(manager.LoadCertificate("PRIMAR"), -23);
    // The IHO entry from the earlier load stays in the list but is no longer marked as loaded.
    EXPECT_FALSE(manager.keys[0].loaded);
    EXPECT_EQ(manager.LoadCertificate("NOTHERE"), -23);
}

TEST_F(Store, ExpiredAndBadKeyTextsStayListed)
{
    // A toDays of -1 puts the end of validity into the past. IHO then gives -48 and the others
    // -47, and both keep their place in the list with expired set.
    Install("IHO", iho, true, -1);
    Install("PRIMAR", primar, true, -1);
    EXPECT_EQ(manager.LoadCertificate("IHO"), -48);
    EXPECT_EQ(manager.LoadCertificate("PRIMAR"), -47);
    ASSERT_EQ(manager.keys.size(), 2u);
    EXPECT_TRUE(manager.keys[0].expired);
    EXPECT_TRUE(manager.keys[1].expired);

    Install("IHO", iho, true);
    Install("PRIMAR", primar, true);
    // The key text beside a certificate is checked too. A text that cannot be used gives -51 for
    // IHO and -22 for others, and the IHO entry stays loaded with keyTextBad set.
    WriteFile(File("IHO.TXT"), "// BIG p\r\n0123\r\n");
    WriteFile(File("PRIMAR.TXT"), "garbage\r\n");
    EXPECT_EQ(manager.LoadCertificate("IHO"), -51);
    EXPECT_EQ(manager.LoadCertificate("PRIMAR"), -22);
    EXPECT_TRUE(manager.keys[0].loaded);
    EXPECT_TRUE(manager.keys[0].keyTextBad);

    // With the text of the matching key in place, the same certificate loads without error.
    WriteFile(File("IHO.TXT"), KeyText(iho));
    EXPECT_EQ(manager.LoadCertificate("IHO"), 0);
}

TEST_F(Store, IhoGoesFirstAndOthersKeepTheirOrder)
{
    Install("IHO", iho, true);
    Install("A", primar, true);
    Install("B", primar, true);
    manager.LoadCertificate("A");
    manager.LoadCertificate("B");
    // Loaded last but listed first: A, B, IHO gives IHO, A, B.
    manager.LoadCertificate("IHO");
    ASSERT_EQ(manager.keys.size(), 3u);
    EXPECT_EQ(manager.keys[0].name, "IHO");
    EXPECT_EQ(manager.keys[1].name, "A");
    EXPECT_EQ(manager.keys[2].name, "B");
    // Loading a name again replaces its entry in place, so neither the count nor the order
    // changes.
    manager.LoadCertificate("IHO");
    manager.LoadCertificate("A");
    ASSERT_EQ(manager.keys.size(), 3u);
    EXPECT_EQ(manager.keys[0].name, "IHO");
    EXPECT_EQ(manager.keys[1].name, "A");
}

TEST_F(Store, LoadAllSkipsIhoAndReportsFailures)
{
    Install("IHO", iho, true);
    Install("PRIMAR", primar, false);
    std::string errors;
    EXPECT_EQ(manager.LoadCertificates(errors), -43);
    // Each failure adds one line with the name, a colon and the text of the result code. IHO is
    // installed and trusted, yet it appears neither here nor in the keys.
    EXPECT_EQ(errors, "PRIMAR: " + S63Manager::ResultText(-43) + "\n");
    ASSERT_EQ(manager.keys.size(), 1u);
    EXPECT_EQ(manager.keys[0].name, "PRIMAR");
}
