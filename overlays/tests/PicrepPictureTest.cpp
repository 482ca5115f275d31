// A chart object's picture (its PICREP file, lying beside the cell) in the picture viewer: no shared cell
// names a picture, so a small cell with a landmark and its TIFF photograph is written here.
#include "overlays/ObjPic.h"

#include "engine/tests/TestCellWriter.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The PICREP value of the cell's first landmark, as OGR's S-57 driver reads it.
std::string LandmarkPicture(const QString& cell)
{
    std::string value;
    GDALDatasetH ds =
        GDALOpenEx(cell.toUtf8().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (ds == nullptr)
        return value;
    if (OGRLayerH layer = GDALDatasetGetLayerByName(ds, "LNDMRK")) {
        OGR_L_ResetReading(layer);
        if (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            const int field = OGR_F_GetFieldIndex(f, "PICREP");
            if (field >= 0 && OGR_F_IsFieldSetAndNotNull(f, field))
                value = OGR_F_GetFieldAsString(f, field);
            OGR_F_Destroy(f);
        }
    }
    GDALClose(ds);
    return value;
}

TEST(PicrepPictureTest, TheLandmarksPhotographOpensInTheViewer)
{
    QTemporaryDir dir;
    const QString cell = dir.filePath(QStringLiteral("XX5PIC01.000"));
    {
        cetest::TestCellWriter w(cell, {"S57_CSCL=12000", "S57_INTU=5", "S57_AGEN=550", "S57_EDTN=1",
                                        "S57_UPDN=0", "S57_ISDT=20240102", "S57_UADT=20240101"});
        ASSERT_TRUE(w.ok());
        w.IsolatedNode(1, "POINT (10.5 54.25)");
        cetest::TestFeature tower = cetest::MakeFeature("LNDMRK", 74, 1001, 1, {{110, 1}});
        tower.attributes = {{"CATLMK", "17"}, {"OBJNAM", "Old tower"}, {"PICREP", "XX5PIC01.TIF"}};
        w.Feature(tower);
        ASSERT_TRUE(w.ok());
    }
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(120, 160, 200));
    {
        QPainter painter(&photo);
        painter.fillRect(280, 120, 80, 360, QColor(90, 60, 40));
    }
    ASSERT_TRUE(photo.save(dir.filePath(QStringLiteral("XX5PIC01.TIF")), "tif"));

    const std::string picrep = LandmarkPicture(cell);
    ASSERT_EQ(picrep, "XX5PIC01.TIF");
    const QString file = QFileInfo(cell).dir().filePath(QString::fromStdString(picrep));

    auto viewer = std::make_unique<TObjPic>();
    ASSERT_TRUE(viewer->ShowPictureFile(file, QString::fromStdString(picrep), false));
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("XX5PIC01.TIF"));
    EXPECT_EQ(viewer->picture.size(), QSize(640, 480));
    EXPECT_EQ(viewer->OuterSize(), QSize(int(640.0f / 480.0f * 500.0f + 12.0f), 537));
    viewer->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("picture_viewer_picrep.png")));

    // A name that is no picture leaves the viewer as it was.
    EXPECT_FALSE(viewer->ShowPictureFile(cell, QStringLiteral("XX5PIC01.000"), false));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("XX5PIC01.TIF"));
    EXPECT_EQ(viewer->picture.size(), QSize(640, 480));
}

} // namespace
