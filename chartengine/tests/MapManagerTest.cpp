// The chart manager without views: Init and UnInit, databases, presentation libraries and colour schemes.
#include "ManagerFixture.h"

#include "chartengine/MapUpdateListCache.h"
#include "engine/ChartEngineIds.h"
#include "engine/ICDAdmin.h"
#include "engine/ICMCLTidalHLW.h"
#include "engine/IGeoPresentationLibraryInfo.h"
#include "engine/TideCalculators.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"
#include "platform/vcl/IniFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <random>

using namespace managertest;

namespace {

// The cases work on the fixture's manager_ and check two things: what the manager returns or
// holds, and the log lines read through Logged, CountLogged and Lines. A database goes through
// three steps: ImportCells makes its folder, Install registers it under a name, and AddBase opens
// it once Init has succeeded. Read a bare number against its method: Init, AddBase and RemoveBase
// give 1 for success and 0 otherwise, while the lookups, the colour scheme calls and the detach
// and reattach calls return HRESULTs, where S_OK is 0.
class MapManagerTest : public ManagerFixture {};

TEST_F(MapManagerTest, InitWithoutADatabaseLoadsTheLibrariesAndTheTideCalculators)
{
    ASSERT_EQ(manager_->Init(""), 1);
    EXPECT_TRUE(manager_->IsInitialized());
    EXPECT_TRUE(manager_->TideCalculator());
    EXPECT_TRUE(manager_->StreamCalculator());
    EXPECT_TRUE(manager_->Databases().empty());
    // This has to be an ASSERT: the next two lines index entries 0 and 1, which would be out of
    // bounds on a shorter list.
    ASSERT_EQ(manager_->Presentations().size(), 2u);
    EXPECT_EQ(manager_->Presentations()[0].name, "C-Map"); // registry key order
    EXPECT_EQ(manager_->Presentations()[1].name, "S52");
    for (const TMapSymbolization& e : manager_->Presentations()) {
        ASSERT_TRUE(e.palette) << e.name;
        EXPECT_EQ(e.palette->size(), 1024u);
    }
    EXPECT_TRUE(Logged("<MapManager::Init> Starting", 0));
    EXPECT_TRUE(Logged("<MapManager::Init> Completed successfully", 0));

    // The palette files were written for the loaded libraries.
    const IniFile standard(MapManager::StandardPaletteFile());
    // The default of 0 makes a missing file, section or key fail the comparison. The section is
    // spelled CMap, although the library itself is named C-Map.
    EXPECT_GT(standard.ReadInteger("S52", "Colors", 0), 60);
    EXPECT_GT(standard.ReadInteger("CMap", "Colors", 0), 60);
    EXPECT_TRUE(QFile::exists(MapManager::CalibratedPaletteFile()));
}

TEST_F(MapManagerTest, InitFailsWithoutTheTideComponent)
{
    ASSERT_EQ(UnregisterClassFactory(CLSID_CMCLTides2), S_OK);
    // Checked with EXPECT, so that a wrong result does not leave the test before the next line
    // puts the tide factory back for whatever runs later.
    EXPECT_EQ(manager_->Init(""), 0);
    RegisterClassFactory(CLSID_CMCLTides2, &CreateTideComponent);
    EXPECT_FALSE(manager_->IsInitialized());
    EXPECT_TRUE(manager_->Presentations().empty());
    // The test does not call UnInit itself. A failing Init cleans up through it, which is why
    // UnInit's own closing line is in the log and no presentation library is left.
    EXPECT_TRUE(Logged("<MapManager::Init> Exception, starting Uninit."));
    EXPECT_TRUE(Logged("<MapManager::UnInit> Completed"));
}

TEST_F(MapManagerTest, InitWithADatabaseThatCannotBeOpenedFails)
{
    // Init opens the named database through AddBase, as the prefix of the first error line shows.
    // A failed open fails the whole Init instead of leaving the manager running without that
    // database.
    EXPECT_EQ(manager_->Init("No Such Base"), 0);
    EXPECT_TRUE(Logged("<MapManager::AddBase> Error adding database (No Such Base)", 1));
    EXPECT_TRUE(Logged("<MapManager::Init> Exception, starting Uninit."));
    EXPECT_FALSE(manager_->IsInitialized());
}

TEST_F(MapManagerTest, UnInitTwiceLogsBothPairsAndCanInitAgain)
{
    ASSERT_EQ(manager_->Init(""), 1);
    manager_->UnInit();
    manager_->UnInit();
    // UnInit does not skip its work silently on a manager that is already down: the second call
    // logs its pair again, hence two of each. The last line then shows that the manager can be
    // started anew afterwards.
    EXPECT_EQ(CountLogged("<MapManager::UnInit> Starting"), 2);
    EXPECT_EQ(CountLogged("<MapManager::UnInit> Completed"), 2);
    EXPECT_FALSE(manager_->TideCalculator());
    EXPECT_EQ(manager_->Init(""), 1);
}

TEST_F(MapManagerTest, LogLinesGoOutWithoutACallbackToo)
{
    // The new manager is built before the assignment destroys the old one, whose callback can
    // still log while it goes. The list is therefore cleared after this line and not before it.
    manager_ = std::make_unique<MapManager>();
    Lines().clear(); // the replaced manager's last lines
    EXPECT_EQ(manager_->Init(""), 1);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MapManagerTest, ViewOperationsWithoutViews)
{
    ASSERT_EQ(manager_->Init(""), 1);
    EXPECT_EQ(manager_->AddView(nullptr, nullptr), 0);
    EXPECT_TRUE(Logged("<MapManager::AddView> InitializeView failed, view not attached."));
    EXPECT_TRUE(manager_->Views().empty());
    EXPECT_EQ(manager_->RemoveView(29), 0);
    EXPECT_TRUE(Logged("<MapManager::RemoveView> MapView with specified ID not found, no views detached."));
    EXPECT_EQ(manager_->addDatabases(nullptr), E_INVALIDARG);
    // These calls pin the results for an empty view list: centring gives 1, and selecting gives 0
    // both for a null identifier and for a well-formed one.
    EXPECT_EQ(manager_->CentreViewsOnDataset(27, "x", GUID{}), 1);
    EXPECT_EQ(manager_->SelectObjectInViews(0, nullptr, true), 0);
    EXPECT_EQ(manager_->SelectObjectInViews(27, u"{00000000-0000-0000-0000-000000000001}", false), 0);
}

// Route generation is given the first detailed database, and the start-up splash says so.
TEST_F(MapManagerTest, ADetailedDatabaseGoesToRouteGenerationWithItsProgressText)
{
    const QString cells = ImportCells(chartdb::DemoCells());
    for (const char* name : {"World", "Professional+"})
        Install(name, cells);
    std::vector<std::string> handed;
    RouteGenerationLink link;
    link.configuredDatabase = [] { return std::string(); };
    link.databaseAdded = [&](const std::string& name, IGeoDatabase* database) {
        EXPECT_TRUE(database);
        handed.push_back(name);
    };
    // The link has to be set before the databases are opened, because the hand-over happens inside
    // AddBase.
    manager_->SetRouteGeneration(link);
    ASSERT_EQ(manager_->Init(""), 1);
    for (const char* name : {"World", "Professional+"})
        ASSERT_EQ(manager_->AddBase(name), 1) << name;
    // World is opened first and still is not handed over, so the choice depends on which database
    // it is and not on the order of opening.
    EXPECT_EQ(handed, std::vector<std::string>{"Professional+"});
    // Both the event code and the text are compared, and exactly one match is expected: opening
    // World must not announce route generation.
    EXPECT_EQ(std::count_if(Lines().begin(), Lines().end(),
                            [](const LogLine& l) {
                                return l.event == kManagerEventProgress && l.text == "C-Routes Info";
                            }),
              1);
}

TEST_F(MapManagerTest, KnownProductsGoFirstOthersLast)
{
    const QString cells = ImportCells(chartdb::DemoCells());
    for (const char* name : {"ENC+", "World", "Harbour Set", "Professional+"})
        Install(name, cells);
    ASSERT_EQ(manager_->Init(""), 1);
    for (const char* name : {"ENC+", "World", "Harbour Set", "Professional+"})
        ASSERT_EQ(manager_->AddBase(name), 1) << name;
    // The opening order was ENC+, World, Harbour Set, Professional+. The three known products move
    // into their fixed order and Harbour Set, which is not one of them, goes last. This is the
    // manager's own order; a view may sort the same databases differently, as the views test does
    // with Local before World.
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Professional+", "World", "ENC+", "Harbour Set"}));
    EXPECT_TRUE(Logged("<MapManager::AddBase> Adding database (World)", 1));
    EXPECT_TRUE(Logged("<MapManager::AddBase> Database (World) successfully added", 1));

    // Opening an open database again changes nothing and logs nothing.
    Lines().clear();
    // A 0 from AddBase can mean "already open" as well as "could not be opened". Only the second
    // case writes an error line, so callers that need to tell them apart can ask IsDatabaseLoaded.
    EXPECT_EQ(manager_->AddBase("World"), 0);
    EXPECT_TRUE(Lines().empty());

    // An entry appears in the list only when it is complete: the interfaces, the holder and the
    // update list cache are all set, whichever product it is.
    for (const TMapGeoDatabase& e : manager_->Databases()) {
        EXPECT_TRUE(e.database);
        EXPECT_TRUE(e.ownDatabase);
        EXPECT_TRUE(e.database2);
        EXPECT_TRUE(e.holder);
        EXPECT_TRUE(e.updateListCache);
        EXPECT_EQ(e.topic, ce::DatabaseRegistry::kChartTopic);
    }
    EXPECT_TRUE(manager_->IsDatabaseLoaded("ENC+"));
    EXPECT_FALSE(manager_->IsDatabaseLoaded("enc+"));

    EXPECT_EQ(manager_->RemoveBase("World"), 1);
    EXPECT_TRUE(Logged("<MapManager::RemoveBase> Database (World) successfully removed", 1));
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Professional+", "ENC+", "Harbour Set"}));
    EXPECT_EQ(manager_->RemoveBase("World"), 0);
    EXPECT_TRUE(Logged("<MapManager::RemoveBase> Database (World) not found. No bases removed.", 1));
}

TEST_F(MapManagerTest, MissingOrDamagedDatabasesAreRefused)
{
    ASSERT_EQ(manager_->Init(""), 1);
    EXPECT_EQ(manager_->AddBase("Nowhere"), 0);
    EXPECT_TRUE(Logged("<MapManager::AddBase> Error adding database (Nowhere)", 1));

    // Installed, but its folder is gone.
    Install("Gone", home_.file("Charts/gone"));
    EXPECT_EQ(manager_->AddBase("Gone"), 0);
    EXPECT_TRUE(Logged("<MapManager::AddBase> Error adding database (Gone)", 1));

    // Installed, but its files are garbage.
    const QString damaged = home_.file("Charts/damaged");
    QDir().mkpath(damaged);
    // The fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 random(3);
    // The file names come from a proper import. The open therefore finds the files it looks for
    // and has to refuse them for their contents, not because they are missing.
    for (const QString& file : QDir(ImportCells(chartdb::DemoCells())).entryList(QDir::Files)) {
        QByteArray bytes(8192, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        // The file object lives for one pass of the loop, and its destructor flushes and closes
        // it, so all the bytes are on disk before AddBase reads them.
        QFile f(QDir(damaged).filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    Install("Damaged", damaged);
    EXPECT_EQ(manager_->AddBase("Damaged"), 0);
    EXPECT_TRUE(Logged("<MapManager::AddBase> Error adding database (Damaged)", 1));
    EXPECT_TRUE(manager_->Databases().empty());
}

TEST_F(MapManagerTest, LooksUpOpenDatabases)
{
    const QString cells = ImportCells(chartdb::DemoCells());
    Install("(S63-GB)", cells);
    Install("ABC", cells);
    ASSERT_EQ(manager_->Init(""), 1);

    IGeoDatabase* db = nullptr;
    IGeoDatabaseHolder* holder = nullptr;
    EXPECT_EQ(manager_->GetDatabase("", &db, &holder), E_INVALIDARG);
    // No database is open in either call, yet the result changes from E_INVALIDARG to E_POINTER:
    // the check for two null outputs comes before the search.
    EXPECT_EQ(manager_->GetDatabase("", nullptr, nullptr), E_POINTER);
    EXPECT_FALSE(manager_->HasNonS63Database());

    ASSERT_EQ(manager_->AddBase("(S63-GB)"), 1);
    EXPECT_FALSE(manager_->HasNonS63Database());
    EXPECT_EQ(manager_->GetDatabase("", &db, &holder), S_OK);
    EXPECT_EQ(db, manager_->Databases()[0].database.Get());
    EXPECT_EQ(holder, manager_->Databases()[0].holder.Get());
    // One output may be null as long as the other is given; the next call leaves out the holder in
    // the same way.
    EXPECT_EQ(manager_->GetDatabase("(S63-GB)", nullptr, &holder), S_OK);
    EXPECT_EQ(manager_->GetDatabase("abc", &db, nullptr), E_INVALIDARG);

    ASSERT_EQ(manager_->AddBase("ABC"), 1);
    EXPECT_TRUE(manager_->HasNonS63Database());

    RefPtr<IGeoDatabase> at;
    EXPECT_EQ(manager_->GetDatabaseAt(1, at.Put()), S_OK);
    EXPECT_EQ(at.Get(), manager_->Databases()[1].database.Get());
    // With two databases open, index 2 is one past the end. The result is 1 rather than an error
    // code, and the pointer ends up null although it held the second database just before.
    EXPECT_EQ(manager_->GetDatabaseAt(2, at.Put()), 1);
    EXPECT_FALSE(at);
    EXPECT_EQ(manager_->GetDatabaseAt(0, nullptr), E_POINTER);

    EXPECT_TRUE(manager_->GetUpdateListCache("ABC"));
    EXPECT_FALSE(manager_->GetUpdateListCache("abc"));
}

TEST_F(MapManagerTest, TheChartUpdateServiceClosesAndReopensTheDatabases)
{
    const QString cells = ImportCells(chartdb::DemoCells());
    Install("World", cells);
    Install("Local", cells);
    Install("Later", cells);
    ASSERT_EQ(manager_->Init(""), 1);
    ASSERT_EQ(manager_->AddBase("Local"), 1);
    ASSERT_EQ(manager_->AddBase("World"), 1);

    // A refused mode must leave both databases open, so the argument has to be checked before
    // anything is closed.
    for (int bad : {0, 4}) {
        EXPECT_EQ(manager_->DetachDatabases(bad), E_INVALIDARG);
        EXPECT_EQ(manager_->Databases().size(), 2u);
    }
    int mode = 2;
    EXPECT_EQ(manager_->DetachDatabases(mode), S_OK);
    // While the service runs, the state is the mode that was passed in; 0 means that no update is
    // in progress, as after the reattach below.
    EXPECT_EQ(manager_->UpdateState(), 2);
    EXPECT_TRUE(manager_->Databases().empty());
    // The names are remembered in list order, World before Local, although Local was opened first.
    EXPECT_EQ(manager_->DetachedDatabaseNames(), (std::vector<std::string>{"World", "Local"}));

    // Opening during the service only remembers the name.
    EXPECT_EQ(manager_->AddBase("Later"), 1);
    // During the service a repeated open also returns 1, unlike the 0 for a database that is
    // already open, and the name is still kept once: Later appears a single time after the
    // reattach. A 1 here does not mean that the database is open.
    EXPECT_EQ(manager_->AddBase("Later"), 1);
    EXPECT_TRUE(manager_->Databases().empty());

    EXPECT_EQ(manager_->ReattachDatabases(), S_OK);
    EXPECT_EQ(manager_->UpdateState(), 0);
    EXPECT_TRUE(manager_->DetachedDatabaseNames().empty());
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"World", "Local", "Later"}));
}

TEST_F(MapManagerTest, ColourSchemes)
{
    EXPECT_EQ(manager_->SetColorScheme(0, true), 1); // nothing loaded
    ASSERT_EQ(manager_->Init(""), 1);
    // Valid schemes run from 0 to 4, so 5 and -1 are the nearest values outside. A refused call
    // leaves the current scheme at 0.
    EXPECT_EQ(manager_->SetColorScheme(5, true), E_INVALIDARG);
    EXPECT_EQ(manager_->SetColorScheme(-1, true), E_INVALIDARG);
    EXPECT_EQ(manager_->ColorScheme(), 0);

    // This handle is kept across the scheme change and must still show the day colours. A change
    // has to install a new palette; rewriting the old one in place would alter it under everyone
    // who holds it and make the two compare equal.
    const MapManagerPalette day = manager_->Presentations()[0].palette;
    ASSERT_EQ(manager_->SetColorScheme(4, true), S_OK);
    EXPECT_EQ(manager_->ColorScheme(), 4);
    const MapManagerPalette night = manager_->Presentations()[0].palette;
    ASSERT_TRUE(day && night);
    EXPECT_NE(*day, *night);
    // Every library holds the same combined palette.
    for (const TMapSymbolization& e : manager_->Presentations())
        EXPECT_EQ(*e.palette, *night);

    MapManagerPalette palette;
    const RefPtr<IGeoPresentationLibrary> s52 = manager_->Presentations()[1].library;
    EXPECT_EQ(manager_->GetLibraryPalette(s52.Get(), &palette), S_OK);
    // This compares the handles, not the colours: the caller gets the very palette the list holds.
    EXPECT_EQ(palette, manager_->Presentations()[1].palette);
    EXPECT_EQ(manager_->GetLibraryPalette(s52.Get(), nullptr), E_POINTER);
    // The library is looked up by identity, so a valid object that is not one of the loaded
    // libraries is refused.
    EXPECT_EQ(manager_->GetLibraryPalette(manager_->TideCalculator(), &palette), E_INVALIDARG);

    IGeoPresentationLibrary* found = nullptr;
    EXPECT_EQ(manager_->GetPresentationByName("S52", &found), S_OK);
    EXPECT_EQ(found, s52.Get());
    EXPECT_EQ(manager_->GetPresentationByName("", &found), E_INVALIDARG);
    EXPECT_EQ(manager_->GetPresentationByName("Other", &found), E_NOINTERFACE);
    EXPECT_EQ(manager_->FindPresentation(ce::DatabaseRegistry::kChartTopic, "C-Map"), 0);
    // Topic and name must both match. The name alone was enough to give index 0 above only because
    // the topic was right too; otherwise the result is -1.
    EXPECT_EQ(manager_->FindPresentation(GUID{}, "C-Map"), -1);
}

TEST_F(MapManagerTest, AGarbagePaletteFileFallsBackToTheLibraryColours)
{
    ASSERT_EQ(manager_->Init(""), 1);
    ASSERT_EQ(manager_->SetColorScheme(3, true), S_OK);
    const std::vector<QRgb> fromFile = *manager_->Presentations()[0].palette;

    std::mt19937 random(11);
    QByteArray bytes(20000, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random());
    QFile f(MapManager::StandardPaletteFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    // The file must be closed before the scheme is set again, or part of the garbage could still
    // sit in the write buffer.
    f.close();

    EXPECT_EQ(manager_->SetColorScheme(3, true), S_OK);
    ASSERT_TRUE(manager_->Presentations()[0].palette);
    // The fallback can equal the colours read earlier because the file was written from the loaded
    // libraries in the first place.
    EXPECT_EQ(*manager_->Presentations()[0].palette, fromFile);
}

TEST_F(MapManagerTest, TheCalibratedFlagSelectsTheCalibratedFile)
{
    ASSERT_EQ(manager_->Init(""), 1);
    QFile f(MapManager::CalibratedPaletteFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Both sections carry the same single colour, so the first palette entry is the same whichever
    // library's colours come first.
    f.write("[S52]\r\nColors=1\r\nDay Bright=RGB(7,8,9)\r\n[CMap]\r\nColors=1\r\nDay Bright=RGB(7,8,9)\r\n");
    f.close();
    // Setting the flag reloads the palette by itself; no SetColorScheme call is needed. The scheme
    // is still 0, the one the Day Bright entries serve.
    manager_->SetCalibratedPalette(true);
    EXPECT_TRUE(manager_->CalibratedPalette());
    const MapManagerPalette p = manager_->Presentations()[0].palette;
    ASSERT_TRUE(p);
    EXPECT_EQ(p->at(0), qRgb(7, 8, 9));
    // Entries the file does not fill stay 0, including the alpha byte. That differs from opaque
    // black, which qRgb(0, 0, 0) gives as 0xFF000000.
    EXPECT_EQ(p->at(1), 0u);
}

} // namespace

namespace {

// The installed-database list the engine does not offer yet, over the registered databases.
class InstalledDatabases final : public ComObject<InstalledDatabases, ICDAdmin> {
public:
    HRESULT GetCount(std::int32_t* count) override
    {
        *count = static_cast<std::int32_t>(ce::DatabaseRegistry::List().size());
        return S_OK;
    }
    HRESULT GetName(std::int32_t index, std::u16string* name) override
    {
        const auto list = ce::DatabaseRegistry::List();
        // The range is tested while the index is still signed. Cast first, -1 would turn into a
        // huge size_t. On failure the output is left as it was.
        if (index < 0 || index >= static_cast<std::int32_t>(list.size()))
            return E_INVALIDARG;
        *name = QString::fromStdString(list[static_cast<std::size_t>(index)].name).toStdU16String();
        return S_OK;
    }
    HRESULT GetEdition(std::int32_t index, std::int32_t* edition) override
    {
        const auto list = ce::DatabaseRegistry::List();
        if (index < 0 || index >= static_cast<std::int32_t>(list.size()))
            return E_INVALIDARG;
        *edition = list[static_cast<std::size_t>(index)].edition;
        return S_OK;
    }
    // Gives the index of the database marked current, or -1 with S_OK when none is marked, so
    // callers must look at the index and not only at the result.
    HRESULT GetCurrent(std::int32_t* index) override
    {
        const auto list = ce::DatabaseRegistry::List();
        *index = -1;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].current)
                *index = static_cast<std::int32_t>(i);
        return S_OK;
    }
    // This and the methods below are outside what these tests need. They fail with E_NOTIMPL, so
    // that a call that reaches them is not mistaken for a success.
    HRESULT SetCurrent(std::int32_t) override { return E_NOTIMPL; }
    HRESULT ExamineMedium(const std::u16string&, std::u16string*, std::int32_t*, std::int32_t*) override
    {
        return E_NOTIMPL;
    }
    HRESULT UpdateDatabase(const std::u16string&, std::int32_t) override { return E_NOTIMPL; }
    HRESULT RemoveDatabase(std::int32_t) override { return E_NOTIMPL; }
    HRESULT CopyFromMedium(const std::u16string&, std::int32_t, std::u16string*) override
    {
        return E_NOTIMPL;
    }
    HRESULT GetFolder(std::int32_t, std::u16string*) override { return E_NOTIMPL; }
    HRESULT CheckSignature(const std::u16string&, std::int32_t*) override { return E_NOTIMPL; }
    HRESULT Advise(ICDAdminEvents*, std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT Unadvise(std::uint32_t) override { return E_NOTIMPL; }
};

class InstalledDatabasesTest : public ManagerFixture {
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        // The manager finds the list through this class identifier, so registering the factory is
        // all it takes to connect the two.
        RegisterClassFactory(CLSID_CDAdmin, &InstalledDatabases::CreateInstance);
    }
    void TearDown() override
    {
        // The result is ignored because NamesAndEditions has already removed the factory when it
        // gets here.
        UnregisterClassFactory(CLSID_CDAdmin);
        ManagerFixture::TearDown();
    }
};

TEST_F(InstalledDatabasesTest, NamesAndEditions)
{
    const QString cells = ImportCells(chartdb::DemoCells());
    ASSERT_TRUE(ce::DatabaseRegistry::Install("Alpha", cells, 1)); // the first one becomes the default
    ASSERT_TRUE(ce::DatabaseRegistry::Install("Beta", cells, 2));
    ASSERT_TRUE(ce::DatabaseRegistry::Install("Gamma", cells, 0));
    // The installed list can be asked before Init; this test does not initialise the manager at
    // all.
    EXPECT_EQ(manager_->GetInstalledDatabaseCount(), 3);

    // The display text gets the edition in brackets only above 1: Beta with edition 2 becomes
    // "Beta [2]", while editions 1 and 0 show the plain name. Index -1 stands for the current
    // database, here Alpha, and fills in the name but leaves the display text alone.
    const struct Case {
        int index;
        const char* name;
        const char* display;
    } cases[] = {
        {0, "Alpha", "Alpha"}, {1, "Beta", "Beta [2]"}, {2, "Gamma", "Gamma"}, {-1, "Alpha", "unchanged"}};
    for (const Case& c : cases) {
        std::string name, display = "unchanged";
        manager_->GetInstalledDatabaseName(c.index, name, &display);
        EXPECT_EQ(name, c.name) << c.index;
        EXPECT_EQ(display, c.display) << c.index;
    }
    std::string name = "unchanged";
    manager_->GetInstalledDatabaseName(7, name, nullptr);
    EXPECT_EQ(name, "unchanged");

    // The count drops from 3 to 0 as soon as the factory is gone, so the manager has to look the
    // class up on each call and must not rely on an object from an earlier one.
    UnregisterClassFactory(CLSID_CDAdmin);
    EXPECT_EQ(manager_->GetInstalledDatabaseCount(), 0);
    manager_->GetInstalledDatabaseName(0, name, nullptr);
    EXPECT_EQ(name, "unchanged");
}

TEST_F(InstalledDatabasesTest, AnEmptyNameOpensAndClosesTheDefaultDatabase)
{
    const QString cells = ImportCells(chartdb::DemoCells());
    ASSERT_TRUE(ce::DatabaseRegistry::Install("Alpha", cells, 1));
    ASSERT_TRUE(ce::DatabaseRegistry::Install("Beta", cells, 1));
    ASSERT_EQ(manager_->Init(""), 1);
    ASSERT_EQ(manager_->AddBase(""), 1);
    EXPECT_TRUE(Logged("<MapManager::AddBase> Adding database (default)", 1));
    EXPECT_TRUE(Logged("<MapManager::AddBase> Database (Alpha) successfully added", 1));
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Alpha"}));
    // The default database is listed under its real name, so opening Alpha by name finds it
    // already open and returns 0.
    EXPECT_EQ(manager_->AddBase("Alpha"), 0);
    EXPECT_EQ(manager_->RemoveBase(""), 1);
    EXPECT_TRUE(Logged("<MapManager::RemoveBase> Removing database (default)", 1));
    EXPECT_TRUE(manager_->Databases().empty());
}

TEST_F(InstalledDatabasesTest, ClosingAProfessionalDatabaseClearsWhatItLeftInTheManager)
{
    const QString cells = ImportCells(chartdb::DemoCells());
    Install("Professional+", cells);
    ASSERT_EQ(manager_->Init(""), 1);
    std::vector<std::string> closed;
    RouteGenerationLink link;
    // Only the closing callback is set. Opening a database that would otherwise be handed to
    // databaseAdded must still succeed with that member empty.
    link.databaseClosing = [&](const std::string& name) { closed.push_back(name); };
    manager_->SetRouteGeneration(std::move(link));
    ASSERT_EQ(manager_->AddBase("Professional+"), 1);
    EXPECT_EQ(manager_->RemoveBase("Professional+"), 1);
    EXPECT_EQ(closed, std::vector<std::string>{"Professional+"});
    EXPECT_FALSE(manager_->OverviewFlag());
}

} // namespace

