// The course-vector selection of the main window: one vector time for own ship and the targets.
// The minutes are kept with the target settings (TargetSettingsRecord::CourseVectorMinutes).
#pragma once

// Minutes of list item 0..12 (1, 2, 3, 4, 5, 6, 10, 12, 15, 18, 20, 24, 30); -1 outside the list.
int CourseVectorMinutesOfItem(int item);

// The selection's change handler: the item's minutes become the vector time of own ship and targets and
// the item is stored in the settings (boat_vector). An item outside the list changes nothing.
void cbBoatVectorChange(int item);
