// The alert output threads' passes over the alert manager's queues.
#include "alerts/AlertQueueOutput.h"

#include "alerts/AlarmManager.h"
#include "sensors/MainOutput.h"
#include "sensors/OutputSettings.h"
#include "sensors/OutputThreads.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

#include <cstring>

namespace {

// Port index 0..11 of a 1-based port number that has an open line; -1 otherwise.
int OpenPortIndex(int port)
{
    return port >= 1 && port <= kComPortCount && ComPortHasHandle(port - 1) ? port - 1 : -1;
}

int AlarmPortIndex()
{
    const int index = SetupParameters.port_alarm;
    // port_alarm counts from 0 while OpenPortIndex expects numbers from 1, hence the addition:
    // index 2 goes in as 3 and comes back as 2 if the line is open. kNoPortIndex is ruled out
    // before the addition.
    return SetupParameters.alarm_com_type > 0 && index != kNoPortIndex ? OpenPortIndex(index + 1) : -1;
}

int VdrPortIndex()
{
    // Needs a type above 1, where the alarm port needs only one above 0, so type 1 serves the
    // alarm port without the VDR and INS ports.
    return SetupParameters.alarm_com_type > 1 ? OpenPortIndex(OutputSettings.VdrPort) : -1;
}

int InsPortIndex()
{
    return SetupParameters.alarm_com_type > 1 ? OpenPortIndex(SensorInputSettings.ins_port) : -1;
}

int TrackControlPortIndex()
{
    // Does not depend on alarm_com_type, unlike the other three.
    return OpenPortIndex(ComPortOfSlot(kTrackControlPortSlot));
}

using TakeFn = void (AlarmManager::*)(SentenceList*);
using ReturnFn = void (AlarmManager::*)(const SentenceList&);

// The shared pass of the four threads. take and giveBack must belong to the same queue, or the
// leftover sentences would move to another port.
void DrainQueue(char* buffer, int limit, TakeFn take, ReturnFn giveBack, int (*portIndex)())
{
    AlarmManager* manager = AlarmMgr;
    if (!manager || !buffer || limit <= 0)
        return;
    SentenceList taken;
    (manager->*take)(&taken);
    if (taken.empty())
        return;
    const int port = portIndex();
    // The port is looked up only after the queue was emptied, so sentences do not pile up while
    // the line is closed and go out stale later.
    if (port < 0)
        return; // nowhere to write: the sentences are dropped
    std::size_t length = 0;
    auto it = taken.begin();
    for (; it != taken.end(); ++it) {
        // Only whole sentences are written, and the first that does not fit ends the pass even if
        // a later one would, which keeps their order. With a limit of 4800, 4750 characters
        // gathered and 82 to come make 4832, so that one waits.
        if (length + it->size() > static_cast<std::size_t>(limit))
            break;
        std::memcpy(buffer + length, it->data(), it->size());
        length += it->size();
    }
    // length can equal limit, so this may write to buffer[limit]; that is why the buffer needs one
    // character more than the limit.
    buffer[length] = '\0';
    SentenceList rest(it, taken.end());
    (manager->*giveBack)(rest);
    if (length > 0)
        WriteComPort(port, buffer, length);
}

} // namespace

void SendAlarmPortQueue(char* buffer, int limit)
{
    DrainQueue(buffer, limit, &AlarmManager::TakeAlarmPortQueue, &AlarmManager::ReturnToAlarmPortQueue,
               AlarmPortIndex);
}

void SendAutopilotPortQueue(char* buffer, int limit)
{
    DrainQueue(buffer, limit, &AlarmManager::TakeAutopilotQueue, &AlarmManager::ReturnToAutopilotQueue,
               TrackControlPortIndex);
}

void SendVdrPortQueue(char* buffer, int limit)
{
    DrainQueue(buffer, limit, &AlarmManager::TakeVdrQueue, &AlarmManager::ReturnToVdrQueue, VdrPortIndex);
}

void SendInsPortQueue(char* buffer, int limit)
{
    DrainQueue(buffer, limit, &AlarmManager::TakeInsQueue, &AlarmManager::ReturnToInsQueue, InsPortIndex);
}

void InstallAlertQueueOutput()
{
    SetQueueOutputBody(SentenceQueue::AlarmPort, SendAlarmPortQueue);
    SetQueueOutputBody(SentenceQueue::Autopilot, SendAutopilotPortQueue);
    SetQueueOutputBody(SentenceQueue::Vdr, SendVdrPortQueue);
    SetQueueOutputBody(SentenceQueue::Ins, SendInsPortQueue);
    // Takes the present links, changes two of them and sets the whole again, so links installed
    // earlier are kept.
    MainOutputLinks links = GetMainOutputLinks();
    // AlarmMgr is looked up at each call, so the manager may be created after this; until then the
    // answer is false.
    links.sentAlarmRelayState = [] { return AlarmMgr && AlarmMgr->GetSentAlarmRelayState(); };
    links.takeAlarmRelayState = [] { return AlarmMgr && AlarmMgr->TakeAlarmRelayState(); };
    SetMainOutputLinks(std::move(links));
}
