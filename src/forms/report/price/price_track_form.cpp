#include "forms/report/price/price_track_form.h"
#include "forms/report/report_grid_tools.h"

#include "nav/form_routes.h"
#include "forms/report/customer/cust_report_grid.h"
#include "json/json_value.h"
#include "model/base_field.h"
#include "model/goods/goods_list_model.h"
#include "model/report/price_track_model.h"
#include "model/config/tp_model.h"
#include "model/report/price_track_edit_state.h"
#include "model/report/report_rows.h"
#include "pages/report/price/price_track_edit_page.h"
#include "pages/report/price/price_track_page.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_key_manager_event.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using Json = nlohmann::ordered_json;

namespace {
const QColor kPriceTrackLevelP = QColor::fromRgba(0xFF2196F3);
const QColor kPriceTrackLevelOther = QColor::fromRgba(0xFFE91E63);

LatticeColumnPtr priceTrackCol(const char *key, const QString &title, LatticeColumnTypePtr type, double width,
                               bool sortable = true) {
    auto c = LatticeColumn::create(QString::fromLatin1(key), title, std::move(type),
                                   {.width = width, .readOnly = true, .enableSorting = sortable});
    return c;
}

// The goods field columns in the firm's order.
std::vector<LatticeColumnPtr> priceTrackFieldCols(const QStringList &fields, double codeWidth, double nameWidth,
                                                  bool sortable) {
    std::vector<LatticeColumnPtr> cols;
    for (const QString &f : fields) {
        if (f == QStringLiteral("主图")) {
            auto c = LatticeColumn::create(QStringLiteral("goods_photo"), tt(QStringLiteral("图")),
                                           LatticeColumnType::image(),
                                           {.width = 35, .readOnly = true, .enableSorting = false,
                                            .enableColumnDrag = false});
            cols.push_back(c);
        } else if (f == QStringLiteral("货号")) {
            cols.push_back(priceTrackCol("goods_code", tt(QStringLiteral("货号")), LatticeColumnType::text(), codeWidth,
                                         sortable));
        } else if (f == QStringLiteral("品名")) {
            cols.push_back(priceTrackCol("goods_name", tt(QStringLiteral("品名")), LatticeColumnType::text(), nameWidth,
                                         sortable));
        }
    }
    return cols;
}

std::vector<LatticeColumnPtr> priceTrackGoodsCols(const QStringList &fields) {
    std::vector<LatticeColumnPtr> cols = priceTrackFieldCols(fields, 120, 360, false);
    const auto digits = firmFormat().decimalPrice;
    cols.push_back(priceTrackCol("pur_price", tt(QStringLiteral("最近进价")), custReportNumber(digits), 120, false));
    cols.push_back(priceTrackCol("sale_price", tt(QStringLiteral("最近售价")), custReportNumber(digits), 120, false));
    return cols;
}

std::vector<LatticeColumnPtr> priceTrackDetailCols(const QStringList &fields) {
    std::vector<LatticeColumnPtr> cols = priceTrackFieldCols(fields, 100, 200, true);
    const auto digits = firmFormat().decimalPrice;
    cols.push_back(priceTrackCol("tp_name", tt(QStringLiteral("往来单位")), LatticeColumnType::text(), 200));
    cols.push_back(priceTrackCol("spec_name", tt(QStringLiteral("规格")), LatticeColumnType::text(), 120));
    auto level = priceTrackCol("level_name", tt(QStringLiteral("报价类型")), LatticeColumnType::text(), 80);
    level->renderer = [](const LatticeRenderContext &ctx) -> QWidget * {
        const bool p = ctx.row && ctx.row->value(QStringLiteral("level_type")).toString() == QLatin1String("P");
        auto *l = plainLabel(ctx.cell ? ctx.cell->value().toString() : QString(),
                             textStyle(13, p ? kPriceTrackLevelP : kPriceTrackLevelOther, true));
        return l;
    };
    cols.push_back(level);
    cols.push_back(priceTrackCol("price", tt(QStringLiteral("最近价格")), custReportNumber(digits), 100));
    cols.push_back(priceTrackCol("discount", tt(QStringLiteral("最近折扣")), custReportNumber(digits), 100));
    cols.push_back(priceTrackCol("final_price", tt(QStringLiteral("最近成交价")), custReportNumber(digits), 100));
    auto edit = priceTrackCol("edit_track_price", tt(QStringLiteral("修改")), LatticeColumnType::text(), 100, false);
    edit->formatter = [](const LatticeCell &) { return QVariant(tt(QStringLiteral("修改跟踪价"))); };
    cols.push_back(edit);
    cols.push_back(priceTrackCol("update_time", tt(QStringLiteral("时间")), LatticeColumnType::dateTime(), 80));
    return cols;
}
} // namespace

