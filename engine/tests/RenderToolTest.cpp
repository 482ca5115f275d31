// ce-render run as the operator runs it: a database of the demo cells drawn to a PNG with the report of what
// the view holds; arguments it refuses.
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"

#include "ChartDatabases.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace dc = demochart;

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun RunRenderTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(CE_RENDER_PATH), arguments);
    ToolRun r;
    if (!process.waitForFinished(testsupport::kWorkWaitMs))
        return r;
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

class RenderTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        database_ = dir_.filePath("demo");
        std::string error;
        auto store = ce::ChartStore::Open(database_, true, &error);
        ASSERT_TRUE(store) << error;
        ce::Importer importer(*store);
        for (const ce::ImportResult& r : importer.Import(chartdb::DemoChartsDir()))
            ASSERT_FALSE(r.Refused()) << r.Summary();
    }
    QTemporaryDir dir_;
    QString database_;
};

TEST_F(RenderTool, DrawsTheViewAndReportsWhatItHolds)
{
    const QString centre =
        QString("%1,%2").arg(dc::kStartCentre.lon, 0, 'f', 7).arg(dc::kStartCentre.lat, 0, 'f', 7);
    const QString picture = QDir(testsupport::TestOutputDir()).filePath("ce-render-demo.png");
    QFile::remove(picture);
    const ToolRun r = RunRenderTool({database_, picture, "--centre", centre, "--scale", "20000", "--size",
                                     "800x600", "--scheme", "dusk", "--category", "standard"});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 600));
    EXPECT_TRUE(r.out.contains("scale 1:20000")) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains("scheme 3, category 2: drawn")) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains("drawing time")) << qPrintable(r.out);
    // The demo harbour's depth areas, per class and per instruction kind, and the fallback section.
    EXPECT_TRUE(r.out.contains(QRegularExpression("\\n  DEPARE +[1-9]"))) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(QRegularExpression("\\n  area colour \\(AC\\) +[1-9]"))) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains("fell back (tables):")) << qPrintable(r.out);
}

// A place without charts gives a picture of the backdrop only: the tool says so and fails.
TEST_F(RenderTool, APlaceWithoutChartsIsNotReportedAsDrawn)
{
    const QString picture = QDir(testsupport::TestOutputDir()).filePath("ce-render-no-charts.png");
    const ToolRun r = RunRenderTool({database_, picture, "--centre", "-30.0,-20.0", "--scale", "20000"});
    EXPECT_EQ(r.exitCode, 2) << qPrintable(r.out) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(": no chart objects at this place and scale\n")) << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains(": drawn")) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains("objects 0\n")) << qPrintable(r.out);
}

// With full-length sectors the sector light's legs run on past the 25 mm they have otherwise.
// The tool takes the cells a chart view takes at the scale: zoomed out past the approach cell's scale the
// view still draws it, and near the harbour cell's scale the harbour cell is drawn over the approach.
TEST_F(RenderTool, TakesTheCellsTheViewTakes)
{
    const QString centre =
        QString("%1,%2").arg(dc::kStartCentre.lon, 0, 'f', 7).arg(dc::kStartCentre.lat, 0, 'f', 7);
    const struct {
        const char* scale;
        const char* cells;
    } cases[] = {
        {"90000", "cells XX4DEMO1\n"},
        {"22000", "cells XX4DEMO1, XX5DEMO1\n"},
        {"45000", "cells XX4DEMO1\n"},
    };
    for (const auto& c : cases) {
        const QString picture =
            QDir(testsupport::TestOutputDir()).filePath(QString("ce-render-demo-%1.png").arg(c.scale));
        const ToolRun r =
            RunRenderTool({database_, picture, "--centre", centre, "--scale", c.scale, "--size", "800x600"});
        ASSERT_EQ(r.exitCode, 0) << c.scale << qPrintable(r.err);
        EXPECT_TRUE(r.out.contains(c.cells)) << c.scale << qPrintable(r.out);
        EXPECT_FALSE(r.out.contains("\nobjects 0\n")) << c.scale << qPrintable(r.out);
    }
}

TEST_F(RenderTool, FullLengthSectorLegsRunOnPastTheArcs)
{
    const QString centre =
        QString("%1,%2").arg(dc::kSectorLight.lon, 0, 'f', 7).arg(dc::kSectorLight.lat, 0, 'f', 7);
    QImage pictures[2];
    for (int full = 0; full < 2; ++full) {
        const QString picture =
            QDir(testsupport::TestOutputDir())
                .filePath(full ? "ce-render-full-sectors.png" : "ce-render-short-sectors.png");
        QFile::remove(picture);
        QStringList arguments = {database_, picture, "--centre", centre,
                                 "--scale", "20000", "--size",   "800x800"};
        if (full)
            arguments << "--full-sectors";
        const ToolRun r = RunRenderTool(arguments);
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
        pictures[full] = QImage(picture);
        ASSERT_EQ(pictures[full].size(), QSize(800, 800));
    }
    // Beyond the arcs and the short legs (25 mm of 4.9 pixels), only the long legs change the picture.
    int changedFarOut = 0;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 800; ++x)
            if (std::hypot(x - 400, y - 400) > 25 * 4.9 + 20 &&
                pictures[0].pixel(x, y) != pictures[1].pixel(x, y))
                ++changedFarOut;
    EXPECT_GT(changedFarOut, 100);
}

TEST_F(RenderTool, RefusesBadArguments)
{
    const QString picture = dir_.filePath("x.png");
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{database_, picture}, 2, "usage"},
        {{database_, picture, "--centre", "10.6"}, 2, "bad centre"},
        {{database_, picture, "--centre", "10.6,95"}, 2, "bad centre"},
        {{database_, picture, "--centre", "10.6,58.9", "--scale", "0"}, 2, "bad scale"},
        {{database_, picture, "--centre", "10.6,58.9", "--size", "100000x10"}, 2, "bad size"},
        {{database_, picture, "--centre", "10.6,58.9", "--scheme", "noon"}, 2, "bad scheme"},
        {{database_, picture, "--centre", "10.6,58.9", "--category", "all"}, 2, "bad category"},
        {{database_, picture, "--centre", "10.6,58.9", "--safety", "-3"}, 2, "bad depth"},
        {{dir_.filePath("none"), picture, "--centre", "10.6,58.9"}, 1, "cannot open the database"},
    };
    for (const Case& c : cases) {
        const ToolRun r = RunRenderTool(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(r.err.contains(c.message)) << qPrintable(r.err);
    }
    EXPECT_FALSE(QFile::exists(picture));
}

} // namespace
