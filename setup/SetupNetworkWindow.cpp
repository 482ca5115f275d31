// The set-up program's copy of the network input window.
#include "setup/SetupNetworkWindow.h"

#include "net450/Manage450Win.h"
#include "net450/NetworkConfig.h"
#include "setup/NetConfigWin.h"
#include "setup/SetupForm.h"

#include <QPushButton>

std::unique_ptr<TManage450Win> CreateSetupNetworkWindow(TSetupForm& form, TNetConfigWin& netConfig)
{
    Manage450Host host;
    host.setupCopy = true;
    // Every loading takes what the configuration window last saved, so a restart after a save uses it.
    host.reloadNetworkConfig = [&netConfig] {
        netConfig.LoadConfig();
        NetConfig.system_function_id = netConfig.Sfi().substr(0, 6);
        NetConfig.iec_ip = netConfig.IecIp();
        NetConfig.backup_iec_ip = netConfig.BackupIecIp();
    };
    host.configureNetworks = [&netConfig] {
        netConfig.show();
        netConfig.raise();
    };
    host.assignSource = [&form](int port, const std::string& sfi, const std::string& formatter) {
        form.AssignNetworkSource(port, sfi, formatter);
    };
    host.hidden = [&form] { form.btnSfMore->setChecked(false); };
    auto window = std::make_unique<TManage450Win>(std::move(host));
    form.manage450Win = window.get();
    return window;
}

