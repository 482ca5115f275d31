// Receive queues of the IEC 61162-450 network input as the sentence readers see them.
#pragma once

class T450Receiver;

// The network-input window as the readers see it: its receiver, queue count and ready flag.
struct Iec450Reception {
    T450Receiver* receiver = nullptr;
    int queueCount = 0; // queues of the last complete configuration
    bool ready = false; // set once reception is ready; the queues are read only then
};
