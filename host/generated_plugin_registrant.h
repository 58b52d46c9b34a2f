#pragma once
class PlatformServices;

// Registers the native services with the registry, in the host's fixed order.
void RegisterGeneratedPlugins(PlatformServices &registry);
