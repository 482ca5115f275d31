// Fuzz target: the notices' file texts and file-name lists of the information overlay. Arbitrary bytes are
// split into text lines and read as a list of file names; no line may reach past the bytes and no name may
// be empty.
#include "aio/inspector/AioInfoRecords.h"
#include "engine/sdk/SencAttributeFiles.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::size_t total = 0;
    for (const std::string& line : ostrel::aio_info::NoticeTextLines(bytes))
        total += line.size() + 1;
    if (size > 0 && total > size)
        std::abort();
    const std::wstring text(bytes.begin(), bytes.end());
    for (const std::wstring& name : ostrel::aio_info::SplitNameList(text)) {
        if (name.empty())
            std::abort();
        chartsdk::IsAttributeFileName(QString::fromStdWString(name));
    }
    return 0;
}
