// SENC builds from the generated overlay set: stages and progress on the build's thread, damaged sources
// refused without a half database, cancellation, and the builder's source tests.
#include "engine/sdk/tests/SencTestKit.h"

#include "engine/sdk/SencDatabase.h"
#include "engine/store/ChartStore.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

namespace {

using namespace senctest;
using sdk::gdb::senc::SENCBuildStage;

// Positive, unlike the codes below, whose top bit makes them negative. A check for a result below
// 0 would miss a cancelled build.
constexpr SDKResult kStopped = 6;
constexpr SDKResult kNotFoundSencBuilderTest = static_cast<SDKResult>(0x80000011u);
constexpr SDKResult kWrongFormat = static_cast<SDKResult>(0x80000018u);
constexpr SDKResult kWrongArgument = static_cast<SDKResult>(0x80000004u);
constexpr SDKResult kCrcMismatch = static_cast<SDKResult>(0x81000016u);

using SencBuilderTest = SencFixture;

TEST_F(SencBuilderTest, BuildsTheOverlaySetOnTheBuildThreadWithStagesAndProgress)
{
    auto builder = MakeBuilder();
    sdk::SDKRefPtr<Recorder> recorder(new Recorder);
    // Declared after the builder and the recorder, so it is destroyed first and disconnects while
    // both are still alive.
    Advised advised(builder.Get(), recorder.Get());
    // The two clock readings enclose the build, and the compile time in the new catalogue has to
    // lie between them.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    std::thread::id buildThread;
    ASSERT_EQ(BuildOnThread(builder.Get(), source(), "AIO", &buildThread), 0);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const std::vector<Report> reports = recorder->reports();
    // The loops below would pass on an empty list, so this check stops the test first.
    ASSERT_FALSE(reports.empty());
    for (const Report& r : reports)
        EXPECT_EQ(r.thread, buildThread) << "report of kind " << r.kind;
    // Repeated reports of one stage are folded into one entry, so this is the order of the stages
    // and not the number of reports.
    EXPECT_EQ(recorder->stages(), (std::vector<std::int32_t>{24, 25, 18, 23, 8}));
    // The converter reports each cell as step i of 2, from 0 to 100 percent.
    std::vector<std::pair<int, int>> converter;
    // Step and step count are packed into one number to keep the expected list short: step 1 of 2
    // becomes 1002, and step 2 of 2 becomes 2002.
    for (const Report& r : reports)
        if (r.kind == 0 && r.stage == 18)
            converter.emplace_back(r.step * 1000 + r.steps, r.percent);
    EXPECT_EQ(converter, (std::vector<std::pair<int, int>>{{1002, 0}, {1002, 100}, {2002, 0}, {2002, 100}}));
    int converterLines = 0;
    for (const Report& r : reports) {
        // Builder messages carry failure codes, so a build that succeeds must send none.
        EXPECT_NE(r.kind, 1) << "builder message " << r.code << " " << r.text;
        if (r.kind == 2 && !r.isError && r.text.find("imported") != std::string::npos)
            ++converterLines;
    }
    // One line for each of the two cells in the set.
    EXPECT_EQ(converterLines, 2);

    ASSERT_EQ(Installed(), std::vector<std::string>{Target("AIO").toStdString()});
    const auto catalogue = chartsdk::ReadSencDatabase(Target("AIO"));
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->name, "AIO");
    EXPECT_EQ(catalogue->dataServer, "XX");
    EXPECT_EQ(catalogue->cells, 2);
    EXPECT_GE(catalogue->compiled, before);
    EXPECT_LE(catalogue->compiled, after);

    // The overlay's features are in the database, notices with their texts.
    auto store = ce::ChartStore::Open(Target("AIO"), false);
    ASSERT_TRUE(store);
    for (const char* cell : overlayset::kOverlayCells) {
        const auto dataset = store->DatasetByCell(cell);
        ASSERT_TRUE(dataset) << cell;
        EXPECT_GT(store->FeatureCount(dataset->key), 2) << cell;
    }
    // The source is kept in the ENC storage under the database's name.
    EXPECT_TRUE(QFile::exists(QDir(chartsdk::EncStorageRoot()).filePath("AIO/CATALOG.031")));
    // The listing includes hidden entries, so a work folder left behind would appear beside AIO.
    EXPECT_EQ(RootEntries(), QStringList{"AIO"});
}

