// State of the past-track dialog that the user-object layer reads.
#pragma once

// Set by the dialog's Delete button: the next refused deletion of a protected track warns once.
extern bool TrackDlgWarnOnce;
