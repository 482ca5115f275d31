// overlayset: writes the fictional information-overlay exchange set over the demo harbour.
#include "devtools/overlayset/OverlaySet.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2 || std::string(argv[1]).empty() || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: overlayset <output folder>\n"
                             "Writes an invented information overlay (DEMO DATA - NOT FOR NAVIGATION) as an "
                             "S-57 exchange set.\n");
        return 2;
    }
    std::string error;
    if (!overlayset::GenerateOverlaySet(argv[1], &error)) {
        std::fprintf(stderr, "overlayset: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
