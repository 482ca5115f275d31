// The sockets need the thread's event dispatcher, as on the program's GUI thread.
#include "devtools/testsupport/GuiTestApplication.h"

[[maybe_unused]] static testing::Environment* const kEnvironment =
    testsupport::AddGuiApplication("platform_ftp_tests");
