// What one call of ImportUserDataFile does: direction, selection and the kinds of user objects taken.
#pragma once

struct UserDataFlags {
    bool deleteAfterExport = false; // export into "\data\deleted.zip", then delete the exported objects
    bool exportData = false;        // export to a backup archive; import when false
    bool byDisplay = false;         // export selection: the display selection instead of the copy-from date
    bool transfer = false;          // transfer marking of routes
    bool askOverwrite = false;      // ask before overwriting an existing archive
    bool area = false;              // only objects inside the data page's limited area
    bool tracks = false;
    bool routes = false;
    bool symbols = false;
    bool lines = false;
    bool interactive = false; // one-route import with naming and result messages
    // A routing service's answer: the edited route keeps its id, no message is shown, and the result says
    // whether a route was stored (ImportState.firstRouteId names it).
    bool routingAnswer = false;
};
