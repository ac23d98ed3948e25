// The chat history's scroll bar (common/scroll_bar.h), after the host's headers.
#pragma once

#include "host.h"

#include "common/scroll_bar.h"
