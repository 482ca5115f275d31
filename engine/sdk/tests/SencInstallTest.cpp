// Ready SENC databases: installed from a source that carries one, listed, dated, opened and purged.
#include "engine/sdk/tests/SencTestKit.h"

#include "engine/sdk/SencDatabase.h"

#include <QFile>

namespace {

using namespace senctest;

constexpr SDKResult kNotFoundSencInstallTest = static_cast<SDKResult>(0x80000011u);
constexpr SDKResult kWrongFormatSencInstallTest = static_cast<SDKResult>(0x80000018u);

// Adds the two steps these tests share: making a stick that carries a finished database, and
// installing from a folder into the geodatabase root.
class SencInstallTest : public SencFixture {
protected:
    // A stick carrying the database built from the overlay set under INFO/SENC; its catalogue.
    chartsdk::SencCatalogue MakeStick(const QString& stick)
    {
        // The database is built in the geodatabase root, copied to the stick and then purged, so
        // the root is empty again when the test starts to install.
        auto builder = MakeBuilder();
        EXPECT_EQ(BuildOnThread(builder.Get(), source(), "CARRIED"), 0);
        const auto carried = chartsdk::ReadSencDatabase(Target("CARRIED"));
        EXPECT_TRUE(carried);
        EXPECT_TRUE(chartsdk::CopyFolder(Target("CARRIED"), stick + "/INFO/SENC"));
        const auto bytes = sdk::SDKStringHandler::FromText("CARRIED");
        EXPECT_EQ(builder->Purge(bytes.GetPtr(), sdk::SDKStringHandler::Empty().GetPtr()), 0);
        // ASSERT macros need a function that returns void, so the checks above cannot stop this
        // one. If reading failed, an empty catalogue is returned and the test is already marked as
        // failed.
        return carried.value_or(chartsdk::SencCatalogue());
    }

