#include "forms/mall/promote_list_form.h"

#include "entity/mall/share_list_entity.h"
#include "forms/base/base_list_form.h"
#include "nav/form_routes.h"
#include "model/mall/mall_model.h"
#include "model/mall/mall_promote_edit.h"
#include "pages/base/goods/goods_share_page.h"
#include "pages/mall/promote/coupon_info_page.h"
#include "pages/mall/promote/limit_info_page.h"
#include "pages/mall/promote/reach_info_page.h"
#include "pages/mall/promote/special_info_page.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace promotelist {
using Json = nlohmann::ordered_json;
using Formatter = std::function<QVariant(const LatticeCell &)>;

LatticeColumnPtr column(const char *key, const char *title, LatticeColumnTypePtr type, double width,
                        Formatter formatter = {}, bool print = true) {
    LatticeColumnOptions o;
    o.width = width;
    o.print = print;
    if (formatter) {
        o.formatter = std::move(formatter);
        o.skipCalc = true;
    }
    return LatticeColumn::create(QString::fromLatin1(key), tt(title), std::move(type), o);
}

Json cellJson(const LatticeCell &c) {
    const QVariant v = c.value();
    if (!v.isValid() || v.isNull())
        return Json();
    if (v.typeId() == QMetaType::Bool)
        return Json(v.toBool());
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Json(v.toDouble());
    // Cells may hold numbers as their text; the formatters read them as numbers.
    const QString text = v.toString();
    bool ok = false;
    if (const qint64 n = text.toLongLong(&ok); ok)
        return Json(n);
    if (const double d = text.toDouble(&ok); ok)
        return Json(d);
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return Json(text == QLatin1String("true"));
    return Json(text.toStdString());
}

Formatter scopeText() {
    return [](const LatticeCell &c) -> QVariant { return PromoteText::goodsScope(cellJson(c)); };
}
Formatter statusText() {
    return [](const LatticeCell &c) -> QVariant { return PromoteText::status(cellJson(c)); };
}
Formatter repeatText() {
    return [](const LatticeCell &c) -> QVariant {
        const Json row = gridRowMap(*c.row());
        return PromoteText::repeat(row.value("repeat_type", Json()), row.value("repeat_days", Json()));
    };
}

std::optional<qint64> rowId(const Json &map) {
    const Json id = map.value("id", Json());
    if (id.is_number_integer())
        return id.get<qint64>();
    return std::nullopt;
}

} // namespace promotelist

// ---- the shared frame --------------------------------------------------------------------

PromoteListForm::PromoteListForm(QWidget *parent) : BaseListForm(parent) {}

void PromoteListForm::build(Setup setup) {
    setObjectName(setup.objectName);
    m_deletes = setup.withDelete;
    auto *col = new QVBoxLayout(this);
    QHBoxLayout *bar = addToolRow(col, setup.moduleId);
    if (setup.filter)
        bar->addWidget(setup.filter);
    m_controller = new FormGridController(this);
    addExportPrint(bar, m_controller, setup.title);
    if (setup.withAdd)
        addAddButton(bar, QStringLiteral("add"), [this] { addRecord(); });

    FormGridParams gp = listGrid(m_controller, std::move(setup.columns), setup.gridKey, kPageSize);
    if (setup.withDelete) {
        addRowCommands(gp);
    } else {
        gp.actionColumns = {ActionColumn::number};
        gp.onRowDoubleTap = [this](const LatticeRowPtr &row, int) { modifyRow(row); };
    }
    gp.loadGridData = [load = setup.load](int page, int size, std::optional<QString>,
                                          std::optional<bool>) -> QCoro::Task<QList<Json>> {
        co_return co_await load(page, size);
    };
    m_grid = new FormGrid(std::move(gp), this);
    col->addWidget(m_grid, 1);
}

QCoro::Task<std::optional<qint64>> PromoteListForm::confirmDelete(LatticeRowPtr row) {
    if (!row)
        co_return std::nullopt;
    const Json map = gridRowMap(*row);
    const Json name = map.value("name", Json());
    const ScreenWork::Ticket self = work().alive();
    const QString question =
        ttArgs(QStringLiteral("确认删除%s吗?"), {name.is_string() ? QString::fromStdString(name.get<std::string>()) : QString()});
    if (!(co_await self(askDelete(question))).yes())
        co_return std::nullopt;
    co_return promotelist::rowId(map);
}

