// The overlay's names for the platform's re-entrant critical section and its scoped lock.
#pragma once

#include "platform/sys/CriticalSection.h"

namespace dravn::util {

using CritSection = ::CriticalSection;
using cLock = ::ScopedLock;

} // namespace dravn::util
