// The set-up program's entry: screen check, single instance, refusal beside the display program, forms,
// message loop.
#pragma once

#include <memory>

class TManage450Win;
class TNetConfigWin;
class TSetupForm;

// The program's windows, made once at start in this order and wired to each other.
struct SetupWindows {
    ~SetupWindows();
    std::unique_ptr<TSetupForm> form;
    std::unique_ptr<TNetConfigWin> netConfig;
    std::unique_ptr<TManage450Win> network;
};
void CreateSetupWindows(SetupWindows& windows);

// Runs the program; always returns 0. Uses the widget application that exists, else makes its own.
int SetupWinMain(int& argc, char** argv);
