// Another local user for tests of what a second account on the machine could do: a child process that
// has given up this user's rights.
#pragma once

#include <functional>

#include <sys/types.h>

namespace testsupport {

// The account a test can act as besides its own: "nobody" when the test runs as root, none otherwise.
bool CanActAsOtherUser();
uid_t OtherUserId();

// A child process running as the other user: `setup` runs there first (planting a file, listening on a
// socket); the child then stays until the object is destroyed, so what it holds stays alive.
class OtherUserProcess {
public:
    OtherUserProcess() = default;
    ~OtherUserProcess();
    OtherUserProcess(const OtherUserProcess&) = delete;
    OtherUserProcess& operator=(const OtherUserProcess&) = delete;

    // False when there is no other user or `setup` failed.
    bool Start(const std::function<bool()>& setup);
    void Stop();

private:
    pid_t pid_ = -1;
    int release_ = -1;
};

// Runs `work` once as the other user and gives its answer; false when there is no other user.
bool RunAsOtherUser(const std::function<bool()>& work);

} // namespace testsupport
