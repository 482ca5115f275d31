// The route list's spreadsheet table that the text window saves.
#include "RouteTestSupport.h"

#include "routes/RouteCsvTable.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The fixture fills in lengths, courses and speeds by hand, so the table's text is tested without
// the geometry computation.
class RouteListTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        routetest::MakeRoute(route, {{59.9, 10.5}, {59.8, 10.6, 0, 0, 0}, {59.7, 10.7}}, 0, 0, 0);
        route.wp[0].turnLength = 0.5f;
        route.wp[0].legStraight = 5.5f;
        route.wp[0].course = 150.0f;
        route.wp[0].delay = 30;
        route.wp[1].turnLength = 0.0f;
        route.wp[1].legStraight = 4.0f;
        route.wp[1].speed = 160;
    }

    R_typ route;
};

TEST_F(RouteListTextTest, TableRowsFieldsAndSummary)
{
    route.wp[1].notes = "a;b\r\nc";
    std::strcpy(route.name, "North");
    std::strcpy(route.name2, "bound");
    route.date = 46000.5;
    const QStringList rows =
        QString::fromLatin1(RouteCsvText(route, "{FR}Oslo\r\n{TO}Kiel\r\n{OW}Mate\r\n{TG}drill\r\n"))
            .split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 8);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("1; 59\xB0")));
    // The first leg is 0.5 + 5.5 = 6,0 NM, and at 8,0 kn it takes the 45 minutes at the end; 30 is
    // the stay.
    EXPECT_TRUE(rows[1].contains(QStringLiteral(";6,0;150,0\xB0;8,0;0,10;0,10;30;45;")))
        << rows[1].toStdString();
    // Semicolons and line breaks would split the row, so notes have them replaced.
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral(";a:b, c;")));
    EXPECT_EQ(rows[3].count(u';'), 3 + 7 + 1) << "seven empty fields after the position";
    EXPECT_TRUE(rows[6].startsWith(QStringLiteral("Northbound;Oslo;Kiel;Mate;drill;")));
    // Total of both legs, 6 + 4 NM, then the number of waypoints.
    EXPECT_TRUE(rows[6].endsWith(QStringLiteral(";10.00 NM;3;")));
    // The text ends with CR LF, which leaves an empty last piece.
    EXPECT_EQ(rows[7], QString());
}

} // namespace
