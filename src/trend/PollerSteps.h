#pragma once

// Moved below trend and monitor, which both use it; kept for the includes that still name trend/.
#include "comm/PollerSteps.h"
