// Application titles by which the display program and the set-up program find each other.
#pragma once

inline constexpr const char* kProgramTitle = "Skarvon";
inline constexpr const char* kProgramTitleEcs = "Corvana ECS";
inline constexpr const char* kSetupTitle = "Skarvon Setup";
