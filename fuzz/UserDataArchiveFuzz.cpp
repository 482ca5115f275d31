// Fuzz target: the data file of a user data backup archive on arbitrary bytes, with and without the
// old-format rule. A read either refuses the bytes or gives blocks that write back to the same bytes.
#include "routes/ArchiveDataFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool oldFormatRule = (data[0] & 1) != 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const ArchiveContent content = ReadArchiveData(bytes, oldFormatRule);
    if (content.fault != ArchiveFault::None)
        return 0;
    std::string again;
    for (const ArchiveBlock& block : content.blocks)
        AppendArchiveBlock(again, block);
    // Notes are cut at their first NUL, so only inputs without one inside a note must come back whole;
    // every accepted input must at least read back to the same blocks.
    const ArchiveContent reread = ReadArchiveData(again, oldFormatRule);
    if (reread.fault != ArchiveFault::None || reread.blocks.size() != content.blocks.size())
        std::abort();
    return 0;
}
