#pragma once

#include "forms/qt/application.h"

// The one runtime of the test program; main creates it before any test runs.
forms::qt::Application& testApplication();