    // Installs on the calling thread with a builder of its own. The connection is declared after
    // the builder and ends before it, so the recorder's reports are complete on return. Without a
    // recorder nothing is connected.
    SDKResult Install(const QString& from, const char* name, Recorder* recorder = nullptr)
    {
        auto builder = MakeBuilder();
        std::unique_ptr<Advised> advised;
        if (recorder)
            advised = std::make_unique<Advised>(builder.Get(), recorder);
        const auto s = sdk::SDKStringHandler::FromText(from.toStdString());
        const auto t = sdk::SDKStringHandler::FromText(Target(name).toStdString());
        return builder->Install(s.GetPtr(), t.GetPtr());
    }
};

TEST_F(SencInstallTest, InstallsListsDatesAndPurges)
{
    const QString stick = home_.file("stick");
    const chartsdk::SencCatalogue carried = MakeStick(stick);
    // Confirms that MakeStick cleaned up, because a leftover database would also appear in the
    // listing checked below.
    ASSERT_TRUE(Installed().empty());

    sdk::SDKRefPtr<Recorder> recorder(new Recorder);
    ASSERT_EQ(Install(stick, "AIO", recorder.Get()), 0);
    // A finished database needs no conversion, so of the five stages of a full build only 23 is
    // reported.
    EXPECT_EQ(recorder->stages(), std::vector<std::int32_t>{23});
    ASSERT_EQ(Installed(), std::vector<std::string>{Target("AIO").toStdString()});

    // Opened by folder and by name: the installed name, and the source's compile time.
    auto factory = MakeFactory();
    for (const std::string& which : {Target("AIO").toStdString(), std::string("AIO")}) {
        SCOPED_TRACE(which);
        const auto id = sdk::SDKStringHandler::FromText(which);
        sdk::SDKRefPtr<sdk::gdb::IRootCatalog> catalog;
        ASSERT_EQ(factory->GetRootCatalog(id.GetPtr(), catalog.Address()), 0);
        sdk::SDKAnyHandler name, date;
        ASSERT_EQ(catalog->GetProperty(sdk::gdb::kCatalogueName, name.Get()), 0);
        std::string text;
        ASSERT_TRUE(name.GetString(text));
        // The name comes from the install target and not from the source, which was built as
        // CARRIED.
        EXPECT_EQ(text, "AIO");
        ASSERT_EQ(catalog->GetProperty(sdk::gdb::kCatalogueDate, date.Get()), 0);
        // Copies: the record is packed.
        const std::uint16_t type = date.GetConst()->type;
        // EXPECT_EQ takes its arguments by reference, and a reference cannot be bound to a packed
        // field, so the value goes through a local.
        const std::int64_t compiled = date.GetConst()->value.i64;
        EXPECT_EQ(type, kSDKAnyInt64);
        // The date remains the compile time of the carried database. Installing does not set a new
        // one.
        EXPECT_EQ(compiled, carried.compiled);
        sdk::SDKRefPtr<sdk::gdb::IWorkspace> workspace;
        EXPECT_EQ(factory->OpenWorkspace(id.GetPtr(), 0, workspace.Address()), 0);
    }
    sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactoryUtil> util;
    ASSERT_EQ(sdk::QueryInto(factory.Get(), util), 0);
    // The answer is more than yes or no: 1 for the database folder itself, 2 for a stick that
    // carries one further down. Compare with the number and do not treat it as a bool.
    EXPECT_EQ(util->IsWorkspace(sdk::SDKStringHandler::FromText(Target("AIO").toStdString()).GetPtr()), 1);
    EXPECT_EQ(util->IsWorkspace(sdk::SDKStringHandler::FromText(stick.toStdString()).GetPtr()), 2);

    // Installing again replaces the database in place.
    ASSERT_EQ(Install(stick + "/INFO/SENC", "AIO"), 0);
    EXPECT_EQ(RootEntries(), QStringList{"AIO"});

    auto builder = MakeBuilder();
    const auto name = sdk::SDKStringHandler::FromText("AIO");
    const auto enc = sdk::SDKStringHandler::FromText(chartsdk::EncStorageRoot().toStdString());
    EXPECT_EQ(builder->Purge(name.GetPtr(), enc.GetPtr()), 0);
    EXPECT_TRUE(Installed().empty());
    EXPECT_TRUE(RootEntries().isEmpty());
    sdk::SDKRefPtr<sdk::gdb::IRootCatalog> gone;
    // This factory was made before the purge and has already opened the database, yet it must no
    // longer find it.
    EXPECT_LT(factory->GetRootCatalog(name.GetPtr(), gone.Address()), 0);
    // As a folder name, ".." would mean the parent of the geodatabase root, so a purge must refuse
    // it.
    EXPECT_LT(builder->Purge(sdk::SDKStringHandler::FromText("..").GetPtr(), enc.GetPtr()), 0);
}

TEST_F(SencInstallTest, DamagedOrMissingDatabasesAreNotInstalled)
{
    const QString stick = home_.file("stick");
    MakeStick(stick);
    // Gives the damaged cases an installed database to leave untouched. Its compile time is the
    // mark compared after each of them.
    ASSERT_EQ(Install(stick, "AIO"), 0);
    const auto installed = chartsdk::ReadSencDatabase(Target("AIO"));
    ASSERT_TRUE(installed);

    struct Case {
        const char* what;
        std::function<void(const QString&)> damage;
        SDKResult code;
    };
    const std::vector<Case> cases{
        {"a catalogue that is not one",
         [](const QString& s) {
             QFile f(s + "/INFO/SENC/" + chartsdk::kSencCatalogueFile);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // The first line is valid and both required keys are present. Only the name, which
             // would lead out of the folder, makes the catalogue invalid.
             f.write("SENC 1\nname=../../x\ncompiled=1\n");
         },
         kWrongFormatSencInstallTest},
        {"a database file that is not one",
         [](const QString& s) {
             QFile f(s + "/INFO/SENC/chart.sqlite");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // The catalogue stays good and the file has a believable size, but it lacks the
             // header that starts an SQLite file. The install must look into the database and not
             // only at its catalogue.
             f.write(QByteArray(4096, 'z'));
         },
         kWrongFormatSencInstallTest},
        {"no database at all", [](const QString& s) { QDir(s + "/INFO").removeRecursively(); },
         kNotFoundSencInstallTest},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString copy = home_.file(QString("copy%1").arg(n++));
        // Each case damages its own copy, so the stick stays whole for the next one.
        ASSERT_TRUE(chartsdk::CopyFolder(stick, copy));
        c.damage(copy);
        sdk::SDKRefPtr<Recorder> recorder(new Recorder);
        EXPECT_EQ(Install(copy, "AIO", recorder.Get()), c.code);
        bool reported = false;
        for (const Report& r : recorder->reports())
            reported = reported || (r.kind == 1 && r.code == c.code);
        EXPECT_TRUE(reported);
        const auto after = chartsdk::ReadSencDatabase(Target("AIO"));
        ASSERT_TRUE(after);
        EXPECT_EQ(after->compiled, installed->compiled);
        EXPECT_EQ(RootEntries(), QStringList{"AIO"});
    }
}

// Needs no fixture, because parsing and formatting work on bytes alone.
TEST(SencCatalogueTest, OnlyWholeValidCataloguesAreRead)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // The format line, name and compiled are required. An unknown key is accepted, as are CRLF
    // line ends, while dataserver and cells may be absent but must be valid when present. The
    // twenty nines exceed 9223372036854775807, the largest 64-bit value, and must be refused
    // rather than wrapped.
    for (const Case& c : {Case{"SENC 1\nname=AIO\ncompiled=1765803723456\ndataserver=XX\ncells=2\n", true},
                          Case{"SENC 1\r\nname=AIO\r\ncompiled=0\r\n", true},
                          Case{"SENC 1\nname=AIO\ncompiled=0\nlater=key\n", true},
                          Case{"SENC 2\nname=AIO\ncompiled=0\n", false},
                          Case{"SENC 1\ncompiled=0\n", false},
                          Case{"SENC 1\nname=AIO\n", false},
                          Case{"SENC 1\nname=.hidden\ncompiled=0\n", false},
                          Case{"SENC 1\nname=a/b\ncompiled=0\n", false},
                          Case{"SENC 1\nname=AIO\ncompiled=-5\n", false},
                          Case{"SENC 1\nname=AIO\ncompiled=99999999999999999999\n", false},
                          Case{"SENC 1\nname=AIO\ncompiled=0\ncells=x\n", false},
                          Case{"SENC 1\nname=AIO\ncompiled=0\ndataserver=XYZ\n", false},
                          Case{"SENC 1\nno equals sign\n", false}, Case{"", false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(chartsdk::ParseSencCatalogue(QByteArray(c.text)).has_value(), c.valid);
    }
    // Formatting and parsing have to agree on all four fields, so a field added to one side only
    // would be lost here.
    const chartsdk::SencCatalogue round{"S63-XX", 12345, "XX", 3};
    const auto back = chartsdk::ParseSencCatalogue(chartsdk::FormatSencCatalogue(round));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, round.name);
    EXPECT_EQ(back->compiled, round.compiled);
    EXPECT_EQ(back->dataServer, round.dataServer);
    EXPECT_EQ(back->cells, round.cells);
}

} // namespace