PriceTrackForm::PriceTrackForm(std::optional<qint64> goodsId, std::optional<qint64> tpId, QWidget *parent)
    : QWidget(parent), m_goodsId(goodsId), m_tpId(tpId), m_fields(pricetrack::goodsFieldKeys(BaseField::goodsFieldList())) {
    setObjectName(QStringLiteral("PriceTrackForm"));
    auto *root = new QVBoxLayout(this);
    auto *title = moduleTitleRow(kModuleId, this);
    m_pickers = new QHBoxLayout;
    title->addLayout(m_pickers);
    root->addLayout(title);

    m_gridCtrl = new FormGridController(this);
    m_detailCtrl = new FormGridController(this);
    m_body = new QStackedWidget(this);

    FormGridParams gp = numberedGrid(m_gridCtrl, QString::fromLatin1(pricetrack::kGoodsGridKey), pricetrack::kGridPageSize, false);
    gp.columns = priceTrackGoodsCols(m_fields);
    gp.cellTextStyle = cellText13();
    gp.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) {
        return loadGoodsPage(page, size);
    };
    gp.onRowDoubleTap = [this](const LatticeRowPtr &row, int) {
        if (const auto id = row ? jsonInt(gridRowMap(*row), "goods_id") : std::nullopt)
            openGoods(*id);
    };
    m_goodsGrid = new FormGrid(std::move(gp), m_body);
    m_goodsGrid->setObjectName(QStringLiteral("priceTrackGoodsGrid"));

    FormGridParams dp;
    dp.columns = priceTrackDetailCols(m_fields);
    dp.controller = m_detailCtrl;
    dp.pageSize = pricetrack::kGridPageSize;
    dp.saveConfigKey = QString::fromLatin1(pricetrack::kDetailGridKey);
    dp.actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify};
    dp.mode = LatticeGridMode::select;
    dp.cellTextStyle = cellText13();
    dp.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) {
        return loadDetailPage(page, size);
    };
    const auto edit = [this](const LatticeRowPtr &row) {
        if (!row)
            return;
        const Json map = gridRowMap(*row);
        editTrackPrice(jsonInt(map, "goods_id"), jsonInt(map, "tp_id"), map);
    };
    dp.onRowDoubleTap = [edit](const LatticeRowPtr &row, int) { edit(row); };
    dp.onModifyRow = [edit](const LatticeRowPtr &row, int) { edit(row); };
    dp.onDeleteRow = [this](const LatticeRowPtr &row) {
        const auto rows = m_detailCtrl->rows();
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i] == row)
                deleteRow(i);
    };
    dp.onCellTap = [this, edit](const LatticeGridOnCellTapEvent &e) {
        if (!e.cell || !e.cell->column() || e.cell->column()->field != QLatin1String("edit_track_price"))
            return;
        const auto rows = m_detailCtrl->rows();
        for (const LatticeRowPtr &r : rows)
            if (r.get() == e.cell->row())
                edit(r);
    };
    dp.onKeyPressed = [this](const LatticeKeyManagerEvent &e) { return keyPressed(e); };
    m_detailGrid = new FormGrid(std::move(dp), m_body);
    m_detailGrid->setObjectName(QStringLiteral("priceTrackDetailGrid"));
    m_body->addWidget(m_goodsGrid);
    m_body->addWidget(m_detailGrid);
    root->addWidget(m_body, 1);
    redraw();
}

