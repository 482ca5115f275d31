// The subscription catalogue read from Subscription.xml: display order, repeated ids, hidden parameters,
// default limits, the newer kits' coverage size, dropped products and rejected documents.
#include "weatherdl/WeatherSub.h"
#include "devtools/testsupport/TestSupport.h"
#include "weatherdl/tests/WeatherConfigDocuments.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using weatherdltest::KitVersion;

std::string Product(int id, const std::string& coverage = R"(<Coverage Area="100" Name="C"/>)",
                    const std::string& objects = R"(<Object id="1" Name="P" Description="d" Weight="2" HeaderWeight="3"/>)",
                    const std::string& extra = "", const std::string& tail = R"(<TimeStep Value="6"/><Period Value="5"/>)")
{
    return "<Product id=\"" + std::to_string(id) + "\" Name=\"M" + std::to_string(id) +
           "\" Description=\"D\" Valid=\"40000.5\" Scheduled=\"1\"" + extra + ">" + coverage + objects + tail +
           "</Product>";
}

// Puts the products inside the two outer elements the reader expects. An empty string gives a
// well-formed document without any product, which serves below as one of the rejected cases.
std::string Document(const std::string& products)
{
    return "<?xml version=\"1.0\"?><Saved_Weather_Download_Subscription><Weather_Subscription>" + products +
           "</Weather_Subscription></Saved_Weather_Download_Subscription>";
}

// One catalogue object serves every load within a test, so a test can see what a later load
// replaces, empties or leaves alone from an earlier one.
class WeatherSubTest : public ::testing::Test {
protected:
    // Truncates and rewrites the same file, then closes it before the read so that no bytes are
    // still in the buffer. An empty text leaves a file of zero bytes, which is a different case
    // from a missing file.
    bool Load(const std::string& text)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text.data(), static_cast<qint64>(text.size()));
        f.close();
        return sub.LoadFromFile(path);
    }
    testsupport::TempProgramFolder home;
    // Declared after home because members are initialised in order of declaration and this one
    // asks home for its path.
    QString path = home.file(QStringLiteral("Subscription.xml"));
    WeatherSub sub;
};

TEST_F(WeatherSubTest, DisplayOrderPutsTheKnownModelsFirst)
{
    struct Case {
        std::vector<int> ids;
        std::vector<int> order;
    };
    // The expected order is not that of the file: 2, 4, 9, 1 comes out as 9, 1, 2, 4, and 10, 6,
    // 14 as 14, 6, 10.
    for (const Case& c : {Case{{2, 4, 9, 1}, {9, 1, 2, 4}}, Case{{3, 20}, {3, 20}}, Case{{10, 6, 14}, {14, 6, 10}}}) {
        std::string products;
        for (int id : c.ids)
            products += Product(id);
        ASSERT_TRUE(Load(Document(products)));
        EXPECT_TRUE(sub.Loaded);
        EXPECT_EQ(sub.ProductOrder, c.order);
        EXPECT_EQ(sub.Products.size(), c.ids.size());
    }
}

TEST_F(WeatherSubTest, RepeatedIdsAndHiddenParameters)
{
    // Ids 15 and 18 stand on either side of the hidden pair 16 and 17. Id 18 comes twice with
    // different names and weights, to show which of the two is kept.
    const std::string objects =
        R"(<Object id="15" Name="A" Description="a" Weight="1" HeaderWeight="1"/>)"
        R"(<Object id="16" Name="B" Description="b" Weight="1" HeaderWeight="1"/>)"
        R"(<Object id="17" Name="C" Description="c" Weight="1" HeaderWeight="1"/>)"
        R"(<Object id="18" Name="D" Description="d" Weight="1" HeaderWeight="1"/>)"
        R"(<Object id="18" Name="E" Description="e" Weight="7" HeaderWeight="8"/>)";
    // The second product 5 replaces the first as a whole: time step 6 and period 5 of the first
    // are not merged into the lists of the second, and the display order holds the id once.
    ASSERT_TRUE(Load(Document(Product(5) + Product(5, R"(<Coverage Area="7" Name="Second"/>)", objects, "",
                                                    R"(<TimeStep Value="3"/><TimeStep Value="3"/><Period Value="2"/>)"))));
    ASSERT_EQ(sub.ProductOrder, std::vector<int>{5});
    const WeatherSub_Product* p = sub.Find(5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->CoverageName, "Second");
    EXPECT_EQ(p->Area, 7);
    EXPECT_EQ(p->TimeSteps, (std::vector<int>{3, 3})) << "duplicates kept";
    EXPECT_EQ(p->Periods, std::vector<int>{2});
    // Five elements become two entries: 16 and 17 are left out, and the two elements with id 18
    // share one key, where the later one wins.
    ASSERT_EQ(p->Objects.size(), 2u) << "16 and 17 are never offered";
    EXPECT_EQ(p->Objects.count(15), 1u);
    EXPECT_EQ(p->Objects.at(18).Name, "E");
    EXPECT_EQ(p->Objects.at(18).Weight, 7);
    EXPECT_EQ(sub.Find(4), nullptr);
}

