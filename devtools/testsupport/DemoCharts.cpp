// The one file that knows where this build writes its demo cells, so that tests naming the folder through
// DemoChartsDir() compile alike in every clone.
#include "devtools/testsupport/TestSupport.h"

namespace testsupport {

QString DemoChartsDir() { return QStringLiteral(CORVI_DEMO_CHARTS_DIR); }

} // namespace testsupport
