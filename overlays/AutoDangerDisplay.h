// The automatic danger display that the ship's configuration may demand.
#pragma once

class QCheckBox;

// With the configuration's "always_show_safe_hazards" on: the "Auto danger display" box is ticked and locked
// and the setting follows it; otherwise nothing changes.
void EnforceAutoDangerDisplay(QCheckBox* ckSafeHazards);
