// Every test of this layer runs inside a GUI application: text and painting need one.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("engine_tests");
