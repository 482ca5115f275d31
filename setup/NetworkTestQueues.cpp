// The network input's receive queues for the input test.
#include "setup/NetworkTestQueues.h"

#include "net450/Manage450Win.h"
#include "net450/T450Receiver.h"

// Gives 0 until the input is ready, so ReadNetworkQueue's index test fails before the receiver is
// used.
int ReadableNetworkQueues()
{
    if (!Manage450Win || !Manage450Win->receiver || !Manage450Win->ready)
        return 0;
    return Manage450Win->queueCount;
}

bool ReadNetworkQueue(int index, char* buffer, int& length)
{
    if (index < 0 || index >= ReadableNetworkQueues() || !Manage450Win->receiver->QueueHasData(index))
        return false;
    // A read that yields no bytes counts as no data.
    return Manage450Win->receiver->ReadQueue(index, buffer, length) && length > 0;
}
