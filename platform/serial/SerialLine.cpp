// Creation of serial lines through the replaceable factory.
#include "platform/serial/SerialLine.h"

#include "platform/serial/QtSerialLine.h"

#include <mutex>

namespace {

// Hands out serial lines from a shared, replaceable factory, with QtSerialLine as the fallback
// when none is set or it returns null.
std::mutex factoryMutex;
SerialLineFactory& Factory()
{
    static SerialLineFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<SerialLine> CreateSerialLine()
{
    SerialLineFactory factory;
    {
        std::lock_guard guard(factoryMutex);
        // Copied so the factory runs outside the lock and may itself call SetSerialLineFactory.
        factory = Factory();
    }
    if (factory) {
        if (auto line = factory())
            return line;
    }
    return std::make_unique<QtSerialLine>();
}

void SetSerialLineFactory(SerialLineFactory factory)
{
    std::lock_guard guard(factoryMutex);
    Factory() = std::move(factory);
}
