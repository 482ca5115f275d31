// Process-wide registry of named events.
#include "platform/sys/NamedEvent.h"

#include <map>
#include <mutex>

namespace {

std::mutex registryMutex;

std::map<std::string, std::weak_ptr<Event>>& Registry()
{
    // Never destroyed: threads that hold events may still end while the process exits.
    static auto* registry = new std::map<std::string, std::weak_ptr<Event>>;
    return *registry;
}

} // namespace

std::shared_ptr<Event> CreateNamedEvent(const std::string& name, bool manualReset, bool initiallySignalled)
{
    std::lock_guard guard(registryMutex);
    auto& registry = Registry();
    // Drop names whose events have gone.
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
    if (auto existing = registry[name].lock())
        return existing;
    auto event = std::make_shared<Event>(manualReset, initiallySignalled);
    registry[name] = event;
    return event;
}

std::shared_ptr<Event> OpenNamedEvent(const std::string& name)
{
    std::lock_guard guard(registryMutex);
    auto& registry = Registry();
    const auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second.lock();
}
