// Names of the object classes in danger alerts.
#include "safety/S57ClassNames.h"

#include <gtest/gtest.h>

namespace {

TEST(S57ClassNamesTest, KnownPseudoAndUnknownCodes)
{
    EXPECT_EQ(GetS57ClassName(5), "Beacon, cardinal");
    EXPECT_EQ(GetS57ClassName(153), "Underwater/awash rock");
    EXPECT_EQ(GetS57ClassName(163), "New Object");
    // Pseudo classes for failed checks have names of their own.
    EXPECT_EQ(GetS57ClassName(kCheckFailureClass), "Check failure");
    EXPECT_EQ(GetS57ClassName(kCheckTooManyObjectsClass), "Check failure (too many objects)");
    // A code without a name gives a text that carries the number, negative ones included, so the
    // alert still identifies it.
    EXPECT_EQ(GetS57ClassName(-1), "Object class -1");
    EXPECT_EQ(GetS57ClassName(99999), "Object class 99999");
}

} // namespace
