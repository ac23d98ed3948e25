// The host's hot-zone sink (common/hot_zones.h), after the host's headers.
#pragma once

#include "host.h"

#include "common/hot_zones.h"
