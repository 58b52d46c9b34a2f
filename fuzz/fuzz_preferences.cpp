// The preferences file as the program opens it at start-up, whatever a crash, a full disk or a
// hand edit left in it: opened with its part files and secrets handled, every key read by each
// typed reader, written back and opened again. A file that opens is read the same after the
// write; one that does not is set aside whole, and no secret is left in the file.
#include "fuzz_support.h"
#include "platform/json_file_preferences.h"
#include "util/secret_store.h"
#include "util/sp_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

namespace {
using Json = nlohmann::ordered_json;

[[noreturn]] void broken(const char *what, const QString &key = {}) {
    std::fprintf(stderr, "fuzz_preferences: %s %s\n", what, qPrintable(key));
    std::abort();
}

QString folder() { return fuzz::scratchPath(QStringLiteral("prefs")); }
QString filePath() { return folder() + QStringLiteral("/preferences.json"); }

void open() {
    SpUtil::reset();
    SpUtil::setBackend(std::make_shared<JsonFilePreferencesService>(filePath()));
    SpUtil::setSecretStore(std::make_shared<MemorySecretStore>());
    fuzz::wait(SpUtil::getInstance());
}

// What every reader gives for one key.
struct Read {
    std::optional<QString> text;
    std::optional<qint64> integer;
    double real = 0;
    bool flag = false;
    QStringList texts;
    std::optional<Json> object;
    std::optional<QList<Json>> objects;
    bool operator==(const Read &) const = default;
};

Read readKey(const QString &key) {
    Read r;
    r.text = SpUtil::getString(key);
    r.integer = SpUtil::getInt(key);
    r.real = SpUtil::getDouble(key, -1.5);
    r.flag = SpUtil::getBool(key, true);
    r.texts = SpUtil::getStringList(key);
    r.object = SpUtil::getObject(key);
    r.objects = SpUtil::getObjectList(key);
    return r;
}

QStringList leftBeside() {
    return QDir(folder()).entryList({QStringLiteral("preferences.json.*")}, QDir::Files | QDir::Hidden);
}
} // namespace

ERP_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
    const QByteArray input = fuzz::bytes(data, size);
    {
        QFile f(filePath());
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(input);
    }
    open();
    if (!SpUtil::isOpen())
        broken("the store did not open");

    // The keys as the file names them (the program reads them by name; every name is tried).
    const Json parsed = Json::parse(input.constData(), input.constData() + input.size(), nullptr, false);
    QStringList keys;
    if (parsed.is_object())
        for (auto it = parsed.begin(); it != parsed.end(); ++it)
            keys << QString::fromStdString(it.key());
    keys << QStringLiteral("windowPosition") << QStringLiteral("serverAreaKey") << QStringLiteral("accountList");
    QList<Read> before;
    for (const QString &key : keys)
        before << readKey(key);

    const QStringList aside = leftBeside();
    if (!aside.isEmpty()) {
        // Set aside whole, the bytes as they were.
        if (aside.size() != 1 || QFile::exists(filePath()))
            broken("a damaged file was not set aside once");
        QFile kept(folder() + QLatin1Char('/') + aside.first());
        if (!kept.open(QIODevice::ReadOnly) || kept.readAll() != input)
            broken("the file set aside is not the damaged file");
    }

    if (!SpUtil::flush())
        broken("the store could not be written");
    QFile written(filePath());
    if (!written.open(QIODevice::ReadOnly))
        broken("nothing written");
    const Json again = Json::parse(written.readAll(), nullptr, false);
    if (!again.is_object())
        broken("the written file does not read");
    for (auto it = again.begin(); it != again.end(); ++it)
        if (SpUtil::isSecretKey(QString::fromStdString(it.key())))
            broken("a secret stayed in the file:", QString::fromStdString(it.key()));
    if (const auto list = SpUtil::getObjectList(QStringLiteral("accountList")))
        for (const Json &entry : *list)
            if (entry.contains("password"))
                broken("a password stayed in the account list");

    open();
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (!SpUtil::isSecretKey(keys[i]) && keys[i] != QLatin1String("accountList") && !(readKey(keys[i]) == before[i]))
            broken("a value read otherwise after the write:", keys[i]);
    // The store this input opened is let go within it.
    SpUtil::reset();
    fuzz::settle();
    return 0;
}
