// The exchange tests use local sockets and message boxes, which need an application object.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("routes_exchange_tests");
