// The goods list's commands on a row or on the selection: the row menu, the batch chooser,
// batch deletion, shelving on and off the shop, the share poster and labels.
#include "forms/base/base_list_form.h"
#include "forms/base/goods/goods_batch_edit_pages.h"
#include "forms/base/goods/goods_list_form.h"
#include "forms/base/goods/goods_shelves_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "model/print/print_label_model.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/goods_share_page.h"
#include "pages/print/print_label_form.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/list/list_sheet.h"
#include "widgets/list/context_menu.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace goods_list_commands {
using CmdJson = nlohmann::ordered_json;

qint64 rowId(const LatticeRowPtr &row) {
    bool ok = false;
    const qint64 id = row ? row->value(QStringLiteral("id")).toLongLong(&ok) : 0;
    return ok ? id : 0;
}
} // namespace goods_list_commands

QString GoodsListForm::batchHeading(const QString &firstName, qint64 count) {
    const QString part = count < 2 ? QStringLiteral(" ")
                                   : QStringLiteral(" ") + tt(QStringLiteral("等")) + QStringLiteral(" ┋") +
                                         QString::number(count) + QStringLiteral("┋ ") + tt(QStringLiteral("款货品"));
    return ttArgs(QStringLiteral("你选择了 ┋%s┋ %s进行批量修改..."), {firstName, part});
}

QList<GoodsListForm::BatchEntry> GoodsListForm::batchPages() {
    return {{tt(QStringLiteral("品名")), tt(QStringLiteral("批量修改货品名称、编号、备注")), GoodsBatchPage::name},
            {tt(QStringLiteral("启/停")), tt(QStringLiteral("批量启用|停用")), GoodsBatchPage::status},
            {tt(QStringLiteral("分类")), tt(QStringLiteral("批量修改货品分类")), GoodsBatchPage::goodsClass},
            {tt(QStringLiteral("属性")), tt(QStringLiteral("批量修改货品属性")), GoodsBatchPage::attr},
            {tt(QStringLiteral("价格")), tt(QStringLiteral("批量修改货品价格")), GoodsBatchPage::price},
            {tt(QStringLiteral("业务状态")), tt(QStringLiteral("批量启用库存预警、批次、保质期、序列号等")),
             GoodsBatchPage::tradeState}};
}

QStringList GoodsListForm::menuItemTitles() const {
    QStringList out = {tt(QStringLiteral("复制新增"))};
    if (!m_mall)
        out << tt(QStringLiteral("打印标签"));
    out << tt(QStringLiteral("库存详情"));
    if (!m_mall)
        out << tt(QStringLiteral("价格跟踪")) << tt(QStringLiteral("批量修改")) << tt(QStringLiteral("批量删除"));
    out << tt(QStringLiteral("清空选择"));
    if (m_mall)
        out << tt(QStringLiteral("批量下架")) << tt(QStringLiteral("批量上架"));
    out << tt(QStringLiteral("分享海报"));
    return out;
}

QList<QWidget *> GoodsListForm::menuEntries(const LatticeRowPtr &row) {
    const ScreenWork::Ticket self = work().alive();
    const auto entry = [self, this](const QString &text, std::function<void(GoodsListForm *)> act) {
        return BaseListForm::menuEntry(text, QStringLiteral("goodsMenuEntry"), self, [this, act] { act(this); });
    };
    const QStringList titles = menuItemTitles();
    QList<QWidget *> out;
    for (const QString &t : titles) {
        std::function<void(GoodsListForm *)> act;
        if (t == tt(QStringLiteral("复制新增")))
            act = [row](GoodsListForm *f) { f->copyAsNew(row); };
        else if (t == tt(QStringLiteral("打印标签")))
            act = [row](GoodsListForm *f) { f->printLabels(row); };
        else if (t == tt(QStringLiteral("库存详情")))
            act = [row](GoodsListForm *f) { f->stockDetails(row); };
        else if (t == tt(QStringLiteral("价格跟踪")))
            act = [row](GoodsListForm *f) { f->priceTrack(row); };
        else if (t == tt(QStringLiteral("批量修改")))
            act = [](GoodsListForm *f) { f->openBatchChooser(); };
        else if (t == tt(QStringLiteral("批量删除")))
            act = [](GoodsListForm *f) { f->batchDelete(); };
        else if (t == tt(QStringLiteral("清空选择")))
            act = [](GoodsListForm *f) { f->clearSelection(); };
        else if (t == tt(QStringLiteral("批量下架")))
            act = [](GoodsListForm *f) { f->batchDownShelves(); };
        else if (t == tt(QStringLiteral("批量上架")))
            act = [](GoodsListForm *f) { f->batchShelves(); };
        else
            act = [](GoodsListForm *f) { f->sharePoster(); };
        out << entry(t, act);
    }
    return out;
}

QCoro::Task<void> GoodsListForm::copyAsNew(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const qint64 id = goods_list_commands::rowId(row);
    if (!id)
        co_return;
    clearChecks();
    GoodsEditParams p;
    p.goodsId = id;
    p.isCopy = true;
    if (!(co_await self(Routes::inst().to(new GoodsEditPage(p)))).held())
        co_return;
    reloadToTop();
    QTimer::singleShot(500, this, [this] { m_gridCtrl->setFocus(); });
}

