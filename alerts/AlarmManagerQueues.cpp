// The alert manager's four port queues and the back-up navigator relay state.
#include "alerts/AlarmManager.h"

#include "sensors/OutputThreads.h"
#include "sensors/SensorDataAge.h"

// Producers append sentences to four locked queues, and the Queue...Sentence methods can wake the
// matching output afterwards. Taking swaps out the whole batch under the lock, so a producer waits
// only for the swap, and a batch can be handed back through the Return methods. A queue without a
// lock counts as absent: it accepts nothing, gives an empty list and wakes nobody. The relay state
// works separately, as a flag that is copied into SentRelayState when it is taken.
void AlarmManager::Take(Queue& queue, SentenceList* out)
{
    if (!out)
        return;
    out->clear();
    if (!queue.lock)
        return;
    ScopedLock guard(*queue.lock);
    try {
        SentenceList taken;
        taken.swap(queue.sentences);
        *out = std::move(taken);
    } catch (...) {
        // A take that failed leaves the queue as it was.
    }
}

void AlarmManager::Return(Queue& queue, const SentenceList& in)
{
    if (in.empty() || !queue.lock)
        return;
    ScopedLock guard(*queue.lock);
    try {
        // Returned sentences go behind those queued since the take, so the original order is not
        // restored.
        queue.sentences.insert(queue.sentences.end(), in.begin(), in.end());
    } catch (...) {
    }
}

void AlarmManager::Put(Queue& queue, const std::string& sentence)
{
    if (!queue.lock)
        return;
    ScopedLock guard(*queue.lock);
    queue.sentences.push_back(sentence);
}

bool AlarmManager::QueueHasSentences(Queue& queue)
{
    if (!queue.lock)
        return false;
    ScopedLock guard(*queue.lock);
    return !queue.sentences.empty();
}

void AlarmManager::EmptyQueue(Queue& queue)
{
    if (!queue.lock)
        return;
    ScopedLock guard(*queue.lock);
    queue.sentences.clear();
}

void AlarmManager::TakeAlarmPortQueue(SentenceList* out)
{
    Take(alarmPortQueue_, out);
}
void AlarmManager::ReturnToAlarmPortQueue(const SentenceList& in)
{
    Return(alarmPortQueue_, in);
}
void AlarmManager::QueueAlarmPortSentence(const std::string& sentence, bool wake)
{
    Put(alarmPortQueue_, sentence);
    // The wake comes after Put has released the lock, so the output finds the sentence already
    // queued.
    if (wake && alarmPortQueue_.lock)
        TriggerAlarmComOut();
}

void AlarmManager::TakeAutopilotQueue(SentenceList* out)
{
    Take(autopilotQueue_, out);
}
void AlarmManager::ReturnToAutopilotQueue(const SentenceList& in)
{
    Return(autopilotQueue_, in);
}
void AlarmManager::QueueAutopilotSentence(const std::string& sentence, bool wake)
{
    Put(autopilotQueue_, sentence);
    if (wake && autopilotQueue_.lock)
        TriggerNP5000ComOut();
}

void AlarmManager::TakeVdrQueue(SentenceList* out)
{
    Take(vdrQueue_, out);
}
void AlarmManager::ReturnToVdrQueue(const SentenceList& in)
{
    Return(vdrQueue_, in);
}
void AlarmManager::QueueVdrSentence(const std::string& sentence, bool wake)
{
    Put(vdrQueue_, sentence);
    if (wake && vdrQueue_.lock)
        TriggerVdrComOut();
}

void AlarmManager::TakeInsQueue(SentenceList* out)
{
    Take(insQueue_, out);
}
void AlarmManager::ReturnToInsQueue(const SentenceList& in)
{
    Return(insQueue_, in);
}
void AlarmManager::QueueInsSentence(const std::string& sentence, bool wake)
{
    Put(insQueue_, sentence);
    if (wake && insQueue_.lock)
        TriggerInsComOut();
}

bool AlarmManager::TakeAlarmRelayState()
{
    // Tick reads SentRelayState as well as BackupAlarmActive, and fires the back-up only while
    // both are false.
    SentRelayState = BackupAlarmActive.load();
    return SentRelayState;
}

void AlarmManager::NoteRelayChanged()
{
    // The main output's event-sentence step looks at the relay state when this flag is set.
    SensorData.BnwasActivityEvent = true;
}
