#include "generated_plugin_registrant.h"

#include "ui/platform/desktop_services.h"
#include "platform/platform_services.h"

void RegisterGeneratedPlugins(PlatformServices &registry) {
    for (const QString &key : desktopServiceKeys()) {
        auto registrar = registry.registrarForPlugin(key);
        registrar.add(createDesktopService(key));
    }
}