QCoro::Task<void> GoodsListForm::printLabels(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    if (m_model->selectedList().size() > 1) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("如果要选择多个商品及数量打印标签，可以去进货单选择多商品后打印"));
        if (!co_await self(DialogHooks::showTips(tips)))
            co_return;
    }
    const qint64 id = goods_list_commands::rowId(row);
    if (!self || !id)
        co_return;
    std::optional<QList<LabelGoods>> built = co_await self(PrintLabelModel::buildGoodsLabel(id));
    if (!built)
        co_return;
    auto labels = std::make_shared<QList<LabelGoods>>(std::move(*built));
    ToOptions options;
    options.maxWindow = true;
    auto *form = new PrintLabelForm(labels.get());
    // The form reads the list while it is open.
    QObject::connect(form, &QObject::destroyed, [labels] {});
    co_await Routes::inst().to(form, options);
}

void GoodsListForm::stockDetails(const LatticeRowPtr &row) {
    const qint64 id = goods_list_commands::rowId(row);
    if (!id)
        return;
    bool ok = false;
    const double stock = row->value(QStringLiteral("stock_qty")).toDouble(&ok);
    if (!ok || stock == 0) {
        Toast::show(tt(QStringLiteral("当前货品在默认仓库没有库存")));
        return;
    }
    RouteArgs args = RouteArgs::object();
    args["goodsId"] = id;
    args["whseId"] = Firm::config ? Firm::config->defaultWhseId.value_or(0) : 0;
    FormRoutes::newTab(FormRouteList::buildForm(route::StockQueryInfoForm, args),
                       route::StockQueryInfoForm, tt(QStringLiteral("库存详情")));
}

void GoodsListForm::priceTrack(const LatticeRowPtr &row) {
    const qint64 id = goods_list_commands::rowId(row);
    if (!id)
        return;
    RouteArgs args = RouteArgs::object();
    args["goodsId"] = id;
    FormRoutes::newTab(FormRouteList::buildForm(route::PriceTrackForm, args), route::PriceTrackForm);
}

QWidget *GoodsListForm::buildBatchPage(GoodsBatchPage page) {
    switch (page) {
    case GoodsBatchPage::name:
        return new BatchEditName(m_model);
    case GoodsBatchPage::status:
        return new BatchEditStatus(m_model);
    case GoodsBatchPage::goodsClass:
        return new BatchEditClass(m_model);
    case GoodsBatchPage::attr:
        return new BatchEditAttr(m_model);
    case GoodsBatchPage::price:
        return new BatchEditPrice(m_model);
    default:
        return new BatchEditTradeState(m_model);
    }
}

QCoro::Task<void> GoodsListForm::openBatchChooser() {
    const ScreenWork::Ticket self = work().alive();
    if (m_model->selectCount < 1) {
        Toast::show(tt(QStringLiteral("请在左边方框列先勾选货品再批量处理")), 2000);
        co_return;
    }
    QString first;
    for (const LatticeRowPtr &r : m_gridCtrl->rows())
        if (r->checked) {
            first = r->value(QStringLiteral("name")).toString();
            break;
        }
    const QList<BatchEntry> entries = batchPages();
    ListSheetOptions o;
    o.offsetHeight = 70;
    o.itemCount = int(entries.size());
    auto *heading = new QLabel(markedHtml(batchHeading(first, m_model->selectCount)));
    heading->setObjectName(QStringLiteral("batchHeading"));
    heading->setTextFormat(Qt::RichText);
    heading->setWordWrap(true);
    o.titleWidget = heading;
    o.builder = [self, this, entries](QWidget *context, int i) -> QWidget * {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("batchEntry"));
        auto *v = new QVBoxLayout(box);
        auto *t = new QLabel(QStringLiteral("<b>%1</b>").arg(entries[i].title.toHtmlEscaped()), box);
        auto *s = new QLabel(entries[i].subTitle, box);
        s->setStyleSheet(QStringLiteral("color: grey; font-size: 11px;"));
        v->addWidget(t);
        v->addWidget(s);
        Q_UNUSED(context);
        Q_UNUSED(self);
        return box;
    };
    o.clickRet = true;
    // An entry opens its page; the chooser comes back until a page saved.
    while (self) {
        const std::optional<int> picked = co_await self(showListSheet(SheetPosition::bottom, o, this));
        if (!self)
            co_return;
        const std::optional<int> &chosen = picked;
        if (!chosen || *chosen < 0 || *chosen >= entries.size())
            co_return;
        const ScreenWork::Answer<QVariant> result = co_await self(Routes::inst().to(buildBatchPage(entries[*chosen].page)));
        if (!result.held())
            co_return;
        if (result.answer().toBool()) {
            reloadToTop();
            m_gridCtrl->setFocus();
            co_await m_model->selectAllGoods(false);
            co_return;
        }
    }
}

