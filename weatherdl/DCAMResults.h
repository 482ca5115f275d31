// Result codes of the data-centre client and of the weather download manager: 0 success, 1 nothing to do
// or no answer yet, 21 not initialised, 170 a request already pending, negative a failure.
#pragma once

#include "platform/com/HResult.h"

#include <cstdint>

namespace dcam {
constexpr int32_t kOk = S_OK;
constexpr int32_t kFalse = S_FALSE;
constexpr int32_t kNotReady = 21;
constexpr int32_t kBusy = 170;
constexpr int32_t kFail = E_FAIL;
constexpr int32_t kInvalidArg = E_INVALIDARG;
constexpr int32_t kMemberNotFound = static_cast<int32_t>(0x80020003u);
constexpr int32_t kTypeMismatch = DISP_E_TYPEMISMATCH;
constexpr int32_t kParamNotFound = static_cast<int32_t>(0x80020004u);
} // namespace dcam
