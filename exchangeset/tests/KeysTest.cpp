// Key texts, certificates, signature files and DSA verification.
#include "S63TestKeys.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace s63test;

namespace {

// The two DSA keys are made once for the whole suite, as making them is slow, and the tests only
// read them. Each test has its own temporary folder.
class Keys : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // release() hands the key over from its smart pointer to the static pointer, so
        // TearDownTestSuite has to free it.
        server = MakeKey().release();
        certifier = MakeKey().release();
    }
    static void TearDownTestSuite()
    {
        DSA_free(server);
        DSA_free(certifier);
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

    static DSA* server;
    static DSA* certifier;
    QTemporaryDir dir;
};
DSA* Keys::server = nullptr;
DSA* Keys::certifier = nullptr;

// Lines of a text split at CR LF.
std::vector<std::string> Lines(const std::string& text)
{
    // Text after the last CR LF is dropped. "a\r\nb\r\nc" gives "a" and "b", so Join restores a
    // text exactly if it ended in CR LF.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    return lines;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace

TEST_F(Keys, KeyTextReadsInAnyHeaderCaseAndGrouping)
{
    WriteFile(Path("plain.txt"), KeyText(server));
    S63_PublicKey plain;
    // The second argument is the number of lines to skip before the key; the grouped file below
    // starts with one foreign line and passes 1.
    ASSERT_EQ(plain.ReadTextFile(Path("plain.txt"), 0), 0);
    EXPECT_TRUE(plain.IsUsable());
    EXPECT_TRUE(plain.SameValues(PublicKeyOf(server)));

    // Published form: upper-case markers with words around them, digits in groups of four ending in a stop.
    std::vector<std::string> lines;
    ASSERT_EQ(plain.ToText(&lines), 0);
    // Four pairs of a marker line and a value line. The values at 1, 3, 5 and 7 are p, q, g and y.
    ASSERT_EQ(lines.size(), 8u);
    // The q value is 20 bytes, which makes 40 hex digits and ten groups of four.
    EXPECT_EQ(lines[3].size(), 40u + 9 + 1); // ten groups, nine blanks, a stop
    EXPECT_EQ(lines[3].back(), '.');
    lines[0] = "  key: // big P value";
    WriteFile(Path("grouped.pub"), "header line\n" + Join(lines));
    S63_PublicKey grouped;
    ASSERT_EQ(grouped.ReadTextFile(Path("grouped.pub"), 1), 0);
    EXPECT_TRUE(grouped.SameValues(plain));

    S63_PublicKey empty;
    lines.clear();
    ASSERT_EQ(empty.ToText(&lines), 0);
    // A key without values still gives its marker lines, with a lone stop where the digits would
    // be.
    EXPECT_EQ(lines[1], ".");
    EXPECT_EQ(empty.ToText(nullptr), -2);
}

TEST_F(Keys, BadKeyTextsAreFormatErrors)
{
    auto lines = Lines(KeyText(server));
    S63_PublicKey key;
    EXPECT_EQ(key.ReadTextFile(Path("missing"), 0), -23);
    EXPECT_EQ(key.ReadTextFile("", 0), -23);

    auto shortY = lines;
    // One character less in y leaves it short of its fixed length.
    shortY[7].pop_back();
    WriteFile(Path("short.txt"), Join(shortY));
    EXPECT_EQ(key.ReadTextFile(Path("short.txt"), 0), -1);

    auto badPair = lines;
    badPair[1][0] = 'Z';
    WriteFile(Path("bad.txt"), Join(badPair));
    EXPECT_EQ(key.ReadTextFile(Path("bad.txt"), 0), -1);

    auto truncated = lines;
    // Seven lines keep the marker of y but lose its value.
    truncated.resize(7);
    WriteFile(Path("cut.txt"), Join(truncated));
    EXPECT_EQ(key.ReadTextFile(Path("cut.txt"), 0), -1);
    // The same object went through all the failed readings, and none of them marked it as loaded.
    EXPECT_FALSE(key.loaded);
}

TEST_F(Keys, CertificatesOfTheSchemeSizesOnly)
{
    WriteDsaCertificate(Path("good.crt"), server, certifier);
    S63_PublicKey key;
    ASSERT_EQ(key.ReadCertificate(Path("good.crt")), 0);
    EXPECT_TRUE(key.loaded);
    EXPECT_TRUE(key.SameValues(PublicKeyOf(server)));

    // The validity ended before today. The key values are still read, as the 64 bytes of p show,
    // but the key is not marked as loaded and the caller gets a code of its own.
    WriteDsaCertificate(Path("old.crt"), server, certifier, -30, -1);
    S63_PublicKey old;
    EXPECT_EQ(old.ReadCertificate(Path("old.crt")), -47);
    EXPECT_TRUE(old.expired);
    EXPECT_FALSE(old.loaded);
    EXPECT_EQ(old.p.size(), 64u);

    // RSA key.
    std::unique_ptr<EVP_PKEY, PKeyDeleter> rsa(EVP_RSA_gen(1024));
    WriteCertificate(Path("rsa.crt"), rsa.get(), rsa.get());
    S63_PublicKey other;
    EXPECT_EQ(other.ReadCertificate(Path("rsa.crt")), -22);

    // A y with a leading zero byte is 63 bytes in its minimal form.
    DsaPtr zeroY = MakeKey(server, true);
    WriteDsaCertificate(Path("zero.crt"), zeroY.get(), certifier);
    EXPECT_EQ(other.ReadCertificate(Path("zero.crt")), -22);

    WriteFile(Path("junk.crt"), "not a certificate");
    EXPECT_EQ(other.ReadCertificate(Path("junk.crt")), -22);
    // A file that cannot be read gives -23, while content that is no acceptable certificate gives
    // -22.
    EXPECT_EQ(other.ReadCertificate(Path("missing.crt")), -23);
    EXPECT_FALSE(other.loaded);
}

TEST_F(Keys, SignaturesVerifyOnlyWithTheirKeyAndData)
{
    WriteFile(Path("CELL.000"), std::string(2000, 'c'));
    WriteSignatureFile(Path("CELL.SIG"), Path("CELL.000"), server, certifier);

    S63_Signature cell, keySig;
    ASSERT_EQ(cell.ReadFile(Path("CELL.SIG"), 0), 0);
    // The file holds two signature blocks of four lines and then the key text. Skipping none reads
    // the signature of the cell, and skipping four reads the signature of the key.
    ASSERT_EQ(keySig.ReadFile(Path("CELL.SIG"), 4), 0);
    S63_Digest cellDigest, keyDigest;
    ASSERT_EQ(FileSHA1(cellDigest, Path("CELL.000"), 0), 0);
    // Skipping both blocks, eight lines in all, leaves the key text, which is what the certifier
    // signed.
    ASSERT_EQ(FileSHA1(keyDigest, Path("CELL.SIG"), 8), 0);

    EXPECT_EQ(cell.Verify(PublicKeyOf(server), cellDigest), 0);
    EXPECT_EQ(keySig.Verify(PublicKeyOf(certifier), keyDigest), 0);
    // Each of these two checks changes one part, first the key and then the digest. Both are a
    // plain mismatch, -29.
    EXPECT_EQ(cell.Verify(PublicKeyOf(certifier), cellDigest), -29);
    EXPECT_EQ(cell.Verify(PublicKeyOf(server), keyDigest), -29);

    S63_Digest unset = cellDigest;
    // The digest bytes are still right; the cleared flag alone gives -26, which sets unusable
    // input apart from a wrong signature.
    unset.valid = false;
    EXPECT_EQ(cell.Verify(PublicKeyOf(server), unset), -26);
    S63_PublicKey notLoaded = PublicKeyOf(server);
    notLoaded.loaded = false;
    EXPECT_EQ(cell.Verify(notLoaded, cellDigest), -26);
}

TEST_F(Keys, SignatureFileEdgeCases)
{
    WriteFile(Path("one.sig"), SignatureBlock("data", server));
    S63_Signature sig;
    EXPECT_EQ(sig.ReadFile(Path("one.sig"), 0), 0);
    // After the four lines of the only block nothing is left to read. That is a format error,
    // unlike the -27 for a missing file.
    EXPECT_EQ(sig.ReadFile(Path("one.sig"), 4), -1);
    EXPECT_EQ(sig.ReadFile(Path("none.sig"), 0), -27);
    EXPECT_EQ(sig.ReadFile("", 0), -2);

    // Skipping lines counts CR LF only.
    std::string lf = SignatureBlock("data", server) + SignatureBlock("more", server) + KeyText(server);
    // Without the CR bytes no line end is recognised, so eight lines cannot be skipped. With
    // nothing to skip, the same file is hashed whole and its line ends do not matter.
    std::erase(lf, '\r');
    WriteFile(Path("lf.sig"), lf);
    S63_Digest digest;
    EXPECT_EQ(FileSHA1(digest, Path("lf.sig"), 8), -1);
    EXPECT_FALSE(digest.valid);
    EXPECT_EQ(FileSHA1(digest, Path("lf.sig"), 0), 0);
    EXPECT_EQ(FileSHA1(digest, "", 0), -2);
    EXPECT_EQ(FileSHA1(digest, Path("nothing"), 0), -1);
}
