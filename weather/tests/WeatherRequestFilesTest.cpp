// The download request documents: a request written as UTF-16 reads back the same, and files that are
// missing, empty or damaged read as no request or no subscription.
#include "common/DayCountDate.h"
#include "devtools/testsupport/TestSupport.h"
#include "senc/SdkVersions.h"
#include "weather/WeatherRequestFiles.h"
#include "weather/WeatherTime.h"
#include "xmlbinding/WeatherSubscription.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// The two products differ in kind, and the first has fractional, negative and several listed
// values, so a field lost or rounded on the way through the file shows up in the comparison.
TEST(WeatherRequestFiles, RequestRoundTripsThroughItsFile)
{
    testsupport::TempProgramFolder folder;
    WeatherRequest request;
    request.products = {{5, 6, 7, 60.5, 50.25, -30.125, -10, {1, 2}}, CycloneProduct()};
    const QString path = PreviousRequestFile();
    ASSERT_TRUE(request.SaveToFile(path)) << "the folder is made";
    WeatherRequest back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.products, request.products);
}

// The four files fail at different depths: no bytes at all, a document cut inside an attribute,
// well-formed XML without a request, and a UTF-16 byte order mark followed by two unpaired high
// surrogates. The last needs its explicit length of 6 because it contains zero bytes.
TEST(WeatherRequestFiles, UnreadableFilesGiveNothing)
{
    testsupport::TempProgramFolder folder;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.xml", QByteArray()},
        {"cut.xml", QByteArray("<DCAM_Requests><SentRequest id=\"r\" SendTime=\"0\"><SentProduct Period=")},
        {"other.xml", QByteArray("<Saved_Weather_Download_Subscription/>")},
        {"binary.xml", QByteArray("\xff\xfe\x00\xd8\x00\xd8", 6)},
    };
    for (const auto& c : cases) {
        const QString path = folder.file(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        WeatherRequest r;
        // A product is put in first, so the empty list afterwards proves that a failed load clears
        // the record rather than leaving the old request in place.
        r.products.push_back(CycloneProduct());
        EXPECT_FALSE(r.LoadFromFile(path)) << c.name;
        EXPECT_TRUE(r.products.empty()) << c.name;
        EXPECT_EQ(ParseWeatherSubscription(ReadWeatherDocument(path)), nullptr) << c.name;
    }
    WeatherRequest missing;
    EXPECT_FALSE(missing.LoadFromFile(folder.file(QStringLiteral("none.xml"))));
}

} // namespace

