#include "test_env.h"

#include "platform/json_file_preferences.h"

#include <QBuffer>
#include <QFile>

namespace testenv {

PrefsFixture::PrefsFixture() : secrets(std::make_shared<MemorySecretStore>()) { reopen(); }

PrefsFixture::~PrefsFixture() { SpUtil::reset(); }

QString PrefsFixture::filePath() const { return m_dir.filePath(QStringLiteral("preferences.json")); }

QByteArray PrefsFixture::fileText() const {
    QFile f(filePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void PrefsFixture::reopen() {
    if (SpUtil::isOpen())
        SpUtil::flush();
    SpUtil::reset();
    SpUtil::setBackend(std::make_shared<JsonFilePreferencesService>(filePath()));
    SpUtil::setSecretStore(secrets);
    wait(SpUtil::getInstance());
}

QByteArray pngBytes(const QImage &image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

} // namespace testenv
