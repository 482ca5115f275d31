// Result texts and the data-server table.
#include "exchangeset/S63Manager.h"
#include "exchangeset/S63Results.h"

#include <gtest/gtest.h>

// Pins the fixed tables: result texts by code and data servers by index. Lookups outside either
// table return a plain value, "Unknown", -1 or an empty text, and do not fail.
TEST(ResultText, CodesOutsideTheTableAreUnknown)
{
    for (int code : {2, 5, -4, -66, -1000, 1000})
        EXPECT_EQ(S63Manager::ResultText(code), "Unknown") << code;
}

TEST(ResultText, KnownCodesKeepTheirPunctuation)
{
    EXPECT_EQ(S63Manager::ResultText(0), "Success");
    EXPECT_EQ(S63Manager::ResultText(4), "Skipped");
    EXPECT_EQ(S63Manager::ResultText(-11), "System files not found!");
    EXPECT_EQ(S63Manager::ResultText(-27), "ENC signature file not found");
    EXPECT_EQ(S63Manager::ResultText(-65), "Format error loading list of S57 outdated charts.");
    // Two codes may share one text, so a text cannot be turned back into its code.
    EXPECT_EQ(S63Manager::ResultText(-28), S63Manager::ResultText(-46));
}

TEST(DataServers, LookUpIsExactAndCaseSensitive)
{
    // Valid indexes run from 0 to 31; 32 and -1 below are the first ones outside.
    EXPECT_EQ(DataServerCount(), 32);
    EXPECT_EQ(FindDataServer("GB"), 1);
    EXPECT_EQ(FindDataServer("gb"), -1);
    EXPECT_EQ(FindDataServer(""), -1);
    EXPECT_EQ(FindDataServer("6N"), 31);
    EXPECT_EQ(DataServerNameAt(24), "Portuguese Hydrographic Office ");
    // The literal is split because a hex escape takes in every hex digit after it: "\xed" followed
    // directly by "a" would be read as one number.
    EXPECT_EQ(DataServerNameAt(10), "Direcci\xf3"
                                    "n de Hidrograf\xed"
                                    "a y Navegaci\xf3"
                                    "n de la Marina");
    for (int index : {32, -1}) {
        EXPECT_EQ(DataServerCodeAt(index), "");
        EXPECT_EQ(DataServerNameAt(index), "");
    }
}
