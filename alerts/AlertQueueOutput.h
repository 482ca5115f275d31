// The bodies of the four alert output threads: each drains one of the alert manager's sentence queues to
// its port, at most 4800 characters in one write per pass.
#pragma once

// One pass of each thread: takes the queue, writes the sentences that fit within the limit to the port
// and gives the rest back; drops everything taken while its port cannot be written. `buffer` holds at
// least limit + 1 characters.
void SendAlarmPortQueue(char* buffer, int limit);
void SendAutopilotPortQueue(char* buffer, int limit);
void SendVdrPortQueue(char* buffer, int limit);
void SendInsPortQueue(char* buffer, int limit);

// Installs the four bodies in the queue threads and the alert manager's relay state in the main output's
// links. Run before the output threads start.
void InstallAlertQueueOutput();
