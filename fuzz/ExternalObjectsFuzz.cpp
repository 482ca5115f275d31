// Fuzz target: the $PRTNS, $DNCN, $DNPS and $DNPE handler on arbitrary blank-separated lines. Nothing may
// crash, write outside the point arrays or leave a contour bearing outside 0..360.
#include "fuzz/FuzzOwnShip.h"
#include "state/MainWindowState.h"
#include "targets/ExternalObjectSentences.h"
#include "targets/TargetTable.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool Initialise()
{
    ResetTargetTableAroundOwnShip();
    mainWindowState.LivePositionReceived = true;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = Initialise();
    (void)initialised;
    std::string line(reinterpret_cast<const char*>(data), size);
    for (char& c : line)
        if (c == ',' || c == '\0')
            c = ' ';
    SentenceContext c;
    c.code = line.rfind("$DN", 0) == 0 ? 95 : 94;
    c.line = line.data();
    c.raw = line.c_str();
    HandleExternalObjectSentence(c);
    for (int i = 0; i < kExternalContourPoints; ++i) {
        const double b = TargetTable.ExternalObjects.contourBearing[i];
        if (!(b >= 0.0 && b < 360.0) || !std::isfinite(TargetTable.ExternalObjects.contourRange[i]))
            std::abort();
    }
    return 0;
}
