#include "model/config/owner_edit_state.h"

#include "model/common_model.h"
#include "model/partner/cust_label_model.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "model/config/shop_model.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/id_text.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"

namespace {
// The attribute values, loaded here so that a failed load is told apart from an empty one.
QCoro::Task<std::optional<QList<AttrPackageData>>> loadAttrPackage() {
    std::optional<QList<AttrPackageData>> result;
    SuccessCallback<AttrPackageEntity> onSuccess = [&result](const AttrPackageEntity &e, std::optional<qint64>) {
        result = e.data.value_or(QList<AttrPackageData>());
    };
    co_await DioUtils::requestNetwork<AttrPackageEntity>(Method::GET, QStringLiteral("base/attr/package"),
                                                         Json::object(), std::nullopt, onSuccess);
    co_return result;
}

QList<qint64> idsOf(const std::optional<QString> &text) {
    QList<qint64> ids;
    if (!text || text->isEmpty())
        return ids;
    for (const QString &part : text->split(QLatin1Char(',')))
        ids.append(strToInt(part));
    return ids;
}

QString joined(const QList<qint64> &ids) { return joinedIds(ids); }

QString joined(const QList<ScopeEntry> &entries) {
    QList<qint64> ids;
    for (const ScopeEntry &e : entries)
        ids.append(e.id);
    return joined(ids);
}

std::optional<bool> rightOf(const OwnerData &r, int i) {
    switch (i) {
    case 0: return r.modifyGoods;
    case 1: return r.modifyTp;
    case 2: return r.modifyTemplate;
    case 3: return r.excelImport;
    case 4: return r.excelExport;
    case 5: return r.viewCostPrice;
    case 6: return r.modifySalePrice;
    case 7: return r.receiptBill;
    case 8: return r.placeBill;
    case 9: return r.modifyBill;
    case 10: return r.deleteBill;
    default: return r.viewOtherBill;
    }
}

void setRight(OwnerSaveInfo &s, int i, bool v) {
    switch (i) {
    case 0: s.modifyGoods = v; break;
    case 1: s.modifyTp = v; break;
    case 2: s.modifyTemplate = v; break;
    case 3: s.excelImport = v; break;
    case 4: s.excelExport = v; break;
    case 5: s.viewCostPrice = v; break;
    case 6: s.modifySalePrice = v; break;
    case 7: s.receiptBill = v; break;
    case 8: s.placeBill = v; break;
    case 9: s.modifyBill = v; break;
    case 10: s.deleteBill = v; break;
    default: s.viewOtherBill = v; break;
    }
}

QCoro::Task<bool> confirm(const QString &text) {
    if (!DialogHooks::showConfirm)
        co_return false;
    ConfirmRequest ask{text};
    co_return co_await DialogHooks::showConfirm(std::move(ask));
}

QCoro::Task<void> showTipsText(const QString &text) {
    if (!DialogHooks::showTips)
        co_return;
    TipsRequest request{text};
    co_await DialogHooks::showTips(std::move(request));
}

bool coversAll(const QList<ScopeEntry> &chosen, qsizetype sourceSize) {
    if (chosen.isEmpty() || chosen.size() != sourceSize)
        return false;
    for (const ScopeEntry &e : chosen)
        if (!e.resolved)
            return false;
    return true;
}
} // namespace

OwnerEditSources OwnerEditSources::defaults() {
    OwnerEditSources s;
    s.shops = [] { return ShopModel::loadAll(); };
    s.attrs = [] { return loadAttrPackage(); };
    s.labels = []() -> QCoro::Task<std::optional<QList<LabelGroupData>>> {
        bool ok = false;
        QList<LabelGroupData> groups = co_await CustLabelModel::loadLabelGroupList(&ok);
        co_return ok ? std::optional(groups) : std::nullopt;
    };
    s.blocks = []() -> QCoro::Task<std::optional<QList<BlockData>>> {
        bool ok = false;
        QList<BlockData> blocks = co_await CommonModel::loadBlockList(&ok);
        co_return ok ? std::optional(blocks) : std::nullopt;
    };
    return s;
}

