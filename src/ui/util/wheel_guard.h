#pragma once
// A wheel over a slider, combo box or spin box that does not have the focus scrolls the page
// around it instead of changing its value: scrolling a settings page never moves a value
// the pointer happens to pass. Installed once on the application.
class QObject;

void installWheelGuard();
// The guard's decision for a wheel turned over `target` (true: the page scrolls).
bool wheelGuardPassesOn(const QObject *target);
