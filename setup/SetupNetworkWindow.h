// The set-up program's copy of the network input window, wired to the set-up form and the network
// configuration window.
#pragma once

#include <memory>

class TManage450Win;
class TNetConfigWin;
class TSetupForm;

// Made after the form and the configuration window, which must outlive it; the form's ". . ." button shows
// it.
std::unique_ptr<TManage450Win> CreateSetupNetworkWindow(TSetupForm& form, TNetConfigWin& netConfig);

