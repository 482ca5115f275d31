// The chart loader's progress record and its queue of log lines.
#include "exchangeset/LoadProgress.h"

#include "common/DayCountDate.h"

void S63_ProgressData::Set(int position, int total, const std::string& caption, const std::string& detail)
{
    // One lock covers all four values, so a reader never gets a mixture of two reports.
    std::lock_guard guard(Lock);
    Position = position;
    Total = total;
    Caption = caption;
    Detail = detail;
    Changed = true;
}

void S63_ProgressData::Get(int& position, int& total, std::string& caption, std::string& detail)
{
    std::lock_guard guard(Lock);
    position = Position;
    total = Total;
    caption = Caption;
    detail = Detail;
    // Cleared under the lock, so a later Set raises it again and is not lost.
    Changed = false;
}

void S63_ProgressData::AddLog(const std::string& text, bool timeStamped, bool continuesLine, bool keep)
{
    // The struct has Keep before ContinuesLine, the reverse of the parameters, so the order here
    // is deliberate.
    S63_LogMessage message{text, DayCountNow(), timeStamped, keep, continuesLine};
    std::lock_guard guard(Lock);
    LogQueue.push_back(std::move(message));
}

bool S63_ProgressData::TakeLog(S63_LogMessage& message)
{
    std::lock_guard guard(Lock);
    // An empty queue leaves the caller's message untouched.
    if (LogQueue.empty())
        return false;
    message = LogQueue.front();
    LogQueue.pop_front();
    return true;
}