QCoro::Task<void> PromoteListForm::deleteRow(LatticeRowPtr row) {
    if (!m_deletes)
        co_return;
    // A second press while this one runs (its question open or its request out) does nothing.
    auto busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<qint64> id = co_await self(confirmDelete(row));
    if (!id)
        co_return;
    if ((co_await self(sendDelete(id))).yes())
        deleted(row);
}

// ---- the family --------------------------------------------------------------------------

PromoteFamilyListForm::PromoteFamilyListForm(Kind kind, QWidget *parent) : PromoteListForm(parent), m_kind(kind) {
    using namespace promotelist;
    Setup s;
    s.withAdd = true;
    s.withDelete = true;
    const auto dates = [](double beginWidth) {
        return std::vector<LatticeColumnPtr>{
            column("begin_date", "开始日期", LatticeColumnType::date(), beginWidth),
            column("end_date", "结束日期", LatticeColumnType::date(), beginWidth)};
    };
    const auto windowCols = [] {
        return std::vector<LatticeColumnPtr>{
            column("day_begin_time", "开始时间", LatticeColumnType::time(), 90),
            column("day_end_time", "结束时间", LatticeColumnType::time(), 90),
            column("repeat_type", "循环方式", LatticeColumnType::text(), 260, repeatText())};
    };
    std::vector<LatticeColumnPtr> cols{column("name", "方案名称", LatticeColumnType::text(), 120)};
    const auto append = [&cols](const std::vector<LatticeColumnPtr> &more) { cols.insert(cols.end(), more.begin(), more.end()); };
    static const struct {
        const char *objectName;
        qint64 moduleId;
        const char *gridKey;
        const char *title;
    } kinds[] = {{"LimitListForm", LimitListForm::kModuleId, "limit_list_form", "限时折扣方案"},
                 {"ReachListForm", ReachListForm::kModuleId, "reach_list_form", "满额促销方案"},
                 {"SpecialListForm", SpecialListForm::kModuleId, "special_list_form", "特价促销方案"}};
    const auto &named = kinds[static_cast<int>(kind)];
    s.objectName = QString::fromLatin1(named.objectName);
    s.moduleId = named.moduleId;
    s.gridKey = QString::fromLatin1(named.gridKey);
    s.title = QString::fromUtf8(named.title);
    switch (kind) {
    case Kind::limit:
        append(dates(90));
        append(windowCols());
        cols.push_back(column("select_goods_type", "货品范围", LatticeColumnType::text(), 100, scopeText()));
        cols.push_back(column("status", "状态", LatticeColumnType::text(), 80, statusText(), false));
        cols.push_back(column("create_time", "创建时间", LatticeColumnType::dateTime(), 160));
        s.load = [](int page, int size) -> QCoro::Task<QList<Json>> {
            co_return recordRows(co_await MallModel::getLimitList(page, size));
        };
        break;
    case Kind::reach:
        append(dates(140));
        cols.push_back(column("select_goods_type", "货品范围", LatticeColumnType::text(), 100, scopeText()));
        cols.push_back(column("repeat_other_promote", "促销叠加", LatticeColumnType::text(), 80,
                              [](const LatticeCell &c) -> QVariant { return PromoteText::yesNo(cellJson(c)); }));
        cols.push_back(column("status", "状态", LatticeColumnType::text(), 80, statusText(), true));
        cols.push_back(column("create_time", "创建时间", LatticeColumnType::dateTime(), 130));
        s.load = [](int page, int size) -> QCoro::Task<QList<Json>> {
            co_return recordRows(co_await MallModel::getReachList(page, size));
        };
        break;
    case Kind::special:
        append(dates(90));
        append(windowCols());
        cols.push_back(column("status", "状态", LatticeColumnType::text(), 80, statusText(), false));
        cols.push_back(column("create_time", "创建时间", LatticeColumnType::dateTime(), 130));
        s.load = [](int page, int size) -> QCoro::Task<QList<Json>> {
            co_return recordRows(co_await MallModel::getSpecialList(page, size));
        };
        break;
    }
    s.columns = std::move(cols);
    build(std::move(s));
}

