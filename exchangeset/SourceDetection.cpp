// What kind of chart source a folder holds, judged by the names of its files and folders alone.
#include "exchangeset/MediaKinds.h"

#include "exchangeset/S63FileNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Decides which kinds of chart medium a folder looks like, from marker names and, for S-57, from
// the names of its cells; no file is opened. Each test first strips trailing separators with Root,
// then looks up markers through EntryExists, which tolerates another letter case. The chart stick,
// Nautisk and ChartCo tests build on IsS63Source and add markers of their own. The kinds overlap:
// a folder that passes IsS63Source holds a catalogue, so it also passes IsS57Source outside AIO
// mode.
std::string Root(std::string folder)
{
    // A path made only of separators ends up empty, which the callers treat as no source.
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

// ROOT + name, with '\' separators of the name turned into '/'; files or folders existing as written or
// in another letter case.
bool EntryExists(const std::string& root, std::string name, bool folder)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    fs::path path(root);
    std::error_code ec;
    // The names passed in begin with a separator, so the first part starts at index 1.
    std::size_t start = 1;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        // The spelling as given is tried first; the folder is listed only when that fails, which
        // is the case on file systems that distinguish letter case.
        if (fs::exists(path / part, ec)) {
            path /= part;
            continue;
        }
        bool found = false;
        for (fs::directory_iterator it(path, ec), e; !ec && it != e; it.increment(ec)) {
            const std::string candidate = it->path().filename().string();
            // The equal length keeps std::equal from reading past the end of part. The casts below
            // matter because toupper is undefined for negative char values.
            if (candidate.size() == part.size() &&
                std::equal(candidate.begin(), candidate.end(), part.begin(), [](char a, char b) {
                    return std::toupper(static_cast<unsigned char>(a)) ==
                           std::toupper(static_cast<unsigned char>(b));
                })) {
                // The spelling found on disk is taken over, so the next part is looked up in the
                // real folder: "\INFO\NAUTISK" can resolve to "info/Nautisk".
                path /= candidate;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    // Only the last part has to be of the wanted kind; up to here mere existence was enough.
    return folder ? fs::is_directory(path, ec) : fs::is_regular_file(path, ec);
}

bool FileIn(const std::string& root, const char* name)
{
    return EntryExists(root, name, false);
}

// A name of a product the loader does not import: a dot before a numeric extension and a third character
// of I to N, P or Q.
bool NonImportedCellName(const std::string& name)
{
    // "GBP00001.000" qualifies through its third character P, "GB100001.000" does not. The length
    // test also makes the index and substr below valid.
    if (name.size() < 12 || name[name.size() - 4] != '.' ||
        s63names::WholeNumber(name.substr(name.size() - 3)) < 0)
        return false;
    return std::string("IJKLMNPQ").find(name[2]) != std::string::npos;
}

} // namespace

bool IsS63Source(const S63Manager*, const std::string& folder)
{
    try {
        const std::string root = Root(folder);
        if (root.empty())
            return false;
        // The two markers are looked up separately, so one may lie in the root and the other in
        // ENC_ROOT.
        return (FileIn(root, "\\SERIAL.ENC") || FileIn(root, "\\ENC_ROOT\\SERIAL.ENC")) &&
               (FileIn(root, "\\CATALOG.031") || FileIn(root, "\\ENC_ROOT\\CATALOG.031"));
    } catch (...) {
        return false;
    }
}

bool IsMultiMediaSource(const S63Manager*, const std::string& folder)
{
    const std::string root = Root(folder);
    return !root.empty() && FileIn(root, "\\MEDIA.TXT");
}

bool IsChartStickSource(const S63Manager* manager, const std::string& folder)
{
    const std::string root = Root(folder);
    return IsS63Source(manager, folder) && FileIn(root, "\\INFO\\OSTREL\\OpArea.GML") &&
           (FileIn(root, "\\INFO\\OSTREL\\InternalDB\\ENCSync.db3") ||
            FileIn(root, "\\INFO\\OSTREL\\InternalDB\\Trummel.db3"));
}

bool IsNautiskSource(const S63Manager* manager, const std::string& folder)
{
    const std::string root = Root(folder);
    return IsS63Source(manager, folder) && EntryExists(root, "\\INFO\\NAUTISK", true) &&
           EntryExists(root, "\\INFO\\NAUTISK\\DATA", true) && EntryExists(root, "\\INFO\\NAUTISK\\PRODUCTS", true);
}

bool IsChartCoSource(const S63Manager* manager, const std::string& folder)
{
    const std::string root = Root(folder);
    std::string lower = root;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "chartco" may occur anywhere in the path, a parent folder's name included, but the path
    // alone is not enough without the INFO folder.
    return IsS63Source(manager, folder) && lower.find("chartco") != std::string::npos &&
           EntryExists(root, "\\INFO\\CHARTCO", true);
}

bool IsS57Source(const S63Manager*, const std::string& folder, bool aioMode)
{
    try {
        const std::string root = Root(folder);
        if (root.empty())
            return false;
        // A catalogue settles the question without looking at cell names, but it says nothing
        // about AIO content, so AIO mode goes on to the scan.
        if (!aioMode && (FileIn(root, "\\CATALOG.031") || FileIn(root, "\\ENC_ROOT\\CATALOG.031")))
            return true;
        std::error_code ec;
        const std::string search = EntryExists(root, "\\ENC_ROOT", true) ? root + "/ENC_ROOT" : root;
        if (!fs::is_directory(search, ec))
            return false;
        bool chart = false, aio = false;
        int examined = 0;
        // At most 51 regular files are examined; subfolders do not use up this limit. The listing
        // order is unspecified, so in a larger folder the file system determines which names are
        // seen.
        for (fs::directory_iterator it(search, ec), e; !ec && it != e && examined < 51; it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            ++examined;
            const std::string name = it->path().filename().string();
            if (name.size() != 12 || s63names::WholeNumber(name.substr(9)) < 0)
                continue;
            // One such name rejects the whole folder, even after ordinary cells were found.
            if (NonImportedCellName(name))
                return false;
            chart = true;
            // "GB800001.000" has "80" at index 2 and counts as AIO.
            if (name.compare(2, 2, "80") == 0 || name[2] == 'P' || name[2] == 'Q')
                aio = true;
        }
        // In AIO mode one AIO name is enough; otherwise there must be a cell and no AIO name among
        // the files examined.
        return aioMode ? aio : chart && !aio;
    } catch (...) {
        return false;
    }
}
