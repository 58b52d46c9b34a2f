#pragma once
// Connects the core's units to each other: the request road to the session, the start-up
// steps of regions, languages and the trade list. Called once by wireApplication (and by
// tests that need the core wired); calling it again wires the same.
void wireCore();
