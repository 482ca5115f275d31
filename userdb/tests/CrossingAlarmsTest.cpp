// Which stored objects a ship's movement crosses as an alarm: lines by their reduced type, circles and
// rectangles by their type as stored; an area's closing edge and a ship at rest give nothing.
#include "UserDbFixture.h"
#include "platform/geodesy/cmgbase.h"
#include "userdb/CrossingAlarms.h"
#include "userdb/UserObjectEntry.h"
#include "userdb/UserPointStore.h"

namespace {

class CrossingAlarmsTest : public UserDbFixture {
protected:
    static GeoPoint At(double lat, double lon) { return {deg2nrm(lon), deg2nrm(lat)}; }
    // A track segment from west to east along latitude 54 from lon0 to lon1.
    static int Cross(double lon0, double lon1, bool wide = false)
    {
        const GeoPoint movement[4] = {At(54.0, lon0), At(54.0, lon0), At(54.0, lon1), At(54.0, lon1)};
        return FindCrossedObject(movement, wide);
    }
    static std::int32_t Line(int type, std::initializer_list<GeoPoint> points)
    {
        const UserObjectRecord r = StartUserLine(*points.begin(), 1, false, 1'780'000'000);
        EXPECT_NE(r.id, 0);
        int n = 1;
        for (auto it = points.begin() + 1; it != points.end(); ++it)
            EXPECT_TRUE(AddUserLinePoint(r.id, ++n, *it, false, r.time));
        EXPECT_TRUE(SetUserObjectType(r.id, type));
        return r.id;
    }
};

TEST_F(CrossingAlarmsTest, LinesAreAlarmsByTheirTypeLessAHundred)
{
    Open();
    const struct {
        int type;
        bool alarm;
    } cases[] = {{1, true}, {11, true}, {21, true}, {111, true}, {2, false}, {31, false}, {102, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::int32_t id = Line(c.type, {At(54.1, 10.0), At(53.9, 10.0)});
        EXPECT_EQ(Cross(9.9, 10.1), c.alarm ? 1 : 0);
        if (c.alarm) {
            EXPECT_EQ(DbObj.ObjectRecord.id, id) << "the crossed object is left in the shared record";
        }
        EXPECT_EQ(Cross(9.8, 9.9), 0) << "short of the line";
        DbObj.DeleteUserObject(kObjLine, id);
    }
}

TEST_F(CrossingAlarmsTest, CirclesAndRectanglesCompareTheirTypeAsStored)
{
    Open();
    const struct {
        int lineType; // 2 circle, 3 rectangle
        int type;
        bool alarm;
    } cases[] = {{2, 1, true}, {2, 31, true}, {2, 101, false}, {2, 21, false},
                 {3, 1, true}, {3, 31, true}, {3, 131, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lineType << " " << c.type);
        const UserObjectRecord r = StoreUserShape(c.lineType, 1, At(53.99, 10.0), At(54.01, 10.02), 1);
        ASSERT_NE(r.id, 0);
        ASSERT_TRUE(SetUserObjectType(r.id, c.type));
        EXPECT_EQ(Cross(9.9, 10.1), c.alarm ? 1 : 0);
        DbObj.DeleteUserObject(r.kind, r.id);
    }
}

TEST_F(CrossingAlarmsTest, AnAreasClosingEdgeAndAShipAtRestAreNotReported)
{
    Open();
    // Three sides of a square; the fourth, from the last point back to the first, runs along 10.0 E.
    Line(1, {At(54.1, 10.0), At(54.1, 10.2), At(53.9, 10.2), At(53.9, 10.0)});
    EXPECT_EQ(Cross(9.95, 10.05), 0) << "only the closing edge lies in the way";
    EXPECT_EQ(Cross(10.15, 10.25), 1);
    EXPECT_EQ(Cross(10.25, 10.25), 0) << "a ship at rest";
    EXPECT_EQ(FindCrossedObject(nullptr, true), 0);
}

// The own ship's swath: its sides count only with the wide flag.
TEST_F(CrossingAlarmsTest, TheSwathsSidesCountWhenWide)
{
    Open();
    GeoPoint swath[4];
    OwnShipSwath(At(54.0, 9.99), 90.0, 1.0, 0.5, swath);
    // A short line south of the course, crossed by the starboard side only.
    Line(1, {At(53.9905, 10.0), At(53.993, 10.0)});
    EXPECT_EQ(FindCrossedObject(swath, false), 0);
    EXPECT_EQ(FindCrossedObject(swath, true), 1);
}

} // namespace
