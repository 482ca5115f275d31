// The download request documents: a request written as UTF-16 reads back the same, and files that are
// missing, empty or damaged read as no request or no subscription.
#include "devtools/testsupport/TestSupport.h"
#include "weather/WeatherRequestFiles.h"
#include "xmlbinding/WeatherSubscription.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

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
        r.products.push_back(CycloneProduct());
        EXPECT_FALSE(r.LoadFromFile(path)) << c.name;
        EXPECT_TRUE(r.products.empty()) << c.name;
        EXPECT_EQ(ParseWeatherSubscription(ReadWeatherDocument(path)), nullptr) << c.name;
    }
    WeatherRequest missing;
    EXPECT_FALSE(missing.LoadFromFile(folder.file(QStringLiteral("none.xml"))));
}

} // namespace
