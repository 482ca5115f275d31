// Basic and extended loading conditions: members in any order, written in table order, round trips and
// refusals.
#include "XmlTestSupport.h"
#include "xmlbinding/SWRoutingAcceptor.h"

namespace {

using namespace SWRouting;

// Parses a text whose root is the given element with the acceptor's element parser.
template <typename T, typename Parse>
std::unique_ptr<T> parseAs(const char* tag, Parse parse, const std::string& text,
                           std::string* error = nullptr)
{
    // The root tag is required before the element parser runs, and a wrong root yields null
    // without calling it. T appears only in the return type, so callers must name it explicitly.
    return parseDocument(
        text, [tag, parse](xmlBContext& c) { return c.requireTag(tag) ? parse(c) : nullptr; }, error);
}

// Returns null when the text is refused; the reason is stored in error if the caller passes one.
std::unique_ptr<BasicLoadingCondition> basic(const std::string& text, std::string* error = nullptr)
{
    return parseAs<BasicLoadingCondition>(
        "basicLoadingCondition",
        [](xmlBContext& c) { return SWRoutingAcceptor_::instance().parseBasicLoadingConditionElement(c); },
        text, error);
}

// Same contract as basic(), but its element parser takes the children in a fixed order.
std::unique_ptr<ExtendedLoadingCondition> extended(const std::string& text, std::string* error = nullptr)
{
    return parseAs<ExtendedLoadingCondition>(
        "extendedLoadingCondition",
        [](xmlBContext& c) { return SWRoutingAcceptor_::instance().parseExtendedLoadingConditionElement(c); },
        text, error);
}

TEST(RoutingLoading, BasicMembersInAnyOrderAreWrittenInTableOrder)
{
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    // In the first case Trim comes first and Displacement last, with a comment and a line break in
    // between; the output restores the order and drops both. In the second, an empty Trim meets
    // the mandatory check and comes out as 0.0, whereas an empty container count leaves no trace.
    const Case cases[] = {
        {"reverse order with containers",
         "<basicLoadingCondition><Trim>0</Trim><TPI>58.5</TPI><!-- c -->\n<NoOfContainersInStack>4"
         "</NoOfContainersInStack><MeanDraught>9.5</MeanDraught><Lcg>-6.5</Lcg><Displacement>40594</"
         "Displacement>"
         "</basicLoadingCondition>",
         "<basicLoadingCondition><Displacement>40594.0</Displacement><Lcg>-6.5</Lcg><MeanDraught>9.5</"
         "MeanDraught>"
         "<NoOfContainersInStack>4.0</NoOfContainersInStack><TPI>58.5</TPI><Trim>0.0</Trim></"
         "basicLoadingCondition>"},
        {"empty trim counts as present, empty containers leave the flag clear",
         "<basicLoadingCondition><Displacement>1</Displacement><Lcg>2</Lcg><MeanDraught>3</MeanDraught>"
         "<NoOfContainersInStack/><TPI>4</TPI><Trim/></basicLoadingCondition>",
         "<basicLoadingCondition><Displacement>1.0</Displacement><Lcg>2.0</Lcg><MeanDraught>3.0</MeanDraught>"
         "<TPI>4.0</TPI><Trim>0.0</Trim></basicLoadingCondition>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto e = basic(c.input, &error);
        ASSERT_TRUE(e) << error;
        EXPECT_EQ(written(*e), c.output);
        // Parsing the written text again must give the same text, so the output is itself valid
        // input and a second pass changes nothing. The comparison is with the expected output
        // because the input spells numbers differently, such as 40594 for 40594.0.
        auto again = basic(written(*e), &error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(written(*again), c.output);
        std::unique_ptr<xmlBBase> clone(e->deepClone(nullptr));
        EXPECT_EQ(written(*clone), c.output);
    }
    // Containers set without their flag are not written.
    BasicLoadingCondition b;
    b.NoOfContainersInStack = 4;
    EXPECT_EQ(written(b).find("NoOfContainersInStack"), std::string::npos);
    // With the flag set, the stored 4 appears as 4.0 without being assigned again, so the flag was
    // all that held it back.
    b.NoOfContainersInStackPresent = 1;
    EXPECT_NE(written(b).find("<NoOfContainersInStack>4.0</NoOfContainersInStack>"), std::string::npos);
}

TEST(RoutingLoading, ExtendedConditionRoundTrips)
{
    // Children stand in the order the parser demands. The second tank has no TankId and a level of
    // 0, and the first tank's name holds an escaped ampersand.
    const std::string text =
        "<extendedLoadingCondition><GM>1.25</GM><GMFreeSurfaceCorr>0.1</GMFreeSurfaceCorr><List>-0.5</List>"
        "<LngTankFillLevels><LngTankFill><LngFillLevel>0.98</LngFillLevel><TankId>T1 &amp; "
        "2</TankId></LngTankFill>"
        "<LngTankFill><LngFillLevel>0</LngFillLevel></LngTankFill></LngTankFillLevels><MeanDraught>9</"
        "MeanDraught>"
        "<NoOfContainersInStack>6</NoOfContainersInStack><Trim>0.5</Trim><VCG>11</VCG><WeightDistribution>"
        "<SectionWeight><R>1</R><RelWeight>0.2</RelWeight><VCG>10</VCG><X>-50</X></SectionWeight>"
        "</WeightDistribution></extendedLoadingCondition>";
    std::string error;
    auto e = extended(text, &error);
    ASSERT_TRUE(e) << error;
    EXPECT_EQ(e->GM, 1.25);
    // Asserted rather than expected, because the indexed reads below need both entries to exist.
    ASSERT_EQ(e->getLngTankFillCount(), 2);
    EXPECT_EQ(e->getLngTankFillAt(0)->TankId, "T1 & 2");
    // A missing TankId is kept as no value at all, which differs from an empty string.
    EXPECT_EQ(e->getLngTankFillAt(1)->TankId, std::nullopt);
    ASSERT_EQ(e->getSectionWeightCount(), 1);
    EXPECT_EQ(e->getSectionWeightAt(0)->X, -50);
    // The first written form is the reference for the later comparisons, since the source text has
    // bare integers such as 9 that are written with a decimal part.
    const std::string once = written(*e);
    auto again = extended(once, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(written(*again), once);
    std::unique_ptr<xmlBBase> clone(e->deepClone(nullptr));
    EXPECT_EQ(written(*clone), once);

    // Zero values and empty lists are left out.
    auto empty =
        extended("<extendedLoadingCondition><GM>0</GM><WeightDistribution/></extendedLoadingCondition>");
    // The element itself remains, as an opening and closing tag with nothing between, although
    // both of its children were dropped.
    ASSERT_TRUE(empty);
    EXPECT_EQ(written(*empty), "<extendedLoadingCondition></extendedLoadingCondition>");
}

TEST(RoutingLoading, MalformedConditionsAreRefused)
{
    // The five mandatory children; the container count is left out because it is optional. Cases
    // append one more child to this set to provoke a single fault.
    const std::string all =
        "<Displacement>1</Displacement><Lcg>2</Lcg><MeanDraught>3</MeanDraught><TPI>4</TPI>"
        "<Trim>5</Trim>";
    // Each pair is a text and the start of its message. The second text lacks both Lcg and Trim,
    // and the message names Lcg, the earlier one in table order. An unknown child such as Load is
    // reported as the missing closing tag of the parent, because no row matches it.
    const std::pair<std::string, std::string> basicCases[] = {
        {"<basicLoadingCondition>" + all + "<Lcg>2</Lcg></basicLoadingCondition>",
         "Duplicate element in permutation: <Lcg"},
        {"<basicLoadingCondition><Displacement>1</Displacement><MeanDraught>3</MeanDraught><TPI>4</TPI>"
         "</basicLoadingCondition>",
         "Missing mandatory element in permutation: <Lcg [0]"},
        {"<basicLoadingCondition>" + all + "<Load>1</Load></basicLoadingCondition>",
         "String expected: </basicLoadingCondition>\n"},
        {"<basicLoadingCondition><Displacement>heavy</Displacement></basicLoadingCondition>",
         "String expected: </Displacement>\n"},
        {"<basicLoadingCondition/>", "Missing mandatory element in permutation: <Displacement [0]"},
        {"<basicLoadingCondition>" + all, "Unexpected end of file"},
    };
    for (const auto& [text, message] : basicCases) {
        SCOPED_TRACE(text);
        // A new string for each case, so a message left from the previous one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(basic(text, &error));
        // Only the start of the message is compared, as more text may follow. If the message is
        // shorter than expected, substr returns what there is and the comparison fails.
        EXPECT_EQ(error.substr(0, message.size()), message) << error;
    }
    // Here order matters, unlike in the basic condition: once Trim has been read, GM can no longer
    // follow, so the parser looks for the closing tag. Within a section weight, RelWeight must
    // stand between R and VCG, and a tank needs its level even when its TankId is given.
    const std::pair<std::string, std::string> extendedCases[] = {
        {"<extendedLoadingCondition><WeightDistribution><SectionWeight><R>1</R><VCG>1</VCG><X>1</X>"
         "</SectionWeight></WeightDistribution></extendedLoadingCondition>",
         "String expected: <RelWeight\n"},
        {"<extendedLoadingCondition><LngTankFillLevels><LngTankFill><TankId>a</TankId></LngTankFill>"
         "</LngTankFillLevels></extendedLoadingCondition>",
         "String expected: <LngFillLevel\n"},
        {"<extendedLoadingCondition><Trim>1</Trim><GM>1</GM></extendedLoadingCondition>",
         "String expected: </extendedLoadingCondition>\n"},
    };
    for (const auto& [text, message] : extendedCases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(extended(text, &error));
        EXPECT_EQ(error.substr(0, message.size()), message) << error;
    }
}

} // namespace
