// Result codes of the data-centre client and of the weather download manager: 0 success, 1 nothing to do
// or no answer yet, 21 not initialised, 170 a request already pending, negative a failure.
#pragma once

#include <cstdint>

namespace dcam {
constexpr int32_t kOk = 0;
constexpr int32_t kFalse = 1;
constexpr int32_t kNotReady = 21;
constexpr int32_t kBusy = 170;
constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);
constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057u);
constexpr int32_t kNoInterface = static_cast<int32_t>(0x80004002u);
constexpr int32_t kAborted = static_cast<int32_t>(0x80004004u);
constexpr int32_t kMemberNotFound = static_cast<int32_t>(0x80020003u);
constexpr int32_t kTypeMismatch = static_cast<int32_t>(0x80020005u);
constexpr int32_t kParamNotFound = static_cast<int32_t>(0x80020004u);
} // namespace dcam
