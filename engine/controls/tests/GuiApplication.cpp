// The control tests run inside a GUI application: widgets need one.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("engine_controls_tests");
