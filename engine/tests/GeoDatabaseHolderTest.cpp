// The per-database holder: keeps one reference to the database it was given and hands it out.
#include "EngineFakes.h"
#include "engine/ChartEngineClasses.h"
#include "engine/ChartEngineIds.h"
#include "engine/IGeoDatabaseHolder.h"
#include "platform/com/ClassRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(GeoDatabaseHolder, AttachHandOutAndLetGo)
{
    RegisterChartEngineClasses();
    RefPtr<IGeoDatabaseHolder> holder;
    ASSERT_EQ(CoCreateInstance(CLSID_GeoDatabaseHolder, &holder), S_OK);

    RefPtr<IGeoDatabase> none;
    EXPECT_EQ(holder->GetDatabase(none.Put()), S_FALSE);
    EXPECT_FALSE(none);
    EXPECT_EQ(holder->GetDatabase(nullptr), E_POINTER);

    int deletions = 0;
    {
        RefPtr<IGeoDatabase> database = MakeComObject<StubGeoDatabase>(&deletions);
        EXPECT_EQ(holder->Attach(database.Get()), S_OK);
        RefPtr<IGeoDatabase> got;
        EXPECT_EQ(holder->GetDatabase(got.Put()), S_OK);
        EXPECT_EQ(got, database);
    }
    EXPECT_EQ(deletions, 0); // the holder keeps it alive
    EXPECT_EQ(holder->Attach(nullptr), S_OK);
    EXPECT_EQ(deletions, 1);

    // Replacing one database by another releases the first.
    holder->Attach(MakeComObject<StubGeoDatabase>(&deletions).Get());
    holder->Attach(MakeComObject<StubGeoDatabase>(&deletions).Get());
    EXPECT_EQ(deletions, 2);
    holder.Reset();
    EXPECT_EQ(deletions, 3);
}

} // namespace
