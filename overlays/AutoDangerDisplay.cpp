// The automatic danger display that the ship's configuration may demand.
#include "overlays/AutoDangerDisplay.h"

#include "state/SetupParameters.h"

#include <QCheckBox>

void EnforceAutoDangerDisplay(QCheckBox* ckSafeHazards)
{
    if (!SetupParameters.always_show_safe_hazards)
        return;
    SetupParameters.auto_safe_haz = 1;
    if (ckSafeHazards) {
        ckSafeHazards->setChecked(true);
        ckSafeHazards->setEnabled(false);
    }
}
