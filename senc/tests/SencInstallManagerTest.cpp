// The install manager's wording of what a build reports, its overall progress, the result texts, and the
// database names of the data servers.
#include "senc/OstrelInstallManager.h"
#include "senc/SENCBuilderManager.h"

#include "devtools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using MessageSencInstallManagerTest = SENCBuilderEventsListener::CompilationMessage;

// Codes such as 0x81000026 do not fit a positive 32-bit int. Without the cast, the braced
// initialisers below would be narrowing conversions and would not compile.
constexpr std::int32_t Code(std::uint32_t value) { return static_cast<std::int32_t>(value); }

} // namespace

TEST(SencInstallManager, WordsEachKindOfMessageAndListsOnlyProblems)
{
    struct Case {
        const char* what;
        MessageSencInstallManagerTest message;
        std::string line;
        bool problem;
    };
    // Kind 1 is worded from its code: 0x81000026 becomes "SSE 26", and the cell name is added only
    // when there is one. Kinds 2 and 3 go by their error flag, and kind 4 is shown as it is. An
    // empty line means that nothing is shown; the unknown kind 7 is not listed as a problem even
    // with its error flag set.
    const std::vector<Case> cases{
        {"a cell warning", {1, Code(0x81000026u), true, L"GB123456"},
         "SENC Builder warning: SSE 26 - This ENC is not authenticated by the IHO acting as the Scheme "
         "Administrator, CellName: GB123456",
         true},
        {"an error without a cell", {1, Code(0x81000009u), true, L""},
         "SENC Builder error: SSE 09 - ENC Signature is invalid", true},
        {"a plain failure code", {1, Code(0x80000018u), true, L"XX800002"},
         "SENC Builder error: Something has wrong format, CellName: XX800002", true},
        {"converter output", {2, 0, false, L"3 features"}, "SENC Converter message: 3 features", false},
        {"a converter error", {2, 0, true, L"bad record"}, "SENC Converter error: bad record", true},
        {"plain assembly output is not shown", {3, 0, false, L"writing"}, "", false},
        {"an assembly error", {3, 0, true, L"disk full"}, "Make SENC error: disk full", true},
        {"a stage", {4, 0, false, L"Running Make SENC tool"}, "Running Make SENC tool", false},
        {"an unknown kind", {7, 0, true, L"?"}, "", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that does not write the flag
        // fails the check.
        bool problem = !c.problem;
        EXPECT_EQ(OstrelInstallManager::MessageLine(c.message, problem), c.line) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
}

TEST(SencInstallManager, OverallProgressSharesStepsAndSources)
{
    struct Case {
        SENCProgress progress;
        int expected;
    };
    // The fields are source, source count, stage, step, step count and percent. The first case is
    // one finished step and half of the second out of four: (1 + 0.5) / 4 = 37.5 %. In the last
    // case the first of two sources is done, so the total is 50. A count of 0 must not be divided
    // by.
    const std::vector<Case> cases{
        {{1, 1, 18, 2, 4, 50}, 37}, // 37.5 cut toward zero
        {{0, 0, 0, 0, 1, 0}, 0},    // nothing reported yet
        {{1, 0, 3, 1, 2, 40}, 40},  // no source count: the step's percent
        {{1, 2, 3, 1, 0, 70}, 70},  // no step count: the step's percent
        {{2, 2, 19, 1, 1, 100}, 100},
        {{1, 2, 19, 1, 1, 100}, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(OstrelInstallManager::OverallProgress(c.progress)), c.expected)
            << c.progress.sourceIndex << "/" << c.progress.sourceCount << " step " << c.progress.step << "/"
            << c.progress.steps << " at " << c.progress.percent;
}

TEST(SencInstallManager, ResultTextsCoverTheListedCodesOnly)
{
    EXPECT_EQ(OstrelInstallManager::ResultText(0), "Operation completed successfully");
    EXPECT_EQ(OstrelInstallManager::ResultText(Code(0x80000007u)), "Not initialized");
    // rfind from position 0 tests for a prefix, so the rest of the long text is left open.
    EXPECT_EQ(OstrelInstallManager::ResultText(Code(0x81000027u)).rfind("SSE 27 - ENC cell is not up to date", 0), 0u);
    // The whole value is matched: 0x7 is unlisted although 0x80000007 has a text, and 0x81000010
    // shows that not every code of the SSE range has one.
    for (const std::uint32_t unlisted : {0x8000000Au, 0x8000000Fu, 0x8000001Au, 0x8000001Fu, 0x7u, 0x81000010u})
        EXPECT_EQ(OstrelInstallManager::ResultText(Code(unlisted)), "SDKResult do not have case in sdk_result_output")
            << std::hex << unlisted;
}

TEST(SencInstallManager, AStartWithAnUnknownModeQueuesNothing)
{
    // Declared before the manager, so the manager is destroyed first, while the folder object
    // still exists.
    testsupport::TempProgramFolder home;
    OstrelInstallManager manager;
    EXPECT_EQ(manager.StartImport(2, {home.path().toStdString()}, "AIO", {}, ""), Code(0x80000010u));
    EXPECT_FALSE(manager.Running());
}

TEST(SencBuilderManager, NamesDatabasesAfterTheirDataServer)
{
    testsupport::TempProgramFolder home;
    dravn::ISENCBuilderManagerSP manager(new dravn::SENCBuilderManager(L""));
    struct Case {
        // Exactly two characters with no room for a terminating NUL, so the code must not be read
        // as a C string.
        char code[2];
        const char* stick;
        const char* exchangeSet;
    };
    // The first argument after the code chooses between the two name columns. A code without a
    // name of its own is used directly: "XY" for a stick and "S63-XY" for an exchange set. '?','?'
    // gives "S57" for both, and two NULs count as an empty code.
    const std::vector<Case> cases{
        {{'6', 'N'}, "KELVASK_OSTREL", "S63-OSTREL"}, {{'P', 'M'}, "KELVASK_PRIMAR", "S63-PRIMAR"},
        {{'G', 'B'}, "KELVASK_AVCS", "S63-AVCS"},     {{'?', '?'}, "S57", "S57"},
        {{'X', 'Y'}, "XY", "S63-XY"},                 {{'\0', '\0'}, "", "S63-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager->DatabaseNameForDataServer(c.code, true), c.stick) << c.exchangeSet;
        EXPECT_EQ(manager->DatabaseNameForDataServer(c.code, false), c.exchangeSet);
    }
}

TEST(SencBuilderManager, RefusesEmptyFoldersAndNamesAndKeepsTheTargetOfAFailedBuild)
{
    testsupport::TempProgramFolder home;
    dravn::ISENCBuilderManagerSP manager(new dravn::SENCBuilderManager(L"/no/such/certificates"));
    ASSERT_TRUE(manager->IsBuilderAvailable());
    // The folder given above does not exist, so none is reported, yet the builder remains
    // available.
    EXPECT_EQ(manager->GetCertificateFolder(), L"");
    // Filled in advance to show that a refused call also clears its four outputs and leaves no
    // earlier values behind.
    std::string a = "x", b = "x", c = "x", d = "x";
    EXPECT_EQ(manager->DetectStickSource("", a, b, c, d), Code(0x80000004u));
    EXPECT_EQ(a + b + c + d, "");
    EXPECT_EQ(manager->GetSourceDatabaseName("", a), Code(0x80000004u));
    EXPECT_EQ(manager->PurgeDatabase(""), Code(0x80000004u));
    // Holds an old value on purpose: after the failed import it must be empty, so that it cannot
    // be taken for the folder of a finished build.
    std::wstring target = L"old";
    SENCBuilderEventsListenerSP listener(new SENCBuilderEventsListener());
    const SDKResult result =
        manager->ImportSources(false, {home.file("empty").toStdString()}, "AIO", listener, target);
    EXPECT_LT(result, 0);
    EXPECT_TRUE(target.empty());
    // The source position is set before the source is built, so even a failed first source reads
    // as 1 of 1.
    EXPECT_EQ(listener->GetProgress().sourceIndex, 1);
    EXPECT_EQ(listener->GetProgress().sourceCount, 1);
}
