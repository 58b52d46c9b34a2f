#include "platform/platform_services.h"
#include "platform/services.h"

#include <QUrl>

PlatformServices &PlatformServices::instance() {
    static PlatformServices registry;
    return registry;
}

void PlatformServices::Registrar::add(std::shared_ptr<PlatformService> service) {
    m_registry.registerService(std::move(service));
}

void PlatformServices::registerService(std::shared_ptr<PlatformService> service) {
    if (!service)
        return;
    for (auto &s : m_services) {
        if (s->key() == service->key()) {
            s = std::move(service);
            return;
        }
    }
    m_services.append(std::move(service));
}

QStringList PlatformServices::keys() const {
    QStringList out;
    for (const auto &s : m_services)
        out << s->key();
    return out;
}

void PlatformServices::clear() { m_services.clear(); }

bool dialTelephone(const QString &number) {
    const QString tel = number.trimmed();
    if (tel.isEmpty())
        return false;
    auto *launcher = platform<UrlLauncherService>();
    const QUrl url(QStringLiteral("tel:") + tel);
    return launcher && launcher->available() && launcher->canLaunch(url) && launcher->launch(url);
}
