// A re-entrant lock held as a member, and the scoped guard that holds it while it lives.
#pragma once

#include <mutex>

namespace dravn::util {

class CritSection {
public:
    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

class cLock {
public:
    explicit cLock(CritSection& section) : section_(section) { section_.Enter(); }
    ~cLock() { section_.Leave(); }
    cLock(const cLock&) = delete;
    cLock& operator=(const cLock&) = delete;

private:
    CritSection& section_;
};

} // namespace dravn::util
