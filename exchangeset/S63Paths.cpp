// Paths of files named by exchange-set media.
#include "exchangeset/S63Paths.h"

#include "platform/win/ProgramFolder.h"

#include <filesystem>

namespace s63paths {

std::string Under(const std::string& folder, const std::string& relative)
{
    // An empty folder yields an empty path, which FileExists and FolderExists both answer with
    // false.
    if (folder.empty())
        return {};
    return PathUnder(QString::fromStdString(folder), std::string_view(relative)).toStdString();
}

bool FileExists(const std::string& path)
{
    // With the error-code overload a failed query gives false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool FolderExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string WithSlash(const std::string& folder)
{
    // Emptiness is tested first because back() needs a character; an empty folder becomes "/".
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

} // namespace s63paths
