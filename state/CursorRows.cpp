// Handlers of the cursor action's rows that other tools carry out.
#include "state/CursorRows.h"

#include <map>

// Keeps at most one handler per row in a map; setting replaces it, chaining wraps it, and running
// reports whether the click was taken.
CursorRowState cursorRows;

namespace {

std::map<CursorRow, CursorRowHandler>& Handlers()
{
    // Built on first use, so registering works even during static initialisation.
    static std::map<CursorRow, CursorRowHandler> handlers;
    return handlers;
}

} // namespace

void SetCursorRowHandler(CursorRow row, CursorRowHandler handler)
{
    if (handler)
        Handlers()[row] = std::move(handler);
    else
        Handlers().erase(row);
}

bool RunCursorRowHandler(CursorRow row, const CursorClick& click)
{
    const auto it = Handlers().find(row);
    return it != Handlers().end() && it->second && it->second(click);
}

void ClearCursorRowHandlers()
{
    Handlers().clear();
}

void ChainCursorRowHandler(CursorRow row, CursorRowHandler handler)
{
    // Indexing a row without a handler inserts an empty one, which the test of `before` below
    // skips.
    CursorRowHandler before = Handlers()[row];
    Handlers()[row] = [first = std::move(handler), before = std::move(before)](const CursorClick& click) {
        return first(click) || (before && before(click));
    };
}
