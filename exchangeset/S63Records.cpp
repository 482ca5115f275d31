// Clearing a medium record.
#include "exchangeset/S63Records.h"

void S63_CD::Clear()
{
    // Saved first, because the assignment below resets every member to its default.
    S63Manager* keepOwner = owner;
    auto keepOutdated = std::move(outdatedSeen);
    *this = S63_CD();
    owner = keepOwner;
    outdatedSeen = std::move(keepOutdated);
}
