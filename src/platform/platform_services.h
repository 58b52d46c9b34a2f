#pragma once
// Registry of the native services the host provides. Services are registered in the host's
// fixed order; the application reaches them only through their interfaces, so tests can
// register fakes in their place.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class PlatformService {
public:
    virtual ~PlatformService() = default;
    // The registration key: the service's class name as a text.
    virtual QString key() const = 0;
    // False for services this platform cannot provide; callers treat them as "no handler".
    virtual bool available() const { return true; }
};

class PlatformServices {
public:
    static PlatformServices &instance();

    // Hands out the slot under which one service registers itself.
    class Registrar {
    public:
        Registrar(PlatformServices &registry, QString key) : m_registry(registry), m_key(std::move(key)) {}
        const QString &key() const { return m_key; }
        void add(std::shared_ptr<PlatformService> service);

    private:
        PlatformServices &m_registry;
        QString m_key;
    };
    Registrar registrarForPlugin(const QString &key) { return Registrar(*this, key); }

    // Replaces a service of the same key in place (keeps its position), else appends.
    void registerService(std::shared_ptr<PlatformService> service);
    QStringList keys() const;
    void clear();

    template <class T> T *get() const {
        for (const auto &s : m_services)
            if (auto *t = dynamic_cast<T *>(s.get()))
                return t;
        return nullptr;
    }

private:
    QList<std::shared_ptr<PlatformService>> m_services;
};

template <class T> T *platform() { return PlatformServices::instance().get<T>(); }

// Dials a number through the URL launcher ("tel:" + the number, blanks around it dropped),
// only when the launcher says it can open such a link; false when nothing was opened.
bool dialTelephone(const QString &number);
