// The routes held as route 1 and route 2 at the last exit, brought back at start.
#pragma once

class TForm1;

// Route 1 of the settings record goes into the primary slot and is monitored once loaded, route 2 into the
// secondary slot; the route bar's buttons go down. Nothing happens for a record without routes. From then on
// every save of the record notes the stored routes the slots hold (RecordRoutesHeld).
void RestoreRoutesOfLastExit(TForm1& form);

// The ids of the stored routes in the primary and secondary slots into the settings record (0 for an empty
// slot or a route that was never stored).
void RecordRoutesHeld();
