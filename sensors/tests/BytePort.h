// A serial port stand-in for the sensor input tests.
#pragma once

#include "sensors/SentenceByteSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace sensortest {

// A port that delivers the bytes given to it, with line errors set by the test.
class BytePort : public ISentenceByteSource {
public:
    std::string pending;
    std::uint32_t errors = 0;
    int reads = 0;
    int purges = 0;
    std::mutex lock;

    CommStatus GetCommStatus() override
    {
        CommStatus s{errors, static_cast<int>(pending.size())};
        errors = 0;
        return s;
    }
    int ReadBytes(char* buffer, int count) override
    {
        ++reads;
        bool held = false;
        std::thread([&] {
            held = !lock.try_lock();
            if (!held)
                lock.unlock();
        }).join();
        EXPECT_TRUE(held) << "reads happen under the port's write lock";
        const int n = std::min<int>(count, static_cast<int>(pending.size()));
        std::copy_n(pending.data(), n, buffer);
        pending.erase(0, static_cast<std::size_t>(n));
        return n;
    }
    void PurgeInput() override
    {
        ++purges;
        pending.clear();
    }
    std::mutex* WriteLock() override { return &lock; }
};

} // namespace sensortest
