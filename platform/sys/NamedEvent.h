// Events found by name within the process, after the original platform's named events.
#pragma once

#include "platform/sys/Event.h"

#include <memory>
#include <string>

// The event of the name, made with the given reset mode and state when no living event has that name;
// otherwise the existing event (its mode and state unchanged), as the original platform opens an
// existing event of the same name. An event lives while someone holds it.
std::shared_ptr<Event> CreateNamedEvent(const std::string& name, bool manualReset, bool initiallySignalled);

// The living event of the name, or null.
std::shared_ptr<Event> OpenNamedEvent(const std::string& name);
