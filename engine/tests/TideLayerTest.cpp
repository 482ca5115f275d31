// The tide layer of a chart database: importing the shared Kachemak Bay cells brings the stations of the
// installed harmonics set that lie inside the charts, each a point object with its name, time zone and
// constants; the tide calculator predicts from such an object as the predictor does from the file.
#include "engine/tide/TideLayer.h"
#include "ChartDatabases.h"

#include "engine/ChartEngineClasses.h"
#include "engine/ChartEngineIds.h"
#include "engine/ICMCLStreamCalculator.h"
#include "engine/ICMCLTidalHLW.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoObject.h"
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"
#include "engine/store/MetricsBlob.h"
#include "engine/store/ObjectId.h"
#include "engine/tide/StationConstants.h"
#include "engine/tide/TideStationFile.h"
#include "platform/com/ClassRegistry.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace ce;

namespace {

// The class code of a height station. Stream stations have the code 53363, which is written out
// where it is needed below.
constexpr std::int32_t kTideStation = 53362;

// Every test imports the cells into a new database in its own temporary folder, so a test may
// change or remove the layer without affecting the others.
class TideLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip inside SetUp returns from it at once, and the test body is then not run, so the
        // tests can rely on an open store.
        if (tide::DefaultStationFile().isEmpty())
            GTEST_SKIP() << "no harmonic constants file installed";
        const QString cells =
            QDir(testsupport::SharedDataDir()).filePath(QStringLiteral("enc/US4AK4PH_ENC_ROOT"));
        // An empty shared folder is tested separately, since the path built from it would be
        // relative and could match something under the working directory.
        if (testsupport::SharedDataDir().isEmpty() || !QDir(cells).exists())
            GTEST_SKIP() << "shared data absent";
        ASSERT_TRUE(dir_.isValid());
        store_ = ChartStore::Open(dir_.filePath("db"), true);
        ASSERT_TRUE(store_);
        // The import alone has to write the tide layer: no test writes it before looking for the
        // stations.
        Importer importer(*store_);
        for (const ImportResult& r : importer.Import(cells))
            ASSERT_FALSE(r.Refused()) << r.Summary();
    }

    // Station name -> its feature.
    std::map<std::string, FeatureRow> Stations() const
    {
        // A feature without a name attribute is left out, and of two with the same name the later
        // one stays. The size of the map is therefore the number of different names.
        std::map<std::string, FeatureRow> out;
        for (const FeatureRow& f : store_->FeaturesOfDataset(MakeDatasetKey(kTideLayerCell))) {
            BlobAttributes attributes;
            // This has to be an EXPECT, because the ASSERT macros return without a value and
            // cannot be used in a function that returns a map.
            EXPECT_TRUE(DecodeAttributeList(f.attributes.data(), f.attributes.size(), &attributes));
            for (const BlobAttribute& a : attributes)
                if (a.code == tide::kAttributeObjectName)
                    out[QString::fromStdU16String(a.value.bstrVal).toStdString()] = f;
        }
        return out;
    }

    QTemporaryDir dir_;
    std::unique_ptr<ChartStore> store_;
};

TEST_F(TideLayerTest, StationsInsideTheChartsAreImported)
{
    const std::optional<DatasetRow> layer = store_->DatasetByCell(kTideLayerCell);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->layer, kTideLayerCode);
    const std::map<std::string, FeatureRow> stations = Stations();
    ASSERT_TRUE(stations.count("Seldovia, Cook Inlet, Alaska"));
    // Boston lies far from Kachemak Bay, so its absence shows that stations are chosen by
    // position.
    EXPECT_FALSE(stations.count("Boston, Boston Harbor, Massachusetts"));
    for (const auto& [name, f] : stations) {
        EXPECT_EQ(f.geomKind, 1) << name;
        EXPECT_TRUE(f.objl == kTideStation || f.objl == 53363) << name;
        // Every station lies inside one of the charts.
        bool inside = false;
        // Only datasets of layer 0 count as charts, and one chart whose bounds hold the station's
        // bounds is enough.
        for (const GUID& key : store_->CurrentDatasetKeys()) {
            const std::optional<DatasetRow> chart = store_->DatasetByKey(key);
            if (chart && chart->layer == 0)
                inside = inside ||
                         (f.bounds.west >= chart->bounds.west && f.bounds.east <= chart->bounds.east &&
                          f.bounds.south >= chart->bounds.south && f.bounds.north <= chart->bounds.north);
        }
        EXPECT_TRUE(inside) << name;
    }
    // Anchorage keeps GMT - 9 h as its standard time: local + 9 h = GMT.
    BlobAttributes attributes;
    // The name was asserted above, so at() does not throw. The reference points into the local map
    // and is valid as long as that map is.
    const FeatureRow& seldovia = stations.at("Seldovia, Cook Inlet, Alaska");
    ASSERT_TRUE(DecodeAttributeList(seldovia.attributes.data(), seldovia.attributes.size(), &attributes));
    std::map<std::int32_t, Variant> byCode;
    for (const BlobAttribute& a : attributes)
        byCode[a.code] = a.value;
    EXPECT_DOUBLE_EQ(byCode[tide::kAttributeTimeZone].ToDouble(), 9.0);
    // All constants of a station are kept as one text attribute, which is converted from UTF-16
    // before it is decoded.
    const auto constants = tide::DecodeStationConstants(
        QString::fromStdU16String(byCode[tide::kAttributeHarmonicConstants].bstrVal).toStdString());
    ASSERT_TRUE(constants);
    EXPECT_GE(constants->constants.size(), 30u);
}

