// Records of a medium, the manager's start and end, media-kind tests and the verifier switch.
#include "ExchangeSetFiles.h"
#include "devtools/testsupport/TestSupport.h"
#include "exchangeset/MediaKinds.h"
#include "exchangeset/S63Manager.h"
#include "platform/win/Registry.h"

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Covers the default and cleared state of the records, the manager's Init and end, and the free
// functions that tell media kinds and switch the verifier. The verifier test ties most of it
// together: a registered program file is replaced while a manager lives and put back when it ends.
// RegisterVerifier writes the registry value through which that program is found. The media-kind
// functions are called with a null manager, so they work from files and registry alone.
void RegisterVerifier(const std::string& path)
{
    HKEY key = nullptr;
    // A failed ASSERT leaves only this helper, not the calling test, which would go on without a
    // registered verifier.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              0);
    // The byte count of a REG_SZ value includes the terminating zero, hence the added one.
    RegSetValueExA(key, "Verifier", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);
}

} // namespace

TEST(Records, NewCellAndClearedMedium)
{
    const S63_Cell cell;
    // -1 marks a number not read yet, because 0 is a real update number: that of a base cell.
    EXPECT_EQ(cell.edition, -1);
    EXPECT_EQ(cell.updateNumber, -1);
    EXPECT_EQ(cell.crc, "0");
    EXPECT_EQ(cell.signatureCrc, "0");
    EXPECT_EQ(cell.issueDate, 1.0);
    EXPECT_EQ(cell.updateDate, 1.0);
    EXPECT_TRUE(cell.issueDateUnknown && cell.updateDateUnknown);

    S63Manager manager;
    S63_CD medium;
    medium.owner = &manager;
    // Clear keeps two things, the owner and the outdated cells already seen; everything else set
    // below must return to its starting value.
    medium.outdatedSeen["(S63)GB100001"] = {};
    medium.dataServerCode = "GB";
    medium.confidence = 7;
    medium.mediumNumber = 2;
    medium.dsCertificate.p = {1, 2, 3};
    medium.dsCertificate.name = "PRIMAR";
    medium.dsCertificate.trusted = true;
    medium.cells["GB100001.000"] = cell;
    medium.statusList.statusRead = true;
    medium.progressTimes[0] = 5;
    medium.Clear();
    EXPECT_EQ(medium.owner, &manager);
    EXPECT_EQ(medium.outdatedSeen.size(), 1u);
    EXPECT_EQ(medium.dataServerCode, "");
    EXPECT_EQ(medium.confidence, 0);
    EXPECT_EQ(medium.mediumNumber, 0);
    EXPECT_TRUE(medium.dsCertificate.p.empty());
    EXPECT_EQ(medium.dsCertificate.name, "");
    EXPECT_FALSE(medium.dsCertificate.trusted);
    EXPECT_TRUE(medium.cells.empty());
    EXPECT_FALSE(medium.statusList.statusRead);
    // Times and dates are reset to 1.0, not to 0.
    EXPECT_EQ(medium.progressTimes[0], 1.0);
    EXPECT_EQ(medium.publicationDate, 1.0);
}

TEST(Records, InitSetsOwnerAndFonts)
{
    testsupport::TempProgramFolder home;
    ASSERT_TRUE(QDir().mkpath(home.file("S63SYS")));
    S63Manager manager;
    ASSERT_EQ(manager.Init(), 0);
    EXPECT_EQ(manager.medium.owner, &manager);
    EXPECT_EQ(manager.treeFonts[2].pointSize(), 18);
    EXPECT_EQ(manager.treeFonts[2].weight(), QFont::Bold);
    EXPECT_EQ(manager.treeFonts[0].family(), "Arial Narrow");
}

TEST(MediaKinds, AioSources)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    EXPECT_FALSE(IsAIOSource(nullptr, root));
    estest::WriteText(root + "/ENC_ROOT/SERIAL.AIO", "x");
    // A SERIAL.AIO alone is not enough; the source counts as AIO once a catalogue is there as
    // well.
    EXPECT_FALSE(IsAIOSource(nullptr, root));
    estest::WriteText(root + "/CATALOG.031", "x");
    EXPECT_TRUE(IsAIOSource(nullptr, root));

    QTemporaryDir files;
    const std::string other = files.path().toStdString();
    estest::WriteText(other + "/GB800001.000", "x");
    EXPECT_TRUE(IsAIOSource(nullptr, other));
    // Without serial file and catalogue the .000 names decide: GB800001.000 alone makes an AIO
    // source, and one more file without the 8 in third place undoes it.
    estest::WriteText(other + "/GBI00001.000", "x");
    EXPECT_FALSE(IsAIOSource(nullptr, other));
}

TEST(MediaKinds, VerifierSwitch)
{
    testsupport::TempProgramFolder home;
    const std::string verifier = home.file("bin/S573Ver.exe").toStdString();
    EXPECT_FALSE(IsSimpleVerifierActive(nullptr));
    EXPECT_FALSE(SetSimpleVerification(nullptr, true));
    // The size serves as a mark: 100000 bytes identify the standard program wherever it is copied.
    estest::WriteText(verifier, std::string(100000, 's'));
    RegisterVerifier(verifier);
    EXPECT_FALSE(IsSimpleVerifierActive(nullptr));
    EXPECT_FALSE(SimpleVerificationRequested(nullptr));
    EXPECT_FALSE(SetSimpleVerification(nullptr, true)); // no simple.dat

    estest::WriteText(home.file("S63SYS/simple.dat").toStdString(), "simple");
    {
        // The inner block ends the manager's life before the checks below it, so the saved copy
        // must be looked at inside.
        S63Manager manager;
        ASSERT_EQ(manager.Init(), 0);
        EXPECT_TRUE(IsSimpleVerifierActive(nullptr));
        EXPECT_TRUE(StandardVerifierSaved(nullptr));
        EXPECT_EQ(fs::file_size(home.file("bin/S573Ver.exe.standard").toStdString()), 100000u);
        EXPECT_TRUE(SetSimpleVerification(&manager, true)); // already active
    }
    // The manager's end puts the standard verifier back.
    EXPECT_FALSE(IsSimpleVerifierActive(nullptr));
    EXPECT_EQ(fs::file_size(verifier), 100000u);
    EXPECT_TRUE(SetSimpleVerification(nullptr, false)); // not active: nothing to do
}
