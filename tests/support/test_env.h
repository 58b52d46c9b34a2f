#pragma once
// Shared test fixtures: a fresh preferences store in a temporary folder and fake services.
#include "platform/services.h"
#include "util/secret_store.h"
#include "util/sp_util.h"

#include <QImage>
#include <QTemporaryDir>
#include <memory>

namespace testenv {

// Opens SpUtil over a preferences file in its own temporary folder with a memory secret store.
class PrefsFixture {
public:
    PrefsFixture();
    ~PrefsFixture();
    QString filePath() const;
    QByteArray fileText() const;
    // Reopens the store from the file, as a new run would.
    void reopen();
    std::shared_ptr<MemorySecretStore> secrets;

private:
    QTemporaryDir m_dir;
};

// The PNG file bytes of a picture.
QByteArray pngBytes(const QImage &image);

// Runs a task to completion on the current event loop.
template <class T> T wait(QCoro::Task<T> &&task) { return QCoro::waitFor(std::move(task)); }
inline void wait(QCoro::Task<void> &&task) { QCoro::waitFor(std::move(task)); }

} // namespace testenv
