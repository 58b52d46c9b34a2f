#pragma once
#include "util/env.h"

#include <QCoroTask>

// The entry routine of the application library: prepares the environment, places the
// window and starts the frame in the layout chosen. The host calls it once the window and
// services exist.
QCoro::Task<void> appMain(ENV::Layout layout = ENV::Layout::desktop);
