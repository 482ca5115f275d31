// State of the past-track dialog.
#include "targets/TrackDialogState.h"

bool TrackDlgWarnOnce = false;