// A damaged source is refused and leaves the installed database as it was, with no work folder behind.
TEST_F(SencBuilderTest, DamagedSourcesAreRefusedWithoutAHalfDatabase)
{
    auto builder = MakeBuilder();
    // A good database goes in first. Without it, the cases below could not show that a refused
    // build leaves the installed one alone.
    ASSERT_EQ(BuildOnThread(builder.Get(), source(), "AIO"), 0);
    const auto installed = chartsdk::ReadSencDatabase(Target("AIO"));
    ASSERT_TRUE(installed);
    const QString cell = QDir(source()).filePath("ENC_ROOT/XX800002/XX800002.000");

    struct Case {
        const char* what;
        std::function<void(const QString& set)> damage;
        SDKResult code;
        std::string cellReported; // "" when none
    };
    // Writes over bytes in place and keeps the file's length, so three bytes at offset 200 change
    // the content and nothing else. A failed ASSERT_TRUE leaves only this lambda, not the test.
    const auto overwrite = [](const QString& file, qint64 at, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(at);
        f.write(bytes);
    };
    const std::vector<Case> cases{
        {"a cell whose content does not match its catalogued CRC",
         [&](const QString& set) { overwrite(set + "/ENC_ROOT/XX800002/XX800002.000", 200, "\x01\x02\x03"); },
         kCrcMismatch, "XX800002"},
        {"a catalogued cell that is missing",
         [](const QString& set) { QFile::remove(set + "/ENC_ROOT/XX800001/XX800001.000"); },
         kNotFoundSencBuilderTest, ""},
        {"a cut catalogue", [](const QString& set) { QFile::resize(set + "/ENC_ROOT/CATALOG.031", 100); },
         kWrongFormat, ""},
        {"a cell that is no S-57 in a plain folder (no catalogue to check it)",
         [&](const QString& set) {
             QFile::remove(set + "/ENC_ROOT/CATALOG.031");
             QFile f(set + "/ENC_ROOT/XX800002/XX800002.000");
             // Truncating matters: without it the rest of the real cell would follow the 300
             // filler bytes.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(300, 'x'));
         },
         kWrongFormat, "XX800002"},
        {"a folder without cells",
         [](const QString& set) {
             // Removes the whole set and creates the folder again, so the source exists but is
             // empty.
             QDir(set).removeRecursively();
             QDir().mkpath(set);
         },
         kNotFoundSencBuilderTest, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages its own fresh set, numbered by n, so that the damage of one case does
        // not reach the next.
        const QString set = home_.file(QString("damaged%1").arg(n++));
        std::string error;
        ASSERT_TRUE(overlayset::GenerateOverlaySet(set.toStdString(), &error)) << error;
        c.damage(set);
        sdk::SDKRefPtr<Recorder> recorder(new Recorder);
        SDKResult result;
        {
            // The inner block disconnects the recorder before its reports are read. The builder is
            // shared by the cases and must not keep reporting to an earlier recorder.
            Advised advised(builder.Get(), recorder.Get());
            result = BuildOnThread(builder.Get(), set, "AIO");
        }
        EXPECT_EQ(result, c.code);
        bool reported = false;
        // An empty cellReported accepts a message with any cell text, and then only the code has
        // to match.
        for (const Report& r : recorder->reports())
            if (r.kind == 1 && r.code == c.code && (c.cellReported.empty() || r.text == c.cellReported))
                reported = true;
        EXPECT_TRUE(reported);
        const auto after = chartsdk::ReadSencDatabase(Target("AIO"));
        ASSERT_TRUE(after);
        // The same compile time shows that the old catalogue is still there. A rebuilt database
        // would carry a newer one.
        EXPECT_EQ(after->compiled, installed->compiled);
        EXPECT_EQ(RootEntries(), QStringList{"AIO"});
    }
}

TEST_F(SencBuilderTest, ACancelledBuildStopsAndLeavesNothing)
{
    auto builder = MakeBuilder();
    // In a full build, 18 is the converter's stage and 23 follows it. Stopping at 23 therefore
    // also checks that converted data is cleared away. The same builder runs both, so a cancelled
    // build must leave it usable.
    for (const std::int32_t stage : {18, 23}) {
        SCOPED_TRACE(stage);
        sdk::SDKRefPtr<Recorder> recorder(new Recorder);
        // Set before the build thread starts, because OnProgress reads it without taking the lock.
        recorder->cancelAtStage = stage;
        Advised advised(builder.Get(), recorder.Get());
        EXPECT_EQ(BuildOnThread(builder.Get(), source(), "AIO"), kStopped);
        EXPECT_TRUE(Installed().empty());
        EXPECT_TRUE(RootEntries().isEmpty());
        // The stage that asked for the stop is the last one reported, so no further stage begins
        // after it.
        EXPECT_EQ(recorder->stages().back(), stage);
    }
}

TEST_F(SencBuilderTest, TargetsOutsideTheGeodatabaseRootAreRefused)
{
    auto builder = MakeBuilder();
    const auto s = sdk::SDKStringHandler::FromText(source().toStdString());
    const auto enc = sdk::SDKStringHandler::FromText(chartsdk::EncStorageRoot().toStdString());
    const auto cert = sdk::SDKStringHandler::Empty();
    struct Case {
        std::string name, target;
        // False where the name is at fault and the target is good. Install takes no name, so it is
        // not expected to refuse that case.
        bool badTarget = true;
    };
    const std::string root = chartsdk::GeodatabaseRoot().toStdString();
    // The targets lie in another folder, climb out of the root with "..", are relative, or go one
    // level too deep. The climbing ones begin with the root's own path, so comparing prefixes
    // alone would let them through.
    for (const Case& c : {Case{"AIO", home_.file("elsewhere/AIO").toStdString()},
                          Case{"AIO", root + "/../AIO"},
                          Case{"..", root + "/.."},
                          Case{"AIO", "AIO"},
                          Case{"", root + "/AIO", false},
                          Case{"A/B", root + "/A/B"}}) {
        SCOPED_TRACE(c.target);
        const auto n = sdk::SDKStringHandler::FromText(c.name);
        const auto t = sdk::SDKStringHandler::FromText(c.target);
        EXPECT_EQ(builder->BuildExchangeSetEnc(n.GetPtr(), s.GetPtr(), t.GetPtr(), enc.GetPtr(), cert.GetPtr()),
                  kWrongArgument);
        if (c.badTarget) {
            EXPECT_EQ(builder->Install(s.GetPtr(), t.GetPtr()), kWrongArgument);
        }
    }
    // The refusal has to come before any folder is created for the target.
    EXPECT_FALSE(QFileInfo::exists(home_.file("elsewhere")));
}

TEST_F(SencBuilderTest, RecognisesSetsSticksAndDataServers)
{
    auto builder = MakeBuilder();
    // A stick: ENC data under ENC_ROOT beside INFO, and a ready SENC database under INFO/SENC.
    const QString stick = home_.file("stick");
    std::string error;
    ASSERT_TRUE(overlayset::GenerateOverlaySet(stick.toStdString(), &error)) << error;
    QDir().mkpath(stick + "/INFO");
    const QString sencOnly = home_.file("senc-only");
    ASSERT_EQ(BuildOnThread(builder.Get(), source(), "BUILT"), 0);
    ASSERT_TRUE(chartsdk::CopyFolder(Target("BUILT"), stick + "/INFO/SENC"));
    ASSERT_TRUE(chartsdk::CopyFolder(Target("BUILT"), sencOnly + "/INFO/SENC"));
    const QString plain = home_.file("plain");
    QDir().mkpath(plain);
    QFile::copy(source() + "/ENC_ROOT/XX800001/XX800001.000", plain + "/XX800001.000");

    struct Case {
        QString folder;
        bool set;
        bool stick;
        std::int64_t flags;
        std::string code;
    };
    // The flags are 0 for a folder that is no stick, 4 for a stick with only the SENC database,
    // and 5 when ENC data stands beside it.
    for (const Case& c : {Case{source(), true, false, 0, "XX"}, Case{source() + "/ENC_ROOT", true, false, 0, "XX"},
                          Case{stick, true, true, 5, "XX"}, Case{sencOnly, false, true, 4, ""},
                          Case{plain, true, false, 0, "??"}, Case{home_.file("missing"), false, false, 0, ""}}) {
        SCOPED_TRACE(c.folder.toStdString());
        const sdk::SDKAnyHandler folder(c.folder.toStdString());
        // Starting from true and -1 shows that the calls write their answers even when these are
        // false and 0.
        bool recognised = true;
        std::int64_t flags = -1;
        // A missing folder is a valid question with the answer false. Only a variant that holds no
        // text, as at the end of this test, is a wrong argument.
        EXPECT_EQ(builder->IsExchangeSet(folder.GetConst(), &recognised, &flags), 0);
        EXPECT_EQ(recognised, c.set);
        EXPECT_EQ(builder->IsStick(folder.GetConst(), &recognised, &flags), 0);
        EXPECT_EQ(recognised, c.stick);
        EXPECT_EQ(flags, c.flags);
        // The code fills both characters and has no terminator, so the string is built with an
        // explicit length. If nothing was written, the first character is still 0 and the string
        // is empty.
        char code[2] = {0, 0};
        builder->GetDataServerCode(folder.GetConst(), code);
        EXPECT_EQ(std::string(code, code[0] ? 2 : 0), c.code);
    }
    const sdk::SDKAnyHandler none;
    bool recognised = false;
    std::int64_t flags = 0;
    EXPECT_EQ(builder->IsExchangeSet(none.GetConst(), &recognised, &flags), kWrongArgument);
}

} // namespace
