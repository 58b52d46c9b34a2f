#include "util/startup_hooks.h"

#include "util/sp_util.h"

#include <QLocale>

StartupHooks &startupHooks() {
    static StartupHooks hooks{
        .initServerArea = [] {},
        .createCos = [] {},
        .loadSystemFont = [] {},
        .initLanguage = []() -> QCoro::Task<void> { co_return; },
        .initPrintFonts = [] {},
        .loadTradeList = [] {},
        .installRoutes = [] {},
        .firstScreen = nullptr,
        .languageCode = [] {
            return SpUtil::getString(QStringLiteral("currLanguage")).value_or(QLocale::system().name());
        },
        .applyTheme = nullptr,
        .reapplyLanguage = [] {},
    };
    return hooks;
}