QCoro::Task<void> GoodsListForm::batchDelete() {
    // A second press while this one runs (its question open or its request out) does nothing.
    auto busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    // Only the loaded, chosen rows: never the select-all query.
    const QList<qint64> ids = m_model->selectedIds();
    if (ids.isEmpty())
        co_return;
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("确认删除%s个货品吗?"), {QString::number(ids.size())});
    if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
        co_return;
    const std::optional<int> result = co_await self(GoodsListModel::deleteGoods(ids));
    if (result && *result > 0)
        reloadToTop();
}

void GoodsListForm::clearChecks() {
    // All at once and without the per-row callback: the callers empty the selection once.
    // The grid is told, so its header box shows unchecked and its next click checks all.
    if (LatticeGridStateManager *state = m_gridCtrl->stateManager())
        state->toggleAllRowChecked(false, true);
}

QHash<qint64, LatticeRowPtr> GoodsListForm::rowsById() const {
    QHash<qint64, LatticeRowPtr> out;
    const std::vector<LatticeRowPtr> rows = m_gridCtrl->rows();
    out.reserve(qsizetype(rows.size()));
    for (const LatticeRowPtr &r : rows)
        out.insert(goods_list_commands::rowId(r), r);
    return out;
}

void GoodsListForm::clearSelection() {
    clearChecks();
    m_model->selectAllGoods(false);
    m_gridCtrl->clearSelected();
    m_grid->update();
}

void GoodsListForm::applyShelves() {
    const QHash<qint64, LatticeRowPtr> byId = rowsById();
    for (const GoodsListData &g : m_model->selectedList())
        if (const LatticeRowPtr r = byId.value(g.id.value_or(-1))) {
            goods_list_commands::CmdJson changed = goods_list_commands::CmdJson::object();
            const bool on = g.onShelves;
            if (r->value(QStringLiteral("on_shelves")).toBool() != on)
                changed["on_shelves"] = on;
            const QString time = g.shelvesTime.value_or(QString());
            if (r->value(QStringLiteral("shelves_time")).toString() != time)
                changed["shelves_time"] = time.toStdString();
            const double moq = g.moq.value_or(0);
            if (r->value(QStringLiteral("moq")).toDouble() != moq)
                changed["moq"] = moq;
            if (!changed.empty())
                m_gridCtrl->updateRow(changed, r);
        }
    clearChecks();
    m_model->selectAllGoods(false);
    m_grid->update();
}

QCoro::Task<void> GoodsListForm::batchShelves() {
    const ScreenWork::Ticket self = work().alive();
    if (m_model->selectedList().isEmpty()) {
        Toast::show(tt(QStringLiteral("请先勾选需要上架的货品")));
        co_return;
    }
    ScaffoldDialogOptions o;
    o.title = tt(QStringLiteral("上架"));
    const ScreenWork::Answer<QVariant> result = co_await self(showScaffoldDialog(new GoodsShelvesForm(m_model->selectedList(), m_model), o));
    if (result.held() && result.answer().toBool())
        applyShelves();
}

QCoro::Task<void> GoodsListForm::batchDownShelves() {
    // A second press while this one runs (its question open or its request out) does nothing.
    auto busy = work().once(slot::shelves);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认将选择的所有货品全部下架？"));
    if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
        co_return;
    if (!(co_await self(m_model->batchEditShelves(false))).yes())
        co_return;
    const QHash<qint64, LatticeRowPtr> byId = rowsById();
    for (const GoodsListData &g : m_model->selectedList())
        if (const LatticeRowPtr r = byId.value(g.id.value_or(-1)))
            m_gridCtrl->updateRow(goods_list_commands::CmdJson{{"on_shelves", false}, {"shelves_time", ""}, {"moq", 0}}, r);
    clearChecks();
    m_model->selectAllGoods(false);
    m_grid->update();
}

QCoro::Task<void> GoodsListForm::sharePoster() {
    const ScreenWork::Ticket self = work().alive();
    if (m_model->selectCount > 20) {
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("一次批量分享最多20个货品, 确认继续吗?"));
        if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
            co_return;
    }
    if (m_model->selectCount < 1) {
        Toast::show(tt(QStringLiteral("请选择货品后分享")), 2000);
        co_return;
    }
    GoodsShareParams p;
    const QList<GoodsListData> chosen = m_model->selectedList().mid(0, 20);
    for (const GoodsListData &g : chosen) {
        if (g.status == 1 && g.id)
            p.goodsIds << *g.id;
        else
            Toast::show(ttArgs(QStringLiteral("所选商品【%s】已被停用,无法分享"), {g.name}));
    }
    co_await Routes::inst().to(new GoodsSharePage(p));
}

QString GoodsListForm::markedHtml(const QString &marked) {
    const QStringList parts = marked.split(QStringLiteral("┋"));
    QString out;
    for (int i = 0; i < parts.size(); ++i)
        out += i % 2 ? QStringLiteral("<span style=\"color:#FF8000\">%1</span>").arg(parts[i].toHtmlEscaped())
                     : parts[i].toHtmlEscaped();
    return out;
}
