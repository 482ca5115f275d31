// Process-wide flags of the program start; the staged start-up and the main cycle read them.
#pragma once

#include <cstdint>
#include <functional>

// Value of SettingsApplyGuard while the settings record is being applied to the controls.
constexpr std::int32_t kSettingsBeingApplied = 99;

// What the start-up's messages need of the splash window; set as the splash is made.
struct SplashLinks {
    // Destroys the splash when it exists, so that no box hides behind it.
    std::function<void()> destroy;
};

struct StartupFlags {
    // Every form exists (set by the program entry; cleared while stage 2 of the staged start-up runs).
    bool FormsCreated = false;
    // Stage 1 of the staged start-up has begun.
    bool InitialisationStarted = false;
    // The system initialisation has completed, or the main view has drawn once.
    bool SystemInitialised = false;
    // A stopping message was shown; the start-up ends.
    bool FatalStop = false;
    // 99 while the loading of initials applies the settings record to the controls, else -1.
    std::int32_t SettingsApplyGuard = -1;
    SplashLinks SplashHooks;
};

// The program starts once per process.
extern StartupFlags startupState;
