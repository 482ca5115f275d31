// The routing window's tests need a widget application.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("routing_tests", QSize(1920, 1080));
