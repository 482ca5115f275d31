// Collects what a SENC build reports (stages, progress, messages) on the build's thread, for the GUI
// thread to take every poll, and carries the operator's abort back to the build.
#pragma once

#include "engine/sdk/ISENCBuilder.h"
#include "senc/SdkComponentImpl.h"

#include <mutex>
#include <string>
#include <vector>

struct SENCProgress {
    std::int32_t sourceIndex = 0; // 1-based
    std::int32_t sourceCount = 0;
    std::int32_t stage = 0;
    std::int32_t step = 0;
    std::int32_t steps = 1;
    std::int32_t percent = 0;
};

class SENCBuilderEventsListener : public dravn::util::SDKComponentImpl<sdk::gdb::senc::ISENCBuilderCallback> {
public:
    struct CompilationMessage {
        std::int32_t kind = 0; // 1 builder, 2 converter, 3 Make SENC, 4 stage
        std::int32_t code = 0; // kind 1: the builder's result code
        bool isError = false;
        std::wstring text;
    };

    SDKResult OnProgress(const std::int32_t* stage, const std::int32_t* step, const std::int32_t* steps,
                         const std::int32_t* percent, bool* cancel) override;
    SDKResult OnBuilderMessage(const SDKResult* code, const SDKString* cellName) override;
    SDKResult OnConverterMessage(const bool* isError, const SDKString* text) override;
    SDKResult OnMakeSencMessage(const bool* isError, const SDKString* text) override;
    ~SENCBuilderEventsListener() override = default;
    virtual void SetSourceProgress(std::int32_t index, std::int32_t count);

    SENCProgress GetProgress() const;
    // Moves the collected messages, oldest first, into `out` (replacing its content).
    void TakeMessages(std::vector<CompilationMessage>& out);
    // Asks the build to stop at its next progress report; stays set for the rest of the job.
    void Abort();

    // The text of a stage code ("Unknown stage" for unlisted codes).
    static const char* StageText(std::int32_t stage);

private:
    SDKResult AppendLine(std::int32_t kind, const bool* isError, const SDKString* text);

    mutable std::mutex lock_;
    SENCProgress progress_;
    std::vector<CompilationMessage> messages_;
    bool abort_ = false;
};

using SENCBuilderEventsListenerSP = sdk::SDKRefPtr<SENCBuilderEventsListener>;
