// Every hook the set-up program's windows lend each other is wired once the program has made its windows:
// an empty one would silently drop what the window asks of the form.
#include "SetupFixture.h"

#include "net450/Manage450Win.h"
#include "net450/NetworkConfig.h"
#include "setup/MonitorCalibration.h"
#include "setup/NetConfigWin.h"
#include "setup/SetupEntry.h"
#include "setup/SetupForm.h"
#include "setup/SetupManager.h"

#include <set>

namespace {

struct HookEntry {
    std::string name; // record.member
    bool set;
};

#define HOOK(record, instance, member)                                                                       \
    HookEntry                                                                                                \
    {                                                                                                        \
        std::string(record) + "." #member, static_cast<bool>((instance).member)                              \
    }

// Hooks left empty on purpose, each with its reason.
const std::set<std::string> kLeftOnPurpose = {
    // The set-up program's network window has no main window to keep to: it opens centred on the screen.
    "Manage450Host.mainWindow",
    // Nothing to wait for: the set-up form switches the window's timer on itself.
    "Manage450Host.startUpDone",
};

class SetupHooksTest : public SetupFixture {
protected:
    void TearDown() override
    {
        windows.network.reset();
        windows.netConfig.reset();
        windows.form.reset();
        NetConfig = Net_cfg_typ{};
        SetupFixture::TearDown();
    }
    SetupWindows windows;
};

TEST_F(SetupHooksTest, TheStartedSetupProgramLeavesNoHookEmpty)
{
    WriteValidRecord();
    WriteFile(QStringLiteral("Corvana.ini"), "[Setup]\r\nrelease_ver=0\r\n");
    // The windows as the program's entry makes and wires them.
    CreateSetupWindows(windows);
    ASSERT_TRUE(windows.form && windows.network);
    windows.form->show();
    ASSERT_NE(windows.form->monitorCalibration, nullptr);
    ASSERT_NE(SetupManager, nullptr);

    const Manage450Host& net = windows.network->Host();
    const TMonitorCalibration& monitor = *windows.form->monitorCalibration;
    const std::vector<HookEntry> hooks = {
        HOOK("Manage450Host", net, mainWindow),
        HOOK("Manage450Host", net, startUpDone),
        HOOK("Manage450Host", net, reloadNetworkConfig),
        HOOK("Manage450Host", net, configureNetworks),
        HOOK("Manage450Host", net, assignSource),
        HOOK("Manage450Host", net, hidden),
        HookEntry{"TMonitorCalibration.testPortOpen", static_cast<bool>(monitor.TestPortOpenHook())},
        HookEntry{"TMonitorCalibration.releaseTestPort", static_cast<bool>(monitor.ReleaseTestPortHook())},
        HOOK("TSetupManager", *SetupManager, Progress),
    };
    std::set<std::string> checked;
    for (const HookEntry& hook : hooks) {
        checked.insert(hook.name);
        if (!kLeftOnPurpose.count(hook.name)) {
            EXPECT_TRUE(hook.set) << hook.name << " is empty in the running set-up program";
        }
    }
    for (const std::string& name : kLeftOnPurpose)
        EXPECT_TRUE(checked.count(name)) << name << " is listed but not checked";
}

} // namespace
