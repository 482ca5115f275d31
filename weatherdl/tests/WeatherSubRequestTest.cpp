// The pending subscription request's older form: the one empty element the data centre reads.
#include "weatherdl/WeatherSubRequest.h"
#include "weatherdl/tests/WeatherConfigDocuments.h"

#include <gtest/gtest.h>

namespace {

using weatherdltest::KitVersion;

TEST(WeatherSubRequest, OlderFormIsOneElementAfterThePrologsLineFeed)
{
    // The three writes below and the read back all use kit version 402, whose form is the single
    // empty element compared here.
    const KitVersion kit(402);
    const std::string prolog = "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n";
    const std::string schema = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                               "xsi:noNamespaceSchemaLocation=\"SubscriptionRequest.xsd\"";
    // A request with nothing set writes none of its three attributes. State 0 below is written, so
    // zero counts as a value and not as unset.
    WeatherSubRequest initial;
    std::string text;
    ASSERT_TRUE(initial.SaveToXml(text));
    EXPECT_EQ(text, prolog + "<Subscription" + schema + "/>");

    WeatherSubRequest set;
    set.State = 0;
    set.Percentage = 40;
    set.Error = "late";
    ASSERT_TRUE(set.SaveToXml(text));
    EXPECT_EQ(text,
              prolog + "<Subscription DCAM_State=\"0\" Percentage=\"40\" Error=\"late\"" + schema + "/>");
    // The values must also survive the way back, with the schema attributes on the element passed
    // over by the reader.
    WeatherSubRequest back;
    ASSERT_TRUE(back.LoadFromXml(text));
    EXPECT_EQ(back.State, 0);
    EXPECT_EQ(back.Percentage, 40);
    EXPECT_EQ(back.Error, "late");
}

} // namespace