TEST_F(MapManagerTest, TheDatabaseListIsSortedByteWiseAndARefreshKeepsTheDatabaseInTheViews)
{
    const QString cells = ImportCells(chartdb::DemoCells());
    for (const char* name : {"World", "CAES", "Wor"})
        Install(name, cells);
    EXPECT_EQ(manager_->GetDatabaseList(), "") << "not initialised";
    ASSERT_EQ(manager_->Init(""), 1);
    EXPECT_EQ(manager_->GetDatabaseList(), "");
    for (const char* name : {"World", "CAES", "Wor"})
        ASSERT_EQ(manager_->AddBase(name), 1) << name;
    // C sorts before W, and Wor before World because a prefix comes first. Each name is followed
    // by a semicolon, the last one included. The order is separate from that of Databases(), where
    // known products lead.
    EXPECT_EQ(manager_->GetDatabaseList(), "CAES;Wor;World;");

    EXPECT_EQ(manager_->RefreshDatabase("world"), E_INVALIDARG);
    EXPECT_EQ(manager_->RefreshDatabase("World"), S_OK);
    EXPECT_TRUE(manager_->IsDatabaseLoaded("World"));
    EXPECT_EQ(manager_->GetDatabaseList(), "CAES;Wor;World;");
}

namespace {

// A copy of one cell file alone in a folder, so that an import takes it without the files beside it.
QString Alone(const QTemporaryDir& dir, const QString& file)
{
    const QString copy = QDir(dir.path()).filePath(QFileInfo(file).fileName());
    EXPECT_TRUE(QFile::copy(file, copy));
    return dir.path();
}

} // namespace

