#pragma once
// The one place where the program's units are connected, in a fixed order: the core first,
// then what the screens install into it (dialogs, toasts, the request outcomes, routes, the
// first screen). The program's main calls it before appMain; widget tests at their start.
void wireApplication();
