// The overlay database as every reader gets it: opened once and kept, missing without failure, switched
// off with result 2; and the process-wide manager that holds the provider.
#include "aio/tests/AIOTestKit.h"
#include "engine/sdk/SdkGlue.h"

#include "devtools/demohome/DemoOverlay.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

using aiotest::AIOFixture;
using ostrel::OstrelAIOManager;
using WorkspaceSP = sdk::SDKRefPtr<sdk::gdb::IWorkspace>;

using AIOWorkspaceProviderTest = AIOFixture;

TEST_F(AIOWorkspaceProviderTest, OpensTheInstalledDatabaseOnceAndKeepsIt)
{
    InstallOverlay();
    auto provider = NewProvider();
    WorkspaceSP first, second;
    ASSERT_EQ(provider->GetWorkspace(&first), 0);
    ASSERT_TRUE(first.Get());
    auto name = sdk::SDKAnyHandler();
    ASSERT_EQ(first->GetProperty(sdk::gdb::kCatalogueName, name.Get()), 0);
    std::string text;
    EXPECT_TRUE(name.GetString(text));
    EXPECT_EQ(text, "AIO");

    // Kept: the same workspace without looking at the disk again.
    ASSERT_TRUE(QFile::remove(InstalledFolder() + "/root.cat"));
    ASSERT_EQ(provider->GetWorkspace(&second), 0);
    EXPECT_EQ(second.Get(), first.Get());

    // Closed, a reader keeps what it holds; the next request looks again and finds no database.
    ASSERT_EQ(provider->CloseWorkspace(), 0);
    auto count = sdk::SDKAnyHandler();
    EXPECT_EQ(first->GetProperty(sdk::gdb::kCatalogueName, count.Get()), 0);
    WorkspaceSP third;
    EXPECT_EQ(provider->GetWorkspace(&third), 0);
    EXPECT_FALSE(third.Get());
}

TEST_F(AIOWorkspaceProviderTest, MissingDatabaseIsNoFailureAndIsFoundOnceInstalled)
{
    auto provider = NewProvider();
    WorkspaceSP w;
    EXPECT_EQ(provider->GetWorkspace(&w), 0);
    EXPECT_FALSE(w.Get());
    bool has = true;
    EXPECT_EQ(provider->HasWorkspace(&has), 0);
    EXPECT_FALSE(has);

    InstallOverlay();
    EXPECT_EQ(provider->GetWorkspace(&w), 0);
    EXPECT_TRUE(w.Get());
}

TEST_F(AIOWorkspaceProviderTest, SwitchedOffDatabaseGivesNoWorkspaceButStillCounts)
{
    InstallOverlay();
    auto provider = NewProvider();
    WorkspaceSP w;
    ASSERT_EQ(provider->GetWorkspace(&w), 0); // cached before switching off
    const bool off = false;
    ASSERT_EQ(provider->SetDatabaseStatus(&off), 0);
    EXPECT_EQ(provider->GetWorkspace(&w), ostrel::OstrelAIOWorkspaceProvider::kDatabaseSwitchedOff);
    EXPECT_FALSE(w.Get());
    bool has = false;
    EXPECT_EQ(provider->HasWorkspace(&has), 0);
    EXPECT_TRUE(has);
    bool status = true;
    EXPECT_EQ(provider->GetDatabaseStatus(&status), 0);
    EXPECT_FALSE(status);
}

TEST_F(AIOWorkspaceProviderTest, PathsAndInterfaces)
{
    auto provider = NewProvider();
    const std::wstring root = sdk::WidenString(chartsdk::GeodatabaseRoot().toStdString());
    EXPECT_EQ(provider->GetDatabasePath(L"AIO\\"), root + L"\\AIO\\");
    EXPECT_EQ(ostrel::LocalFolderPath(L"/a/b\\AIO\\"), "/a/b/AIO/");
    EXPECT_EQ(provider->GetConfigString("no/such/key"), L"");
    for (const char* name : {"ISDKComponent", "IWorkspace", ""}) {
        void* out = nullptr;
        EXPECT_EQ(provider->QueryInterface(SDKInterfaceID::Of(name), &out), sdkr::kNotImplemented) << name;
    }
}

