#pragma once
// The program's own libraries that only some screens and services need (the web view, camera
// and sounds, mail): loaded when one of them is first used, not at start, since every library
// linked is paid for by the loader at each start. A module is loaded by its full path in the
// program's own folder (<program folder>/../lib/quenlo-erp/<name>.so), never from the current
// directory or a search path a user could put a file in: it is code the program runs.
#include <QCoreApplication>
#include <QLibrary>
#include <QString>

namespace LoadedModule {

// The file of the named module; empty before the application object exists.
inline QString path(const char *name) {
    if (!QCoreApplication::instance())
        return {};
    const QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        return {};
    return dir + QStringLiteral("/../lib/quenlo-erp/") + QLatin1String(name) + QStringLiteral(".so");
}

// The module's function of that name, loading the module first; null when the module or the
// function is missing. A loaded module stays loaded until the process ends.
template <typename Function> Function function(const char *module, const char *name) {
    const QString file = path(module);
    if (file.isEmpty())
        return nullptr;
    QLibrary library(file);
    if (!library.load()) {
        qWarning("module %s: %s", module, qPrintable(library.errorString()));
        return nullptr;
    }
    return reinterpret_cast<Function>(library.resolve(name));
}

} // namespace LoadedModule
