// The program's one settings record (all bytes zero until it is loaded).
#include "state/SetupParameters.h"

alignas(8) TSetupParameters SetupParameters{};
