#include "platform/json_file_preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

JsonFilePreferencesService::JsonFilePreferencesService(QString filePath) : m_path(std::move(filePath)) {
    if (m_path.isEmpty())
        m_path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                 + QStringLiteral("/preferences.json");
}

bool JsonFilePreferencesService::open() {
    const QFileInfo fi(m_path);
    if (!QDir().mkpath(fi.absolutePath())) {
        qWarning("preferences: cannot create %s", qPrintable(fi.absolutePath()));
        return false;
    }
    // A write cut short (the program ended before it was put in place) leaves its part file.
    static const QRegularExpression part(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QDir dir = fi.absoluteDir();
    for (const QString &name : dir.entryList({fi.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden))
        if (part.match(name.mid(fi.fileName().size())).hasMatch())
            QFile::remove(dir.filePath(name));
    return true;
}

std::optional<QByteArray> JsonFilePreferencesService::load() {
    QFile f(m_path);
    if (!f.exists())
        return QByteArray();
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("preferences: cannot read %s", qPrintable(m_path));
        return std::nullopt;
    }
    return f.readAll();
}

bool JsonFilePreferencesService::keepAside() {
    // A damaged file of the same second already set aside keeps its place: this one takes a
    // number after the time.
    const QString stem =
        m_path + QStringLiteral(".bad-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString backup = stem;
    for (int n = 2; QFileInfo::exists(backup) && n < 1000; ++n)
        backup = stem + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(m_path, backup)) {
        qWarning("preferences: cannot move the bad file aside to %s", qPrintable(backup));
        return false;
    }
    qWarning("preferences: the file could not be read; kept as %s, starting with defaults", qPrintable(backup));
    return true;
}

bool JsonFilePreferencesService::save(const QByteArray &image) {
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(image) != image.size() || !f.commit()) {
        qWarning("preferences: write of %s failed: %s", qPrintable(m_path), qPrintable(f.errorString()));
        return false;
    }
    return true;
}

QString JsonFilePreferencesService::writeBeside(const QString &path, const QByteArray &image, QString *error) {
    QTemporaryFile f(path + QStringLiteral(".XXXXXX"));
    f.setAutoRemove(false);
    if (!f.open()) {
        *error = f.errorString();
        return {};
    }
    bool ok = f.write(image) == image.size() && f.flush();
#ifdef Q_OS_UNIX
    // On disk before it replaces the old file, as a commit of QSaveFile is: a power cut leaves
    // the one or the other, never an empty file.
    ok = ok && ::fsync(f.handle()) == 0;
#endif
    if (!ok)
        *error = f.errorString();
    f.close();
    if (!ok) {
        f.remove();
        return {};
    }
    return f.fileName();
}

bool JsonFilePreferencesService::putInPlace(const QString &written, const QString &path, QString *error) {
    std::error_code failed;
    std::filesystem::rename(std::filesystem::path(written.toStdU16String()), std::filesystem::path(path.toStdU16String()), failed);
    if (!failed)
        return true;
    *error = QString::fromStdString(failed.message());
    QFile::remove(written);
    return false;
}
