// Class names of the SDK's components and the configuration keys the system reads.
#pragma once

namespace sdk {

constexpr const char* kSENCBuilderCID = "SENCBuilderCID";
constexpr const char* kSencGdbWorkspaceFactoryCID = "SencGdbWorkspaceFactoryCID";

constexpr const char* kConfigSencConverter = "tools/s57_senc_converter";
constexpr const char* kConfigSdkVersion = "global/version/sdk_version";
constexpr const char* kConfigEncStorageRoot = "enc_storage/root_path";
constexpr const char* kConfigGeodatabaseRoot = "geodatabase/root_path";
// Portrayal: the SDK root, its portrayal folder and the PCT file of each symbol set ("portrayal/<set>/path").
constexpr const char* kConfigProgramRoot = "global/program_files/root_path";
constexpr const char* kConfigPortrayalRoot = "portrayal/root_path";
constexpr const char* kConfigPortrayalS52 = "portrayal/s52/path";
constexpr const char* kConfigPortrayalAIO = "portrayal/aio/path";

} // namespace sdk