TEST_F(TideLayerTest, ImportingAgainKeepsOneLayer)
{
    const std::size_t before = Stations().size();
    // The return value is the number of stations written, so a second run over the same charts has
    // to give the count found after the import.
    EXPECT_EQ(WriteTideLayerFromInstalledSet(*store_), static_cast<int>(before));
    EXPECT_EQ(Stations().size(), before);
    // Without charts inside the set's stations the layer goes.
    EXPECT_EQ(WriteTideLayer(*store_, {}), 0);
    EXPECT_FALSE(store_->DatasetByCell(kTideLayerCell));
}

// The tide calculator on the station object of a real database: the height and the day's waters are the
// predictor's on the file's constants, in GMT and in the station's local time.
TEST(TideCalculatorStationTest, PredictsFromTheStationObject)
{
    // This test does not use the fixture above and so needs its own checks for the harmonics file
    // and the shared data.
    if (tide::DefaultStationFile().isEmpty())
        GTEST_SKIP() << "no harmonic constants file installed";
    const QString cells =
        QDir(testsupport::SharedDataDir()).filePath(QStringLiteral("enc/US4AK4PH_ENC_ROOT"));
    if (testsupport::SharedDataDir().isEmpty() || !QDir(cells).exists())
        GTEST_SKIP() << "shared data absent";
    chartdb::TestDatabase db("(S57 Tides)", {cells});
    ASSERT_TRUE(db.Get());

    const auto stations = tide::ReadStationFile(tide::DefaultStationFile());
    ASSERT_TRUE(stations);
    // The pointer refers to an element of the station list, so the list has to stay alive and
    // unchanged while it is used.
    const tide::TideStation* seldovia = nullptr;
    for (const tide::TideStation& s : *stations)
        if (s.name == "Seldovia, Cook Inlet, Alaska")
            seldovia = &s;
    ASSERT_TRUE(seldovia);
    // The expected values come straight from the file's constants, without passing through the
    // database, so an error in storing or decoding them shows up as a difference.
    const tide::HarmonicPredictor reference(seldovia->constants, seldovia->datumOffset);

    RefPtr<IGeoObject> station;
    RefPtr<IGeoObject> stream;
    // The height station is found by name, while for streams the first object of the class will
    // do. The RefPtr copies keep the objects for use after the loop has ended. The order of the
    // conditions matters: the attribute's value is read only after the attribute itself was
    // obtained.
    chartdb::ForEachObject(db.Get(), kTideLayerCell, 0, [&](IGeoObject* o, const MetricsGeometry&) {
        std::int32_t code = 0;
        o->GetClassCode(&code);
        RefPtr<IGeoAttribute> name;
        Variant value;
        if (code == 53363 && !stream)
            stream = RefPtr<IGeoObject>(o);
        if (code == kTideStation && SUCCEEDED(o->GetAttribute(tide::kAttributeObjectName, name.Put())) &&
            SUCCEEDED(name->GetValue(&value)) && value.bstrVal == u"Seldovia, Cook Inlet, Alaska")
            station = RefPtr<IGeoObject>(o);
    });
    ASSERT_TRUE(station);

    RegisterChartEngineClasses();
    RefPtr<ICMCLTidalHLW> height;
    ASSERT_EQ(CoCreateInstance(CLSID_CMCLTides2, &height), S_OK);
    ASSERT_EQ(height->SetStation(station.Get()), S_OK);

    // 2024-03-10: 12:30 GMT; in local mode 03:30 (GMT - 9 h) is the same instant.
    const double instant = 1710073800.0;
    // Both rows mean the same instant: 12.5 h is 45000 s after midnight GMT, and 1710028800 +
    // 45000 = 1710073800. In local time 3.5 h + 9 h gives 12.5 h again.
    struct Case {
        const char* name;
        std::int32_t gmt;
        std::int32_t day;
        double hours;
    } cases[] = {{"GMT", 1, 10, 12.5}, {"local", 0, 10, 3.5}};
    for (const Case& c : cases) {
        ASSERT_EQ(height->SetInputTimeGMT(c.gmt), S_OK);
        ASSERT_EQ(height->SetOutputTimeGMT(c.gmt), S_OK);
        ASSERT_EQ(height->SetDateTime(2024, 3, c.day, c.hours), S_OK);
        double metres = 0.0;
        ASSERT_EQ(height->GetHeight(&metres), S_OK);
        // The expected height is the same in both rows, since the time base changes how the time
        // is read and not the instant.
        EXPECT_NEAR(metres, reference.LevelAt(instant), 1e-6) << c.name;

        TideEvent events[32];
        std::int32_t highs = 0, lows = 0;
        ASSERT_EQ(height->GetHighLowWaters(events, 32, &highs, &lows), S_OK);
        // The day of the set time in the output time base.
        const double dayStart = c.gmt ? 1710028800.0 : 1710028800.0 + 9 * 3600.0;
        // The two rows search different windows. The local day starts at 00:00 local, which is
        // 09:00 GMT or 1710061200, so its waters can differ from those of the GMT day.
        const std::vector<tide::TideExtreme> waters = reference.Extremes(dayStart, dayStart + 86400.0);
        ASSERT_EQ(static_cast<std::size_t>(highs + lows), waters.size()) << c.name;
        EXPECT_GE(highs, 1);
        EXPECT_GE(lows, 1);
        // Highs and lows share one array in order of time, so each event can be compared with the
        // predictor's water at the same index.
        for (std::size_t k = 0; k < waters.size(); ++k) {
            EXPECT_EQ(events[k].year, 2024);
            EXPECT_EQ(events[k].month, 3);
            EXPECT_EQ(events[k].day, 10) << c.name;
            // Both sides are seconds since midnight GMT on 10 March. A local event at 3.5 h gives
            // 12600 + 32400 = 45000, the same as a GMT event at 12.5 h.
            EXPECT_NEAR(events[k].hours * 3600.0 + (c.gmt ? 0.0 : 9 * 3600.0), waters[k].time - 1710028800.0,
                        0.5)
                << c.name;
            // The database keeps the constants to nine digits.
            EXPECT_NEAR(events[k].height, waters[k].level, 1e-6);
            EXPECT_EQ(events[k].highWater != 0, waters[k].high);
        }
        // Room for fewer events: the first ones, counted.
        std::int32_t h2 = 0, l2 = 0;
        // Too little room is not an error. The counts then cover the events written, not all those
        // of the day, so a caller cannot tell from them that some were left out.
        ASSERT_EQ(height->GetHighLowWaters(events, 1, &h2, &l2), S_OK);
        EXPECT_EQ(h2 + l2, 1);
    }

    // The charts need not hold a stream station, so this part runs only if one was found. There is
    // no reference for streams here, and only the ranges of speed and direction are checked.
    if (stream) {
        RefPtr<ICMCLStreamCalculator> streams;
        ASSERT_EQ(CoCreateInstance(CLSID_CMCLTides2, &streams), S_OK);
        ASSERT_EQ(streams->SetStation(stream.Get()), S_OK);
        ASSERT_EQ(streams->SetDateTime(2024, 3, 10, 12.5), S_OK);
        double knots = -1.0, degrees = -1.0;
        std::uint8_t kind = kStreamNone;
        ASSERT_EQ(streams->GetStream(&knots, &degrees, &kind), S_OK);
        EXPECT_GE(knots, 0.0);
        EXPECT_TRUE(degrees >= 0.0 && degrees <= 360.0);
    }
}

} // namespace
