// The download tests talk to the stand-in data centre through the application's event loop.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("weatherdl_tests", QSize(1920, 1080));
