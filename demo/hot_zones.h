// The host's hot-zone sink (common/hot_zones.h), after the component's header.
#pragma once

#include "roompanels/roompanels.h"

#include "common/hot_zones.h"
