// The chat history's scroll bar (common/scroll_bar.h), after the component's header.
#pragma once

#include "roompanels/roompanels.h"

#include "common/scroll_bar.h"
