// Every test of the set-up program runs inside one widget application on a 96 dpi headless screen.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("setup_tests", QSize(1280, 1024));
