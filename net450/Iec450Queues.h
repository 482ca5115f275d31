// Receive queues of the IEC 61162-450 network input as the sentence readers see them.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// Per sensor slot, the index of the receive queue that feeds it; -1 for slots not fed from the
// network. Filled when the queues are built.
extern int iec_queue_data[30];

// The receive queues: validated sentences waiting for the main cycle, one queue per configured
// network source. Sentences are queued by the reception side and taken whole by the readers.
class T450Receiver {
public:
    explicit T450Receiver(int queueCount = 0) : queues_(queueCount > 0 ? queueCount : 0) {}

    int QueueCount() const;
    // Appends one complete sentence (with its line end) to a queue; false for a queue that does not exist.
    bool Enqueue(int queue, std::string sentence);
    // True when the queue exists and holds sentences.
    bool QueueHasData(int queue) const;
    // Moves waiting sentences into buffer, whole sentences only, while the total stays below length.
    // The first `length` bytes of the buffer are zero-filled first. False when the queue does not exist;
    // false with length 0 when length is 82 or less or the queue is empty. On success length is the
    // number of bytes delivered.
    bool ReadQueue(int queue, char* buffer, int& length);

    // Multicast address of the transmission group of a UDP port ("239.192.0.1" for 60001); empty for any
    // other port.
    static std::string TransmissionGroupAddress(int port);

private:
    mutable std::mutex lock_;
    std::vector<std::deque<std::string>> queues_;
};

// The network-input window as the readers see it: its receiver, queue count and ready flag.
struct TManage450Win {
    T450Receiver* receiver = nullptr;
    int queueCount = 0;
    bool ready = false; // set once reception is ready
};

// The network-input window; null until it is created.
extern TManage450Win* Manage450Win;
