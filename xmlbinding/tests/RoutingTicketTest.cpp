// The routing ticket document: round trips, written forms and refusals.
#include "XmlTestSupport.h"
#include "xmlbinding/SWRoutingAcceptor.h"

namespace {

using namespace SWRouting;

// Reads routing documents from text through the acceptor and checks the trees, the text written
// back from them and the error messages. A parse yields an owned tree, or null with the reason in
// the caller's string. Tickets go through the ticket parser; the later tests let the acceptor
// choose the class from the root tag. Accepted input is written, read again and cloned, and each
// result has to give the same text.
std::unique_ptr<Ticket> ticket(const std::string& text, std::string* error = nullptr)
{
    return parseDocument(
        text, [](xmlBContext& c) { return SWRoutingAcceptor_::instance().parseTicket(c); }, error);
}

TEST(RoutingTicket, TicketsRoundTrip)
{
    // The output is also a fixed point: reading it and writing it again must not change it.
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    // The written form has no XML declaration and spells empty elements as a start and end tag.
    // Blanks around a number disappear, so " -5 " comes back as "-5", and an empty inner Status is
    // accepted.
    const Case cases[] = {
        {"empty form", "<?xml version=\"1.0\"?>\n<Ticket/>", "<Ticket></Ticket>"},
        {"id and status",
         "<Ticket><Id>a&lt;b</Id><Status><EstimatedSecsRemaining> -5 </EstimatedSecsRemaining><Status>Running"
         "</Status></Status></Ticket>",
         "<Ticket><Id>a&lt;b</Id><Status><EstimatedSecsRemaining>-5</EstimatedSecsRemaining><Status>Running"
         "</Status></Status></Ticket>"},
        {"empty calculation status",
         "<Ticket><Status><EstimatedSecsRemaining>0</EstimatedSecsRemaining><Status/></Status></Ticket>",
         "<Ticket><Status><EstimatedSecsRemaining>0</EstimatedSecsRemaining><Status></Status></Status></"
         "Ticket>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto t = ticket(c.input, &error);
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(written(*t), c.output);
        auto again = ticket(written(*t), &error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(written(*again), c.output);
        std::unique_ptr<xmlBBase> clone(t->deepClone(nullptr));
        EXPECT_EQ(written(*clone), c.output);
    }
    // Text comparison cannot show how values are held in memory, so the second row is parsed once
    // more. A row inserted before it would break these checks.
    auto t = ticket(cases[1].input);
    // Element text is decoded on reading: "a&lt;b" is held as "a<b" and escaped again when
    // written.
    EXPECT_EQ(t->Id, "a<b");
    EXPECT_EQ(t->getStatus()->EstimatedSecsRemaining, -5);
    EXPECT_EQ(t->getStatus()->Status, 2);
}

TEST(RoutingTicket, MalformedTicketsAreRefused)
{
    // Children have a fixed order: once Status is read, a following Id meets the demand for the
    // end tag. Status values are matched piece by piece: "CompletedWithSucces" gets past the S and
    // then fails on "uccess", while "Idl" matches no value and the end tag is demanded in its
    // place.
    const std::pair<std::string, std::string> cases[] = {
        {"<Ticket><Status><EstimatedSecsRemaining>1</EstimatedSecsRemaining><Status>Idle</Status></Status>"
         "<Id>x</Id></Ticket>",
         "String expected: </Ticket>\n"},
        {"<Ticket><Status/></Ticket>", "Char expected: >\n"},
        {"<Ticket><Status><Status>Idle</Status></Status></Ticket>",
         "String expected: <EstimatedSecsRemaining\n"},
        {"<Ticket><Status><EstimatedSecsRemaining>soon</EstimatedSecsRemaining></Status></Ticket>",
         "String expected: </EstimatedSecsRemaining>\n"},
        {"<Ticket><Status><EstimatedSecsRemaining>1</EstimatedSecsRemaining><Status>CompletedWith</Status>"
         "</Status></Ticket>",
         "Other character expected (113)"},
        {"<Ticket><Status><EstimatedSecsRemaining>1</EstimatedSecsRemaining><Status>CompletedWithSucces"
         "</Status></Status></Ticket>",
         "String expected: uccess\n"},
        {"<Ticket><Status><EstimatedSecsRemaining>1</EstimatedSecsRemaining><Status>Idl</Status>"
         "</Status></Ticket>",
         "String expected: </Status>\n"},
        {"<Request/>", "String expected: <Ticket\n"},
        {"<Ticket><Id>x</Id>", "Unexpected end of file"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ticket(text, &error));
        // The error text may go on after the expected part, so its beginning is compared. substr
        // clamps the length, so a shorter error simply compares unequal.
        EXPECT_EQ(error.substr(0, message.size()), message) << error;
    }
}

} // namespace

namespace {

// Returns the base class because the root tag decides which class is built; typeId() tells the
// caller which one it got.
std::unique_ptr<xmlBBase> anyRoot(const std::string& text, std::string* error = nullptr)
{
    return parseDocument(
        text, [](xmlBContext& c) { return SWRoutingAcceptor_::instance().parseAnyRoot(c); }, error);
}

TEST(RoutingRoots, AnyRootTellsItsClassAndEnumerationsRoundTrip)
{
    struct Case {
        std::string text;
        int typeId;
        std::string output;
    };
    const Case cases[] = {
        {"<Ticket/>", 7805, "<Ticket></Ticket>"},
        {"<LegTypeEnum>Transit</LegTypeEnum>", 7833, "<LegTypeEnum>Transit</LegTypeEnum>"},
        {"<WaypointTypeEnum> Perf </WaypointTypeEnum>", 7834, "<WaypointTypeEnum>Perf</WaypointTypeEnum>"},
        {"<CalculationStatusEnum>Idle</CalculationStatusEnum>", 7835,
         "<CalculationStatusEnum>Idle</CalculationStatusEnum>"},
        {"<OptimizerAccuracyEnum>Normal</OptimizerAccuracyEnum>", 7836,
         "<OptimizerAccuracyEnum>Normal</OptimizerAccuracyEnum>"},
        {"<OptimizerGeographicSpreadEnum>Wide</OptimizerGeographicSpreadEnum>", 7837,
         "<OptimizerGeographicSpreadEnum>Wide</OptimizerGeographicSpreadEnum>"},
        {"<OptimizerPriorityEnum>ShortestSailingTime</OptimizerPriorityEnum>", 7838,
         "<OptimizerPriorityEnum>ShortestSailingTime</OptimizerPriorityEnum>"},
        {"<RequestTypeEnum>EvaluateRoute</RequestTypeEnum>", 7839,
         "<RequestTypeEnum>EvaluateRoute</RequestTypeEnum>"},
        {"<RequestTypeEnum/>", 7839, "<RequestTypeEnum></RequestTypeEnum>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto r = anyRoot(c.text, &error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(r->typeId(), c.typeId);
        EXPECT_EQ(written(*r), c.output);
        std::unique_ptr<xmlBBase> clone(r->deepClone(nullptr));
        EXPECT_EQ(written(*clone), c.output);
        EXPECT_TRUE(anyRoot(c.output));
    }
    // The message shows how far the tag was matched. "<Respons/>" is read up to "<Res" and then
    // lacks "ponse"; "<Rx/>" fails at once because an e has to follow the R. An unknown
    // enumeration value is reported as a missing end tag.
    const std::pair<std::string, std::string> refused[] = {
        {"<Respons/>", "String expected: ponse\n"},
        {"<Xyz/>", "Other character expected (196)"},
        {"Response", "Other character expected (197)"},
        {"<Rx/>", "Char expected: e\n"},
        {"<Rex/>", "Other character expected (188)"},
        {"<OptimizerX/>", "Other character expected (193)"},
        {"<LegTypeEnum>Rhumb</LegTypeEnum>", "String expected: </LegTypeEnum>\n"},
        {"", "Unexpected end of file"},
    };
    for (const auto& [text, message] : refused) {
        std::string error;
        EXPECT_FALSE(anyRoot(text, &error));
        EXPECT_EQ(error.substr(0, message.size()), message) << error;
    }
}

} // namespace