TEST_F(MapManagerTest, TheUpdateListNamesTheCellsWithAppliedUpdatesAndAnImportEmptiesTheCache)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    CORVI_REQUIRE_SHARED(first, "enc/US4MD81M/US4MD81M.001");
    QTemporaryDir baseDir, updateDir;
    const QString folder = ImportCells({Alone(baseDir, base)});
    Install("Noaa", folder);
    ASSERT_EQ(manager_->Init(""), 1);
    ASSERT_EQ(manager_->AddBase("Noaa"), 1);

    // The base edition alone: filled, nothing listed.
    std::shared_ptr<TMapUpdateListCache> cache = manager_->GetUpdateListCache("Noaa");
    ASSERT_TRUE(cache);
    EXPECT_TRUE(cache->IsFilled());
    // Filled but empty means that the database was read and has no applied updates, which is
    // different from a cache that has not been filled yet.
    EXPECT_TRUE(cache->Entries().empty());

    // The first update imported into the installed database: the import's announcement empties the cache,
    // and the next ask lists the cell.
    {
        // The block closes this second store on the same folder before the cache is filled again.
        // The importer refers to the store, so it is declared after it and destroyed first.
        std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(folder, false);
        ASSERT_TRUE(store);
        ce::Importer importer(*store);
        for (const ce::ImportResult& r : importer.Import(Alone(updateDir, first)))
            ASSERT_EQ(r.status, ce::ImportResult::Status::Imported) << r.Summary();
    }
    // The handle from before the import sees the change, so the manager's cache is emptied in
    // place. It stays empty until GetUpdateListCache is called again, which fills it.
    EXPECT_FALSE(cache->IsFilled());
    cache = manager_->GetUpdateListCache("Noaa");
    ASSERT_TRUE(cache && cache->IsFilled());
    const std::vector<TMapUpdateListEntry> entries = cache->Entries();
    ASSERT_EQ(entries.size(), 1u);
    // The name is converted element by element, which is lossless here because a cell name like
    // this one is plain ASCII.
    EXPECT_EQ(std::string(entries[0].dataset.begin(), entries[0].dataset.end()), "US4MD81M");
}
