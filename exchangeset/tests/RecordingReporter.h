// A stand-in for the loading thread the manager and the importer report to: it keeps the cell lists and
// answers the import questions through a replaceable handler (continue without one, as with no report
// window).
#pragma once

#include "exchangeset/ImportReporter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace estest {

struct RecordingReporter : ImportReporter {
    void CellLoaded(const std::string& cell) override
    {
        LoadedCells.push_back(cell);
        ++LoadedCount;
    }
    void CellFailed(const std::string& cell) override { FailedCells.push_back(cell); }
    void CellCheckFailed(std::int32_t check) override { CellCheckResult = check; }
    void ReportDatabaseStateProgress(int, int) override {}
    int PostImportMessage(const std::string& message, const std::string& cell) override
    {
        return importMessageHandler ? importMessageHandler(message, cell) : 1;
    }

    std::vector<std::string> FailedCells;
    std::vector<std::string> LoadedCells;
    std::int32_t LoadedCount = 0;
    std::int32_t CellCheckResult = 0;
    std::function<int(const std::string& message, const std::string& cell)> importMessageHandler;
};

} // namespace estest
