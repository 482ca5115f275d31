// Rules of the chart-set list.
#include "mainwindow/ChartSetRules.h"

namespace {

bool IsWorldBase(const std::string& name)
{
    return name == "World" || name == "Professional+";
}

} // namespace

int ExcludedBaseLine(const std::vector<ChartSetLine>& lines, int clicked)
{
    int world = -1, professional = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (!lines[i].checked)
            continue;
        if (world < 0 && lines[i].name == "World")
            world = i;
        else if (professional < 0 && lines[i].name == "Professional+")
            professional = i;
    }
    if (world < 0 || professional < 0)
        return -1;
    return clicked == world ? professional : world;
}

bool OnlyWorldBaseTicked(const std::vector<ChartSetLine>& lines)
{
    int ticked = 0;
    bool world = false;
    for (const ChartSetLine& line : lines)
        if (line.checked) {
            ++ticked;
            // Holds the answer for the last ticked line only, which is enough because the result
            // also requires a single tick.
            world = IsWorldBase(line.name);
        }
    return ticked == 1 && world;
}
