// The shell's unit tests run inside one widget application on a bridge-sized headless screen.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("app_tests", QSize(1920, 1080));
