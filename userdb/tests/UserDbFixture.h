// A private program folder with the user-object files opened, and the messages they showed.
#pragma once

#include "devtools/testsupport/TestSupport.h"
#include "sensors/OwnShipSensorState.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserDbMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// A message as handed to the sink, kept in the order shown, so that a test can check its number
// and section or that there was none.
struct ShownMessage {
    std::string caption;
    int number;
    int type;
    std::string section;
};

// The database, settings, own-ship state and clock are globals, so SetUp puts them back to known
// values before each test. It does not open the files: a test may first place or damage some and
// then calls Open itself.
class UserDbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
        SetUserDbMessageSink([this](const char* caption, int number, int type, const char* section) {
            messages.push_back({caption, number, type, section});
        });
        // Has to come before Open, which would otherwise work on the file names set earlier.
        SetUserDatabaseFileNames(home.path().toStdString());
        SetupParameters.user_track_id = 0;
        SetupParameters.user_track_prev_id = 0;
        SetupParameters.user_track_points = 0;
        SetupParameters.user_track_length = 0;
        // Days of the year count from 0, so -1 and not 0 means that no track day is set.
        SetupParameters.user_track_day = -1;
        OwnShipState = OwnShipSensorState{};
        DbObj.ClearSelectedTracks();
        SetTickClock(1'780'000'000);
    }

    void TearDown() override
    {
        // Closed while home still exists, as members are destroyed after TearDown.
        CloseUserDatabase();
        SetUserDbMessageSink(nullptr);
    }

    void Open() { OpenUserDatabase(); }

    // Start and end are the same position. Objects of one kind need different positions, or
    // AddRecord refuses the second as a duplicate.
    static UserObjectRecord Object(std::uint16_t kind, std::int32_t id, std::int32_t lat, std::int32_t lon,
                                   const char* name = "")
    {
        UserObjectRecord r{};
        r.kind = kind;
        r.id = id;
        r.firstLat = r.lastLat = lat;
        r.firstLon = r.lastLon = lon;
        r.time = tickClock.TickTime;
        r.type = 1;
        // The record is zeroed and the last byte is left out of the copy, so a long name is cut
        // and still ends in a zero.
        std::strncpy(r.name, name, sizeof r.name - 1);
        return r;
    }

    static ObjectPointRecord Point(std::int32_t id, std::uint16_t number, std::int32_t lat, std::int32_t lon)
    {
        ObjectPointRecord p{};
        p.objectId = id;
        p.number = number;
        p.lat = lat;
        p.lon = lon;
        p.time = tickClock.TickTime;
        return p;
    }

    // Point records stored for an object, in key order, read from the index itself rather than through
    // ReadUserPoints, which the tests check.
    static std::vector<ObjectPointRecord> Points(std::int32_t id)
    {
        std::vector<ObjectPointRecord> points;
        // The point number stays 0, below the numbers in use, so the search for greater or equal
        // lands on the object's first point. The walk ends at the first point of another object.
        std::uint8_t key[6] = {};
        std::memcpy(key, &id, 4);
        UserIsam.TransformKey(kPointByObject, key);
        ObjectPointRecord p{};
        for (std::int16_t s = UserIsam.GetGTERecord(kPointByObject, key, &p);
             s == kIsamOk && p.objectId == id; s = UserIsam.NextRecord(kPointByObject, &p))
            points.push_back(p);
        return points;
    }

    // Point numbers stored for an object, in key order.
    static std::vector<int> PointNumbers(std::int32_t id)
    {
        std::vector<int> numbers;
        for (const ObjectPointRecord& p : Points(id))
            numbers.push_back(p.number);
        return numbers;
    }

    testsupport::TempProgramFolder home;
    std::vector<ShownMessage> messages;
};
