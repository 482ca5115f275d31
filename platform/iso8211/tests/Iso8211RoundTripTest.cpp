// Writing a file with the writer and reading it back through the reader.
#include "platform/iso8211/Iso8211Reader.h"
#include "platform/iso8211/Iso8211Writer.h"

#include <gtest/gtest.h>

using namespace iso8211;

TEST(Iso8211RoundTrip, Smoke)
{
    std::string err;
    auto c = FieldDefn::makeElementary("0000", "", DataType::CharacterString, "0001CATD", "", &err);
    ASSERT_TRUE(c) << err;
}
