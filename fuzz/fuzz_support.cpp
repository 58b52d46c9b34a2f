#include "fuzz_support.h"

#include "model/core_wiring.h"
#include "platform/json_file_preferences.h"
#include "util/secret_store.h"
#include "util/sp_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {
QTemporaryDir *scratch = nullptr;

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

void start(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Several targets write a file per input: in memory when the machine has a tmpfs, so the
    // disk is not what is measured.
    const QString shm = QStringLiteral("/dev/shm");
    scratch = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? new QTemporaryDir(shm + QStringLiteral("/erp-fuzz-XXXXXX"))
                                                                    : new QTemporaryDir();
    if (!scratch->isValid())
        std::abort();
    qputenv("HOME", scratch->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch->filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", scratch->filePath(QStringLiteral("cache")).toUtf8());
    new QGuiApplication(*argc, *argv); // the targets draw text and pictures
    if (!std::getenv("ERP_FUZZ_LOG"))
        qInstallMessageHandler(quiet);
    wireCore();
    SpUtil::setBackend(std::make_shared<JsonFilePreferencesService>(scratch->filePath(QStringLiteral("preferences.json"))));
    SpUtil::setSecretStore(std::make_shared<MemorySecretStore>());
    wait(SpUtil::getInstance());
}

QString scratchPath(const QString &name) { return scratch->filePath(name); }

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace fuzz
