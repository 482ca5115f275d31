// The heading tests show the autopilot and docking panels: a widget application.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("sensors_tests", QSize(1920, 1080));
