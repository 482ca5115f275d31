// The database administration's progress events handed to a function while the link lives.
#pragma once

#include "platform/com/Unknown.h"

#include <cstdint>
#include <functional>

struct ICDAdmin;

class CDAdminProgressLink {
public:
    // Advises `admin`; the events come on the thread that runs the copy.
    CDAdminProgressLink(ICDAdmin& admin, std::function<void(std::int32_t percent)> onProgress);
    // Unadvises; an event still under way is not handed on any more.
    ~CDAdminProgressLink();
    CDAdminProgressLink(const CDAdminProgressLink&) = delete;
    CDAdminProgressLink& operator=(const CDAdminProgressLink&) = delete;

    // False when the component refused the connection.
    bool Connected() const;

private:
    class Sink;
    RefPtr<ICDAdmin> admin_;
    RefPtr<Sink> sink_;
    std::uint32_t cookie_ = 0;
};
