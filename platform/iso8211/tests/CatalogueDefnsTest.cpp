// The catalogue file's field definitions: control field, record identifier and the CATD subfields in order.
#include "platform/iso8211/CatalogueDefns.h"

#include <gtest/gtest.h>

namespace iso8211 {

// Builds the definitions through CatalogueFieldDefns and checks their tags, their data types and
// the position of each CATD label, so a missing or reordered subfield fails here.
TEST(CatalogueDefnsTest, ControlIdentifierAndDirectory)
{
    std::string error;
    const std::vector<FieldDefn> defns = CatalogueFieldDefns(&error);
    // The size is asserted before anything else because defns[2] is indexed below; the error text
    // explains a short list.
    ASSERT_EQ(defns.size(), 3u) << error;
    EXPECT_EQ(defns[0].tag, "0000");
    EXPECT_EQ(defns[1].tag, "0001");
    EXPECT_EQ(defns[1].type, DataType::BitString);
    const FieldDefn& catd = defns[2];
    EXPECT_EQ(catd.tag, "CATD");
    EXPECT_EQ(catd.type, DataType::Mixed);
    EXPECT_FALSE(catd.repeating());
    const char* labels[] = {"RCNM", "RCID", "FILE", "LFIL", "VOLM", "IMPL",
                            "SLAT", "WLON", "NLAT", "ELON", "CRCS", "COMT"};
    ASSERT_EQ(catd.subfields.size(), std::size(labels));
    for (std::size_t i = 0; i < std::size(labels); ++i)
        EXPECT_EQ(catd.indexOf(labels[i]), static_cast<int>(i)) << labels[i];
}

} // namespace iso8211
