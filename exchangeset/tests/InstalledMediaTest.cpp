// The register of installed media in the program folder, and what the end of a load clears away.
#include "ExchangeSetFiles.h"
#include "devtools/testsupport/TestSupport.h"
#include "exchangeset/S63Manager.h"

#include <QDir>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Reads in binary, so that the register before and after a call can be compared down to its line
// ends. A missing file gives an empty text.
std::string ReadTextInstalledMediaTest(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fields used here make up the register key: GB, kind B and number 1 give "GBB01", with the
// number padded to two digits.
S63_BaseEntry Base(int number, double date)
{
    S63_BaseEntry entry;
    entry.dataServerCode = "GB";
    entry.kind = "B";
    entry.number = number;
    entry.week = "WK10-26";
    entry.date = date;
    return entry;
}

} // namespace

TEST(InstalledMedia, RegisterFileIsMadeAndItsFaultsStopTheStart)
{
    testsupport::TempProgramFolder home;
    const std::string file = S63Manager::BasesFilePath();
    {
        S63Manager manager;
        // Without the S63SYS folder, reading, saving and starting fail with the same code, and
        // none of them creates the folder.
        EXPECT_EQ(manager.LoadBases(), -11);
        EXPECT_EQ(manager.SaveBases(), -11);
        EXPECT_EQ(manager.Init(), -11);
        EXPECT_FALSE(fs::exists(home.file("S63SYS").toStdString()));
    }
    ASSERT_TRUE(QDir().mkpath(home.file("S63SYS")));
    {
        S63Manager manager;
        // Once the folder exists, the start makes an empty register file itself, and an empty
        // register is a valid one.
        ASSERT_EQ(manager.Init(), 0);
        EXPECT_TRUE(fs::is_regular_file(file));
        EXPECT_EQ(fs::file_size(file), 0u);
        EXPECT_TRUE(manager.bases.entries.empty());
    }
    // A line that does not parse: the start stops with the reader's code, the lines before it are kept.
    estest::WriteText(file, "GB,WK10-26,20261207,B,1\r\nGB,WK10-26,2026,B,2\r\n");
    S63Manager manager;
    EXPECT_EQ(manager.Init(), -2);
    EXPECT_EQ(manager.bases.entries.size(), 1u);
}

TEST(InstalledMedia, OnlyALaterStoredMediumIsKept)
{
    testsupport::TempProgramFolder home;
    ASSERT_TRUE(QDir().mkpath(home.file("S63SYS")));
    const std::string file = S63Manager::BasesFilePath();
    constexpr double kStored = 46000;
    // The result 4 means that the stored medium is later and was kept, which is distinct from both
    // success and an error. An equal date counts as replaceable, so the same medium can be
    // registered again.
    struct Case {
        const char* name;
        double date;
        int result;
        bool replaced;
    };
    for (const Case& c : {Case{"later stored", kStored - 1, 4, false}, Case{"same date", kStored, 0, true},
                          Case{"earlier stored", kStored + 1, 0, true}}) {
        S63Manager manager;
        ASSERT_EQ(manager.Init(), 0);
        S63_BaseEntry stored = Base(1, kStored);
        ASSERT_EQ(manager.RegisterBase(stored), 0) << c.name;
        // Taken after the first registration, which has already written the file. The kept case
        // must leave these bytes as they are.
        const std::string before = ReadTextInstalledMediaTest(file);
        S63_BaseEntry incoming = Base(1, c.date);
        // Key and number stay the same, so the week is what tells the incoming entry from the
        // stored one.
        incoming.week = "WK11-26";
        EXPECT_EQ(manager.RegisterBase(incoming), c.result) << c.name;
        EXPECT_EQ(manager.bases.Get("GBB01").week, c.replaced ? "WK11-26" : "WK10-26") << c.name;
        if (c.replaced)
            EXPECT_NE(ReadTextInstalledMediaTest(file).find("WK11-26"), std::string::npos) << c.name;
        else
            EXPECT_EQ(ReadTextInstalledMediaTest(file), before) << c.name;
        // The next manager reads this file in Init. Without the removal it would start with the
        // entry left by the case before.
        fs::remove(file);
    }
    S63Manager manager;
    ASSERT_EQ(manager.Init(), 0);
    S63_BaseEntry update = Base(1, kStored);
    // An update medium is refused with -1, and the file that Init has just made stays at zero
    // bytes.
    update.kind = "U";
    EXPECT_EQ(manager.RegisterBase(update), -1);
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST(InstalledMedia, CleanUpRemovesTheWorkFolderAndTheEngineProgramsLogs)
{
    testsupport::TempProgramFolder home;
    ASSERT_TRUE(QDir().mkpath(home.file("S63SYS")));
    const std::string converter = home.file("bin/conv/cm933cmp.exe").toStdString();
    const std::string verifier = home.file("bin/ver/S573Ver.exe").toStdString();
    estest::WriteText(converter, "c");
    estest::WriteText(verifier, "v");
    // This text stands for the Windows registry and is where the test states the paths of the two
    // programs. Their logs lie in the same folders.
    estest::WriteText(home.file("registry.ini").toStdString(),
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3]\nConverter=sz:" + converter +
                          "\nVerifier=sz:" + verifier + "\n");
    const std::string converterLog = home.file("bin/conv/cm933cmp.log").toStdString();
    const std::string verifierLog = home.file("bin/ver/s573ver.log").toStdString();
    // Lies beside the verifier's log, so a cleanup that removed each log file in the folder would
    // fail the check below.
    const std::string otherLog = home.file("bin/ver/other.log").toStdString();
    for (const std::string& log : {converterLog, verifierLog, otherLog})
        estest::WriteText(log, "log");

    S63Manager manager;
    ASSERT_EQ(manager.Init(), 0);
    ASSERT_EQ(manager.MakeWorkFolder(), 0);
    // Copied before the cleanup, so that the check does not depend on what the cleanup does to the
    // member.
    const std::string work = manager.WorkFolder;
    estest::WriteText(work + "CATALOG.031", "x");
    S63_Cell cell;
    // The queue points to a cell on the stack. Emptying it must therefore drop the pointers
    // without deleting what they point to.
    manager.CellQueue.push_back(&cell);
    manager.contents["GB100001"] = {};

    EXPECT_EQ(manager.CleanupImport(), 0);
    EXPECT_FALSE(fs::exists(work));
    EXPECT_FALSE(fs::exists(converterLog));
    EXPECT_FALSE(fs::exists(verifierLog));
    EXPECT_TRUE(fs::exists(otherLog));
    EXPECT_TRUE(manager.CellQueue.empty());
    EXPECT_TRUE(manager.contents.empty());
    // Nothing left to remove is no fault either.
    EXPECT_EQ(manager.CleanupImport(), 0);
}
