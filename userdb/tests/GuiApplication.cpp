// The drawing tests of the user objects draw text, which needs an application object.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("userdb_tests");