const std::array<OwnerRight, OwnerEditState::rightCount> &OwnerEditState::rightTable() {
    static const std::array<OwnerRight, rightCount> table = {{
        {"modify_goods", "删改商品", "可修改和删除货品资料"},
        {"modify_tp", "删改往来单位", "可修改和删除客户资料和供应商资料"},
        {"modify_template", "删改打印模板", "可修改和删除单据和标签打印模板"},
        {"excel_import", "Excel导入", "允许通过excel导入基础资料"},
        {"excel_export", "导出excel", "所有模块能通过excel导出资料"},
        {"view_cost_price", "成本查看权限", "无权限则所有涉及商品成本价显示为※"},
        {"modify_sale_price", "销售单改价", "默认是按商品价格跟踪取价，控制能否再修改"},
        {"receipt_bill", "单据收付款", "可在单据中进行收款付款"},
        {"place_bill", "单据下单入账", "可对单据中进行确认下单、出入库或入账操作"},
        {"modify_bill", "回溯单据", "可回溯单据流程，将单据改为草稿"},
        {"delete_bill", "删除单据", "可将单据删除"},
        {"view_other_bill", "查看修改他人单据", "可查看或修改其他制单人的单据"},
    }};
    return table;
}

QList<BlockData> OwnerEditState::defaultBlocks() {
    const std::pair<qint64, const char *> rows[] = {
        {101, "今日销售"}, {102, "常用模块"}, {105, "新手上路"}, {104, "软件学习"}, {103, "软件特色"}};
    QList<BlockData> blocks;
    qint64 sort = 0;
    for (const auto &[id, title] : rows) {
        BlockData b;
        b.id = id;
        b.rawTitle = QString::fromUtf8(title);
        b.title = tt(b.rawTitle);
        b.sortId = sort;
        b.index = sort++;
        blocks.append(b);
    }
    return blocks;
}

OwnerEditState::OwnerEditState(std::optional<OwnerData> record) : m_record(std::move(record)) {
    rights.fill(true);
    m_blocks = defaultBlocks();
}

void OwnerEditState::setLogin(bool on) {
    if (!isSys())
        m_login = on;
}

void OwnerEditState::setAdmin(bool on) {
    if (!isSys())
        m_admin = on;
}

std::optional<qint64> OwnerEditState::shopId() const {
    if (shopIndex >= 0 && shopIndex < shops.size())
        return shops[shopIndex].id;
    // The member's own shop was not among those loaded: keep it rather than move him.
    return m_record && m_record->id ? m_record->shopId : std::nullopt;
}

QString OwnerEditState::shopName() const {
    if (shopIndex >= 0 && shopIndex < shops.size())
        return shops[shopIndex].name;
    return m_record ? m_record->shopName.value_or(QString()) : QString();
}

QList<ScopeEntry> &OwnerEditState::scopeRef(OwnerScope kind) { return m_scopes[size_t(kind)]; }
const QList<ScopeEntry> &OwnerEditState::scope(OwnerScope kind) const { return m_scopes[size_t(kind)]; }

QList<ScopeEntry> OwnerEditState::scopeSource(OwnerScope kind) const {
    switch (kind) {
    case OwnerScope::Attr: return m_allAttrs;
    case OwnerScope::SplLabel:
    case OwnerScope::TpLabel: return m_allLabels;
    case OwnerScope::Whse: {
        QList<ScopeEntry> out;
        for (const WhseData &w : Firm::warehouseList)
            out.append({w.id.value_or(0), w.name});
        return out;
    }
    case OwnerScope::Shop: {
        QList<ScopeEntry> out;
        for (const ShopListData &s : shops)
            out.append({s.id.value_or(0), s.name});
        return out;
    }
    }
    return {};
}

QList<ScopeEntry> OwnerEditState::resolve(const std::optional<QString> &ids, const QList<ScopeEntry> &source) {
    QList<ScopeEntry> out;
    for (qint64 id : idsOf(ids)) {
        const auto it = std::find_if(source.begin(), source.end(), [id](const ScopeEntry &e) { return e.id == id; });
        out.append(it != source.end() ? *it : ScopeEntry{id, QString::number(id), false});
    }
    return out;
}

void OwnerEditState::applyScope(OwnerScope kind, QList<ScopeEntry> chosen) {
    QList<ScopeEntry> &target = scopeRef(kind);
    const qsizetype offered = chosen.size();
    for (const ScopeEntry &e : target)
        if (!e.resolved)
            chosen.append(e);
    target = (offered == scopeSource(kind).size() && offered > 0 && chosen.size() == offered) ? QList<ScopeEntry>()
                                                                                              : chosen;
}

void OwnerEditState::applyBlocks(QList<BlockData> chosen) { m_blocks = std::move(chosen); }

void OwnerEditState::applyModules(QList<ModuleData> chosen) { m_modules = std::move(chosen); }

