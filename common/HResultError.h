// An HRESULT raised inside a computation and caught where the call returns an HRESULT.
#pragma once

#include "platform/com/HResult.h"

struct HResultError {
    HRESULT hr;
};
