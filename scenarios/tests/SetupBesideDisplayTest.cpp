// The display program refuses to start while the set-up program runs.
#include "setup/tests/SetupEntryFixture.h"

#include "app/ProgramEntry.h"
#include "common/ProgramTitles.h"
#include "platform/win/AppInstance.h"

namespace {

// Calls the display program's entry from inside the running set-up program and expects a single
// box asking to stop Setup. Once RunEntry has returned, Setup must no longer count as running.
TEST_F(SetupEntryTest, DisplayProgramRefusesToStartWhileSetupRuns)
{
    bool sawSetupRunning = false;
    std::vector<RecordedBox> displayBoxes;
    RunEntry([&] {
        sawSetupRunning = AppInstance::IsRunning(home.path(), QString::fromLatin1(kSetupTitle));
        // Both programs' boxes go into one list, so only those added after this count belong to
        // the display program.
        const std::size_t before = boxes.size();
        char arg0[] = "corvi3";
        char* argv[] = {arg0, nullptr};
        int argc = 1;
        ProgramEntry(argc, argv);
        displayBoxes.assign(boxes.begin() + static_cast<long>(before), boxes.end());
        return true;
    });
    EXPECT_TRUE(sawSetupRunning);
    ASSERT_EQ(displayBoxes.size(), 1u);
    EXPECT_EQ(displayBoxes[0].text, QStringLiteral("Stop Setup and try again!"));
    EXPECT_FALSE(AppInstance::IsRunning(home.path(), QString::fromLatin1(kSetupTitle)));
}

} // namespace
