// The drawing thread of one view. The thread keeps its own references to this record and to the view's two
// events, so a view that stops waiting for it (after the stop's time-out) can drop them safely.
#pragma once

#include "platform/sys/Event.h"

#include <memory>
#include <thread>

class MapView;

class MapBGDrawThread {
public:
    MapView* view = nullptr; // not owned
    std::thread thread;
    std::shared_ptr<Event> drawEvent;
    std::shared_ptr<Event> startEvent;
    Event done{true, false}; // set when the body has returned

    // Runs the view's loop, again after a fault while the view is attached.
    static void Execute(const std::shared_ptr<MapBGDrawThread>& self);
};
