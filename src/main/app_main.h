#pragma once
#include <QCoroTask>

// The entry routine of the application library: prepares the environment, places the
// window and starts the frame. The host calls it once the window and services exist.
QCoro::Task<void> appMain();
