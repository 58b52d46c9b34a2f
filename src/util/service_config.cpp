#include "util/service_config.h"

#include "util/app_config.h"

#include <QDir>

namespace {
constexpr qint64 kDefaultMaxAnswerBytes = 64 * 1024 * 1024;

// A key that must be a text of exactly `length` bytes (0: any non-empty text).
QString keyProblem(const char *key, int length) {
    const QString value = AppConfig::string(key);
    if (value.isEmpty())
        return QString::fromLatin1(key);
    if (length > 0 && value.toUtf8().size() != length)
        return QStringLiteral("%1（应为 %2 个字符）").arg(QString::fromLatin1(key)).arg(length);
    return QString();
}
} // namespace

QString ServiceConfig::signKey() { return AppConfig::string("signKey"); }
QString ServiceConfig::aesKey() { return AppConfig::string("aesKey"); }
QString ServiceConfig::aesIv() { return AppConfig::string("aesIv"); }
QString ServiceConfig::demoFirmCode() { return AppConfig::string("demoFirmCode"); }
QString ServiceConfig::shareKey() { return AppConfig::string("shareKey"); }

qint64 ServiceConfig::maxAnswerBytes() {
    const qint64 n = AppConfig::integer("maxAnswerBytes", kDefaultMaxAnswerBytes);
    return n > 0 ? n : kDefaultMaxAnswerBytes;
}

QStringList ServiceConfig::areaKeys() { return {QStringLiteral("china"), QStringLiteral("sgp"), QStringLiteral("us")}; }

QString ServiceConfig::areaValue(const QString &areaKey, const char *field) {
    const QByteArray name = QByteArrayLiteral("area.") + areaKey.toUtf8() + '.' + field;
    if (QByteArray(field) == "mallUrl")
        return AppConfig::string(name.constData(), areaValue(areaKey, "apiUrl") + QStringLiteral("mall/"));
    return AppConfig::string(name.constData());
}

QString ServiceConfig::startupProblem() {
    const QStringList fileProblems = AppConfig::problems();
    if (!fileProblems.isEmpty())
        return fileProblems.join(QLatin1Char('\n'));
    QStringList missing;
    static const std::pair<const char *, int> keys[] = {{"signKey", 0}, {"aesKey", 16}, {"aesIv", 16}, {"shareKey", 0}};
    for (const auto &[key, length] : keys)
        if (const QString p = keyProblem(key, length); !p.isEmpty())
            missing << p;
    for (const QString &area : areaKeys())
        for (const char *field : {"apiUrl", "imageHost", "storeUrl"})
            if (areaValue(area, field).isEmpty())
                missing << QStringLiteral("area.%1.%2").arg(area, QString::fromLatin1(field));
    if (missing.isEmpty())
        return QString();
    QStringList shown;
    for (const QString &f : AppConfig::files())
        shown << QDir::toNativeSeparators(f);
    return QStringLiteral("服务设置文件（%1）缺少或写错了这些设置：%2").arg(shown.join(QStringLiteral("、")),
                                                                  missing.join(QStringLiteral("、")));
}
