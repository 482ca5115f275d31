// What the exchange-set manager and the importer tell the job that drives them about each cell, and the one
// question they ask it; the chart loader's loading thread is the one that listens.
#pragma once

#include <cstdint>
#include <string>

class ImportReporter {
public:
    virtual void CellLoaded(const std::string& cell) = 0;
    virtual void CellFailed(const std::string& cell) = 0;
    // The simple verifier's result for a cell it did not pass.
    virtual void CellCheckFailed(std::int32_t check) = 0;
    virtual void ReportDatabaseStateProgress(int position, int total) = 0;
    // Shows the import errors report and returns its answer: 1 continue, 2 skip, 3 stop.
    virtual int PostImportMessage(const std::string& message, const std::string& cell) = 0;

protected:
    ~ImportReporter() = default;
};
