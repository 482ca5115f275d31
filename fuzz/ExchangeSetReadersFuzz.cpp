// Fuzz target: the catalogue and cell-header readers on arbitrary bytes. A damaged file must give a result
// code, never a crash, and every cell entered must be keyed by its own file name.
#include "exchangeset/S63Manager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One scratch folder per process; the readers take paths.
const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string root = tmp && *tmp ? tmp : "/tmp";
        std::string pattern = root + "/corvi-es-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        return made ? std::string(made) : root;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = ScratchFolder() + "/CATALOG.031";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    static S63Manager manager;
    S63_CD medium;
    medium.owner = &manager;
    medium.catalogFolder = ScratchFolder() + "/";
    const int rc = medium.ReadCatalog(path);
    if (rc > 0)
        std::abort();
    for (const auto& [key, cell] : medium.cells)
        if (!cell.fileName.empty() && key != cell.fileName)
            std::abort();

    S57_VerifyData header;
    std::vector<std::string> names;
    if (medium.ReadCellHeader(path, &header, &names) > 0)
        std::abort();
    return 0;
}
