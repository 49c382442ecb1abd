#pragma once

#include "forms/qt/runtime.h"

// The one runtime of a Qt test program; its main creates it before any test runs.
forms::qt::Runtime& testRuntime();
