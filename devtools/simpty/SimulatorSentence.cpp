/*
 * Frames a sentence body with a leading dollar sign, then calls AppendNmeaChecksum.
 */
#include "devtools/simpty/SimulatorSentence.h"

#include "common/NmeaChecksum.h"

namespace simpty {

std::string WithChecksum(const std::string& body)
{
    std::string line = "$" + body;
    AppendNmeaChecksum(line);
    return line;
}

} // namespace simpty