// The grids go first: while they are torn down they may still call into this form.
PriceTrackForm::~PriceTrackForm() {
    delete m_goodsGrid;
    delete m_detailGrid;
}

bool PriceTrackForm::showsGoodsGrid() const { return !m_sel.any() && !m_goodsId && !m_tpId; }

void PriceTrackForm::redraw() {
    while (QLayoutItem *it = m_pickers->takeAt(0)) {
        if (QWidget *w = it->widget())
            w->deleteLater();
        delete it;
    }
    const auto picker = [this](const char *label, const QString &value, std::function<void()> tap,
                               std::function<void()> clear) {
        ClickItemParams p;
        p.label = tt(QString::fromUtf8(label)) + QStringLiteral("：");
        p.value = value;
        p.clearable = true;
        p.onTap = std::move(tap);
        p.onClear = std::move(clear);
        auto *item = new ClickItem(p, this);
        item->setFixedWidth(300);
        m_pickers->addWidget(item);
        return item;
    };
    m_tpPicker = picker("往来单位", m_sel.tp ? m_sel.tp->name.value_or(QString()) : QString(), [this] { goSelectTp(); },
                        [this] { clearTp(); });
    m_tpPicker->setObjectName(QStringLiteral("priceTrackTpPicker"));
    m_goodsPicker = picker("货品", m_sel.goods ? m_sel.goods->name.value_or(QString()) : QString(),
                           [this] { goSelectGoods(); }, [this] { clearGoods(); });
    m_goodsPicker->setObjectName(QStringLiteral("priceTrackGoodsPicker"));
    m_body->setCurrentWidget(showsGoodsGrid() ? static_cast<QWidget *>(m_goodsGrid) : m_detailGrid);
}

QCoro::Task<QList<Json>> PriceTrackForm::loadGoodsPage(int page, int pageSize) {
    const QList<PriceTrackListData> rows =
        co_await PriceTrackModel::loadListData(page, pageSize, QStringLiteral("update_time"));
    co_return ReportRows::rows(rows);
}

QCoro::Task<QList<Json>> PriceTrackForm::loadDetailPage(int page, int pageSize) {
    const ScreenWork::Ticket self = work().alive();
    bool restored = false;
    // A form opened on a goods or a partner keeps it: a cleared one comes back here.
    if (m_goodsId && !m_sel.goods) {
        const auto goods = co_await self(GoodsListModel::getGoodsInfo(*m_goodsId));
        if (!self)
            co_return QList<Json>();
        m_sel.goods = goods;
        restored = true;
    }
    if (m_tpId && !m_sel.tp) {
        const auto tp = co_await self(TpModel::loadTp(*m_tpId));
        if (!self)
            co_return QList<Json>();
        m_sel.tp = tp;
        restored = true;
    }
    std::optional<qint64> goodsId = m_sel.goods ? m_sel.goods->id : std::nullopt;
    const std::optional<QList<PriceTrackDetailData>> held =
        co_await self(PriceTrackModel::loadDetailData(goodsId, page, pageSize, m_sel.tp));
    if (!held)
        co_return QList<Json>();
    const QList<PriceTrackDetailData> &records = *held;
    if (restored)
        redraw();
    if (page <= 1)
        m_records.clear();
    m_records.add(records);
    co_return pricetrack::expandRows(records);
}

QCoro::Task<void> PriceTrackForm::reloadDetail() { co_await m_detailCtrl->buildGridData(true); }

QCoro::Task<void> PriceTrackForm::openGoods(qint64 goodsId) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<GoodsInfoData> goods =
        co_await self(GoodsListModel::getGoodsInfo(goodsId));
    if (!goods)
        co_return;
    m_sel.goods = goods;
    redraw();
    QTimer::singleShot(500, m_detailGrid, [ctrl = QPointer<FormGridController>(m_detailCtrl)] {
        if (ctrl)
            ctrl->setFocus();
    });
    co_await reloadDetail();
}

QCoro::Task<void> PriceTrackForm::clearGoods() {
    m_sel.goods.reset();
    redraw();
    co_await reloadDetail();
}

QCoro::Task<void> PriceTrackForm::clearTp() {
    m_sel.tp.reset();
    redraw();
    co_await reloadDetail();
}

