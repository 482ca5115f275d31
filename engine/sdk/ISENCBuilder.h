// The SENC builder (component "SENCBuilderCID") and the callback it fires while a build or install runs.
//
// A SENC database is a folder holding a chart database of our engine and its catalogue (name and compile
// time). Builds read S-57 encoded cells from a source folder (an exchange set with CATALOG.031, or a plain
// folder of cells) and write the database aside, renaming it into place only when every cell was read;
// a failed, damaged or stopped build leaves the target as it was. Callbacks come on the thread that runs
// the operation; a cancel flag set by OnProgress stops the build at that report (result kStopped).
#pragma once

#include "engine/sdk/IConnectionPoint.h"

namespace sdk::gdb::senc {

// Stages a build reports through OnProgress.
enum SENCBuildStage : std::int32_t {
    kStageReadSourceCatalogue = 0,
    kStageProcessSourceCatalogue = 1,
    kStageProcessStick = 2,
    kStageProcessSource = 3,
    kStageProcessOldSenc = 4,
    kStageUpdateInternalEnc = 8,
    kStageRunConverter = 18,
    kStageCopySenc = 23,
    kStageReadAioCatalogue = 24,
    kStageProcessAioCatalogue = 25,
};

// Bits of the stick test's flags.
enum : std::int64_t {
    kStickHasEncRoot = 1,    // ENC data under "ENC_ROOT"
    kStickHasSencDatabase = 4, // a SENC database under "INFO/SENC"
};

class ISENCBuilderCallback : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "ISENCBuilderCallback";

    // A stage's step `step` of `steps` is `percent` done; set *cancel to stop the build.
    virtual SDKResult OnProgress(const std::int32_t* stage, const std::int32_t* step, const std::int32_t* steps,
                                 const std::int32_t* percent, bool* cancel) = 0;
    // A result code for a cell (empty name: for the whole source).
    virtual SDKResult OnBuilderMessage(const SDKResult* code, const SDKString* cellName) = 0;
    // A line of the S-57 to SENC conversion.
    virtual SDKResult OnConverterMessage(const bool* isError, const SDKString* text) = 0;
    // A line of the SENC assembly (the database being written and put in place).
    virtual SDKResult OnMakeSencMessage(const bool* isError, const SDKString* text) = 0;

protected:
    ~ISENCBuilderCallback() = default;
};

// Also answers IConnectionPointContainer, whose connection point for "ISENCBuilderCallback" takes sinks.
class ISENCBuilder : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "ISENCBuilder";

    // Is the folder (a string variant) an exchange set or a folder of S-57 cells (also under ENC_ROOT)?
    // *flags: 0 for now.
    virtual SDKResult IsExchangeSet(const SDKAny* folder, bool* recognised, std::int64_t* flags) = 0;
    // Is the folder a chart stick: ENC data under "ENC_ROOT" beside an "INFO" folder, and/or a SENC
    // database under "INFO/SENC"? *flags: kStickHasEncRoot, kStickHasSencDatabase.
    virtual SDKResult IsStick(const SDKAny* folder, bool* recognised, std::int64_t* flags) = 0;
    // The IHO data-server code of a folder's serial file (SERIAL.ENC or SERIAL.AIO, in the folder or its
    // parent) into code[0..1]; "??" for S-57 cells without a serial file. Left as given when neither.
    virtual SDKResult GetDataServerCode(const SDKAny* folder, char code[2]) = 0;
    // Builds the SENC database `target` from a stick's ENC_ROOT folder.
    virtual SDKResult BuildStickEnc(const SDKString* source, const SDKString* target) = 0;
    // Builds the SENC database `target` named `name` from an exchange set or folder of cells; the source
    // cells are kept in the ENC storage under the name. The certificate folder may be empty.
    virtual SDKResult BuildExchangeSetEnc(const SDKString* name, const SDKString* source, const SDKString* target,
                                          const SDKString* encStorageRoot, const SDKString* certificateFolder) = 0;
    // Forgets the database `name`: its ENC storage and its folder in the geodatabase root, when present.
    virtual SDKResult Purge(const SDKString* name, const SDKString* encStorageRoot) = 0;
    // Installs the ready SENC database a source carries (the folder itself, or its "INFO/SENC") as `target`.
    virtual SDKResult Install(const SDKString* source, const SDKString* target) = 0;

protected:
    ~ISENCBuilder() = default;
};

} // namespace sdk::gdb::senc
