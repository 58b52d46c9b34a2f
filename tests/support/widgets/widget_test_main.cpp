// Builds the widget tests' precompiled header once for all of them.
#include "widget_test_main.h"