template <typename T>
QCoro::Task<void> PriceTrackForm::takePicked(QCoro::Task<std::optional<T>> pick,
                                             std::optional<T> pricetrack::Selection::*slot) {
    const ScreenWork::Ticket self = work().alive();
    QCoro::Task<std::optional<T>> held = self(std::move(pick));
    std::optional<T> picked = co_await std::move(held);
    if (!picked)
        co_return;
    m_sel.*slot = std::move(picked);
    redraw();
    co_await reloadDetail();
}

QCoro::Task<void> PriceTrackForm::goSelectGoods() {
    QCoro::Task<std::optional<GoodsInfoData>> pick = priceTrackPickGoods(tt(QStringLiteral("商品列表")));
    co_await takePicked(std::move(pick), &pricetrack::Selection::goods);
}

QCoro::Task<void> PriceTrackForm::goSelectTp() {
    QCoro::Task<std::optional<TpData>> pick = priceTrackPickTp(tt(QStringLiteral("往来单位")));
    co_await takePicked(std::move(pick), &pricetrack::Selection::tp);
}

QCoro::Task<void> PriceTrackForm::editTrackPrice(std::optional<qint64> goodsId, std::optional<qint64> tpId, Json row) {
    if (!goodsId || !tpId)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<TpData> tp = co_await self(TpModel::loadTp(*tpId));
    if (!tp)
        co_return;
    m_sel.tp = tp;
    redraw();
    // The kept record itself: a save writes its lines there, so the next edit of a sibling
    // specification starts from them and the rows show them.
    const pricetrack::TrackedRecords::RecordPtr record = m_records.recordOf(row);
    ScaffoldDialogOptions options;
    options.title = tt(QStringLiteral("修改跟踪价"));
    options.width = 500;
    auto *page = new PriceTrackEditPage(record, *tp, *goodsId, true);
    connect(page->state(), &PriceTrackEditState::recordChanged, this, [this, record] { showSavedLines(*record); });
    co_await showScaffoldDialog(page, options);
}

void PriceTrackForm::showSavedLines(const PriceTrackDetailData &record) {
    for (const LatticeRowPtr &row : m_detailCtrl->rows()) {
        const Json map = gridRowMap(*row);
        if (!pricetrack::TrackedRecords::rowOf(map, record))
            continue;
        if (const std::optional<Json> values = m_records.lineValuesOf(map))
            m_detailCtrl->updateRow(*values, row);
    }
}

QCoro::Task<bool> PriceTrackForm::deleteRow(int rowIndex) {
    // A second press while this one runs (its question open or its request out) does nothing.
    auto busy = work().once(slot::remove);
    if (!busy)
        co_return false;
    const auto rows = m_detailCtrl->rows();
    if (rowIndex < 0 || rowIndex >= int(rows.size()))
        co_return false;
    const LatticeRowPtr row = rows[rowIndex];
    const std::optional<pricetrack::DeleteKey> key = pricetrack::deleteKeyOfRow(gridRowMap(*row));
    if (!key)
        co_return false;
    const ScreenWork::Ticket self = work().alive();
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认删除当前跟踪价吗?"));
    if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(ask))).yes())
        co_return false;
    const bool ok =
        (co_await self(PriceTrackModel::deleteTrackPrice(key->goodsId, key->levelId, key->specId, key->tpId)))
            .yes();
    if (!ok)
        co_return false;
    m_records.removeLine(gridRowMap(*row));
    m_detailCtrl->deleteRow({row});
    co_return true;
}

QCoro::Task<bool> PriceTrackForm::escape() {
    if (!pricetrack::dropOnEscape(m_sel))
        co_return false;
    redraw();
    co_await reloadDetail();
    co_return true;
}

QCoro::Task<bool> PriceTrackForm::keyPressed(const LatticeKeyManagerEvent &event) {
    if (event.kind != LatticeKeyManagerEvent::Kind::down || event.key != Qt::Key_Escape || !m_sel.any())
        co_return false;
    co_return co_await escape();
}

#include "moc_price_track_form.cpp"
