// The operator's event mark: set by the event key, read by the track recorder, cleared by its caller.
#pragma once

extern bool EventMarkFlag;
