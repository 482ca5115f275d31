// The AIO manager hands out the overlay's symbol sets: its catalogue, its symbolizer and the sets'
// identifiers once the catalogue is built.
#include "aio/SdlSymbolizer.h"
#include "aio/SymbolSetCatalog.h"
#include "aio/data/OstrelAIOManager.h"
#include "devtools/testsupport/TestSupport.h"
#include "senc/SdkVersions.h"

#include <gtest/gtest.h>

TEST(OstrelAIOManagerSymbols, SymbolSetsThroughTheManager)
{
    testsupport::TempProgramFolder home;
    // The version code is a global shared with other tests, so its value is kept here and put back
    // at the end.
    const int before = sdkVersions.SdkVersionCode;
    sdkVersions.SdkVersionCode = 154;
    {
        // The inner block releases the manager pointer, the catalogue and the symbolizer before
        // the version code is restored.
        const ostrel::OstrelAIOManagerSP manager = ostrel::OstrelAIOManager::Instance();
        ASSERT_FALSE(manager.IsNull());
        // Starts non-empty so that the check below proves the call clears the text when it fails.
        // This must run before GetSymbolSetCatalog, since the identifiers exist only once the
        // catalogue is built.
        std::wstring id = L"x";
        EXPECT_EQ(manager->GetSymbolSetId(ostrel::OstrelAIOManager::SymbolizationAIO, &id), sdkr::kNotFound);
        EXPECT_TRUE(id.empty());

        std::shared_ptr<sdl::SymbolSetCatalog> catalogue;
        ASSERT_EQ(manager->GetSymbolSetCatalog(&catalogue), sdkr::kOk);
        std::shared_ptr<sdl::Symbolizer> symbolizer;
        ASSERT_EQ(manager->GetSymbolizer(&symbolizer), sdkr::kOk);
        EXPECT_TRUE(symbolizer);
        const std::pair<ostrel::OstrelAIOManager::SDLSymbolizations, const wchar_t*> kinds[] = {
            {ostrel::OstrelAIOManager::SymbolizationS52, L"s52"},
            {ostrel::OstrelAIOManager::SymbolizationAIO, L"aio"}};
        for (const auto& [kind, expected] : kinds) {
            ASSERT_EQ(manager->GetSymbolSetId(kind, &id), sdkr::kOk);
            EXPECT_EQ(id, expected);
        }
        std::shared_ptr<sdl::SymbolSetCatalog> again;
        ASSERT_EQ(manager->GetSymbolSetCatalog(&again), sdkr::kOk);
        // Compares the pointers, not the contents: the second call must hand out the same object.
        EXPECT_EQ(again, catalogue) << "built once";
    }
    sdkVersions.SdkVersionCode = before;
}
