// The set-up program's copy of the network input window, wired to the set-up form and the network
// configuration window.
#pragma once

#include <memory>

class QWidget;
class TManage450Win;
class TNetConfigWin;
class TSetupForm;

// Made after the form and the configuration window, which must outlive it; the form's ". . ." button shows
// it.
std::unique_ptr<TManage450Win> CreateSetupNetworkWindow(TSetupForm& form, TNetConfigWin& netConfig);

// The set-up form's uses of the window; the form's sources cannot include the window's header, whose
// sentence types share names with the sensor tables.
// The one-second timer on once the form has loaded the sensor slots, when the capture library is there.
void StartSetupNetworkInput(TManage450Win& window);
// The receive queues rebuilt from the sensor slots.
void RebuildSetupReceiverQueues(TManage450Win& window);
QWidget& NetworkWindowWidget(TManage450Win& window);
