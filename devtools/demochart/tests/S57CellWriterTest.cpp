// Cells written through GDAL's S-57 writer and read back through OGR.
#include "devtools/demochart/S57CellWriter.h"
#include "devtools/demochart/ChainNodeTopology.h"
#include "devtools/demochart/tests/SmallCell.h"

#include <QTemporaryDir>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace demochart;
using namespace demochart::testcells;

struct DatasetCloser {
    // GDAL datasets are released through GDALClose; unique_ptr does not call this for a null
    // pointer.
    void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;
using Feature = std::unique_ptr<OGRFeature, decltype(&OGRFeature::DestroyFeature)>;

TEST(S57CellWriter, CellReadsBackThroughOgr)
{
    // Drivers must be registered before Open, which otherwise finds none for the file and returns
    // null.
    GDALAllRegister();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("XX5TEST1.000").toStdString();
    const CellContent cell = TwoDepthsAndAnIsland();
    std::string error;
    ASSERT_TRUE(WriteS57Cell(path, cell, BuildTopology(cell), &error)) << error;

    Dataset ds(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    ASSERT_TRUE(ds);
    OGRLayer* depare = ds->GetLayerByName("DEPARE");
    ASSERT_NE(depare, nullptr);
    ASSERT_EQ(depare->GetFeatureCount(), 2);
    // Keyed by DRVAL1, so the order in which the reader returns the two areas is irrelevant: 0 is
    // the western one, 5 the eastern.
    std::map<double, double> areaByShallowest;
    for (auto& f : *depare) {
        const OGRGeometry* g = f->GetGeometryRef();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(wkbFlatten(g->getGeometryType()), wkbPolygon);
        areaByShallowest[f->GetFieldAsDouble("DRVAL1")] = g->toPolygon()->get_Area();
    }
    const double cellArea = kSize * kSize;
    // The west half is 0.5 of the cell and the island 0.1 x 0.2 = 0.02, which leaves 0.48. The
    // cell measures 0.0001 square degrees, so the tolerance is one part in 1e8 of it.
    EXPECT_NEAR(areaByShallowest[0], 0.48 * cellArea, 1e-12) << "west half less the island";
    EXPECT_NEAR(areaByShallowest[5], 0.5 * cellArea, 1e-12);

    OGRLayer* soundg = ds->GetLayerByName("SOUNDG");
    ASSERT_NE(soundg, nullptr);
    // GetNextFeature hands over ownership, and the wrapper destroys the feature even when a fatal
    // check leaves the test early.
    Feature s(soundg->GetNextFeature(), &OGRFeature::DestroyFeature);
    ASSERT_TRUE(s);
    const OGRMultiPoint* mp = s->GetGeometryRef()->toMultiPoint();
    // Both points come back in one feature and in the order they were added, so index 0 is the 7.4
    // metre sounding at longitude 10.008.
    ASSERT_EQ(mp->getNumGeometries(), 2);
    EXPECT_NEAR(mp->getGeometryRef(0)->getZ(), 7.4, 1e-9);
    EXPECT_NEAR(mp->getGeometryRef(0)->getX(), At(0.8, 0.2).x, 1e-9);

    OGRLayer* lights = ds->GetLayerByName("LIGHTS");
    ASSERT_NE(lights, nullptr);
    // Two lights at the same position must remain two features.
    EXPECT_EQ(lights->GetFeatureCount(), 2);
    OGRLayer* dsid = ds->GetLayerByName("DSID");
    ASSERT_NE(dsid, nullptr);
    Feature id(dsid->GetNextFeature(), &OGRFeature::DestroyFeature);
    ASSERT_TRUE(id);
    EXPECT_STREQ(id->GetFieldAsString("DSID_DSNM"), "XX5TEST1.000");
    EXPECT_STREQ(id->GetFieldAsString("DSID_COMT"), "test cell");
    // The coverage is the one meta object. The seven others are two depth areas, one land area,
    // one contour, two lights and one sounding object, whose two points count once.
    EXPECT_EQ(id->GetFieldAsInteger("DSSI_NOMR"), 1);
    EXPECT_EQ(id->GetFieldAsInteger("DSSI_NOGR"), 7);
}

TEST(S57CellWriter, UnknownAttributeFailsWithAReason)
{
    QTemporaryDir dir;
    CellContent cell = MakeCell();
    cell.objects.push_back(Depth(Box(0, 0, 1, 1), "0", "5"));
    cell.objects.back().attributes.push_back({"CATLIT", "1"}); // not an attribute of depth areas
    std::string error;
    // The message must name the attribute, so a write that fails for some other reason does not
    // satisfy the test.
    EXPECT_FALSE(WriteS57Cell(dir.filePath("XX5TEST1.000").toStdString(), cell, BuildTopology(cell), &error));
    EXPECT_NE(error.find("CATLIT"), std::string::npos) << error;
}

} // namespace
