/*
 * Sits between the build's thread and the GUI thread. The builder's callbacks append messages and
 * overwrite one progress record, while the GUI side copies out the record, takes the messages in
 * batches and may set the abort flag, which the next progress report hands back to the builder.
 * One mutex guards all three.
 */
#include "senc/SENCBuilderEventsListener.h"

#include "engine/sdk/SdkHolders.h"

namespace {

// Returned in place of an exception, which must not travel out of a callback into the builder.
constexpr SDKResult kCaughtInCallback = static_cast<SDKResult>(0x80000002u);

} // namespace

// Codes 14 and 15 have no text and fall to the default, like those above 25. The results are
// string literals, so the pointers stay valid.
const char* SENCBuilderEventsListener::StageText(std::int32_t stage)
{
    switch (stage) {
    case 0: return "Reading source ENC database CATALOG.031";
    case 1: return "Processing source ENC database CATALOG.031";
    case 2: return "Processing source Kelvask database";
    case 3: return "Processing source ENC database";
    case 4: return "Processing old SENC database";
    case 5: return "Forming list of SENC updates";
    case 6: return "Reading internal ENC database CATALOG.031";
    case 7: return "Processing internal ENC database CATALOG.031";
    case 8: return "Updating internal ENC database";
    case 9: return "Updating internal ENC database CATALOG.031";
    case 10: return "Saving internal ENC database CATALOG.031";
    case 11: return "Updating list of SENC updates";
    case 12: return "Generating temporary CATALOG.031";
    case 13: return "Saving temporary CATALOG.031";
    case 16: return "Generating temporary cells_to_delete.json";
    case 17: return "Saving temporary cells_to_delete.json";
    case 18: return "Running S-57 to SENC converter tool";
    case 19: return "Running Make SENC tool";
    case 20: return "Forming a list of cells to delete from SENC";
    case 21: return "Forming a list of updates to delete from SENC";
    case 22: return "Saving a list of SENC cells CRCs";
    case 23: return "Copying SENC database";
    case 24: return "Reading source AIO database CATALOG.031";
    case 25: return "Processing source AIO database CATALOG.031";
    default: return "Unknown stage";
    }
}

SDKResult SENCBuilderEventsListener::OnProgress(const std::int32_t* stage, const std::int32_t* step,
                                                const std::int32_t* steps, const std::int32_t* percent, bool* cancel)
{
    try {
        std::lock_guard guard(lock_);
        // A report with a missing argument is ignored as a whole, but still answered with success
        // so that the build goes on.
        if (!stage || !step || !steps || !percent || !cancel)
            return 0;
        // A stage line is queued only on a change; repeated reports within a stage would otherwise
        // flood the log.
        if (*stage != progress_.stage) {
            const char* text = StageText(*stage);
            messages_.push_back({4, 0, false, std::wstring(text, text + std::char_traits<char>::length(text))});
        }
        // The source fields are carried over because the builder does not report them; they come
        // from SetSourceProgress.
        progress_ = {progress_.sourceIndex, progress_.sourceCount, *stage, *step, *steps, *percent};
        *cancel = abort_;
        return 0;
    } catch (...) {
        return kCaughtInCallback;
    }
}

SDKResult SENCBuilderEventsListener::OnBuilderMessage(const SDKResult* code, const SDKString* cellName)
{
    try {
        std::wstring name = cellName ? sdk::SDKStringToWString(*cellName) : std::wstring();
        std::lock_guard guard(lock_);
        // The flag is true for warnings too; MessageLine tells them apart by the code. A null code
        // is stored as 0.
        messages_.push_back({1, code ? *code : 0, true, std::move(name)});
        return 0;
    } catch (...) {
        return kCaughtInCallback;
    }
}

SDKResult SENCBuilderEventsListener::AppendLine(std::int32_t kind, const bool* isError, const SDKString* text)
{
    try {
        // Converted before locking, so the GUI thread waits only for the append itself. A null
        // text gives an empty line, and a null isError counts as no error.
        std::wstring line = text ? sdk::SDKStringToWString(*text) : std::wstring();
        std::lock_guard guard(lock_);
        messages_.push_back({kind, 0, isError && *isError, std::move(line)});
        return 0;
    } catch (...) {
        return kCaughtInCallback;
    }
}

SDKResult SENCBuilderEventsListener::OnConverterMessage(const bool* isError, const SDKString* text)
{
    return AppendLine(2, isError, text);
}

SDKResult SENCBuilderEventsListener::OnMakeSencMessage(const bool* isError, const SDKString* text)
{
    return AppendLine(3, isError, text);
}

void SENCBuilderEventsListener::SetSourceProgress(std::int32_t index, std::int32_t count)
{
    std::lock_guard guard(lock_);
    progress_.sourceIndex = index;
    progress_.sourceCount = count;
}

SENCProgress SENCBuilderEventsListener::GetProgress() const
{
    std::lock_guard guard(lock_);
    // The copy is made under the lock, so step, steps and percent come from the same report.
    return progress_;
}

void SENCBuilderEventsListener::TakeMessages(std::vector<CompilationMessage>& out)
{
    std::lock_guard guard(lock_);
    // Copy and clear share one lock, so a message added meanwhile lands in the next batch, neither
    // lost nor repeated. Clearing second keeps the messages if the copy throws.
    out = messages_;
    messages_.clear();
}

void SENCBuilderEventsListener::Abort()
{
    std::lock_guard guard(lock_);
    // Only sets the flag and returns; the build goes on until it reports progress and acts on the
    // answer.
    abort_ = true;
}
