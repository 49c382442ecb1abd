#pragma once

#include "forms/handler.h"

namespace forms::sim {

// The trace and the injections name handlers as the loop does.
using forms::Handler;

}  // namespace forms::sim
