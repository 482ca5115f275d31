// Class names of the SDK's components and the configuration keys the system reads.
#pragma once

namespace sdk {

constexpr const char* kSENCBuilderCID = "SENCBuilderCID";
constexpr const char* kSencGdbWorkspaceFactoryCID = "SencGdbWorkspaceFactoryCID";

constexpr const char* kConfigSencConverter = "tools/s57_senc_converter";
constexpr const char* kConfigSdkVersion = "global/version/sdk_version";
constexpr const char* kConfigEncStorageRoot = "enc_storage/root_path";
constexpr const char* kConfigGeodatabaseRoot = "geodatabase/root_path";

} // namespace sdk
