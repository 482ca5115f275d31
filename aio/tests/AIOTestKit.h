// Shared by the overlay's data tests: a program folder with the chart-service SDK present and the
// generated overlay set built and installed as the "AIO" SENC database, as the SENC install leaves it.
#pragma once

#include "aio/data/OstrelAIOManager.h"
#include "aio/data/OstrelAIOWorkspaceProvider.h"
#include "engine/sdk/tests/SencTestKit.h"
#include "senc/SdkVersions.h"

#include <gtest/gtest.h>

namespace aiotest {

class AIOFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSdkVersion_ = sdkVersions.SdkVersionCode;
        sdkVersions.SdkVersionCode = 154;
    }
    void TearDown() override { sdkVersions.SdkVersionCode = savedSdkVersion_; }

    // Builds the overlay set into the installed "AIO" database.
    void InstallOverlay(const overlayset::SetOptions& options = {})
    {
        std::string error;
        ASSERT_TRUE(overlayset::GenerateOverlaySet(home_.file("source").toStdString(), &error, options))
            << error;
        auto builder = senctest::MakeBuilder();
        ASSERT_EQ(senctest::BuildOnThread(builder.Get(), home_.file("source"), "AIO"), 0);
    }
    QString InstalledFolder() const { return senctest::Target("AIO"); }

    static ostrel::OstrelAIOWorkspaceProviderSP NewProvider()
    {
        return ostrel::OstrelAIOWorkspaceProviderSP(new ostrel::OstrelAIOWorkspaceProvider);
    }
    // The installed overlay's workspace through a fresh provider.
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> Workspace()
    {
        sdk::SDKRefPtr<sdk::gdb::IWorkspace> w;
        EXPECT_EQ(NewProvider()->GetWorkspace(&w), 0);
        EXPECT_TRUE(w.Get());
        return w;
    }

    testsupport::TempProgramFolder home_;

private:
    int savedSdkVersion_ = 0;
};

} // namespace aiotest