QCoro::Task<std::optional<PromoteListForm::Json>> PromoteFamilyListForm::openEditor(std::optional<qint64> id) {
    QWidget *page = nullptr;
    switch (m_kind) {
    case Kind::limit:
        page = new LimitInfoPage(id);
        break;
    case Kind::reach:
        page = new ReachInfoPage(id);
        break;
    case Kind::special:
        page = new SpecialInfoPage(id);
        break;
    }
    const QVariant r = co_await Routes::inst().to(page);
    if (r.metaType() == QMetaType::fromType<LimitInfoData>())
        co_return recordToJson(r.value<LimitInfoData>());
    if (r.metaType() == QMetaType::fromType<ReachInfoData>())
        co_return recordToJson(r.value<ReachInfoData>());
    if (r.metaType() == QMetaType::fromType<SpecialInfoData>())
        co_return recordToJson(r.value<SpecialInfoData>());
    co_return std::nullopt;
}

QCoro::Task<void> PromoteFamilyListForm::addRecord() {
    const ScreenWork::Ticket self = work().alive();
    const auto saved = co_await self(openEditor(std::nullopt));
    if (!saved)
        co_return;
    if (co_await self(controller()->buildGridData(true)))
        grid()->setFocus();
}

QCoro::Task<void> PromoteFamilyListForm::modifyRow(LatticeRowPtr row) {
    if (!row)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const auto saved = co_await self(openEditor(promotelist::rowId(gridRowMap(*row))));
    if (saved)
        controller()->updateRow(*saved, row);
}

QCoro::Task<bool> PromoteFamilyListForm::sendDelete(std::optional<qint64> id) {
    // In the order of Kind.
    static constexpr QCoro::Task<bool> (*kDeletes[])(std::optional<qint64>) = {
        &MallModel::deleteLimit, &MallModel::deleteReach, &MallModel::deleteSpecial};
    return kDeletes[static_cast<int>(m_kind)](id);
}

void PromoteFamilyListForm::deleted(const LatticeRowPtr &row) { controller()->deleteRow({row}); }

LimitListForm::LimitListForm(QWidget *parent) : PromoteFamilyListForm(Kind::limit, parent) {}
ReachListForm::ReachListForm(QWidget *parent) : PromoteFamilyListForm(Kind::reach, parent) {}
SpecialListForm::SpecialListForm(QWidget *parent) : PromoteFamilyListForm(Kind::special, parent) {}

// ---- coupons -----------------------------------------------------------------------------

CouponListForm::CouponListForm(QWidget *parent) : PromoteListForm(parent) {
    using namespace promotelist;
    const auto money = [](const LatticeCell &c) -> QVariant {
        const Json v = cellJson(c);
        const double d = v.is_number() ? v.get<double>() : 0;
        return d == 0 ? QString() : PromoteMoney::show(d, PromoteMoney::totalDecimals());
    };
    Setup s;
    s.objectName = QStringLiteral("CouponListForm");
    s.moduleId = kModuleId;
    s.gridKey = QStringLiteral("coupon_list_form");
    s.title = QStringLiteral("优惠券资料");
    s.columns = {column("name", "优惠券", LatticeColumnType::text(), 140),
                 column("begin_date", "有效期始", LatticeColumnType::text(), 90),
                 column("end_date", "有效期止", LatticeColumnType::text(), 90),
                 column("expire", "过期", LatticeColumnType::text(), 90,
                        [](const LatticeCell &c) -> QVariant { return PromoteText::expired(cellJson(c)); }),
                 column("reach", "满多少元", LatticeColumnType::text(), 90, money),
                 column("reduce", "抵扣元", LatticeColumnType::text(), 90, money),
                 column("tp_limit", "每人限领张", LatticeColumnType::intType(), 90),
                 column("grant_count", "发放张数", LatticeColumnType::intType(), 90),
                 column("tp_count", "已领张数", LatticeColumnType::intType(), 90),
                 column("stock", "剩余张数", LatticeColumnType::intType(true), 90)};
    const ScreenWork::Ticket self = work().alive();
    s.load = [self, this](int page, int size) -> QCoro::Task<QList<Json>> {
        const qint64 status = self ? this->m_status : 2;
        const QList<CouponListData> list = co_await MallModel::getCouponList(page, size, status);
        QList<Json> out;
        for (const CouponListData &c : list)
            out << PromoteText::couponRow(c);
        co_return out;
    };
    auto *filter = new QWidget;
    auto *fl = new QHBoxLayout(filter);
    fl->setContentsMargins(0, 0, 10, 0);
    fl->addWidget(new QLabel(tt("类型") + QStringLiteral("：")));
    CheckBoxListParams cp;
    cp.labels = {tt("已过期"), tt("有效券"), tt("全部")};
    cp.selectedIndex = 2;
    cp.onChanged = [this](const QList<int> &chosen) {
        if (!chosen.isEmpty())
            chooseStatus(chosen.first());
    };
    m_filter = new CheckBoxList(cp);
    m_filter->setObjectName(QStringLiteral("couponStatus"));
    fl->addWidget(m_filter);
    s.filter = filter;
    build(std::move(s));
}

