// State of the past-track dialog.
#include "userdb/TrackDialogState.h"

bool TrackDlgWarnOnce = false;
