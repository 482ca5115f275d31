// GUID text round trip.
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

// Prints a GUID as braced upper-case hex and parses it back, then checks that malformed texts are
// refused.
TEST(Guid, TextRoundTrip)
{
    const GUID g = MakeGuid(0x253F1352, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF});
    EXPECT_EQ(g.ToString(), "{253F1352-4BA6-11D1-D0D3-D1C82DCCDDCF}");
    const auto back = GUID::Parse(g.ToString());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, g);
    EXPECT_FALSE(GUID::Parse("{253F1352-4BA6-11D1-D0D3-D1C82DCCDDC}"));
    // Has no braces but the same 38 characters as a proper text, so a length check alone would
    // accept it.
    EXPECT_FALSE(GUID::Parse("253F1352-4BA6-11D1-D0D3-D1C82DCCDDCF00"));
    EXPECT_FALSE(GUID::Parse("{253F1352-4BA6-11D1-D0D3-D1C82DCCDDCG}"));
}
