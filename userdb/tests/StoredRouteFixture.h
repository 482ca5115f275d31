// Stored routes written into a private user-object store, for the tests of their loading.
#pragma once

#include "userdb/tests/UserDbFixture.h"

#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "state/RouteRecords.h"

#include <string>
#include <utility>
#include <vector>

// Writes whole routes into the test store and prepares the buffer they are loaded into. A test
// describes each waypoint as a StoredWp; StoreRoute turns the list into one object record,
// numbered point records and notes, in the units of the files. SetUp empties PrimaryRoute and
// fixes the safety values, so a load depends only on what the test stored.
struct StoredWp {
    StoredWp(double lonDeg, double latDeg, std::uint16_t leg = 0, std::string text = {})
        : lon(lonDeg), lat(latDeg), legType(leg), notes(std::move(text))
    {
    }
    double lon, lat;
    std::uint16_t legType;
    std::string notes;
};

class StoredRouteLoadTest : public UserDbFixture {
protected:
    void SetUp() override
    {
        UserDbFixture::SetUp();
        Open();
        ClearRoute(PrimaryRoute);
        CurrentRoute = &PrimaryRoute;
        SetupParameters.safety_depth = 10;
        SetupParameters.ag_world = false;
    }

    void StoreRoute(std::int32_t id, const std::vector<StoredWp>& wps, const char* name = "Channel")
    {
        // The route's own position is that of its first waypoint, so the list must not be empty.
        UserObjectRecord r =
            Object(kObjRoute, id, DegreesToFileUnits(wps[0].lat), DegreesToFileUnits(wps[0].lon), name);
        r.type = 2;
        r.count = static_cast<std::uint16_t>(wps.size());
        // Tenths of a nautical mile: it is loaded as 12.3, whatever the waypoints add up to.
        r.length = 123;
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        std::uint16_t n = 0;
        // Numbers run from 1 in the order of the list, so wps[0] becomes point 1.
        for (const StoredWp& w : wps) {
            ObjectPointRecord p = Point(id, ++n, DegreesToFileUnits(w.lat), DegreesToFileUnits(w.lon));
            p.windDirection = w.legType;
            p.sog = 25;        // lane 0.25 NM
            p.windSpeed = 120; // 12.0 kn
            if (n == 1)
                p.cog = 10; // checked with a safety depth of 10 m
            ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
            if (!w.notes.empty())
                DbObj.SaveObjectNotes(id, n, w.notes);
        }
    }

    static double Lon(const WP_typ& w) { return nrm2deg(w.lon); }
    static double Lat(const WP_typ& w) { return nrm2deg(w.lat); }
};
