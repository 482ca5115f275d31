/*
 * Keeps the advised callback sinks under a lock and passes one operation's reports on to them.
 * Advise and Unadvise edit the cookie map and Sinks copies it out. A Reporter calls the sinks in
 * its own list without that lock, so one unadvised meanwhile still gets its reports.
 */
#include "engine/sdk/CallbackPoint.h"

#include "engine/sdk/SdkHolders.h"

namespace chartsdk {

SDKResult CallbackPoint::Advise(sdk::ISDKComponent* sink, std::int32_t* cookie)
{
    if (!sink || !cookie)
        return sdkr::kNullPointer;
    *cookie = -1;
    CallbackSP callback;
    if (sdk::QueryInto(sink, callback) != sdkr::kOk || callback.IsNull())
        return sdkr::kWrongType;
    // Taken only after the query, so the sink's code does not run under the lock. Cookies count up
    // from 1 and are not reused: after 1 and 2, dropping 2 still gives 3 next.
    std::lock_guard guard(lock_);
    *cookie = next_++;
    sinks_[*cookie] = callback;
    return sdkr::kOk;
}

SDKResult CallbackPoint::Unadvise(std::int32_t cookie)
{
    // Declared before the guard, so destroyed after it has unlocked.
    CallbackSP released; // let go outside the lock
    std::lock_guard guard(lock_);
    const auto it = sinks_.find(cookie);
    if (it == sinks_.end())
        return sdkr::kNotFound;
    released = it->second;
    sinks_.erase(it);
    return sdkr::kOk;
}

std::vector<CallbackSP> CallbackPoint::Sinks() const
{
    std::lock_guard guard(lock_);
    std::vector<CallbackSP> out;
    for (const auto& [cookie, sink] : sinks_)
        out.push_back(sink);
    return out;
}

bool Reporter::Progress(std::int32_t stage, std::int32_t step, std::int32_t steps, std::int32_t percent)
{
    bool stop = false;
    for (const CallbackSP& s : sinks_) {
        // Fresh for each sink; a cancel from one does not keep the later ones from being told.
        bool cancel = false;
        s->OnProgress(&stage, &step, &steps, &percent, &cancel);
        stop = stop || cancel;
    }
    return stop;
}

void Reporter::Builder(SDKResult code, const std::string& cell)
{
    const sdk::SDKStringHandler name = sdk::SDKStringHandler::FromText(cell);
    for (const CallbackSP& s : sinks_)
        s->OnBuilderMessage(&code, name.GetPtr());
}

void Reporter::Converter(bool isError, const std::string& text)
{
    const sdk::SDKStringHandler line = sdk::SDKStringHandler::FromText(text);
    for (const CallbackSP& s : sinks_)
        s->OnConverterMessage(&isError, line.GetPtr());
}

void Reporter::MakeSenc(bool isError, const std::string& text)
{
    const sdk::SDKStringHandler line = sdk::SDKStringHandler::FromText(text);
    for (const CallbackSP& s : sinks_)
        s->OnMakeSencMessage(&isError, line.GetPtr());
}

} // namespace chartsdk
