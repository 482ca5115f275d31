// Every test of the start-up runs inside one widget application, as the program does, on a headless
// screen of a bridge display's size so the start-up takes its normal road.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("app_tests", QSize(1920, 1080));
