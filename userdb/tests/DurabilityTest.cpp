// A process killed while it stores objects loses none whose store had returned.
#include "userdb/tests/UserDbFixture.h"

#include <csignal>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using DurabilityTest = UserDbFixture;

constexpr int kPointsPerObject = 12;

std::string NoteOf(std::int32_t id)
{
    return "object " + std::to_string(id) + "\r\nsecond line";
}

// One object: its record, its points and its note, each store checked.
bool StoreObject(std::int32_t id)
{
    UserObjectRecord r{};
    r.kind = kObjLine;
    r.id = id;
    r.firstLat = id * 10;
    r.firstLon = -id;
    r.count = kPointsPerObject;
    std::snprintf(r.name, sizeof r.name, "line %d", id);
    if (UserIsam.AddRecord(kObjectFile, &r) != kIsamOk)
        return false;
    for (std::uint16_t n = 1; n <= kPointsPerObject; ++n) {
        ObjectPointRecord p{};
        p.objectId = id;
        p.number = n;
        p.lat = id * 10 + n;
        p.lon = -id - n;
        if (UserIsam.AddRecord(kPointFile, &p) != kIsamOk)
            return false;
    }
    DbObj.SaveObjectNotes(id, 0, NoteOf(id));
    return DbObj.ReadObjectNotes(id, 0) == NoteOf(id);
}

// The child stores objects one after the other and reports each finished id through the pipe.
[[noreturn]] void StoreUntilKilled(int out, std::int32_t firstId)
{
    OpenUserDatabase();
    for (std::int32_t id = firstId; id < firstId + 1000; ++id) {
        if (!StoreObject(id))
            _exit(2);
        if (write(out, &id, sizeof id) != sizeof id)
            _exit(3);
    }
    _exit(0);
}

// Forks a writer, lets it report `wanted` finished objects, kills it and returns every id it reported.
std::set<std::int32_t> StoreAndKill(std::int32_t firstId, std::size_t wanted)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        StoreUntilKilled(fds[1], firstId);
    }
    close(fds[1]);
    std::set<std::int32_t> reported;
    std::int32_t id = 0;
    while (reported.size() < wanted && read(fds[0], &id, sizeof id) == sizeof id)
        reported.insert(id);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed: " << status;
    while (read(fds[0], &id, sizeof id) == sizeof id)
        reported.insert(id);
    close(fds[0]);
    return reported;
}

TEST_F(DurabilityTest, ObjectsStoredBeforeAKillAreAllThereWhole)
{
    // Three writers in turn on the same files, each killed at another moment.
    std::set<std::int32_t> reported;
    const std::size_t wanted[] = {5, 9, 13};
    for (int round = 0; round < 3; ++round) {
        const std::set<std::int32_t> ids = StoreAndKill(10001 + round * 1000, wanted[round]);
        ASSERT_GE(ids.size(), wanted[round]);
        reported.insert(ids.begin(), ids.end());
    }

    Open();
    EXPECT_TRUE(messages.empty());
    for (std::int32_t stored : reported) {
        UserObjectRecord r{};
        ASSERT_TRUE(DbObj.ReadObject(kObjLine, stored, &r)) << stored;
        EXPECT_EQ(r.firstLat, stored * 10);
        EXPECT_EQ(r.count, kPointsPerObject);
        EXPECT_EQ(std::string(r.name), "line " + std::to_string(stored));
        const std::vector<int> numbers = PointNumbers(stored);
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kPointsPerObject)) << stored;
        EXPECT_EQ(DbObj.ReadObjectNotes(stored, 0), NoteOf(stored));
    }
    // The files take further objects after the kill.
    const std::int32_t next = DbObj.NewObjectId(kObjLine);
    DbObj.DeleteUserObject(kObjLine, next); // leftovers of an unfinished object, if any
    EXPECT_TRUE(StoreObject(next + 5000));
}

} // namespace
