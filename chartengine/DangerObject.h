// The danger record: one chart object found by a danger search, with what alert management and the alerts
// window need to know about it without asking the chart engine again.
#pragma once

#include "platform/com/Guid.h"

#include <cstdint>
#include <string>
#include <vector>

// Pseudo class codes of danger records.
enum : std::int32_t {
    kCheckFailureClass = 27270,   // an engine call failed; the search is incomplete
    kRouteClearClass = 27271,     // alerts window row "Route clear, no results."
    kNoChartClass = 27272,        // part of the checked area lies outside every chart searched
    kTooManyObjectsClass = 27274, // a query stopped at its object limit
    kTooManyResultsClass = 27275, // alerts window row "Too many results to list"
};

struct TDangerObject {
    GUID objectId{}; // bytes 8 to 15 hold the chart cell name
    std::string databaseName;
    std::int32_t classCode = 0;
    bool isContourResult = false; // class outside the danger class list
    bool isHazard = false;
    bool isArea = false;
    bool isExpired = false;
    bool isNotYetValid = false;
    bool datasetNotUpToDate = false;
    bool fromS63Database = false;
    bool fromS57Database = false;
    std::string depthText;
    double foundTime = 0.0; // days since 30 December 1899
    std::int32_t leg = -1;
    std::int32_t piece = -1;
    bool isTurn = false;
    std::int32_t listPosition = -1;
    std::vector<std::uint32_t> soundingIndices; // sounding points inside the checked area
};

// Same leg, piece, turn flag and object identifier; nothing else is compared.
bool DangerObject_equal(const TDangerObject& a, const TDangerObject& b);
