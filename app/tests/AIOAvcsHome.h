// The demo program folder with the information overlay installed and the demo cells as the AVCS database
// ("CAES") the overlay belongs to, chosen instead of the demo database.
#pragma once

#include "StartupFixture.h"
#include "devtools/demohome/DemoOverlay.h"

#include <gtest/gtest.h>

inline constexpr const char* kAvcsDatabase = demohome::kOverlayChartDatabase;

inline void InstallOverlayOverAvcsDatabase(const testsupport::TempProgramFolder& home,
                                           const overlayset::SetOptions& options = {})
{
    std::string error;
    ASSERT_TRUE(demohome::InstallOverlay(home.path(), &error, options)) << error;
    ASSERT_TRUE(demohome::ChartsAsOverlayDatabase(home.path(), testsupport::DemoChartsDir(), &error))
        << error;
}
