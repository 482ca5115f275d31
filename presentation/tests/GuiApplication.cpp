// The display-preset tests change settings the main window hears of, which needs a widget application.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("presentation_tests");