namespace {

// Sets the global chart kit version for one scope and puts the former value back at its end.
// Scopes may be nested: destruction runs in reverse order, so each object restores what the one
// before it had set.
class KitVersionFor {
public:
    explicit KitVersionFor(int v) : saved_(sdkVersions.ChartKitVersion) { sdkVersions.ChartKitVersion = v; }
    ~KitVersionFor() { sdkVersions.ChartKitVersion = saved_; }

private:
    int saved_;
};

// Dates of the newer documents are read by position; impossible dates give -1.
TEST(WeatherRequestFiles, NewerDateTexts)
{
    double expected = 0;
    ASSERT_TRUE(EncodeDayCountDate({2009, 3, 15, 14, 5, 9, 0}, expected));
    EXPECT_EQ(ParseRequestDateTime("2009-03-15T14:05:09Z"), expected);
    EXPECT_EQ(RequestDateTimeText(expected), "2009-03-15T14:05:09Z");
    ASSERT_TRUE(EncodeDayCountDate({1899, 3, 15, 14, 5, 9, 0}, expected));
    EXPECT_EQ(ParseRequestDateTime("xxxx-03-15T14:05:09Z"), expected) << "the year falls back to 1899";
    // In turn: no time part, month 13, 30 February, and hour 24.
    for (const char* bad : {"2009-03-15", "2009-13-15T14:05:09Z", "2009-02-30T14:05:09Z", "2009-03-15T24:05:09Z"})
        EXPECT_EQ(ParseRequestDateTime(bad), -1.0) << bad;
}

// Below chart kit 405 an unset sending time becomes the computer's local time, with no zone offset.
TEST(WeatherRequestFiles, OlderFormSendsLocalTime)
{
    // The time zone belongs to the whole process, so the old value is copied before it is
    // replaced; the pointer from getenv need not stay valid after setenv.
    const char* tz = std::getenv("TZ");
    const std::optional<std::string> saved = tz ? std::optional<std::string>(tz) : std::nullopt;
    // POSIX counts offsets westwards, so -02:00 here is a zone two hours ahead of UTC. tzset makes
    // the C library take up the change.
    setenv("TZ", "<+0200>-02:00", 1);
    tzset();
    KitVersionFor version(402);
    WeatherRequest request;
    request.products = {{5, 6, 7, 80, -80, -180, 180, {1}}};
    std::string text;
    // Read before saving, so the stamped time may be a little later. Times are in days: 2.0 / 24
    // is the two-hour zone offset and 5.0 / 86400 allows five seconds.
    const double utc = WeatherUtcNow();
    ASSERT_TRUE(request.SaveToXml(text));
    EXPECT_NEAR(request.SendTime, utc + 2.0 / 24, 5.0 / 86400);
    const std::size_t at = text.find("SendTime=\"");
    ASSERT_NE(at, std::string::npos) << text;
    // The 10 skips the length of SendTime=" and stod stops at the closing quote.
    EXPECT_NEAR(std::stod(text.substr(at + 10)), utc + 2.0 / 24, 5.0 / 86400) << text;
    // A variable that was not set at the start is removed again rather than left behind as an
    // empty one.
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// From chart kit 405 the request is written and read in the newer form, whose root may be named either way.
TEST(WeatherRequestFiles, NewerFormOfChartKits405AndLater)
{
    for (int kit : {405, 500}) {
        SCOPED_TRACE(kit);
        // Has to come before the request is made, because a new request already takes its format
        // from the kit version, as the check on Format shows.
        KitVersionFor version(kit);
        WeatherRequest request;
        EXPECT_EQ(request.Format, kit >= 500 ? "cm93v3" : "grib");
        request.products = {{5, 6, 7, 80, -80, -180, 180, {1, 2}}};
        request.Percentage = 0;
        std::string text;
        ASSERT_TRUE(request.SaveToXml(text));
        // The test set neither the id nor the sending time; after saving, the request holds both,
        // and they are the ones in the text.
        EXPECT_EQ(request.id.size(), 38u);
        EXPECT_NE(request.SendTime, -1.0);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // text begins with the header.
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\r\n<DCAM_Requests>\r\n", 0), 0u)
            << text;
        const std::string head = "<SentRequest Type=\"Weather\" SendTime=\"" + RequestDateTimeText(request.SendTime) +
                                 "\" id=\"" + request.id + "\" Percentage=\"0\" Format=\"" + request.Format + "\">\r\n";
        EXPECT_NE(text.find(head), std::string::npos) << text;
        EXPECT_NE(text.find("<Product Period=\"5\" TimeStep=\"6\" id=\"7\">\r\n"), std::string::npos) << text;
        // An unset start date is left out of the document altogether and reads back as -1 below.
        EXPECT_EQ(text.find("StartDate"), std::string::npos);

        WeatherRequest back;
        back.products = {{1, 1, 1, 0, 0, 0, 0, {3}}};
        ASSERT_TRUE(back.LoadFromXml(text));
        EXPECT_EQ(back.products, request.products) << "read into a cleared record";
        EXPECT_EQ(back.id, request.id);
        EXPECT_EQ(back.Percentage, 0);
        EXPECT_EQ(back.StartDate, -1.0);
        // The text holds whole seconds, so up to a second is lost on the way.
        EXPECT_NEAR(back.SendTime, request.SendTime, 1.0 / 86400);

        std::string renamed = text;
        // Only the first occurrence, in the opening tag, is replaced. The closing tag keeps the
        // old name, and the document must still be read.
        renamed.replace(renamed.find("DCAM_Requests"), 13, "DataCenter_Requests");
        WeatherRequest again;
        EXPECT_TRUE(again.LoadFromXml(renamed));
        EXPECT_EQ(again.products, request.products);
        // The older form is not the newer one.
        KitVersionFor older(402);
        std::string old;
        ASSERT_TRUE(request.SaveToXml(old));
        EXPECT_EQ(old.find("Type="), std::string::npos);
        // Back to the newer version, so that the reader for the newer form is the one that meets
        // the older text. The three version objects unwind in reverse at the end of each pass.
        KitVersionFor newer(kit);
        EXPECT_FALSE(again.LoadFromXml(old));
    }
}

} // namespace
