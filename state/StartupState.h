// Process-wide flags of the program start; the staged start-up and the main cycle read them.
#pragma once

#include <cstdint>
#include <functional>

// Every form exists (set by the program entry; cleared while stage 2 of the staged start-up runs).
extern bool FormsCreated;
// Stage 1 of the staged start-up has begun.
extern bool InitialisationStarted;
// The system initialisation has completed, or the main view has drawn once.
extern bool SystemInitialised;
// A stopping message was shown; the start-up ends.
extern bool FatalStop;

// Value of SettingsApplyGuard while the settings record is being applied to the controls.
constexpr std::int32_t kSettingsBeingApplied = 99;
// 99 while the loading of initials applies the settings record to the controls, else -1.
extern std::int32_t SettingsApplyGuard;

// What the start-up's messages need of the splash window; set as the splash is made.
struct SplashLinks {
    // Destroys the splash when it exists, so that no box hides behind it.
    std::function<void()> destroy;
};
extern SplashLinks SplashHooks;
