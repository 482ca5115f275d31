/*
 * Checks an event's argument count and types before handing it to the owner, whose handlers then
 * get a string they can use directly and whose result goes back to the caller unchanged.
 */
#include "weatherdl/DCAMControlEvents.h"

#include "weatherdl/DCAMResults.h"
#include "weatherdl/WeatherDLManager.h"

int32_t DCAMControlEventsSink::InvokeEvent(int dispid, std::vector<DCAMEventArg>* args)
{
    // Tested before the arguments, so after ClearOwner even a malformed or unknown event is
    // answered with kOk.
    if (!owner_)
        return dcam::kOk;
    // Guarantees that element 0 exists for the cases below; an unknown id without arguments
    // therefore ends here, not in the default case.
    if (dispid != dcam::kEventIdle && (!args || args->empty()))
        return dcam::kParamNotFound;
    switch (dispid) {
    case dcam::kEventRequestFilePath:
    case dcam::kEventSendFolder:
    case dcam::kEventReceivedFolder: {
        auto* ref = std::get_if<std::string*>(&(*args)[0]);
        if (!ref)
            return dcam::kTypeMismatch;
        if (dispid == dcam::kEventRequestFilePath)
            return owner_->OnRequestFilePath(*ref);
        return dispid == dcam::kEventSendFolder ? owner_->OnSendFolder(*ref) : owner_->OnReceivedFolder(*ref);
    }
    case dcam::kEventIdle:
        return dcam::kOk;
    case dcam::kEventRequestFileSaved: {
        if (args->size() < 2)
            return dcam::kParamNotFound;
        const auto* path = std::get_if<std::string>(&(*args)[0]);
        const auto* second = std::get_if<std::string>(&(*args)[1]);
        if (!path || !second)
            return dcam::kTypeMismatch;
        return owner_->OnRequestFileSaved(*path, *second);
    }
    default:
        return dcam::kMemberNotFound;
    }
}
