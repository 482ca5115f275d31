/*
 * Gives access to the past-track options inside the global settings record: bytes by reference, so
 * a caller's assignment changes the record directly, steps by copy.
 */
#include "state/TrackDialogOptions.h"

#include "state/SetupParameters.h"

#include <cstring>

std::uint8_t& TrackDialogOption(int byte)
{
    return SetupParameters.track_dialog_options[byte];
}

std::int16_t TrackDialogStep(int byte)
{
    std::int16_t step = 0;
    std::memcpy(&step, SetupParameters.track_dialog_options + byte, sizeof step);
    return step;
}

void SetTrackDialogStep(int byte, std::int16_t step)
{
    std::memcpy(SetupParameters.track_dialog_options + byte, &step, sizeof step);
}
