// The chart tab's button for the chart vendor's database tools: asked first, the tool the chart system has
// is started in the chart system's folder as the service engineer set it up, and a tool that cannot be
// started is reported.
#include "SetupTabsFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {

const char* const kQuestion = "We recommend that you use the Skarvon Setup program to install chart "
                              "Databases. \n\nContinue starting ";

class ChartVendorToolsTest : public SetupTabsFixture {
protected:
    QString ChartSystem() const { return home.file(QStringLiteral("CMap")); }
    QString ToolLog() const { return QDir(ChartSystem()).filePath(QStringLiteral("dbadmintool.log")); }
};

TEST_F(ChartVendorToolsTest, TheButtonStartsTheChartSystemsToolAfterAsking)
{
    const std::string admin = "geodb_admin_tool=" CORVI_DBADMINTOOL " admin --open\r\n";
    const std::string manager = "chart_manager_tool=" CORVI_DBADMINTOOL " manager\r\n";
    struct Case {
        const char* what;
        bool chartSystem;  // the registry names the chart system's folder
        bool chartManager; // its System folder holds the Chart Manager
        std::string tools; // Corvana.ini lines
        int reply;
        const char* tool;   // the name in the boxes
        const char* logged; // nullptr: nothing started
        bool failed;
    };
    const Case cases[] = {
        {"administrator started", true, false, admin + manager, IDYES, "C-Map GeoDatabase Administrator",
         "admin --open\n", false},
        {"chart manager preferred", true, true, admin + manager, IDYES, "C-Map Chart Manager", "manager\n",
         false},
        {"answered No", true, false, admin, IDNO, "C-Map GeoDatabase Administrator", nullptr, false},
        {"no tool set up", true, false, "", IDYES, "C-Map GeoDatabase Administrator", nullptr, true},
        {"chart manager not set up", true, true, admin, IDYES, "C-Map Chart Manager", nullptr, true},
        {"no chart system", false, false, admin, IDYES, "C-Map GeoDatabase Administrator", nullptr, true},
        {"tool missing", true, false,
         "geodb_admin_tool=" + home.file(QStringLiteral("no-such-tool")).toStdString(), IDYES,
         "C-Map GeoDatabase Administrator", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSettings();
        boxes.clear();
        QDir(ChartSystem()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(ChartSystem() + QStringLiteral("/System")));
        if (c.chartManager)
            WriteFile(QStringLiteral("CMap/System/ChartManager.exe"), "");
        WriteFile(QStringLiteral("registry.ini"),
                  c.chartSystem ? "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3\\Enum]\nKeyPath=sz:" +
                                      ChartSystem().toStdString() + "/\nSystemID=sz:CMS00421\n"
                                : std::string());
        Open({}, std::string(kCurrentIni) + c.tools + "\r\n");
        Page(form->TabSheet3);
        const QString tool = QString::fromLatin1(c.tool);
        EXPECT_EQ(form->btnStartGeoDBAdmin->text(),
                  c.chartManager ? QStringLiteral("Start C-Map Chart Manager")
                                 : QStringLiteral("Start C-Map GeoDatabase Administrator"));
        if (c.chartManager)
            Shot("setup-chart-manager-button.png");
        answer = c.reply;
        QTest::mouseClick(form->btnStartGeoDBAdmin, Qt::LeftButton);
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromLatin1(kQuestion) + tool + QLatin1Char('?'));
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Attention"));
        if (c.failed) {
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].text, QStringLiteral("Could not start ") + tool + QLatin1Char('.'));
            EXPECT_EQ(boxes[1].caption, QStringLiteral("Error Encountered"));
        } else {
            EXPECT_EQ(boxes.size(), 1u);
        }
        if (c.logged) {
            // The tool runs on by itself; its log says it was started in the chart system's folder.
            EXPECT_TRUE(testsupport::WaitUntil([&] {
                QFile f(ToolLog());
                return f.open(QIODevice::ReadOnly) && f.readAll() == QByteArray(c.logged);
            })) << ToolLog().toStdString();
        } else {
            EXPECT_FALSE(QFileInfo::exists(ToolLog())) << "nothing started";
        }
        form.reset();
    }
}

} // namespace
