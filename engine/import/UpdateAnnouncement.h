// The announcement that a chart database changed, for whoever caches what it holds (the update lists).
#pragma once

#include <QString>

namespace ce {

// Notifies "CM93V3 UPDATING <name>" with the changed code for every installed database kept in `folder`.
void AnnounceDatabaseUpdate(const QString& folder);

} // namespace ce
