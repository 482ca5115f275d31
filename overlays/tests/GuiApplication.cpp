// The overlay tests draw text, which needs an application object.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("overlays_tests");
