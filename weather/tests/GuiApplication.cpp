// The weather layer paints text: its tests run inside an application with widgets.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("weather_tests");
