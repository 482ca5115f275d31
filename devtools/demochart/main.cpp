// demochart: writes the fictional demo harbour as two S-57 cells into a folder.
#include "devtools/demochart/DemoCharts.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2 || std::string(argv[1]).empty() || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: demochart <output folder>\n"
                     "Writes the fictional demo harbour (DEMO DATA - NOT FOR NAVIGATION) as S-57 cells.\n");
        return 2;
    }
    std::string error;
    if (!demochart::GenerateDemoCharts(argv[1], &error)) {
        std::fprintf(stderr, "demochart: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