TEST_F(WeatherSubTest, CoverageLimitsAndNewerKitFields)
{
    struct Case {
        const char* coverage;
        double north, south, west, east;
    };
    // Limits are judged in pairs, north with south and west with east. A pair that is absent or
    // zero on both sides gets the defaults, 80 and -80 or -180 and 180. A single zero is a real
    // limit: North 0 with South -30 stays as given, while West 0 with East 0 becomes -180 and 180.
    const Case cases[] = {
        {R"(<Coverage Area="1" Name="C"/>)", 80, -80, -180, 180},
        {R"(<Coverage Area="1" Name="C" North="0" South="-30"/>)", 0, -30, -180, 180},
        {R"(<Coverage Area="1" Name="C" North="10" South="5" West="0" East="0"/>)", 10, 5, -180, 180},
        {R"(<Coverage Area="1" Name="C" North="0" South="0" West="-5" East="0"/>)", 80, -80, -5, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(Document(Product(1, c.coverage)))) << c.coverage;
        const WeatherSub_Product& p = *sub.Find(1);
        EXPECT_EQ(p.North, c.north) << c.coverage;
        EXPECT_EQ(p.South, c.south) << c.coverage;
        EXPECT_EQ(p.West, c.west) << c.coverage;
        EXPECT_EQ(p.East, c.east) << c.coverage;
        EXPECT_EQ(p.GUID, "") << c.coverage;
    }
    // The last argument begins with a space because it is put straight after the closing quote of
    // the Scheduled attribute.
    const std::string sized = Document(Product(1, R"(<Coverage Area="1" Name="C" GUID="{G}" width="4" height="3"/>)",
                                               R"(<Object id="1" Name="P" Description="d" Weight="2" HeaderWeight="3"/>)",
                                               R"( history_days="7")"));
    // One document is read on both sides of the change at version 405. Below it the sizes and
    // history days stay 0 although the file has them, while the GUID is read by both.
    for (int version : {404, 405}) {
        KitVersion kit(version);
        ASSERT_TRUE(Load(sized));
        const WeatherSub_Product& p = *sub.Find(1);
        EXPECT_EQ(p.GUID, "{G}");
        EXPECT_EQ(p.width, version >= 405 ? 4 : 0) << version;
        EXPECT_EQ(p.height, version >= 405 ? 3 : 0) << version;
        EXPECT_EQ(p.history_days, version >= 405 ? 7 : 0) << version;
    }
}

TEST_F(WeatherSubTest, ValidDatesOutsideTheCalendarDropOnlyThatProduct)
{
    // Day -700000 lies outside the calendar and costs product 2 its place, while day 0 is an
    // ordinary date and product 3 stays.
    std::string early = Product(2);
    early.replace(early.find("40000.5"), 7, "-700000");
    std::string zero = Product(3);
    zero.replace(zero.find("40000.5"), 7, "0");
    std::string fraction = Product(4);
    fraction.replace(fraction.find("40000.5"), 7, "40000.50001");
    ASSERT_TRUE(Load(Document(Product(1) + early + zero + fraction)));
    EXPECT_EQ(sub.ProductOrder, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(sub.Find(3)->Valid, 0.0);
    // The extra 0.00001 day is 0.864 seconds. Neither keeping it nor rounding it up to a full
    // second would come within the half second allowed, so the part of a second has to be cut off.
    EXPECT_NEAR(sub.Find(4)->Valid, 40000.5, 0.5 / 86400) << "kept to the whole second";
    EXPECT_EQ(sub.Find(1)->Valid, 40000.5);

    // Every product dropped: still a good file.
    ASSERT_TRUE(Load(Document(early)));
    // A file whose products were all dropped counts as loaded, unlike one that lists no product at
    // all, which the next test expects to be refused.
    EXPECT_TRUE(sub.Loaded);
    EXPECT_TRUE(sub.Products.empty());
    EXPECT_TRUE(sub.ProductOrder.empty());
}

TEST_F(WeatherSubTest, BrokenDocumentsEmptyTheCatalogueAndMissingFilesChangeNothing)
{
    ASSERT_TRUE(Load(Document(Product(1))));
    std::string scheduled = Product(2);
    scheduled.replace(scheduled.find("Scheduled=\"1\""), 13, "Scheduled=\"2\"");
    // In turn: a Scheduled value of 2, a product without time step and period, no product at all,
    // and an id with a letter after its digit.
    const std::string broken[] = {
        Document(scheduled),
        Document(Product(2, R"(<Coverage Area="1" Name="C"/>)",
                         R"(<Object id="1" Name="P" Description="d" Weight="2" HeaderWeight="3"/>)", "", "")),
        Document(""),
        Document(R"(<Product id="4x" Name="M" Description="D" Valid="1" Scheduled="1"><Coverage Area="1" Name="C"/>)"
                 R"(<Object id="1" Name="P" Description="d" Weight="2" HeaderWeight="3"/><TimeStep Value="6"/>)"
                 R"(<Period Value="5"/></Product>)"),
    };
    for (const std::string& text : broken) {
        // A good catalogue is loaded before each broken text, so that the empty lists checked
        // below are the work of the failed load and not left from the round before.
        ASSERT_TRUE(Load(Document(Product(1))));
        EXPECT_FALSE(Load(text)) << text;
        EXPECT_FALSE(sub.Loaded) << text;
        EXPECT_TRUE(sub.Products.empty()) << text;
        EXPECT_TRUE(sub.ProductOrder.empty()) << text;
    }

    // An id without digits reads 0.
    std::string noDigits = Product(0);
    // The empty id is accepted as 0, whereas 4x above spoils the whole document.
    ASSERT_TRUE(Load(Document(noDigits.replace(noDigits.find("id=\"0\""), 6, "id=\"\""))));
    EXPECT_EQ(sub.ProductOrder, std::vector<int>{0});

    // Deleted file: the catalogue stays as it was; an empty file keeps the products but not Loaded.
    ASSERT_TRUE(Load(Document(Product(1))));
    QFile::remove(path);
    // Called directly, since Load would write the file again before reading it.
    EXPECT_FALSE(sub.LoadFromFile(path));
    EXPECT_TRUE(sub.Loaded);
    EXPECT_EQ(sub.Products.size(), 1u);
    EXPECT_FALSE(Load(""));
    EXPECT_FALSE(sub.Loaded);
    EXPECT_EQ(sub.Products.size(), 1u);
}

} // namespace