TEST_F(AIOWorkspaceProviderTest, ManagerIsOneObjectWhileHeldAndOnlyWithTheSdk)
{
    {
        auto first = OstrelAIOManager::Instance();
        auto second = OstrelAIOManager::Instance();
        ASSERT_TRUE(first.Get());
        EXPECT_EQ(first.Get(), second.Get());
        void* out = nullptr;
        EXPECT_EQ(first->QueryInterface(SDKInterfaceID::Of("ISDKComponent"), &out), sdkr::kNotImplemented);
        EXPECT_EQ(first->AddRef(), 3);
        EXPECT_EQ(first->Release(), 2);
        ostrel::OstrelAIOWorkspaceProviderSP a, b;
        EXPECT_EQ(first->GetWorkspaceProvider(&a), 0);
        EXPECT_EQ(second->GetWorkspaceProvider(&b), 0);
        EXPECT_TRUE(a.Get());
        EXPECT_EQ(a.Get(), b.Get());
    }
    // All released: the next request makes a new manager with a count of 1.
    auto again = OstrelAIOManager::Instance();
    ASSERT_TRUE(again.Get());
    EXPECT_EQ(again->AddRef(), 2);
    again->Release();

    sdkVersions.SdkVersionCode = 0;
    EXPECT_FALSE(OstrelAIOManager::Instance().Get());
    EXPECT_FALSE(ostrel::AIOWorkspaceOpen());
}

TEST_F(AIOWorkspaceProviderTest, ManagerAnswersWithoutAMainView)
{
    auto manager = OstrelAIOManager::Instance();
    ASSERT_TRUE(manager.Get());
    struct Case {
        const char* name;
        bool avcs;
    } cases[] = {{"CAES", true},    {"(S63-GB)", true}, {"caes", false}, {"CAES ", false},
                 {"S63-GB", false}, {"World", false},   {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(manager->IsAVCSDatabase(c.name), c.avcs) << c.name;

    ostrel::S52Color colour{9, 9, 9, 9};
    EXPECT_EQ(manager->GetS52Color(8, &colour), 0);
    EXPECT_EQ(colour, (ostrel::S52Color{0, 0, 0, 1}));
    EXPECT_EQ(manager->GetS52Color(8, nullptr), sdkr::kWrongArgument);

    EXPECT_EQ(manager->ColorTokens().at(8), "CHMGD");
    EXPECT_EQ(manager->PaletteNames().at(3), "DUSK");
    EXPECT_EQ(manager->PaletteNames().count(1), 0u);
    EXPECT_EQ(manager->SymbolizationInfo().at(OstrelAIOManager::SymbolizationAIO).configName, "aio");

    EXPECT_EQ(manager->RemoveInstalledAVCS(""), 0);
    EXPECT_TRUE(manager->InstalledAVCS().empty());
}

// Only overlays of the UK data server count as installed AVCS; a source that is no exchange set changes
// nothing.
TEST_F(AIOWorkspaceProviderTest, InstalledAVCSFollowsTheSourceDataServer)
{
    InstallOverlay();
    auto manager = OstrelAIOManager::Instance();
    ASSERT_TRUE(manager.Get());
    EXPECT_EQ(manager->UpdateInstalledAVCS("XX", home_.file("no-such-folder").toStdString()),
              sdkr::kNotExist);
    EXPECT_TRUE(manager->InstalledAVCS().empty());
    // The demo set's data server is "XX": not listed.
    EXPECT_EQ(manager->UpdateInstalledAVCS("(XX)", home_.file("source").toStdString()), 0);
    EXPECT_TRUE(manager->InstalledAVCS().empty());
}

TEST_F(AIOWorkspaceProviderTest, WorkspaceOpenFollowsTheInstall)
{
    EXPECT_FALSE(ostrel::AIOWorkspaceOpen());
    auto holder = OstrelAIOManager::Instance(); // the provider keeps its root for the manager's life
    InstallOverlay();
    EXPECT_TRUE(ostrel::AIOWorkspaceOpen());
}

} // namespace

namespace {

// The demo folder carries the overlay as the SENC install leaves it; a second preparation keeps it.
TEST_F(AIOWorkspaceProviderTest, DemoFolderCarriesTheOverlay)
{
    std::string error;
    ASSERT_TRUE(demohome::InstallOverlay(home_.path(), &error)) << error;
    auto manager = OstrelAIOManager::Instance();
    EXPECT_TRUE(ostrel::AIOWorkspaceOpen());
    const QFileInfo catalogue(InstalledFolder() + "/root.cat");
    const QDateTime built = catalogue.lastModified();
    ASSERT_TRUE(demohome::InstallOverlay(home_.path(), &error)) << error;
    EXPECT_EQ(QFileInfo(catalogue.filePath()).lastModified(), built);
    EXPECT_EQ(senctest::Installed(), std::vector<std::string>{InstalledFolder().toStdString()});
}

} // namespace
