// Every test of the chart front-end runs inside an application with widgets: text and painting need one.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("chartengine_tests");
