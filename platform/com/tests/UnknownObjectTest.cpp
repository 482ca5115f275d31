// UnknownObject: an object answering IUnknown alone, counted and deleted at its last release.
#include "platform/com/UnknownObject.h"
#include "TestInterfaces.h"
#include "platform/com/tests/CountingObject.h"

#include <gtest/gtest.h>

// Follows one CountingObject from its first AddRef to its deletion: a query for IUnknown succeeds
// and adds a reference, while another interface or a null out pointer is refused and adds none.
TEST(UnknownObjectTest, AnswersIUnknownOnlyAndDeletesAtTheLastRelease)
{
    int deletions = 0;
    auto* object = new CountingObject(&deletions);
    EXPECT_EQ(object->AddRef(), 1u);
    void* out = reinterpret_cast<void*>(1);
    ASSERT_EQ(object->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(static_cast<IUnknown*>(object)));
    EXPECT_EQ(object->Count(), 2u);
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(IID_ITestBase, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    // The count is still 2 before this call, which shows that the two refused queries took no
    // reference.
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(deletions, 1);
}
