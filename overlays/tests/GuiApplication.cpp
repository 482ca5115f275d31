// The overlay tests draw text and show the main window's panels, which need a widget application.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("overlays_tests");
