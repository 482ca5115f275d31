// The tests of the language layer show their boxes over the main window: they need a widget application.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("settings_tests");
