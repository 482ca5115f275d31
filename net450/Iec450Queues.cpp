// Receive queues of the IEC 61162-450 network input.
#include "net450/Iec450Queues.h"

#include <cstring>

int iec_queue_data[30] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

TManage450Win* Manage450Win = nullptr;

int T450Receiver::QueueCount() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(queues_.size());
}

bool T450Receiver::Enqueue(int queue, std::string sentence)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (queue < 0 || queue >= static_cast<int>(queues_.size()))
        return false;
    queues_[queue].push_back(std::move(sentence));
    return true;
}

bool T450Receiver::QueueHasData(int queue) const
{
    std::lock_guard<std::mutex> guard(lock_);
    return queue >= 0 && queue < static_cast<int>(queues_.size()) && !queues_[queue].empty();
}

bool T450Receiver::ReadQueue(int queue, char* buffer, int& length)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (queue < 0 || queue >= static_cast<int>(queues_.size()) || buffer == nullptr)
        return false;
    const int capacity = length;
    if (capacity > 0)
        std::memset(buffer, 0, static_cast<std::size_t>(capacity));
    length = 0;
    std::deque<std::string>& q = queues_[queue];
    if (capacity <= 82 || q.empty())
        return false;
    // Whole sentences only; the total stays below the capacity, so the text stays NUL-terminated.
    int used = 0;
    // A sentence that can never fit would block the queue for good: it is dropped.
    while (!q.empty() && static_cast<int>(q.front().size()) >= capacity)
        q.pop_front();
    while (!q.empty() && used + static_cast<int>(q.front().size()) < capacity) {
        std::memcpy(buffer + used, q.front().data(), q.front().size());
        used += static_cast<int>(q.front().size());
        q.pop_front();
    }
    length = used;
    return true;
}
