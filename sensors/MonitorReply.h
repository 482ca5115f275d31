// Bytes received from the bridge monitor and from a second monitor controller: the monitor's answers mark
// it present, name its model and are relayed back to the controller; the controller's commands are relayed
// to the monitor.
#pragma once

#include <string>

// What the monitor's answers told.
struct MonitorReplyState {
    // The monitor's model as its answer to the model query named it; empty until then (learned once a run).
    std::string MonitorModel;
    // The monitor named itself an "HD24T21MEC": its status poll is the SWI command.
    bool MonitorIsHD24T21MEC = false;
};

// Takes `count` bytes just read from serial port index `port`: from the monitor-forward port (`fromForward`)
// or from the bridge monitor's port. Returns 0.
int HandleMonitorReply(int port, bool fromForward, const char* bytes, int count);

// Forgets partly received frames and the model (a new run).
void ResetMonitorReplies();

// Routes the bytes of the two monitor ports to HandleMonitorReply (the start-up calls it).
void InstallMonitorReplyHandling();
