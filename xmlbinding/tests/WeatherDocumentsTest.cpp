// The weather documents through the acceptor: every document round-trips parse -> write -> parse to
// the same tree, and malformed documents are refused with their message and no tree.
#include "XmlTestSupport.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

#include <functional>

namespace {

using Parser = std::function<xmlBBase*(xmlBContext&)>;

// Runs weather documents through the acceptor and checks the members, the written text and the
// refusals. Each parser is a named function object, so the case tables can point to the one a row
// needs. The sample texts below are shared by several tests, which parse them into an owned tree,
// cast it to the expected class and write it out again. Because writing settles on one form, round
// trips compare two writings with each other and not with the input.
const Parser subscription = [](xmlBContext& c) {
    return WeatherxmlAcceptor_::instance().parseWeather_Sub_Main(c);
};
// Reads the root Weather_File_Info, which carries its data as attributes and holds one Coverage
// followed by any Objects.
const Parser fileInfo = [](xmlBContext& c) {
    return WeatherxmlAcceptor_::instance().parseWeather_File_Info(c);
};
// Reads the root DCAM_Requests. The newer request has its own root and classes, so the two parsers
// cannot stand in for each other.
const Parser requestWeatherDocumentsTest = [](xmlBContext& c) {
    return WeatherxmlAcceptor_::instance().parseWeather_Req_Main(c);
};
// Reads the root DataCenter_Requests, with an optional Admin block ahead of its SentRequest
// elements.
const Parser requestNew = [](xmlBContext& c) {
    return WeatherxmlAcceptor_::instance().parseWeather_Req_Main_New(c);
};
// Reads the short root Subscription, a state message without child elements. The saved
// subscription read by the first parser has a different root tag.
const Parser subscriptionRequest = [](xmlBContext& c) {
    return WeatherxmlAcceptor_::instance().parseWeather_Sub_Req_Main(c);
};
// Reads the root Saved_Configuration, whose groups may contain further groups.
const Parser configuration = [](xmlBContext& c) {
    return WeatherxmlAcceptor_::instance().parseWeather_Cfg_Main(c);
};
// Chooses the document class from the root tag. The round trip test uses it to confirm that the
// tag alone leads to the same class as the specific parser.
const Parser anyRootWeatherDocumentsTest = [](xmlBContext& c) {
    return WeatherxmlAcceptor_::instance().parseAnyRoot(c);
};

// Gives all parsers one return type, so tests that look at members cast the result with
// dynamic_cast. The tree is null when the text is refused; callers that don't need the reason
// leave out the error pointer.
std::unique_ptr<xmlBBase> parseWeatherDocumentsTest(const Parser& parser, const std::string& text,
                                                    std::string* error = nullptr)
{
    return parseDocument(text, parser, error);
}

// Must stay above the samples that append to it: strings at namespace scope in one source file are
// initialised in the order of their definitions. The line breaks and the comment belong to the
// header that a tree keeps and writes back.
const std::string prologWeatherDocumentsTest =
    "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\r\n<!-- kept -->\r\n";

// Mixes forms the reader has to accept: apostrophes around a value, an undeclared attribute,
// Objects with and without an end tag, and attributes in varying order. The second Product has a
// Coverage with Name and Area alone, which leaves its optional attributes absent. One refusal case
// cuts this text by length, so changes to its beginning or end affect that test too.
const std::string fullSubscription =
    prologWeatherDocumentsTest +
    "<Saved_Weather_Download_Subscription xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:noNamespaceSchemaLocation=\"Subscription.xsd\">\r\n<Weather_Subscription>"
    "<Product Description=\"Wind &amp; waves &lt;10 d&gt;\" Name=\"NAtl\" Scheduled='1' Valid=\"45123.75\" "
    "id=\"7\" history_days=\"3\" extra=\"skipped\">"
    "<Coverage Area=\"12.5\" Name=\"North Atlantic\" GUID=\"{A-1}\" East=\"-10.5\" North=\"60\" South=\"40\" "
    "West=\"-40.25\" width=\"300\" height=\"200\"/>"
    "<Object Description=\"Wind\" HeaderWeight=\"1.5\" Name=\"WIND\" Weight=\"2\" id=\"1\"></Object>"
    "<Object Description=\"Waves\" HeaderWeight=\"0.5\" Name=\"WAVE\" Weight=\"3.125\" id=\"-2\"/>"
    "<TimeStep Value=\"3\"/><TimeStep Value=\"6\"/><Period Value=\"24\"/><Period Value=\"48\"/></Product>"
    "<Product Name=\"Med\" Description=\"Pressure\" Scheduled=\"1\" Valid=\"0\" id=\"8\">"
    "<Coverage Name=\"Med\" Area=\"1\"/><Object Description=\"P\" HeaderWeight=\"0\" Name=\"PRES\" "
    "Weight=\"0\" "
    "id=\"3\"/><TimeStep Value=\"12\"/><Period Value=\"72\"/></Product>"
    "</Weather_Subscription></Saved_Weather_Download_Subscription>";

// Here the root follows the declaration without a line break. The refusal test also cuts this text
// 12 characters before its end, which relies on the closing root tag being last.
const std::string fullFileInfo =
    "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?><Weather_File_Info "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"Info.xsd\" "
    "FileName=\"20261214_NAtl.grb\" SendTime=\"46005.5\" StartDate=\"46005.25\" Description=\"Wind\" "
    "Name=\"NAtl\" Period=\"48\" TimeStep=\"6\"><Coverage East=\"-10\" North=\"60\" South=\"40\" "
    "West=\"-40\"/>"
    "<Object Description=\"Wind\" HeaderWeight=\"1\" Name=\"WIND\" Weight=\"2\" "
    "id=\"1\"/></Weather_File_Info>";

// Holds zeros and an empty Description in required attributes. If the writer dropped them as it
// drops zero optionals elsewhere, the second parse would refuse the text for a missing attribute.
// It also shows that a file information needs no Object.
const std::string minimalFileInfo =
    "<Weather_File_Info FileName=\"a\" SendTime=\"1\" StartDate=\"2\" Description=\"\" Name=\"n\" "
    "Period=\"0\" "
    "TimeStep=\"0\"><Coverage East=\"0\" North=\"0\" South=\"0\" West=\"0\"></Coverage></Weather_File_Info>";

// Gives all five flagged optional numbers, with Percentage at 0 so that a present zero can be told
// from an absent value.
const std::string fullRequestWeatherDocumentsTest =
    prologWeatherDocumentsTest +
    "<DCAM_Requests xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:noNamespaceSchemaLocation=\"Request.xsd\"><SentRequest Percentage=\"0\" RequestID=\"17\" "
    "Error=\"none\" DCAM_State=\"2\" SendTime=\"46005.5\" StartDate=\"46005\" ScheduledTime=\"46006.125\" "
    "id=\"REQ-1\"><SentProduct Period=\"48\" TimeStep=\"6\" id=\"7\"><Coverage East=\"-10\" North=\"60\" "
    "South=\"40\" West=\"-40\"/><Object id=\"1\"/><Object id=\"2\"/></SentProduct>"
    "<SentProduct Period=\"24\" TimeStep=\"3\" id=\"8\"><Coverage East=\"1\" North=\"2\" South=\"3\" "
    "West=\"4\"/><Object id=\"3\"/></SentProduct></SentRequest></DCAM_Requests>";

// Leaves out every flagged optional number and Error, but keeps one SentProduct with one Object,
// since each of those repetitions must have at least one element.
const std::string minimalRequest =
    "<DCAM_Requests><SentRequest id=\"r\" SendTime=\"0\"><SentProduct Period=\"1\" TimeStep=\"1\" id=\"1\">"
    "<Coverage East=\"1\" North=\"2\" South=\"3\" West=\"4\"/><Object id=\"1\"/></SentProduct></SentRequest>"
    "</DCAM_Requests>";

// Exercises element text: an escaped ampersand, a CDATA section, blanks around a text and around a
// number, and an empty Protocol. The second SentRequest has its attributes in another order and no
// Product, which this document allows.
const std::string fullRequestNew =
    prologWeatherDocumentsTest +
    "<DataCenter_Requests xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:noNamespaceSchemaLocation=\"Request.xsd\"><Admin ignored=\"1\"><SystemId>SHIP &amp; Co</SystemId>"
    "<OSName>Linux</OSName><OSVersion> 6.1 </OSVersion><SWName><![CDATA[<bridge>]]></SWName>"
    "<SWVersion>3.0</SWVersion><Protocol/><AttachmentMaxSize> 2048 </AttachmentMaxSize>"
    "<CreatedDate>2026-12-14</CreatedDate></Admin>"
    "<SentRequest Type=\"Data\" SendTime=\"2026-12-14T04:00:00\" id=\"R1\" Percentage=\"50\" "
    "Error=\"a &amp;amp; b\" State=\"-3\" ScheduledTime=\"t1\" StartDate=\"t2\" RequestID=\"9\" "
    "HistoricalDate=\"t3\" Format=\"GRIB2\"><Product Period=\"48\" TimeStep=\"6\" id=\"7\">"
    "<Coverage East=\"-10\" North=\"60\" South=\"40\" West=\"-40\"/><Object id=\"1\"/><Object id=\"2\"/>"
    "</Product></SentRequest><SentRequest id='R2' Type='Sub' SendTime='x'/></DataCenter_Requests>";

// The three attributes are the required ones; Admin and Product may both be missing.
const std::string minimalRequestNew =
    "<DataCenter_Requests><SentRequest Type=\"T\" SendTime=\"S\" id=\"I\"/></DataCenter_Requests>";

// The comment inside the element counts as no content, so the document is accepted although the
// element may hold neither text nor children.
const std::string fullSubscriptionRequest =
    prologWeatherDocumentsTest +
    "<Subscription DCAM_State=\"-2\" Percentage=\"0\" Error=\"&quot;late&quot;\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:noNamespaceSchemaLocation=\"SubscriptionRequest.xsd\"><!-- state --></Subscription>";

// Nests groups three deep and includes fields with and without items and values. A filter must be
// given on each group but may be empty.
const std::string fullConfiguration =
    "<Saved_Configuration xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
    "<field ID=\"ProtocolType\" caption=\"Protocol\" type=\"list\" mask=\"#\" value=\"HTTP\">"
    "<item ID=\"1\" caption=\"HTTP\" value=\"HTTP\"></item><item ID=\"2\" caption=\"Mail\" value=\"SMTP\"/>"
    "</field><field ID=\"Host\" caption=\"Host\" value=\"dc.example\"/><field ID=\"Timeout\" caption=\"T\"/>"
    "<group ID=\"HTTPGroup\" caption=\"HTTP\" filter=\"\"><field ID=\"Port\" caption=\"Port\" value=\"80\"/>"
    "<group ID=\"HTTPProxy\" caption=\"Proxy\" filter=\"f\"><field ID=\"Use\" caption=\"Use\" value=\"0\"/>"
    "<group ID=\"HTTPProxyCredentials\" caption=\"Cred\" filter=\"g\"><field ID=\"User\" caption=\"U\"/>"
    "</group></group></group><group ID=\"Mail\" caption=\"M\" filter=\"\"><field ID=\"To\" caption=\"To\"/>"
    "</group></Saved_Configuration>";

// The parser is held by pointer; the objects pointed to are at namespace scope and outlive the
// table. typeId is checked twice, once for the specific parser and once for the choice by root
// tag.
struct RoundTrip {
    const char* name;
    const Parser* parser;
    std::string text;
    int typeId;
};

TEST(WeatherDocuments, EveryDocumentRoundTripsToTheSameTree)
{
    const RoundTrip cases[] = {
        {"full subscription", &subscription, fullSubscription, 7807},
        {"full file information", &fileInfo, fullFileInfo, 7808},
        {"minimal file information", &fileInfo, minimalFileInfo, 7808},
        {"full request", &requestWeatherDocumentsTest, fullRequestWeatherDocumentsTest, 7813},
        {"minimal request", &requestWeatherDocumentsTest, minimalRequest, 7813},
        {"full newer request", &requestNew, fullRequestNew, 7817},
        {"minimal newer request", &requestNew, minimalRequestNew, 7817},
        {"subscription request state", &subscriptionRequest, fullSubscriptionRequest, 7818},
        {"empty subscription request state", &subscriptionRequest, "<Subscription/>", 7818},
        {"configuration", &configuration, fullConfiguration, 7822},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto first = parseWeatherDocumentsTest(*c.parser, c.text, &error);
        ASSERT_TRUE(first) << error;
        EXPECT_EQ(first->typeId(), c.typeId);
        // The first writing is the reference, because the input may differ from it in quotes,
        // attribute order, blanks and undeclared attributes. Equal writings alone would not reveal
        // a value lost in the first parse; the tests that look at members cover that.
        const std::string once = written(*first);
        auto second = parseWeatherDocumentsTest(*c.parser, once, &error);
        // On failure the written text is shown too, since it is the text that was just refused,
        // not the sample.
        ASSERT_TRUE(second) << error << "\n" << once;
        EXPECT_EQ(written(*second), once);
        // A deep clone is the same tree again.
        std::unique_ptr<xmlBBase> clone(first->deepClone(nullptr));
        // Stops before the clone is dereferenced; the clone is owned separately from the first
        // tree.
        ASSERT_TRUE(clone);
        EXPECT_EQ(written(*clone), once);
        // Any root is found by its tag.
        auto any = parseWeatherDocumentsTest(anyRootWeatherDocumentsTest, c.text);
        ASSERT_TRUE(any);
        EXPECT_EQ(any->typeId(), c.typeId);
    }
}

TEST(WeatherDocuments, SubscriptionValuesArriveInTheirMembers)
{
    auto root = parseWeatherDocumentsTest(subscription, fullSubscription);
    // The cast pointer and everything reached from it belong to root and end with it.
    auto* main = dynamic_cast<Weather_Sub_Main*>(root.get());
    ASSERT_TRUE(main);
    // The header is everything ahead of the root tag, including the comment and both line breaks.
    EXPECT_EQ(main->xmlHeader, prologWeatherDocumentsTest);
    EXPECT_EQ(main->xmlnsXsi, "http://www.w3.org/2001/XMLSchema-instance");
    EXPECT_EQ(main->noNamespaceSchemaLocation, "Subscription.xsd");
    Weather_Sub* sub = main->getWeatherSubscription();
    // The count is asserted before elements are fetched by index, so a short list ends the test
    // and is not read past its end.
    ASSERT_EQ(sub->getProductCount(), 2);
    const Weather_Sub_Product* p = sub->getProductAt(0);
    EXPECT_EQ(p->Description, "Wind &amp; waves &lt;10 d&gt;") << "attribute values are kept as written";
    // Exact comparison works because 45123.75, like -40.25 and 3.125 below, has an exact binary
    // value.
    EXPECT_EQ(p->Valid, 45123.75);
    EXPECT_EQ(p->history_days, 3);
    EXPECT_EQ(p->getCoverage()->GUID, "{A-1}");
    EXPECT_EQ(p->getCoverage()->West, -40.25);
    ASSERT_EQ(p->getObjectCount(), 2);
    EXPECT_EQ(p->getObjectAt(1)->id, -2);
    EXPECT_EQ(p->getObjectAt(1)->Weight, 3.125);
    ASSERT_EQ(p->getTimeStepCount(), 2);
    EXPECT_EQ(p->getTimeStepAt(1)->Value, 6);
    ASSERT_EQ(p->getPeriodCount(), 2);
    EXPECT_EQ(p->getPeriodAt(0)->Value, 24);
    // Reading also links each child to its owner, so the tree can be walked upwards.
    EXPECT_EQ(p->getCoverage()->parent(), p);
    // An absent text attribute stays an empty optional, which differs from a present but empty
    // string.
    EXPECT_EQ(sub->getProductAt(1)->getCoverage()->GUID, std::nullopt);
}

TEST(WeatherDocuments, RequestFlagsTellWhichOptionalNumbersExist)
{
    auto full = parseWeatherDocumentsTest(requestWeatherDocumentsTest, fullRequestWeatherDocumentsTest);
    auto* r = dynamic_cast<Weather_Req_Main*>(full.get())->getSentRequest();
    // Flags are 1 when the attribute was in the tag, so the sum equals the number of optional
    // numbers given: 5 here and 0 for the minimal request below.
    EXPECT_EQ(r->PercentagePresent + r->RequestIDPresent + r->DCAM_StatePresent + r->StartDatePresent +
                  r->ScheduledTimePresent,
              5);
    EXPECT_EQ(r->Percentage, 0); // present although 0
    // For these numbers the flag decides and not the value, so a zero is written. A subscription's
    // history_days has the opposite rule and disappears at 0.
    EXPECT_NE(written(*full).find("Percentage=\"0\""), std::string::npos);
    EXPECT_EQ(r->getSentProductAt(0)->getObjectAt(1)->id, 2);

    auto minimal = parseWeatherDocumentsTest(requestWeatherDocumentsTest, minimalRequest);
    auto* m = dynamic_cast<Weather_Req_Main*>(minimal.get())->getSentRequest();
    EXPECT_EQ(m->PercentagePresent + m->RequestIDPresent + m->DCAM_StatePresent + m->StartDatePresent +
                  m->ScheduledTimePresent,
              0);
    EXPECT_EQ(m->Error, std::nullopt);
    // Attributes come out in the writer's own order: the input has id before SendTime, the output
    // has them reversed. Floating-point numbers gain a decimal part, "0" becoming "0.0", while
    // integers such as Period stay as they are.
    EXPECT_EQ(
        written(*minimal),
        "<DCAM_Requests><SentRequest SendTime=\"0.0\" id=\"r\"><SentProduct Period=\"1\" TimeStep=\"1\" "
        "id=\"1\"><Coverage East=\"1.0\" North=\"2.0\" South=\"3.0\" West=\"4.0\"/><Object id=\"1\"/>"
        "</SentProduct></SentRequest></DCAM_Requests>");
}

// Pairs an input with the exact text its tree must write; used for subscriptions here and for
// subscription requests further down.
struct WrittenForm {
    const char* name;
    std::string input;
    std::string output;
};

TEST(WeatherDocuments, WriterDropsAbsentOptionalsAndUsesOneForm)
{
    const std::string head = "<Saved_Weather_Download_Subscription><Weather_Subscription>";
    const std::string tail = "</Weather_Subscription></Saved_Weather_Download_Subscription>";
    // Closes the Product that each case opens. It is already in written form, with "1.0" and the
    // writer's attribute order, so the same string can serve in both input and output.
    const std::string rest =
        "<Object Description=\"d\" HeaderWeight=\"1.0\" Name=\"n\" Weight=\"1.0\" id=\"1\"/>"
        "<TimeStep Value=\"1\"/><Period Value=\"1\"/></Product>";
    // In the first case East="0" and history_days="0" vanish while North="5" becomes "5.0": for
    // these attributes zero and absent give the same text. In the second, comments and blanks
    // between elements are dropped, apostrophes become double quotes, and a Coverage holding
    // nothing but blanks shrinks to an empty element.
    const WrittenForm cases[] = {
        {"zero optionals and history days are not written",
         head +
             "<Product Description=\"d\" Name=\"n\" Scheduled=\"1\" Valid=\"2\" id=\"1\" history_days=\"0\">"
             "<Coverage Area=\"1\" Name=\"c\" East=\"0\" North=\"5\"/>" +
             rest + tail,
         head +
             "<Product Description=\"d\" Name=\"n\" Scheduled=\"1\" Valid=\"2.0\" id=\"1\">"
             "<Coverage Area=\"1.0\" Name=\"c\" North=\"5.0\"/>" +
             rest + tail},
        {"declaration order, double quotes, empty-element form",
         head +
             "<Product id='1' Valid='2' Scheduled='1' Name='n' Description='d'>\n  <!-- c -->\n"
             "<Coverage Name='c' Area='1'>  </Coverage>\n" +
             rest + tail,
         head +
             "<Product Description=\"d\" Name=\"n\" Scheduled=\"1\" Valid=\"2.0\" id=\"1\">"
             "<Coverage Area=\"1.0\" Name=\"c\"/>" +
             rest + tail},
    };
    for (const WrittenForm& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto root = parseWeatherDocumentsTest(subscription, c.input, &error);
        ASSERT_TRUE(root) << error;
        EXPECT_EQ(written(*root), c.output);
    }
}

// One refused document, with the parser to try it on and the beginning of the message it must
// give.
struct Refusal {
    const char* name;
    const Parser* parser;
    std::string text;
    std::string error; // the start of the error text
};

// Wraps one Product in the two elements around it. Attributes and content are pasted in unchanged,
// so a case can damage or omit one of them and leave the rest of the document correct.
std::string product(const std::string& attributes, const std::string& content)
{
    return "<Saved_Weather_Download_Subscription><Weather_Subscription><Product " + attributes + ">" +
           content + "</Product></Weather_Subscription></Saved_Weather_Download_Subscription>";
}

// Holds the five mandatory attributes, so a refusal in a case that uses it comes from the
// Product's content.
const std::string goodProductAttributes = "Description=\"d\" Name=\"n\" Scheduled=\"1\" Valid=\"2\" id=\"1\"";
// Area and Name are the mandatory attributes here. The Coverage of requests and file information
// is another kind, which needs the four bounds instead.
const std::string coverage = "<Coverage Area=\"1\" Name=\"c\"/>";
const std::string object = "<Object Description=\"d\" HeaderWeight=\"1\" Name=\"n\" Weight=\"1\" id=\"1\"/>";

// Attributes are settled before content: a Product with a missing Period is refused for that,
// although it also lacks its children. Of several missing attributes one is named, so with Name
// and id both absent the message names Name. Children are then expected in a fixed order, and a
// Period standing where a TimeStep is due counts as a repetition without any element.
TEST(WeatherDocuments, MalformedDocumentsAreRefused)
{
    const std::string ts = "<TimeStep Value=\"1\"/>", pd = "<Period Value=\"1\"/>";
    // Leaves the root element open; the cases add the content and the end tag themselves.
    const std::string info =
        "<Weather_File_Info FileName=\"a\" SendTime=\"1\" StartDate=\"2\" Description=\"d\" "
        "Name=\"n\" Period=\"1\" TimeStep=\"1\">";
    const std::string reqCoverage = "<Coverage East=\"1\" North=\"2\" South=\"3\" West=\"4\"/>";
    // Numbers are read as far as they go and then the closing quote is demanded, so "2x", "5%" and
    // 99999999999 end in the same message. Entities in attribute values are not expanded: the id
    // "&c;" is taken as it stands, and the refusal comes from the missing SentProduct. Cutting 38
    // characters removes exactly the closing root tag of the subscription; cutting 12 leaves
    // "</Weathe" of the file information's end tag; 300 characters end inside the first Product
    // tag.
    const Refusal cases[] = {
        {"wrong root", &subscription, fullFileInfo,
         "String expected: <Saved_Weather_Download_Subscription\n"},
        {"unknown root for any", &anyRootWeatherDocumentsTest, "<Sx/>", "Other character expected (156)"},
        {"root of no known letter", &anyRootWeatherDocumentsTest, "<Xy/>", "Other character expected (161)"},
        {"any root not a tag", &anyRootWeatherDocumentsTest, "x", "Other character expected (162)"},
        {"any root D", &anyRootWeatherDocumentsTest, "<Dx/>", "Other character expected (160)"},
        {"any root Saved_", &anyRootWeatherDocumentsTest, "<Saved_X/>", "Other character expected (155)"},
        {"empty text", &requestWeatherDocumentsTest, "", "Unexpected end of file"},
        {"only a declaration", &requestWeatherDocumentsTest, "<?xml version=\"1.0\"?>\n",
         "Unexpected end of file"},
        {"truncated", &fileInfo, fullFileInfo.substr(0, fullFileInfo.size() - 12),
         "String expected: </Weather_File_Info>\n"},
        {"truncated in a tag", &subscription, fullSubscription.substr(0, 300), "Unexpected end of file"},
        {"unknown element", &fileInfo,
         info + coverage.substr(0, 0) + reqCoverage + "<Bogus/></Weather_File_Info>",
         "String expected: </Weather_File_Info>\n"},
        {"text where none belongs", &fileInfo,
         info + "<Coverage East=\"1\" North=\"2\" South=\"3\" West=\"4\">x</Coverage></Weather_File_Info>",
         "String expected: </Coverage>\n"},
        {"bad number", &subscription,
         product("Description=\"d\" Name=\"n\" Scheduled=\"1\" Valid=\"2x\" id=\"1\"",
                 coverage + object + ts + pd),
         "Char expected: \"\n"},
        {"bad integer", &requestWeatherDocumentsTest,
         "<DCAM_Requests><SentRequest id=\"r\" SendTime=\"0\" "
         "Percentage=\"5%\"></SentRequest></DCAM_Requests>",
         "Char expected: \"\n"},
        {"integer out of range", &fileInfo,
         "<Weather_File_Info FileName=\"a\" SendTime=\"1\" StartDate=\"2\" Description=\"d\" Name=\"n\" "
         "Period=\"99999999999\" TimeStep=\"1\">" +
             reqCoverage + "</Weather_File_Info>",
         "Char expected: \"\n"},
        {"scheduled not 1", &subscription,
         product("Description=\"d\" Name=\"n\" Scheduled=\"0\" Valid=\"2\" id=\"1\"",
                 coverage + object + ts + pd),
         "Char expected: 1\n"},
        {"scheduled missing", &subscription,
         product("Description=\"d\" Name=\"n\" Valid=\"2\" id=\"1\"", coverage + object + ts + pd),
         "Mandatory attribute missing: Scheduled in Product"},
        {"first missing attribute only", &subscription,
         product("Description=\"d\" Scheduled=\"1\" Valid=\"2\"", coverage + object + ts + pd),
         "Mandatory attribute missing: Name in Product"},
        {"coverage area missing", &subscription,
         product(goodProductAttributes, "<Coverage Name=\"c\"/>" + object + ts + pd),
         "Mandatory attribute missing: Area in Sub_Coverage"},
        {"no period", &subscription, product(goodProductAttributes, coverage + object + ts),
         "At least one element expected in repetition"},
        {"time steps after periods", &subscription,
         product(goodProductAttributes, coverage + object + pd + ts),
         "At least one element expected in repetition"},
        {"no product", &subscription,
         "<Saved_Weather_Download_Subscription><Weather_Subscription></Weather_Subscription>"
         "</Saved_Weather_Download_Subscription>",
         "At least one element expected in repetition"},
        {"two subscriptions", &subscription,
         fullSubscription.substr(0, fullSubscription.size() - 38) +
             "<Weather_Subscription/></Saved_Weather_Download_Subscription>",
         "String expected: </Saved_Weather_Download_Subscription>\n"},
        {"file info without coverage", &fileInfo, info + "</Weather_File_Info>",
         "String expected: <Coverage\n"},
        {"object before coverage", &fileInfo, info + object + reqCoverage + "</Weather_File_Info>",
         "String expected: <Coverage\n"},
        {"file info start date missing", &fileInfo,
         "<Weather_File_Info FileName=\"a\" SendTime=\"1\">" + reqCoverage + "</Weather_File_Info>",
         "Mandatory attribute missing: StartDate in Weather_File_Info"},
        {"file info as empty element", &fileInfo,
         "<Weather_File_Info FileName=\"a\" SendTime=\"1\" StartDate=\"2\" Description=\"d\" Name=\"n\" "
         "Period=\"1\" TimeStep=\"1\"/>",
         "Char expected: >\n"},
        {"request without products", &requestWeatherDocumentsTest,
         "<DCAM_Requests><SentRequest id=\"r\" SendTime=\"0\"></SentRequest></DCAM_Requests>",
         "At least one element expected in repetition"},
        {"request id missing", &requestWeatherDocumentsTest,
         "<DCAM_Requests><SentRequest SendTime=\"0\"/></DCAM_Requests>",
         "Mandatory attribute missing: id in SentRequest"},
        {"request coverage west missing", &requestWeatherDocumentsTest,
         "<DCAM_Requests><SentRequest id=\"r\" SendTime=\"0\"><SentProduct Period=\"1\" TimeStep=\"1\" "
         "id=\"1\">"
         "<Coverage East=\"1\" North=\"2\" South=\"3\"/><Object id=\"1\"/></SentProduct></SentRequest>"
         "</DCAM_Requests>",
         "Mandatory attribute missing: West in Req_Coverage"},
        {"duplicate attribute", &requestWeatherDocumentsTest,
         "<DCAM_Requests><SentRequest id=\"r\" id=\"s\"/></DCAM_Requests>", "Duplicate attribute: id"},
        {"value without quote", &requestWeatherDocumentsTest,
         "<DCAM_Requests><SentRequest id=r/></DCAM_Requests>", "Quote expected"},
        {"declared value after a blank", &requestWeatherDocumentsTest,
         "<DCAM_Requests><SentRequest id= \"r\"/></DCAM_Requests>", "Quote expected"},
        {"name character after the root tag", &requestWeatherDocumentsTest, "<DCAM_Requestsx/>",
         "White space expected after TAG"},
        {"name character after a child tag", &fileInfo, info + "<Coverages/></Weather_File_Info>",
         "White space expected after TAG"},
        {"entity expansion", &requestWeatherDocumentsTest,
         "<?xml version=\"1.0\"?><!DOCTYPE DCAM_Requests [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;\">]><DCAM_Requests><SentRequest id=\"&c;\" "
         "SendTime=\"0\"/></DCAM_Requests>",
         "At least one element expected in repetition"},
        {"external entity", &fileInfo,
         "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><Weather_File_Info FileName=\"&e;\"/>",
         "Mandatory attribute missing: SendTime in Weather_File_Info"},
        {"newer request admin only", &requestNew,
         "<DataCenter_Requests><Admin><SystemId/><OSName/><OSVersion/><SWName/><SWVersion/><Protocol/></"
         "Admin>"
         "</DataCenter_Requests>",
         "At least one element expected in repetition"},
        {"newer request admin out of order", &requestNew,
         "<DataCenter_Requests><Admin><OSName/><SystemId/></Admin></DataCenter_Requests>",
         "String expected: <SystemId\n"},
        {"newer request bad attachment size", &requestNew,
         "<DataCenter_Requests><Admin><SystemId/><OSName/><OSVersion/><SWName/><SWVersion/><Protocol/>"
         "<AttachmentMaxSize>12k</AttachmentMaxSize></Admin></DataCenter_Requests>",
         "String expected: </AttachmentMaxSize>\n"},
        {"newer request type and id missing", &requestNew,
         "<DataCenter_Requests><SentRequest SendTime=\"s\"/></DataCenter_Requests>",
         "Mandatory attribute missing: Type in SentRequest_New"},
        {"newer product without objects", &requestNew,
         "<DataCenter_Requests><SentRequest Type=\"T\" SendTime=\"S\" id=\"I\"><Product Period=\"1\" "
         "TimeStep=\"1\" id=\"1\"><Coverage East=\"1\" North=\"2\" South=\"3\" West=\"4\"/></Product>"
         "</SentRequest></DataCenter_Requests>",
         "At least one element expected in repetition"},
        {"newer product object before coverage", &requestNew,
         "<DataCenter_Requests><SentRequest Type=\"T\" SendTime=\"S\" id=\"I\"><Product Period=\"1\" "
         "TimeStep=\"1\" id=\"1\"><Object id=\"1\"/></Product></SentRequest></DataCenter_Requests>",
         "String expected: <Coverage\n"},
        {"newer product period missing", &requestNew,
         "<DataCenter_Requests><SentRequest Type=\"T\" SendTime=\"S\" id=\"I\"><Product id=\"1\"/>"
         "</SentRequest></DataCenter_Requests>",
         "Mandatory attribute missing: Period in Weather_Req_Product"},
        {"subscription request with a child", &subscriptionRequest, "<Subscription><x/></Subscription>",
         "String expected: </Subscription>\n"},
        {"subscription request with text", &subscriptionRequest, "<Subscription>x</Subscription>",
         "String expected: </Subscription>\n"},
        {"subscription request bad state", &subscriptionRequest, "<Subscription DCAM_State=\"1.5\"/>",
         "Char expected: \"\n"},
        {"configuration without group", &configuration,
         "<Saved_Configuration><field ID=\"a\" caption=\"b\"/></Saved_Configuration>",
         "At least one element expected in repetition"},
        {"configuration group without field", &configuration,
         "<Saved_Configuration><field ID=\"a\" caption=\"b\"/><group ID=\"g\" caption=\"c\" filter=\"\">"
         "<group ID=\"h\" caption=\"c\" filter=\"\"><field ID=\"a\" caption=\"b\"/></group></group>"
         "</Saved_Configuration>",
         "At least one element expected in repetition"},
        {"configuration field caption missing", &configuration,
         "<Saved_Configuration><field ID=\"a\"/></Saved_Configuration>",
         "Mandatory attribute missing: caption in field"},
        {"configuration item value missing", &configuration,
         "<Saved_Configuration><field ID=\"a\" caption=\"b\"><item ID=\"1\" caption=\"c\"/></field>"
         "</Saved_Configuration>",
         "Mandatory attribute missing: value in item"},
        {"configuration group filter missing", &configuration,
         "<Saved_Configuration><field ID=\"a\" caption=\"b\"/><group ID=\"g\" caption=\"c\">"
         "<field ID=\"a\" caption=\"b\"/></group></Saved_Configuration>",
         "Mandatory attribute missing: filter in group"},
        {"configuration field after group", &configuration,
         "<Saved_Configuration><field ID=\"a\" caption=\"b\"/><group ID=\"g\" caption=\"c\" filter=\"\">"
         "<field ID=\"a\" caption=\"b\"/></group><field ID=\"z\" caption=\"b\"/></Saved_Configuration>",
         "String expected: </Saved_Configuration>\n"},
        {"configuration nested too deeply", &configuration,
         [] {
             std::string open, close;
             // Three hundred levels go beyond the depth the reader allows, while the three levels
             // of the configuration sample are accepted.
             for (int i = 0; i < 300; ++i) {
                 // Each group gets the field it must contain, so depth is the reason for the
                 // refusal and not a missing element. Opening and closing tags grow together and
                 // stay balanced.
                 open += "<group ID=\"g\" caption=\"c\" filter=\"\"><field ID=\"a\" caption=\"b\"/>";
                 close += "</group>";
             }
             return "<Saved_Configuration><field ID=\"a\" caption=\"b\"/>" + open + close +
                    "</Saved_Configuration>";
         }(),
         "Elements nested too deeply\n"},
        {"undeclared entity in text", &requestNew,
         "<DataCenter_Requests><Admin><SystemId>&zz;</SystemId></Admin></DataCenter_Requests>",
         "Other character expected (146)"},
        {"numeric reference in text", &requestNew,
         "<DataCenter_Requests><Admin><SystemId>&#65;</SystemId></Admin></DataCenter_Requests>",
         "Other character expected (146)"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A refusal must leave no partial tree, besides giving a message.
        EXPECT_FALSE(parseWeatherDocumentsTest(*c.parser, c.text, &error));
        // Compares the beginning, as the error text may continue after it. Where the expected text
        // ends in a line break, it also fixes where the expected string or character ends.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

// Attributes are read in the order they are written: of two bad numbers the first in the tag is reported.
TEST(WeatherDocuments, FirstBadNumberInTheTagIsReported)
{
    // Both Percentage and SendTime are malformed here. SendTime is mandatory and Percentage is
    // not, yet Percentage has to be the one reported because it stands first in the tag.
    std::string error;
    EXPECT_FALSE(parseWeatherDocumentsTest(requestWeatherDocumentsTest,
                                           "<DCAM_Requests><SentRequest Percentage=\"5%\" id=\"r\" "
                                           "SendTime=\"1x\"></SentRequest></DCAM_Requests>",
                                           &error));
    // The error quotes the input with a caret where reading stopped: the 5 was taken as the
    // number, and the % stood where the closing quote was due.
    EXPECT_NE(error.find("Percentage=\"5^%"), std::string::npos) << error;
}

// What the reader lets pass: attributes it does not know (a declared one with anything between its name
// and '=' is one of them), values in apostrophes, and "&nbsp;" in element text as a blank.
TEST(WeatherDocuments, ReaderAcceptsWhatItSkipsOrKnows)
{
    // The escapes put control characters between Error and its equals sign. A hexadecimal escape
    // takes in all hex digits that follow, and the T ends it because it is not one; a letter from
    // A to F in its place would change the character.
    auto sub =
        parseWeatherDocumentsTest(subscriptionRequest, "<Subscription DCAM_State='-2' Percentage=\"0\" "
                                                       "Error\x0f\x0fT\x0f=\"late\" Other = 'x'/>");
    auto* s = dynamic_cast<Weather_Sub_Req_Main*>(sub.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->DCAM_State, -2);
    // The damaged name no longer counts as Error, so the member stays empty and the text "late" is
    // skipped without a refusal.
    EXPECT_FALSE(s->Error);
    auto req = parseWeatherDocumentsTest(
        requestNew,
        "<DataCenter_Requests><Admin><SystemId>a&nbsp;b&amp;c</SystemId><OSName/><OSVersion/>"
        "<SWName/><SWVersion/><Protocol/></Admin><SentRequest Type=\"T\" SendTime=\"S\" id=\"I\"/>"
        "</DataCenter_Requests>");
    auto* r = dynamic_cast<Weather_Req_Main_New*>(req.get());
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->getAdmin());
    // Both references are resolved in element text: "&nbsp;" gives an ordinary blank and "&amp;"
    // an ampersand.
    EXPECT_EQ(r->getAdmin()->SystemId, std::optional<std::string>("a b&c"));
}

// Follows one document through three stages: the members after reading, the text written from
// them, and the text written after flags were cleared by hand.
TEST(WeatherDocuments, NewerRequestKeepsAdminTextsAndFlags)
{
    auto root = parseWeatherDocumentsTest(requestNew, fullRequestNew);
    auto* main = dynamic_cast<Weather_Req_Main_New*>(root.get());
    ASSERT_TRUE(main);
    EXPECT_EQ(main->AdminPresent, 1);
    const Weather_Req_Admin* admin = main->getAdmin();
    EXPECT_EQ(admin->SystemId, "SHIP & Co");
    // Blanks belong to a text element and are kept, whereas those around the number in
    // AttachmentMaxSize are dropped.
    EXPECT_EQ(admin->OSVersion, " 6.1 ");
    // The CDATA content arrives without its wrapper and with its angle brackets intact.
    EXPECT_EQ(admin->SWName, "<bridge>");
    // An empty element is read as an absent text. It still appears in the output as an empty pair
    // of tags, as checked below, because the reader needs Protocol in its place.
    EXPECT_EQ(admin->Protocol, std::nullopt);
    EXPECT_EQ(admin->AttachmentMaxSize, 2048);
    ASSERT_EQ(main->getSentRequestCount(), 2);
    const Weather_Req_SentRequest_New* r = main->getSentRequestAt(0);
    // Attribute values, unlike element text, are not decoded, so the doubled escape is unchanged.
    EXPECT_EQ(r->Error, "a &amp;amp; b");
    EXPECT_EQ(r->State, -3);
    // Seven optional attributes are given, texts among them, and each has its own flag.
    EXPECT_EQ(r->PercentagePresent + r->StatePresent + r->StartDatePresent + r->ScheduledTimePresent +
                  r->RequestIDPresent + r->HistoricalDatePresent + r->FormatPresent,
              7);
    EXPECT_EQ(r->getProductAt(0)->getObjectCount(), 2);
    const std::string out = written(*root);
    // The decoded ampersand has to be escaped again, or the written text would not read back as
    // the same value.
    EXPECT_NE(out.find("<SystemId>SHIP &amp; Co</SystemId>"), std::string::npos);
    EXPECT_NE(out.find("<Protocol></Protocol><AttachmentMaxSize>2048</AttachmentMaxSize>"),
              std::string::npos);
    // Required attributes first, whatever the input order; an empty request keeps its end tag.
    EXPECT_NE(out.find("<SentRequest Type=\"Sub\" SendTime=\"x\" id=\"R2\"></SentRequest>"),
              std::string::npos);

    // The flags, not the texts, decide what is written.
    main->AdminPresent = 0;
    // The member still holds "t1"; clearing the flag is enough to keep the attribute out of the
    // text.
    main->getSentRequestAt(0)->ScheduledTimePresent = 0;
    main->getSentRequestAt(0)->getProductAt(0)->getCoverage()->East = 5;
    const std::string trimmed = written(*root);
    // The Admin object was read and still has its values, so its absence from the text shows that
    // the cleared flag is obeyed.
    EXPECT_EQ(trimmed.find("<Admin>"), std::string::npos);
    EXPECT_EQ(trimmed.find("ScheduledTime"), std::string::npos);
    // Guards against leaving out too much: the neighbouring optional attribute still has its flag
    // and stays.
    EXPECT_NE(trimmed.find("StartDate=\"t2\""), std::string::npos);

    auto minimal = parseWeatherDocumentsTest(requestNew, minimalRequestNew);
    EXPECT_EQ(dynamic_cast<Weather_Req_Main_New*>(minimal.get())->AdminPresent, 0);
}

TEST(WeatherDocuments, SubscriptionRequestAndConfigurationWrittenForms)
{
    // An element without content is written as an empty element here, whereas a SentRequest
    // without products gets an end tag. DCAM_State is written ahead of Error although the input
    // has them the other way round.
    const WrittenForm subscriptionCases[] = {
        {"no attributes", "<Subscription/>", "<Subscription/>"},
        {"state kept while its flag is set",
         "<Subscription Error='e' DCAM_State='-2'> <!--x--> </Subscription>",
         "<Subscription DCAM_State=\"-2\" Error=\"e\"/>"},
    };
    for (const WrittenForm& c : subscriptionCases) {
        SCOPED_TRACE(c.name);
        auto root = parseWeatherDocumentsTest(subscriptionRequest, c.input);
        ASSERT_TRUE(root);
        EXPECT_EQ(written(*root), c.output);
    }
    auto flags = parseWeatherDocumentsTest(subscriptionRequest, fullSubscriptionRequest);
    auto* s = dynamic_cast<Weather_Sub_Req_Main*>(flags.get());
    // Percentage is 0 in this sample and still counts as present.
    EXPECT_EQ(s->DCAM_StatePresent + s->PercentagePresent, 2);
    EXPECT_EQ(s->Error, "&quot;late&quot;") << "kept as written";

    auto cfg = parseWeatherDocumentsTest(configuration, fullConfiguration);
    auto* main = dynamic_cast<Weather_Cfg_Main*>(cfg.get());
    ASSERT_TRUE(main);
    // Counts the fields directly under the root; those inside groups belong to their group.
    ASSERT_EQ(main->getFieldCount(), 3);
    EXPECT_EQ(main->getFieldAt(0)->getItemCount(), 2);
    // Goes down one group per level to the innermost one, so it fails if a nested group was
    // attached to the wrong parent.
    EXPECT_EQ(main->getGroupAt(0)->getGroupAt(0)->getGroupAt(0)->ID, "HTTPProxyCredentials");
    // The client replaces a value and writes the same tree back.
    main->getFieldAt(1)->setValue("other.example");
    const std::string out = written(*cfg);
    // A field is written with an end tag even when it has no items, while an item, checked below,
    // uses the empty-element form.
    EXPECT_NE(out.find("<field ID=\"Host\" caption=\"Host\" value=\"other.example\"></field>"),
              std::string::npos);
    // This field was read without a value, and the writer leaves the attribute out instead of
    // writing an empty one.
    EXPECT_NE(out.find("<field ID=\"Timeout\" caption=\"T\"></field>"), std::string::npos);
    EXPECT_NE(out.find("<item ID=\"1\" caption=\"HTTP\" value=\"HTTP\"/>"), std::string::npos);
}

TEST(WeatherDocuments, DoctypeWithoutEntitiesStaysInTheProlog)
{
    // The document type sits between the declaration and a comment and declares no entities; the
    // three are expected back unchanged, line breaks included.
    const std::string head = "<?xml version=\"1.0\"?>\n<!DOCTYPE DCAM_Requests>\n<!-- c -->\n";
    auto root = parseWeatherDocumentsTest(requestWeatherDocumentsTest, head + minimalRequest);
    ASSERT_TRUE(root);
    // The minimal request has no prolog of its own, so its writing supplies the body alone and the
    // header can be put in front of it.
    EXPECT_EQ(written(*root),
              head + minimalRequest.substr(0, 0) +
                  written(*parseWeatherDocumentsTest(requestWeatherDocumentsTest, minimalRequest)));
}

TEST(WeatherDocuments, BuiltFileInformationReadsBack)
{
    // As the download client writes one: through the factory, prolog without a line break.
    const WeatherxmlFactory& f = WeatherxmlAcceptor_::instance().factory();
    // The unique_ptr releases the finished tree. The coverage and the object are handed over to it
    // below and are not deleted here.
    std::unique_ptr<Weather_File_Info> info(f.createWeather_File_Info());
    info->setXmlHeader("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>");
    info->setFileName("a&b.grb");
    info->setName("NAtl");
    // The tab, the quotes and the line break must all survive inside an attribute. A reader that
    // normalised white space in attributes would return blanks in place of the tab and the line
    // break.
    info->setDescription("Wind\t\"10 m\"\r\n");
    info->Period = 48;
    info->TimeStep = 6;
    // Nine decimals make 14 significant digits. A writer limited to six would give 46005.1 and
    // fail the exact comparison after reading back.
    info->StartDate = 46005.123456789;
    info->SendTime = 46005.987654321;
    auto* cov = f.createWeather_Req_Coverage();
    // -0.1 has no exact binary value, so it also tests that the written digits lead back to the
    // same double.
    cov->East = 1.25, cov->North = 60, cov->South = -0.1, cov->West = -40;
    info->setCoverage(cov);
    auto* o = f.createWeather_Sub_Object();
    o->setName("WIND");
    o->setDescription("Wind");
    o->id = 4;
    info->addObject(o);
    auto back = parseWeatherDocumentsTest(fileInfo, written(*info));
    auto* b = dynamic_cast<Weather_File_Info*>(back.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->FileName, "a&b.grb");
    EXPECT_EQ(b->Description, "Wind\t\"10 m\"\r\n");
    // Exact equality is intended: writing and reading must not change a bit of the number.
    EXPECT_EQ(b->StartDate, info->StartDate);
    EXPECT_EQ(b->SendTime, info->SendTime);
    EXPECT_EQ(b->getCoverage()->South, -0.1);
    ASSERT_EQ(b->getObjectCount(), 1);
    EXPECT_EQ(b->getObjectAt(0)->Name, "WIND");
    // Comparing both writings also covers what is not checked one by one above, such as the
    // header, Period and the remaining bounds.
    EXPECT_EQ(written(*b), written(*info));
}

} // namespace
