// The picture tests draw a chart view of a fixed size beside the main window; they run on the headless
// platform's own small screen, where the main window leaves that view's size alone.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("scenario_picture_tests");
