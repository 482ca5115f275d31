// Fuzz target: the tag-block parser on arbitrary lines. A refused line always says why in its counts; an
// accepted one leaves no tag-block fault and, in the work buffer, the text that followed its last tag
// block.
#include "net450/TagBlockParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const bool keepFields = (data[0] & 1) != 0;
    std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    line = line.substr(0, std::strlen(line.c_str())); // a line ends at its NUL
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    TagBlockData tag;
    ReceiverCounters counts;
    counts[kCountForwarded] = 7;
    const bool ok = ParseTagBlocks(buffer.data(), buffer.data(), tag, counts, "EI0001", keepFields);
    if (counts[kCountForwarded] != 0)
        std::abort(); // the counts describe this line alone
    if (!ok) {
        if (!counts.AnyOf(kCountTagChecksum, kCountNmeaSyntax))
            std::abort();
        return 0;
    }
    if (counts.AnyOf(kCountTagChecksum, kCountOutputOverflow) || !tag.valid)
        std::abort();
    const std::string work = buffer.data();
    const std::size_t last = line.rfind('\\');
    if (work != "\\" && (last == std::string::npos || line.substr(last + 1) != work))
        std::abort();
    if (tag.hasSource && std::strlen(tag.source) != 6)
        std::abort();
    if (tag.lineCount != -1 && (tag.lineCount < 1 || tag.lineCount > 999))
        std::abort();
    if (tag.groupId != -1 && (tag.groupId < 1 || tag.groupId > 99 || tag.groupSentence > tag.groupTotal))
        std::abort();
    // The same line parsed again from a copy gives the same answer.
    std::vector<char> again(line.begin(), line.end());
    again.push_back('\0');
    std::vector<char> work2(again.size());
    TagBlockData tag2;
    ReceiverCounters counts2;
    if (ParseTagBlocks(again.data(), work2.data(), tag2, counts2, "EI0001", keepFields) != ok ||
        std::strcmp(work2.data(), buffer.data()) != 0)
        std::abort();
    return 0;
}