QCoro::Task<void> OwnerEditState::load(OwnerEditSources sources) {
    // The page that owns this state may close while a list is on its way.
    const ScreenWork::Ticket self = m_work.alive();
    m_failed.clear();
    std::optional<QList<ShopListData>> shopList = co_await self(sources.shops());
    if (!self)
        co_return;
    if (shopList)
        shops = std::move(*shopList);
    else
        m_failed << tt(QStringLiteral("机构"));
    m_allAttrs.clear();
    std::optional<QList<AttrPackageData>> attrGroups = co_await self(sources.attrs());
    if (!self)
        co_return;
    if (const std::optional<QList<AttrPackageData>> &groups = attrGroups) {
        for (const AttrPackageData &g : *groups)
            for (const AttrPackageDataAttrList &a : g.attrList)
                m_allAttrs.append({a.id.value_or(0), a.name.value_or(QString())});
    } else {
        m_failed << tt(QStringLiteral("商品属性"));
    }
    m_allLabels.clear();
    std::optional<QList<LabelGroupData>> labelGroups = co_await self(sources.labels());
    if (!self)
        co_return;
    if (const std::optional<QList<LabelGroupData>> &groups = labelGroups) {
        for (const LabelGroupData &g : *groups)
            for (const LabelGroupDataLabelList &l : g.labelList)
                m_allLabels.append({l.id.value_or(0), l.name});
    } else {
        m_failed << tt(QStringLiteral("往来单位属性"));
    }
    m_allBlocks = Firm::blockList;
    if (m_allBlocks.isEmpty() && sources.blocks) {
        std::optional<QList<BlockData>> blocks = co_await self(sources.blocks());
        if (!self)
            co_return;
        if (blocks)
            m_allBlocks = std::move(*blocks);
    }

    if (m_record) {
        const OwnerData &r = *m_record;
        shopIndex = -1;
        for (qsizetype i = 0; i < shops.size(); ++i)
            if (shops[i].id && shops[i].id == r.shopId) {
                shopIndex = int(i);
                break;
            }
        name = r.name.value_or(QString());
        tel = r.tel.value_or(QString());
        code = r.code.value_or(QString());
        if (r.login.value_or(false)) {
            m_login = true;
            m_admin = r.admin.value_or(false);
            for (int i = 0; i < rightCount; ++i)
                rights[size_t(i)] = rightOf(r, i).value_or(false);
            m_blocks.clear();
            m_unresolvedBlocks.clear();
            for (qint64 id : idsOf(r.blockList)) {
                const auto it = std::find_if(m_allBlocks.begin(), m_allBlocks.end(),
                                             [id](const BlockData &b) { return b.id == id; });
                if (it != m_allBlocks.end())
                    m_blocks.append(*it);
                else
                    m_unresolvedBlocks.append(id);
            }
            m_modules.clear();
            m_unresolvedModules.clear();
            for (qint64 id : idsOf(r.moduleList)) {
                if (const ModuleData *m = Firm::moduleList.find(id))
                    m_modules.append(*m);
                else
                    m_unresolvedModules.append(id);
            }
            scopeRef(OwnerScope::Attr) = resolve(r.attrList, m_allAttrs);
            scopeRef(OwnerScope::TpLabel) = resolve(r.tpLabelList, m_allLabels);
            scopeRef(OwnerScope::SplLabel) = resolve(r.splLabelList, m_allLabels);
            scopeRef(OwnerScope::Whse) = resolve(r.whseList, scopeSource(OwnerScope::Whse));
            scopeRef(OwnerScope::Shop) = resolve(r.shopList, scopeSource(OwnerScope::Shop));
        }
    }
    m_loaded = true;
}

OwnerSaveInfo OwnerEditState::saveInfo() const {
    OwnerSaveInfo s;
    if (m_record) {
        s.id = m_record->id;
        s.userId = m_record->userId;
    }
    s.shopId = shopId();
    s.name = name;
    s.code = code;
    s.tel = tel;
    s.admin = m_admin;
    s.login = m_login;
    for (int i = 0; i < rightCount; ++i)
        setRight(s, i, rights[size_t(i)] || m_admin);
    QList<qint64> moduleIds;
    for (const ModuleData &m : m_modules)
        if (m.id)
            moduleIds.append(*m.id);
    s.moduleList = joined(moduleIds + m_unresolvedModules);
    QList<qint64> blockIds;
    for (const BlockData &b : m_blocks)
        if (b.id)
            blockIds.append(*b.id);
    s.blockList = joined(blockIds + m_unresolvedBlocks);
    s.attrList = joined(scope(OwnerScope::Attr));
    s.tpLabelList = joined(scope(OwnerScope::TpLabel));
    s.splLabelList = joined(scope(OwnerScope::SplLabel));
    s.whseList = joined(scope(OwnerScope::Whse));
    s.shopList = joined(scope(OwnerScope::Shop));
    return s;
}

