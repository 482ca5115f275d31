// The sensor tests run inside one widget application, as the program does.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("sensors_tests", QSize(1920, 1080));