void CouponListForm::chooseStatus(qint64 status) {
    m_status = status;
    reload();
}

QCoro::Task<void> CouponListForm::addRecord() {
    CouponListData fresh;
    fresh.stock = 0;
    fresh.tpCount = 0;
    fresh.tpList = QString();
    fresh.selectGoodsType = 0;
    const ScreenWork::Ticket self = work().alive();
    const auto r = co_await self(Routes::inst().to(new CouponInfoPage(fresh)));
    if (r.held() && r.answer().typeId() == QMetaType::Bool && r.answer().toBool())
        reload();
}

QCoro::Task<void> CouponListForm::modifyRow(LatticeRowPtr row) {
    const std::optional<CouponListData> coupon = rowRecord<CouponListData>(row);
    if (!coupon)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const auto r = co_await self(Routes::inst().to(new CouponInfoPage(*coupon)));
    if (r.held() && r.answer().typeId() == QMetaType::Bool && r.answer().toBool())
        reload();
}

QCoro::Task<bool> CouponListForm::sendDelete(std::optional<qint64> id) { return MallModel::deleteCoupon(id); }

// ---- shares ------------------------------------------------------------------------------

ShareListForm::ShareListForm(QWidget *parent) : PromoteListForm(parent) {
    using namespace promotelist;
    Setup s;
    s.objectName = QStringLiteral("ShareListForm");
    s.moduleId = kModuleId;
    s.gridKey = QStringLiteral("share_list_form");
    s.title = QStringLiteral("分享历史");
    s.withAdd = false;
    s.withDelete = false;
    auto code = column("code_image", "码", LatticeColumnType::image(), 35, {}, false);
    code->enableSorting = false;
    s.columns = {code,
                 column("create_time", "分享时间", LatticeColumnType::dateTime(), 140),
                 column("owner_name", "分享人", LatticeColumnType::text(), 90),
                 column("share_type", "分享类型", LatticeColumnType::text(), 120,
                        [](const LatticeCell &c) -> QVariant {
                            const Json v = cellJson(c);
                            return tt(shareTypeText(v.is_number() ? qint64(v.get<double>()) : -1));
                        }),
                 column("names", "相关商品", LatticeColumnType::text(), 320),
                 column("count", "商品款数", LatticeColumnType::intType(), 70),
                 column("tips", "备注", LatticeColumnType::text(), 80)};
    s.load = [](int page, int size) -> QCoro::Task<QList<Json>> {
        co_return recordRows(co_await MallModel::getShareList(page, size));
    };
    build(std::move(s));
}

QCoro::Task<void> ShareListForm::modifyRow(LatticeRowPtr row) {
    if (!row)
        co_return;
    const Json map = gridRowMap(*row);
    GoodsShareParams p;
    p.goodsIds = PromoteText::shareGoodsIds(map.value("ids", Json()));
    p.sceneId = promotelist::rowId(map);
    const Json code = map.value("code_image", Json());
    if (code.is_string())
        p.codeImageKey = QString::fromStdString(code.get<std::string>());
    const Json tips = map.value("tips", Json());
    if (tips.is_string())
        p.tips = QString::fromStdString(tips.get<std::string>());
    // Not awaited: the list stays usable while the share page is open.
    showGoodsSharePage(std::move(p));
    co_return;
}

#include "moc_promote_list_form.cpp"
