#include "model/core_wiring.h"

#include "model/base_field.h"
#include "entity/bill/bill_goods_entity.h"
#include "model/common_model.h"
#include "model/config/firm.h"
#include "model/print/print_cell.h"
#include "model/home/home_block_sheet.h"
#include "network/session_hooks.h"
#include "util/language.h"
#include "util/server_area.h"
#include "util/startup_hooks.h"
#include "util/sys_email.h"

void wireCore() {
    // The request road reads the session's token and ids; a token refresh writes it back.
    SessionHooks &session = sessionHooks();
    session.accessToken = [] { return Firm::data.token ? Firm::data.token->token : std::nullopt; };
    session.setAccessToken = [](const QString &token) {
        if (Firm::data.token)
            Firm::data.token->token = token;
    };
    // After a refused refresh: the session's token and data go, and its loads stop.
    session.endSession = [] { Firm::reset(); };
    session.firmId = [] { return Firm::data.firmId; };
    session.ownerId = [] { return Firm::data.ownerId; };

    StartupHooks &startup = startupHooks();
    startup.initServerArea = [] { ServerArea::init(); };
    startup.initLanguage = []() -> QCoro::Task<void> {
        co_await Language::init();
        co_await Language::changeLan();
        // The frame starts with simplified Chinese when no switch succeeded.
        if (!Language::frameLocale())
            Language::setFrameLocale(Language::fallbackLocale());
        // The print settings' defaults depend on the language; read once for every screen.
        PrintSettings::load();
    };
    startup.languageCode = [] { return Language::currLan().code; };
    startup.reapplyLanguage = [] { Language::changeLan(); };
    startup.loadTradeList = [] { Firm::loadTradeList(); };

    // Read at each use, so a new sign-in or a saved mailbox takes effect at once.
    SysEmail::firmSettings = [] { return SysEmail::settingsOf(Firm::data); };
    setBatchGoodsFlowSource([]() -> std::optional<qint64> {
        return Firm::config ? Firm::config->batchGoodsFlow : std::nullopt;
    });

    Language::retranslateFirm = [] {
        Firm::retranslate();
        BaseField::transFieldTitle();
    };
    // The compact home page lists the blocks the column lists.
    HomeBlockSheet::loadBlockList = [] { return CommonModel::loadBlockList(); };
}
