// The picture table of the symbol bar.
#include "mainwindow/UserObjectSymbols.h"

namespace {

// Picture index -> symbol number: a permutation of 0 to 49, in the order the pictures are shown.
constexpr int kSymbolOfPicture[kSymbolPictureCount] = {
    30, 1,  3,  18, 8,  19, 20, 9,  27, 28, 0,  2,  21, 4,  29, 22, 23, 24, 25, 26, 31, 32, 33, 34, 35,
    11, 36, 37, 10, 14, 15, 16, 38, 39, 40, 13, 41, 42, 12, 17, 7,  5,  6,  43, 44, 45, 46, 47, 48, 49,
};

} // namespace

int SymbolOfPicture(int picture)
{
    return picture >= 0 && picture < kSymbolPictureCount ? kSymbolOfPicture[picture] : 0;
}
