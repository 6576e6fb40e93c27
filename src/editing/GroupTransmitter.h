#pragma once

// Moved into transfer, which implements it; kept for the includes that still name editing/.
#include "transfer/GroupTransmitter.h"
