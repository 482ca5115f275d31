// The other user of the tests: a forked child that drops to "nobody".
#include "devtools/testsupport/OtherUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr uid_t kNobody = 65534;

bool BecomeOtherUser()
{
    const gid_t group = kNobody;
    // The groups go first, because after setuid the process no longer has the right to change
    // them.
    return setgroups(1, &group) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 && geteuid() == kNobody;
}

} // namespace

bool CanActAsOtherUser()
{
    return geteuid() == 0;
}

uid_t OtherUserId()
{
    return kNobody;
}

OtherUserProcess::~OtherUserProcess()
{
    Stop();
}

bool OtherUserProcess::Start(const std::function<bool()>& setup)
{
    Stop();
    if (!CanActAsOtherUser())
        return false;
    int ready[2], release[2];
    if (pipe(ready) != 0)
        return false;
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        // The child must drop its own copy of the write end, or its read below would never see end
        // of file.
        close(release[1]);
        const char answer = BecomeOtherUser() && setup() ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        char end;
        (void)!read(release[0], &end, 1);
        // Skips the exit handlers and stdio flushing that the child inherited from the test
        // program.
        _exit(0);
    }
    // With this copy closed, the read below returns 0 instead of blocking if the child dies before
    // answering.
    close(ready[1]);
    close(release[0]);
    char answer = 'n';
    const bool started = pid > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
    pid_ = pid;
    release_ = release[1];
    if (!started)
        Stop();
    return started;
}

void OtherUserProcess::Stop()
{
    // Closing comes before waitpid, since the child exits only once its read on this pipe returns.
    if (release_ >= 0)
        close(release_);
    release_ = -1;
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}

bool RunAsOtherUser(const std::function<bool()>& work)
{
    OtherUserProcess child;
    return child.Start(work);
}

} // namespace testsupport
