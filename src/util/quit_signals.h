#pragma once
// SIGTERM, SIGINT and SIGHUP (kill, logout, shutdown) become an orderly quit of the event
// loop, so aboutToQuit runs and whatever is kept there (preferences, unsaved bills) is
// written. The handler only writes a byte to a pipe that the event loop watches.

// Installs the handlers once for the process; false when the pipe or a handler cannot be set.
// Call after the application object exists.
bool installQuitSignals();
