// The application of the test program: the capture thread reports to the window thread through it.
#include "devtools/testsupport/GuiTestApplication.h"

namespace {
const auto* const application = testsupport::AddGuiApplication("net450_tests");
} // namespace
