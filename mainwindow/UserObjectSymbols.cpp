// The picture table of the symbol bar: the one table the event marks use too.
#include "mainwindow/UserObjectSymbols.h"

#include "state/BearingToolState.h"

#include <algorithm>

int SymbolOfPicture(int picture)
{
    return std::max(0, SymbolCodeOfImage(picture));
}
