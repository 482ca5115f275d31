// The builder's connection point for "ISENCBuilderCallback", and what one operation reports through it.
#pragma once

#include "engine/sdk/IConnectionPoint.h"
#include "engine/sdk/ISENCBuilder.h"
#include "engine/sdk/SdkRefPtr.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace chartsdk {

using CallbackSP = sdk::SDKRefPtr<sdk::gdb::senc::ISENCBuilderCallback>;

class CallbackPoint : public sdk::ComponentImpl<sdk::IConnectionPoint> {
public:
    SDKResult Advise(sdk::ISDKComponent* sink, std::int32_t* cookie) override;
    SDKResult Unadvise(std::int32_t cookie) override;
    // The sinks advised now, counted for the caller.
    std::vector<CallbackSP> Sinks() const;

private:
    mutable std::mutex lock_;
    std::map<std::int32_t, CallbackSP> sinks_;
    std::int32_t next_ = 1;
};

// Reports of one operation to the sinks advised when it started, on the operation's thread.
class Reporter {
public:
    explicit Reporter(std::vector<CallbackSP> sinks) : sinks_(std::move(sinks)) {}
    // True when a sink asks to stop.
    bool Progress(std::int32_t stage, std::int32_t step, std::int32_t steps, std::int32_t percent);
    void Builder(SDKResult code, const std::string& cell);
    void Converter(bool isError, const std::string& text);
    void MakeSenc(bool isError, const std::string& text);

private:
    std::vector<CallbackSP> sinks_;
};

} // namespace chartsdk
