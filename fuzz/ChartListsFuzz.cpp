// Fuzz target: the chart loader's text lists on arbitrary text: the installed-media register, a medium's
// STATUS.LST, the per-database contents list and the outdated-cells list, line by line and as files. Every
// line either reads or gives a result code; what reads writes back to a line that reads the same.
#include "exchangeset/S57Contents.h"
#include "exchangeset/S63BaseListing.h"
#include "exchangeset/S63Manager.h"
#include "fuzz/FuzzProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool WriteFile(const std::string& path, const std::string& bytes)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size() && lines.size() < 256) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

template <typename Entry> void CheckListLine(const std::string& line)
{
    Entry entry;
    if (entry.Parse(line) != 0)
        return;
    const std::string text = entry.Format();
    if (text.empty())
        return;
    Entry again;
    if (again.Parse(text) != 0 || again.Format() != text)
        std::abort();
}

void CheckBaseLines(const std::string& line)
{
    // Entries the loader itself registers (valid ones) write back to lines that read the same.
    S63_BaseEntry entry;
    if (entry.FromLine(line) == 0 && entry.IsValid()) {
        const std::string text = entry.ToLine();
        S63_BaseEntry again;
        if (text.empty() || again.FromLine(text) != 0 || again.ToLine() != text)
            std::abort();
    }
    S63_BaseEntry status;
    status.FromStatusLine(line);
    (void)status.Key();
    (void)status.IsValid();
}

void CheckListFiles(const std::string& bytes)
{
    const std::string folder = FuzzProgramFolder()->path().toStdString();
    const std::string path = folder + "/list.txt";
    if (!WriteFile(path, bytes))
        return;
    S63_BaseListing status;
    status.ReadStatusList(path);
    S63_BaseListing bases;
    if (bases.LoadFromFile(path) == 0 && std::all_of(bases.entries.begin(), bases.entries.end(),
                                                     [](const auto& e) { return e.second.IsValid(); })) {
        const std::string saved = folder + "/saved.txt";
        S63_BaseListing back;
        if (bases.SaveToFile(saved) != 0 || back.LoadFromFile(saved) != 0 ||
            back.entries.size() != bases.entries.size())
            std::abort();
        std::vector<std::string> missing;
        bases.FindMissing(status, missing, {});
    }

    // The outdated-cells list lives under the program folder.
    static S63Manager manager;
    const std::string outdated = S63Manager::OutdatedListPath();
    QDir().mkpath(QFileInfo(QString::fromStdString(outdated)).path());
    if (WriteFile(outdated, bytes))
        manager.LoadOutdatedList();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UseFuzzProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : Lines(bytes)) {
        CheckListLine<S57_VerifyData>(line);
        CheckListLine<S57_OutdatedEntry>(line);
        CheckBaseLines(line);
    }
    CheckListFiles(bytes);
    return 0;
}
