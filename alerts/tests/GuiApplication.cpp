// The alert window tests need an application with widgets.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("alerts_tests");
