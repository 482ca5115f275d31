// Rules of the chart-set list: the two world-wide base databases exclude each other, and alone they
// always count as non-ENC charts to check.
#pragma once

#include <string>
#include <vector>

struct ChartSetLine {
    std::string name;
    bool checked = false;
};

// When "World" and "Professional+" are both ticked, the line of the one that was not `clicked`; else -1.
int ExcludedBaseLine(const std::vector<ChartSetLine>& lines, int clicked);

// Exactly one line ticked, and it is "World" or "Professional+".
bool OnlyWorldBaseTicked(const std::vector<ChartSetLine>& lines);