QCoro::Task<bool> OwnerEditState::save() {
    // After every await: the page may have closed (its state is gone with it).
    const ScreenWork::Ticket self = m_work.alive();
    if (name.trimmed().isEmpty()) {
        Toast::show(tt(QStringLiteral("名称不能为空!")));
        co_return false;
    }
    if (m_login) {
        if (code.trimmed().isEmpty()) {
            Toast::show(tt(QStringLiteral("登录账号不能为空!")));
            co_return false;
        }
        if (!LoginModel::matchedTel(code) && !LoginModel::matchedEmail(code)) {
            co_await showTipsText(tt(QStringLiteral("员工登录账号必须输入正确的手机号或邮箱地址！因为需要接收系统验证码。")));
            co_return false;
        }
        if (isNew()) {
            const std::optional<SearchCodeData> found = co_await self(LoginModel::searchCode(code));
            if (!found)
                co_return false;
            if (found->id) {
                const QString text = ttArgs(QStringLiteral("员工登录账号【%s】在系统中已经注册，不能使用！"), QStringList(code));
                co_await showTipsText(text);
                co_return false;
            }
        }
        if (!m_admin && m_modules.isEmpty() && m_unresolvedModules.isEmpty()) {
            const ScreenWork::Answer<bool> go =
                co_await self(confirm(tt(QStringLiteral("没有给员工设定任何可用模块，确认保存吗？"))));
            if (!go.yes())
                co_return false;
        }
    }
    // A list that did not load would make unresolved choices look like "all".
    if (!m_failed.isEmpty()) {
        const QString text = ttArgs(QStringLiteral("%s没有加载成功，为免改变员工的权限范围，现在不能保存，请关闭后重新打开再试。"),
                                    QStringList(m_failed.join(QStringLiteral("、"))));
        co_await showTipsText(text);
        co_return false;
    }
    const std::optional<qint64> ownShop = shopId();
    if (!ownShop) {
        co_await showTipsText(tt(QStringLiteral("没有可选的机构，请先选择员工所属机构再保存。")));
        co_return false;
    }
    QList<ScopeEntry> &shopScope = scopeRef(OwnerScope::Shop);
    if (!shopScope.isEmpty() &&
        std::none_of(shopScope.begin(), shopScope.end(), [&](const ScopeEntry &e) { return e.id == *ownShop; })) {
        const QString text =
            ttArgs(QStringLiteral("员工所属机构【%s】将自动加入可查看的机构范围，确认继续保存吗？"), QStringList(shopName()));
        const ScreenWork::Answer<bool> go = co_await self(confirm(text));
        if (!go.yes())
            co_return false;
        const bool known = shopIndex >= 0 && shopIndex < shops.size();
        shopScope.append({*ownShop, shopName(), known});
        if (coversAll(shopScope, shops.size()))
            shopScope.clear();
    }
    const ScreenWork::Answer<bool> go = co_await self(confirm(tt(QStringLiteral("确认保存吗？"))));
    if (!go.yes())
        co_return false;
    // Known before the request: once the service took it, the session's own rights changed,
    // and they are reloaded even when the page has closed meanwhile.
    const bool own = m_record && m_record->userId && Firm::data.userId && *m_record->userId == *Firm::data.userId;
    Toast::show(tt(QStringLiteral("正在保存")), 10000);
    const bool ok = co_await OwnerModel::saveUserInfo(saveInfo());
    Toast::dismissAll();
    if (!ok)
        co_return false;
    if (own) {
        co_await Firm::loadFirmInfo();
        Firm::loadBillDefaultInfo();
        co_await Firm::loadModuleList();
    }
    co_return true;
}

Json ownerGridRow(const OwnerData &record) {
    Json row = recordToJson(record).value_or(Json::object());
    const bool login = record.login.value_or(false);
    if (!login)
        for (const OwnerRight &r : OwnerEditState::rightTable())
            row[r.key] = false;
    row["type"] = login ? tt(QStringLiteral("业务员+操作员")).toStdString() : tt(QStringLiteral("业务员")).toStdString();
    return row;
}
