// overlayset [--certificate FOLDER] <output folder>: writes the fictional information-overlay exchange set
// over the demo harbour; with --certificate the cells are signed by a demo data server made for this run,
// whose certificate (XXDEMO.CRT, key text XXDEMO.PUB) goes into FOLDER. The key itself is never kept.
#include "devtools/overlayset/DemoSigning.h"
#include "devtools/overlayset/OverlaySet.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string certificates;
    int first = 1;
    if (argc == 4 && std::string(argv[1]) == "--certificate" && argv[2][0] != '\0') {
        certificates = argv[2];
        first = 3;
    }
    if (argc != first + 1 || std::string(argv[first]).empty() || argv[first][0] == '-') {
        std::fprintf(stderr, "usage: overlayset [--certificate <folder>] <output folder>\n"
                             "Writes an invented information overlay (DEMO DATA - NOT FOR NAVIGATION) as an "
                             "S-57 exchange set, signed by a demo data server with --certificate.\n");
        return 2;
    }
    std::string error;
    const bool written =
        certificates.empty()
            ? overlayset::GenerateOverlaySet(argv[first], &error)
            : overlayset::GenerateSignedOverlaySet(argv[first], QString::fromStdString(certificates), &error);
    if (!written) {
        std::fprintf(stderr, "overlayset: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
