// The pickers of the system settings page: partners, warehouse, unit, time zone, currency
// and goods class, each changing only the working copy (the class also the session's default).
#include "pages/config/sys_config_page.h"

#include "model/config/firm.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_item.h"
#include "widgets/list/class_sheet.h"

#include <QPointer>

using Json = nlohmann::ordered_json;

namespace {

// A record's value as the rows show it: texts as they are, other values written out.
QString text(const Json &row, const char *key) {
    const auto it = row.find(key);
    if (it == row.end() || it->is_null())
        return QString();
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

std::optional<qint64> idOf(const Json &row) {
    const auto it = row.find("id");
    return it != row.end() && it->is_number_integer() ? std::optional<qint64>(it->get<qint64>()) : std::nullopt;
}

} // namespace

QCoro::Task<std::optional<Json>> SysConfigPage::pick(const char *title, const char *path, std::optional<Json> params,
                                                     int pageSize, const char *recentKey, const char *first,
                                                     const char *second) {
    if (!DialogHooks::pickRecord)
        co_return std::nullopt;
    RecordPickRequest r;
    r.title = tt(title);
    r.apiPath = QString::fromLatin1(path);
    r.params = std::move(params);
    r.pageSize = pageSize;
    r.recentKey = QString::fromLatin1(recentKey);
    r.rowText = [first, second](const Json &row, const QString &) { return text(row, first) + text(row, second); };
    co_return co_await DialogHooks::pickRecord(r);
}

QCoro::Task<void> SysConfigPage::pickCustomer() {
    const ScreenWork::Ticket self = InfoPageState::work().alive();
    Json type = Json::object();
    type["type"] = "1";
    const auto row = co_await self(pick("客户列表", "base/tp/list", std::move(type), 30, "SearchCustomer", "tel", "name"));
    if (!row)
        co_return;
    m_work.custName = text(*row, "name");
    m_work.custId = idOf(*row);
    redraw();
}

QCoro::Task<void> SysConfigPage::pickSupplier() {
    const ScreenWork::Ticket self = InfoPageState::work().alive();
    Json type = Json::object();
    type["type"] = "0";
    const auto row = co_await self(pick("供应商列表", "base/tp/list", std::move(type), 30, "SearchSupplier", "tel", "name"));
    if (!row)
        co_return;
    m_work.splName = text(*row, "name");
    m_work.splId = idOf(*row);
    redraw();
}

QCoro::Task<void> SysConfigPage::pickWarehouse() {
    const ScreenWork::Ticket self = InfoPageState::work().alive();
    const auto row = co_await self(pick("仓库列表", "base/warehouse/list", std::nullopt, 30, "SearchWarehouse", "code", "name"));
    if (!row)
        co_return;
    m_work.whseName = text(*row, "name");
    m_work.whseId = idOf(*row);
    redraw();
}

QCoro::Task<void> SysConfigPage::pickUnit() {
    if (!DialogHooks::pickRecord)
        co_return;
    const ScreenWork::Ticket self = InfoPageState::work().alive();
    RecordPickRequest r;
    r.title = tt("单位列表");
    r.apiPath = QStringLiteral("base/unit/list");
    r.pageSize = 20;
    r.recentKey = QStringLiteral("SearchUnit");
    r.rowText = [](const Json &row, const QString &) {
        const qint64 type = row.value("unit_type", Json(0)).is_number_integer() ? row["unit_type"].get<qint64>() : 0;
        QString out = QStringLiteral("┋") + text(row, "name") + QStringLiteral("┋\n‡") + UnitType::getTypeName(type);
        if (type > 0)
            out += QStringLiteral("  ") + text(row, "spec_names");
        return out + QStringLiteral("‡");
    };
    const auto row = co_await self(DialogHooks::pickRecord(r));
    if (!row)
        co_return;
    m_work.unitName = text(*row, "name");
    m_work.unitId = idOf(*row);
    redraw();
}

QCoro::Task<void> SysConfigPage::pickTimeZone() {
    if (!DialogHooks::pickRecord)
        co_return;
    const ScreenWork::Ticket self = InfoPageState::work().alive();
    RecordPickRequest r;
    r.apiPath = QStringLiteral("sys/firm/time_zone");
    r.hintText = tt("输入地区城市名查找");
    r.pageSize = 1000;
    r.recentKey = QStringLiteral("searchTimeZone");
    r.rowText = [](const Json &row, const QString &) {
        return Language::trans(text(row, "name")) + QStringLiteral("，") + text(row, "code");
    };
    const auto row = co_await self(DialogHooks::pickRecord(r));
    if (!row || !row->contains("utc") || !(*row)["utc"].is_number())
        co_return;
    m_work.utc = (*row)["utc"].get<double>();
    redraw();
}

QCoro::Task<void> SysConfigPage::pickCurrency() {
    if (!DialogHooks::pickRecord)
        co_return;
    const ScreenWork::Ticket self = InfoPageState::work().alive();
    RecordPickRequest r;
    r.title = tt("货币列表");
    r.apiPath = QStringLiteral("sys/firm/currency/list");
    r.pageSize = 100;
    r.recentKey = QStringLiteral("searchCurrency");
    r.rowText = [](const Json &row, const QString &) {
        return row.value("id", Json(-1)) == Json(0) ? text(row, "name")
                                                    : text(row, "code") + QStringLiteral("  ") + text(row, "name");
    };
    // A row is not taken whole: its code and its name are two buttons, each giving its own
    // text; the custom entry is one button that answers the row, and the symbol is typed.
    r.rowChoices = [](const Json &row) {
        QList<std::pair<QString, Json>> out;
        if (row.value("id", Json(-1)) == Json(0)) {
            out.append({text(row, "name"), row});
            return out;
        }
        for (const char *key : {"code", "name"})
            if (const QString t = text(row, key); !t.isEmpty())
                out.append({t, Json(t.toStdString())});
        return out;
    };
    const auto row = co_await self(DialogHooks::pickRecord(r));
    if (!row)
        co_return;
    if (row->is_string()) {
        m_work.currency = QString::fromStdString(row->get<std::string>());
    } else if (!row->is_object()) {
        co_return;
    } else if (row->value("id", Json(-1)) == Json(0)) {
        // The custom entry: the symbol is typed.
        if (!DialogHooks::showInput)
            co_return;
        InputRequest in;
        in.title = tt("请输入货币符号");
        in.maxLength = 50;
        const auto typed = co_await self(DialogHooks::showInput(in));
        if (!self)
            co_return;
        if (typed)
            m_work.currency = *typed;
    } else {
        // A whole record (a recent one): its symbol.
        const QString symbol = text(*row, "name");
        m_work.currency = symbol.isEmpty() ? text(*row, "code") : symbol;
    }
    redraw();
}

QCoro::Task<void> SysConfigPage::pickGoodsClass() {
    const ScreenWork::Ticket self = InfoPageState::work().alive();
    const ClassSheetStyle classStyle{};
    const std::optional<GoodsClassData> chosen = co_await self(showClassSheet(this, Firm::defaultGoodsClass, classStyle));
    if (!chosen || !SysConfigModel::applyDefaultGoodsClass(*chosen))
        co_return;
    m_work.className = chosen->name;
    m_work.classId = chosen->id;
    redraw();
}
