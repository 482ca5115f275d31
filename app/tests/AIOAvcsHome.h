// The demo program folder with the information overlay installed and the demo cells as the AVCS database
// ("CAES") the overlay belongs to, chosen instead of the demo database.
#pragma once

#include "StartupFixture.h"
#include "devtools/demohome/DemoOverlay.h"
#include "platform/chartengine/store/DatabaseRegistry.h"
#include "platform/vcl/IniFile.h"

#include <gtest/gtest.h>

inline constexpr const char* kAvcsDatabase = "CAES";

inline void InstallOverlayOverAvcsDatabase(const testsupport::TempProgramFolder& home,
                                           const overlayset::SetOptions& options = {})
{
    std::string error;
    ASSERT_TRUE(demohome::InstallOverlay(home.path(), &error, options)) << error;
    const QString folder = home.file(QStringLiteral("Charts/") + QString::fromLatin1(kAvcsDatabase));
    ASSERT_TRUE(demohome::ImportCells(folder, testsupport::DemoChartsDir(), &error)) << error;
    ASSERT_TRUE(ce::DatabaseRegistry::Install(kAvcsDatabase, folder, 1));
    IniFile corvana(home.file(QStringLiteral("Corvana.ini")));
    corvana.WriteBool("SelectedChartDBs", demohome::kDemoDatabase, false);
    corvana.WriteBool("SelectedChartDBs", kAvcsDatabase, true);
}
