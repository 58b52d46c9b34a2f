#include "forms/bill/goods_bill_form.h"

#include "entity/bill/bt.h"
#include "forms/bill/common/bill_footer_widgets.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/common/goods_bill_columns.h"
#include "forms/bill/info/bill_select_batch_form.h"
#include "forms/bill/info/bill_select_color_size_form.h"
#include "forms/bill/info/bill_select_sku_form.h"
#include "model/bill/bill_form_rules.h"
#include "model/bill/bill_goods_pick_model.h"
#include "model/bill/cart_model.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/bill/goods_bill_buttons.h"
#include "model/goods/goods_list_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kGoodsBillFormHelpIcon = 58964;
constexpr int kGoodsBillFormMinGrid = 200;

// The bar between the two grids of a production bill: dragging it hands on the vertical
// distance moved since the last event.
class GoodsBillFormHandle : public QWidget {
public:
    explicit GoodsBillFormHandle(std::function<void(int)> onDrag, QWidget *parent = nullptr)
        : QWidget(parent), m_onDrag(std::move(onDrag))
    {
        setObjectName(QStringLiteral("gridDragHandle"));
        setFixedHeight(8);
        setCursor(Qt::SizeVerCursor);
        setStyleSheet(QStringLiteral("background:#E8E8E8;"));
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override { m_lastY = e->globalPosition().y(); }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        const double y = e->globalPosition().y();
        const int dy = int(std::lround(y - m_lastY));
        if (dy != 0 && m_onDrag) {
            m_lastY = y;
            m_onDrag(dy);
        }
    }

private:
    std::function<void(int)> m_onDrag;
    double m_lastY = 0;
};

bool goodsBillFormIsStockType(BillType type)
{
    return isStockBill(type);
}

// A number of kits times a component's quantity, kept at the firm's quantity digits so that
// 3 × 0.1 stays 0.3.
double goodsBillFormKitQty(double kits, double qty)
{
    const int places = cartmath::qtyPlaces().value_or(6);
    const double scale = std::pow(10.0, std::clamp(places, 0, 9));
    return std::round(kits * qty * scale) / scale;
}

qint64 goodsBillFormInt(const LatticeRow &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}
} // namespace

GoodsBillPickers GoodsBillPickers::dialogs()
{
    GoodsBillPickers p;
    p.selectSku = [](CartGoods *line, BM *bill, Json row) { return openBillSelectSku(line, bill, std::move(row)); };
    p.selectColorSize = [](CartGoods *line, BM *bill) { return openBillSelectColorSize(line, bill); };
    p.selectBatch = [](CartGoods *line, GoodsSku *sku, BM *bill, std::optional<QString> format) {
        return openBillSelectBatch(line, sku, bill, std::move(format));
    };
    p.multiSelect = [](BM *bill) { return openMultiSelectGoods(bill); };
    p.inputSn = goodsBillSnInput;
    return p;
}

GoodsBillForm::GoodsBillForm(BillFormArgs args, LoadBillOptions presets, QWidget *parent)
    : BillFormState(std::move(args), parent), m_presets(std::move(presets))
{
    setObjectName(QStringLiteral("GoodsBillForm"));
    _gridHeight = int(SpUtil::getDouble(QStringLiteral("goodsBillGridHeight"), kGoodsBillFormMinGrid));
    _focusCtrl = firstGridCtrl;
}

void GoodsBillForm::focusFirstField()
{
    // A new bill starts at its partner; a bill without one at the goods entry row.
    if (auto *partner = headerRow() ? headerRow()->findChild<PartnerSelector *>() : nullptr) {
        partner->setFocus(Qt::OtherFocusReason);
        return;
    }
    focusGoodsGrid();
}

void GoodsBillForm::focusGoodsGrid()
{
    auto *lattice = grid(1) ? grid(1)->findChild<LatticeGrid *>() : nullptr;
    if (!lattice || !firstGridCtrl || firstGridCtrl->rows().empty())
        return;
    // The cell the grid was left in, else the entry row's code.
    if (!lattice->stateManager().currentCell())
        firstGridCtrl->setFocusCell(QStringLiteral("code"), firstGridCtrl->rows().back());
    lattice->setFocus(Qt::OtherFocusReason);
}

GoodsBillForm::~GoodsBillForm()
{
    _closeOverlay();
    // The grids go first: their callbacks reach into this form.
    delete m_bodyContent;
    // The last edits since the timer's tick, before the frame clears the bill.
    writeLostCache();
    if (_lostCacheTimer)
        _lostCacheTimer->stop();
    SpUtil::putDouble(QStringLiteral("goodsBillGridHeight"), _gridHeight);
    QList<Json> recent;
    for (const BillGoodsData &goods : std::as_const(_recentGoods))
        if (auto json = BillGoodsDataToJson(goods))
            recent.append(*json);
    SpUtil::putObjectList(QStringLiteral("SearchGoods"), recent);
}

void GoodsBillForm::writeLostCache()
{
    if (_lostCacheTimer && bm && !m_lostWritten) {
        m_lostWritten = true;
        bm->saveBillLostCache();
    }
}

void GoodsBillForm::lostCacheWriting(bool on)
{
    if (!_lostCacheTimer)
        return; // a stored bill keeps no record
    m_lostWritten = !on;
    if (on)
        _lostCacheTimer->start();
    else
        _lostCacheTimer->stop();
}

QCoro::Task<bool> GoodsBillForm::mayCloseTab()
{
    const ScreenWork::Ticket self = work().alive();
    if (!bm || bm->status != 0 || bm->isSaved || bm->id)
        co_return true;
    const bool lines = std::any_of(bm->cartGoodsList.begin(), bm->cartGoodsList.end(),
                                   [](const CartGoods *line) { return line && !line->itemList.isEmpty(); });
    if (!lines)
        co_return true;
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认放弃录入的数据，退出单据吗？"));
    ask.confirm = tt(QStringLiteral("放弃"));
    ask.cancel = tt(QStringLiteral("不退"));
    ask.defOk = false;
    const ScreenWork::Answer<bool> leave = co_await self(DialogHooks::showConfirm(ask));
    if (!leave.yes())
        co_return false;
    m_lostWritten = true; // nothing is written again at the close
    bm->discardBillLostCache();
    co_return true;
}

// ---- start and loading ----

QCoro::Task<void> GoodsBillForm::initData()
{
    const ScreenWork::Ticket self = work().alive();
    _recentGoods.clear();
    if (const auto stored = SpUtil::getObjectList(QStringLiteral("SearchGoods")))
        for (const Json &entry : *stored) {
            BillGoodsData goods;
            if (entry.is_object() && entry.contains("default_spec_id"))
                goods = BillGoodsDataFromJson(entry).value_or(BillGoodsData{});
            if (!goods.name.isEmpty())
                _recentGoods.append(goods);
        }
    if (!_recentGoods.isEmpty())
        narrowRecentGoods(); // only filters the list when it answers

    if (formArgs().nextBillList)
        nextBillList = BillFormRules::billListFromJson(*formArgs().nextBillList);
    LoadBillOptions options = m_presets;
    if (!options.tpId)
        options.tpId = formArgs().tpId;
    const ScreenWork::Answer<bool> loaded =
        co_await self(loadBillData(formArgs().billId, formArgs().typeId, std::move(options)));
    if (!loaded.yes())
        co_return;

    const bool newBill = bm->status == 0 && (!formArgs().billId || *formArgs().billId == 0);
    if (newBill) {
        QTimer::singleShot(0, this, [this] {
            bm->readBillLostCache();
            // A lost bill of this type is offered where the user looks, not only by the icon:
            // the icon's question comes at once, then the user starts on the bill.
            const auto offer = [this] {
                headProvider->refresh();
                if (!bm->lostBillOffer()) {
                    focusFirstField();
                    return;
                }
                [](QPointer<GoodsBillForm> form) -> QCoro::Task<void> {
                    co_await form->reloadLostBill();
                    if (form)
                        form->focusFirstField();
                }(this);
            };
            if (!bm->lostBillUnanswered()) {
                offer();
                return;
            }
            // Its bill may be stored already: the service is asked before it is offered.
            [](QPointer<GoodsBillForm> form, std::function<void()> then) -> QCoro::Task<void> {
                QCoro::Task<void> asked = form->bm->dropStoredLostBill();
                co_await std::move(asked);
                if (form)
                    then();
            }(this, offer);
        });
        _lostCacheTimer = new QTimer(this);
        _lostCacheTimer->setObjectName(QStringLiteral("lostCacheTimer"));
        _lostCacheTimer->setInterval(lostCacheIntervalMs);
        connect(_lostCacheTimer, &QTimer::timeout, this, [this] { bm->saveBillLostCache(); });
        _lostCacheTimer->start();
    }
    bm->loadTopGoodsList();
}

QCoro::Task<void> GoodsBillForm::narrowRecentGoods()
{
    const ScreenWork::Ticket self = work().alive();
    QList<qint64> ids;
    for (const BillGoodsData &goods : std::as_const(_recentGoods))
        if (goods.id)
            ids.append(*goods.id);
    const std::optional<QList<qint64>> allowed = co_await self(GoodsListModel::getPowerGoodsIdList(ids));
    if (!allowed)
        co_return;
    const QSet<qint64> keep(allowed->begin(), allowed->end());
    _recentGoods.removeIf([&keep](const BillGoodsData &goods) { return !goods.id || !keep.contains(*goods.id); });
}

QCoro::Task<bool> GoodsBillForm::loadBillData(std::optional<qint64> billId, BillType typeId, LoadBillOptions options)
{
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> loaded = co_await self(BillFormState::loadBillData(billId, typeId, std::move(options)));
    if (!loaded.held())
        co_return false;
    ++m_loadsDone;
    if (loaded.answer() && bm->status > 0) {
        firstGridCtrl->showOrHideColumn(QStringLiteral("stock_qty"), false);
        secondGridCtrl->showOrHideColumn(QStringLiteral("stock_qty"), false);
    }
    co_return loaded.answer();
}

QCoro::Task<void> GoodsBillForm::rebuildGrid(FormGridController *ctrl)
{
    const bool second = ctrl == secondGridCtrl;
    if (m_builtEditMode != editMode())
        buildGrids();
    FormGridController *now = second ? secondGridCtrl : firstGridCtrl;
    if (now && now->initialized())
        co_await now->buildGridData();
}

// ---- head ----

bool GoodsBillForm::checkPartner() const
{
    if (isSalesSide(bm->typeId) && !bm->tp.id) {
        Toast::show(tt("请先选择客户！"), 2000);
        return false;
    }
    if (isPurchaseSide(bm->typeId) && !bm->tp.id) {
        Toast::show(tt("请先选择供应商！"), 2000);
        return false;
    }
    return true;
}

QList<QWidget *> GoodsBillForm::billHeaders()
{
    const BillType type = this->type();
    QList<QWidget *> headers;
    auto onImport = [this](QList<BillImportData> list) { _importBill(std::move(list)); };
    if (isSalesSide(type))
        headers << new ComboCustomer(bm, [this](const TpData &tp) { onPartner(tp, true); }, onImport);
    if (isPurchaseSide(type))
        headers << new ComboSupplier(bm, [this](const TpData &tp) { onPartner(tp, false); }, onImport);
    headers << new ComboWarehouse(bm, headProvider, [this](const WhseData &w) { onWarehouse(w); });
    if (billTypeIn(type, {BillType::Transfer, BillType::Production}))
        headers << new ComboWarehouseEx(bm, headProvider, [this](const WhseData &w) { onWarehouseEx(w); });
    headers << new ComboOwner(bm, headProvider) << new ComboShop(bm, headProvider) << new BillCommentEditor(bm);
    return headers;
}

void GoodsBillForm::updateSideRows(FormGridController *ctrl, bool expand)
{
    for (const CartGoods *line : std::as_const(bm->cartGoodsList))
        if (line->expand == expand)
            _updateCartGoodsRow(ctrl, *line);
}

QCoro::Task<void> GoodsBillForm::onPartner(TpData tp, bool customer)
{
    if (tp.id == bm->tp.id)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    if (!co_await self(bm->changeTp(tp)))
        co_return;
    headProvider->refresh();
    const BillType type = bm->typeId;
    if (!(customer ? isSalesSide(type) : isPurchaseSide(type)))
        co_return;
    // Each side keeps its order of redrawing the lines and the totals.
    if (customer)
        updateSideRows(firstGridCtrl, false);
    bm->refreshTotal();
    footerProvider->refresh();
    if (!customer)
        updateSideRows(firstGridCtrl, false);
    // The lines are entered next.
    focusAfterHeadPick([this] { focusGoodsGrid(); });
}

QCoro::Task<void> GoodsBillForm::onWarehouse(WhseData whse)
{
    if (whse.id == bm->warehouse.id)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    bm->setWarehouse(whse);
    if (!co_await self(bm->refreshBillGoodsStock(false)))
        co_return;
    updateSideRows(firstGridCtrl, false);
    footerProvider->refresh();
}

QCoro::Task<void> GoodsBillForm::onWarehouseEx(WhseData whse)
{
    if (whse.id == bm->warehouseEx.id)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    bm->setWarehouseEx(whse);
    if (bm->typeId == BillType::Production) {
        if (!co_await self(bm->refreshBillGoodsStock(true)))
            co_return;
        updateSideRows(secondGridCtrl, true);
    } else if (bm->typeId == BillType::Transfer) {
        updateSideRows(firstGridCtrl, false);
    }
    footerProvider->refresh();
}

// ---- body ----

GoodsBillCellEvents GoodsBillForm::cellEvents()
{
    // The columns hold this form's own handlers: a cell reaches the form it belongs to,
    // whichever tab is selected or has closed meanwhile.
    const ScreenWork::Ticket self = work().alive();
    GoodsBillCellEvents events;
    events.multiGoodsSelect = [self, this](int ctrlId, LatticeCell *) {
        if (self)
            this->_openMultiSelectGoods(this->gridOf(ctrlId));
    };
    events.openSnInput = [self, this](int ctrlId, LatticeCell *cell) {
        if (self)
            this->openSnInput(ctrlId, cell);
    };
    return events;
}

QWidget *GoodsBillForm::billBody(QSize)
{
    m_bodyHost = new QWidget;
    m_bodyHost->setObjectName(QStringLiteral("goodsBillBody"));
    m_bodyLayout = new QVBoxLayout(m_bodyHost);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    buildGrids();
    return m_bodyHost;
}

void GoodsBillForm::buildGrids()
{
    const bool edit = editMode();
    const BillType type = this->type();
    if (m_bodyContent) {
        // Another mode: new grids on new controllers, the old ones go with the old grids.
        FormGridController *old1 = firstGridCtrl;
        FormGridController *old2 = secondGridCtrl;
        firstGridCtrl = new FormGridController(this);
        secondGridCtrl = new FormGridController(this);
        _focusCtrl = _focusCtrl == old2 ? secondGridCtrl : firstGridCtrl;
        m_bodyContent->hide();
        m_bodyLayout->removeWidget(m_bodyContent);
        m_bodyContent->deleteLater();
        old1->deleteLater();
        old2->deleteLater();
        _lastCell = {};
    }
    m_builtEditMode = edit;
    std::optional<qint64> billId = bm->id != 0 ? std::optional<qint64>(bm->id) : formArgs().billId;
    if (billId && *billId == 0)
        billId.reset();
    _goodsCols = getGoodsBillColumns(type, billId, cellEvents());
    _expandCols.clear();
    if (BillFormRules::hasSecondGrid(type) && type == BillType::Production)
        _expandCols = getGoodsBillExpandColumns(type, cellEvents());
    // Sorting would move the entry row: only a bill that is no longer a draft sorts.
    for (const auto &c : _goodsCols)
        c->enableSorting = !edit;
    for (const auto &c : _expandCols)
        c->enableSorting = !edit;

    auto *content = new QWidget(m_bodyHost);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(4);
    const bool two = type == BillType::Production;
    if (two)
        top->addWidget(sideColumn(1));
    m_grid1 = buildGrid(firstGridCtrl, false);
    top->addWidget(m_grid1, 1);
    col->addLayout(top, 1);
    m_grid2 = nullptr;
    m_secondPanel = nullptr;
    m_label2 = nullptr;
    if (!two)
        m_label1 = nullptr;
    if (two) {
        col->addWidget(new GoodsBillFormHandle([this](int dy) { dragGridHandle(dy); }));
        m_secondPanel = new QWidget;
        m_secondPanel->setObjectName(QStringLiteral("finishedGoodsPanel"));
        auto *row = new QHBoxLayout(m_secondPanel);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(sideColumn(2));
        m_grid2 = buildGrid(secondGridCtrl, true);
        row->addWidget(m_grid2, 1);
        m_secondPanel->setFixedHeight(std::max(_gridHeight, kGoodsBillFormMinGrid)); // a stored height below it reads as it
        col->addWidget(m_secondPanel);
    }
    m_bodyContent = content;
    m_bodyLayout->addWidget(content);
    if (m_bodyHost->isVisible())
        content->show();
    paintSideLabels();
}

QWidget *GoodsBillForm::sideColumn(int ctrlId)
{
    auto *box = new QWidget;
    box->setFixedWidth(30);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 8, 0, 8);
    v->setSpacing(6);
    const QString title = ctrlId == 1 ? tt("原料出库") : tt("成品入库");
    QStringList chars;
    for (const QChar c : title)
        chars << QString(c);
    auto *label = new QLabel(chars.join(QLatin1Char('\n')));
    label->setObjectName(ctrlId == 1 ? QStringLiteral("sideLabel1") : QStringLiteral("sideLabel2"));
    label->setProperty("title", title);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    v->addWidget(label);
    ExIconButtonParams p;
    p.icon = kGoodsBillFormHelpIcon;
    p.iconSize = 16;
    p.iconColor = WidgetTheme::grey();
    const QString help =
        ctrlId == 1
            ? tt("这里可以输入或选择你的原材料货品及加工费等，原材料到货品菜单下->【货品资料】去创建，或直接输入，加工费等成本，要去货品菜单下->【服务商品】去创建。")
            : tt("这里可以输入或选择你的成品货品资料。如果仅输入一个成品，软件会自动按照原材料合计金额作为成品的金额。");
    p.tooltip = help;
    p.onPressed = [help] {
        TipsDialogOptions o;
        o.content = help;
        showTipsDialog(o);
    };
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(ctrlId == 1 ? QStringLiteral("sideHelp1") : QStringLiteral("sideHelp2"));
    v->addWidget(button, 0, Qt::AlignHCenter);
    v->addStretch(1);
    (ctrlId == 1 ? m_label1 : m_label2) = label;
    return box;
}

QLabel *GoodsBillForm::sideLabel(int ctrlId) const { return ctrlId == 1 ? m_label1.data() : m_label2.data(); }
FormGrid *GoodsBillForm::grid(int ctrlId) const { return ctrlId == 1 ? m_grid1.data() : m_grid2.data(); }

void GoodsBillForm::paintSideLabels()
{
    const auto paint = [](QLabel *label, bool on) {
        if (!label)
            return;
        label->setProperty("highlighted", on);
        label->setStyleSheet(on ? QStringLiteral("font-weight:bold;color:%1;").arg(WidgetTheme::primary().name())
                                : QStringLiteral("font-weight:normal;color:%1;").arg(WidgetTheme::grey().name()));
    };
    paint(m_label1, _focusCtrl == firstGridCtrl);
    paint(m_label2, _focusCtrl == secondGridCtrl);
}

void GoodsBillForm::dragGridHandle(int dy)
{
    const int available = m_bodyHost ? m_bodyHost->height() : 0;
    // The kept height never goes below the least one, however small this window's body;
    // only the height shown follows the body.
    const int room = available - kGoodsBillFormMinGrid;
    _gridHeight = std::max(std::min(std::max(_gridHeight, kGoodsBillFormMinGrid) - dy, room), kGoodsBillFormMinGrid);
    if (m_secondPanel)
        m_secondPanel->setFixedHeight(std::clamp(room, 0, _gridHeight));
}

FormGrid *GoodsBillForm::buildGrid(FormGridController *ctrl, bool second)
{
    const bool edit = editMode();
    const BillType type = this->type();
    FormGridParams p;
    p.controller = ctrl;
    p.columns = second ? _expandCols : _goodsCols;
    p.saveConfigKey = (second ? QStringLiteral("goods_bill_form_2") : QStringLiteral("goods_bill_form_1")) +
                      QString::number(billTypeNumber(type));
    p.pageSize = 0;
    p.mode = edit ? LatticeGridMode::normal : LatticeGridMode::select;
    p.actionColumns = edit ? QList<ActionColumn>{ActionColumn::del, ActionColumn::number}
                           : QList<ActionColumn>{ActionColumn::number};
    p.showSumFooter = true;
    p.sumLabel = QString();
    LatticeTextStyle style;
    style.font.setPixelSize(13);
    p.cellTextStyle = style;
    if (edit) {
        p.bottomWidget = _barcodeScanInputWidget(ctrl, second);
    } else {
        auto *sum = new QLabel(tt("合计") + tt("："));
        sum->setObjectName(QStringLiteral("gridSumLabel"));
        p.bottomWidget = sum;
    }
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> guard(ctrl);
    p.loadGridData = [self, this, guard, second](int, int, std::optional<QString>,
                                           std::optional<bool>) -> QCoro::Task<QList<Json>> {
        // Built at once from the bill: nothing to wait for.
        co_return self && guard ? this->_getGridList(guard, second) : QList<Json>{};
    };
    p.onFocusedCell = [self, this, guard](const LatticeGridOnFocusedCellEvent &e) {
        if (self && guard)
            this->onFocusedCell(guard, e);
    };
    p.onChanged = [self, this, guard](const LatticeGridOnChangedEvent &e) {
        if (self && guard)
            this->onChangeCell(guard, e);
    };
    p.pasteSubmitsCells = edit;
    p.onCellSubmitted = [self, this, guard](const LatticeGridOnCellSubmittedEvent &e) {
        if (self && guard)
            this->onSubmitted(guard, e);
    };
    p.onOpenRow = [self, this, guard](const LatticeRowPtr &row, int, LatticeColumn *column) {
        if (self && guard)
            this->onOpenRow(guard, row, column);
    };
    p.onKeyPressed = [self, this, guard](const LatticeKeyManagerEvent &e) -> QCoro::Task<bool> {
        if (!self || !guard)
            co_return true;
        co_return co_await this->_onKeyPressGrid(guard, e);
    };
    p.onDeleteRow = [self, this, guard](const LatticeRowPtr &row) {
        if (self && guard)
            this->_deleteBillRow(guard, row);
    };
    p.rightMenuBuilder = [self, this, guard](const LatticeRowPtr &row) -> QList<QWidget *> {
        return self && guard ? this->_rightClickMenus(guard, row) : QList<QWidget *>{};
    };
    p.onGetSelectColumnListCallback = [](LatticeColumn *) -> QCoro::Task<QList<QVariantMap>> {
        QList<QVariantMap> items;
        for (const WhseData &w : std::as_const(Firm::warehouseList))
            if (auto json = WhseDataToJson(w))
                items.append(QJsonDocument::fromJson(QByteArray::fromStdString(json->dump())).object().toVariantMap());
        co_return items;
    };
    p.onConfigSaved = [self, this, guard, second] {
        if (!self || !guard)
            return;
        this->updateSideRows(guard, second);
        this->fillCalcPrintData(guard);
    };
    auto *grid = new FormGrid(std::move(p));
    grid->setObjectName(second ? QStringLiteral("finishedGoodsGrid") : QStringLiteral("goodsGrid"));
    return grid;
}

// ---- grid callbacks ----

void GoodsBillForm::onFocusedCell(FormGridController *ctrl, const LatticeGridOnFocusedCellEvent &e)
{
    if (_focusCtrl != ctrl) {
        _focusCtrl = ctrl;
        paintSideLabels();
        paintScanField(1);
        paintScanField(2);
    }
    if (!e.row || !e.column)
        return;
    const QString field = e.column->field;
    const bool codeOrName = field == QLatin1String("code") || field == QLatin1String("name");
    const bool noGoods = goodsBillFormInt(*e.row, "id") == 0;
    if (isSecond(ctrl)) {
        if (noGoods && codeOrName)
            _showGoodsListOverlay(e.offset.value_or(QPointF()), e.cell ? e.cell->value().toString() : QString(), ctrl);
        return;
    }
    if (noGoods && codeOrName && !e.row->value(QStringLiteral("new_goods")).toBool())
        _showGoodsListOverlay(e.offset.value_or(QPointF()), e.cell ? e.cell->value().toString() : QString(), ctrl);
    else if (!codeOrName && m_overlayOpen)
        _closeOverlay();
    if (_copyCols.contains(field)) {
        LatticeGridStateManager *state = ctrl->stateManager();
        if (state && state->keyPressed().shift && !_lastCell.row.expired())
            _copyColsData(ctrl, e);
        else
            _lastCell = {e.row, field};
    }
}

void GoodsBillForm::onSubmitted(FormGridController *ctrl, const LatticeGridOnCellSubmittedEvent &e)
{
    onCellSubmit(ctrl, e);
    if (!e.row || !ctrl->stateManager())
        return;
    for (const LatticeColumnPtr &column : ctrl->stateManager()->columns()) {
        if (!column || !column->isCalculated() || !e.row->hasCell(column->field))
            continue;
        const QVariant value = ctrl->getCalcColumnValue(*column, *e.row);
        LatticeCell *cell = e.row->cell(column->field);
        if (value == cell->value())
            continue;
        cell->setValue(value);
        onCellSubmit(ctrl, LatticeGridOnCellSubmittedEvent{column.get(), e.row, cell, value});
    }
}

// The cell editing, keys, row menu, deletion, Shift-copy, serial numbers and the type-ahead
// are in goods_bill_form_edit.cpp.

QCoro::Task<void> GoodsBillForm::openSnInput(int ctrlId, LatticeCell *cell)
{
    FormGridController *ctrl = gridOf(ctrlId);
    if (!ctrl || !ctrl->stateManager() || !cell || !cell->row())
        co_return;
    // The cell's row as the grid holds it.
    LatticeRowPtr row;
    for (const LatticeRowPtr &r : ctrl->rows())
        if (r.get() == cell->row())
            row = r;
    if (!row)
        co_return;
    ctrl->setFocusCell(QStringLiteral("sku_sn_list"), row);
    if (LatticeRowPtr current = ctrl->stateManager()->currentRow())
        _onSelectSn(ctrl, current);
}

// ---- rows ----

GoodsBillForm::Json GoodsBillForm::entryRow(bool expand)
{
    CartGoods line(bm, 0);
    line.id = 0;
    line.defaultSpecId = 0;
    line.expand = expand;
    auto sku = std::make_shared<GoodsSku>(&line, 0);
    sku->setDiscount(0);
    Json row = line.buildRowData(*sku);
    line.setParent(nullptr);
    return row;
}

QList<GoodsBillForm::Json> GoodsBillForm::_getGridList(FormGridController *ctrl, bool expand)
{
    for (const CartGoods *line : std::as_const(bm->cartGoodsList))
        if (line->expand == expand)
            _refreshGridColumnHideGoods(ctrl, *line);
    QList<Json> rows;
    for (const CartGoods *line : std::as_const(bm->cartGoodsList))
        if (line->expand == expand)
            rows.append(line->buildRows());
    if (bm->status == 0)
        rows.append(entryRow(expand));
    return rows;
}

QList<GoodsBillForm::Json> GoodsBillForm::_buildSkuRowList(const GoodsSku &sku) const
{
    QList<Json> rows;
    const Json lineMap = sku.goods->rowLineMap();
    if (sku.batchs.isEmpty()) {
        rows.append(sku.goods->buildRowData(sku, nullptr, lineMap));
        return rows;
    }
    for (const auto &batch : sku.batchs)
        rows.append(sku.goods->buildRowData(sku, batch.get(), lineMap));
    return rows;
}

LatticeRowPtr GoodsBillForm::findSkuRow(FormGridController *ctrl, const GoodsSku &sku,
                                        std::optional<qint64> batchId) const
{
    if (!ctrl || !sku.goods)
        return nullptr;
    for (const LatticeRowPtr &row : ctrl->rows()) {
        if (goodsBillFormInt(*row, "auto_id") != sku.goods->autoId ||
            goodsBillFormInt(*row, "sku_auto_id") != sku.autoId)
            continue;
        if (batchId && goodsBillFormInt(*row, "batch_id") != *batchId)
            continue;
        return row;
    }
    return nullptr;
}

void GoodsBillForm::_updateSkuRows(FormGridController *ctrl, const GoodsSku &sku)
{
    if (!ctrl || !sku.goods)
        return;
    _updateSkuRows(ctrl, sku, sku.goods->rowLineMap());
}

void GoodsBillForm::_updateSkuRows(FormGridController *ctrl, const GoodsSku &sku, const Json &lineMap)
{
    if (!ctrl || !sku.goods)
        return;
    // Only the SKU's own row is written; one without a row gets it after its line's rows.
    const auto write = [&](const GoodsBatch *batch) {
        const Json data = sku.goods->buildRowData(sku, batch, lineMap);
        if (const LatticeRowPtr own = findSkuRow(ctrl, sku, batch ? std::optional<qint64>(batch->id) : std::nullopt))
            ctrl->updateRow(data, own);
        else
            ctrl->insertRows({data}, lineRowsEnd(ctrl, sku.goods->autoId));
    };
    if (sku.batchs.isEmpty()) {
        write(nullptr);
        return;
    }
    for (const auto &batch : sku.batchs)
        write(batch.get());
}

int GoodsBillForm::lineRowsEnd(FormGridController *ctrl, qint64 autoId) const
{
    const auto rows = ctrl->rows();
    int end = -1;
    for (int i = 0; i < int(rows.size()); ++i)
        if (goodsBillFormInt(*rows[size_t(i)], "auto_id") == autoId)
            end = i + 1;
    if (end >= 0)
        return end;
    const int n = int(rows.size());
    return bm->status == 0 ? std::max(n - 1, 0) : n;
}

void GoodsBillForm::_updateCartGoodsRow(FormGridController *ctrl, const CartGoods &line)
{
    const Json lineMap = line.rowLineMap(); // once per line, not once per SKU
    for (const auto &sku : line.itemList)
        _updateSkuRows(ctrl, *sku, lineMap);
}

void GoodsBillForm::_refreshGridColumnHideGoods(FormGridController *ctrl, const CartGoods &line, const GoodsSku *sku)
{
    if (!ctrl || !ctrl->stateManager())
        return;
    const auto show = [ctrl](const char *field) { ctrl->showOrHideColumn(QString::fromLatin1(field), true); };
    const BillType type = bm->typeId;
    if (line.effectiveColorCount() > 0)
        show("color_name");
    if (line.effectiveSizeCount() > 0)
        show("size_name");
    if (line.batchState)
        show("batch_code");
    if (line.expState) {
        show("prod_date");
        show("exp_date");
    }
    if (line.snState && type != BillType::CostAdjust)
        show("sku_sn_list");
    if (!line.dualName.isEmpty() && type != BillType::CostAdjust) {
        show("dual_name");
        show("sku_dual_qty");
    }
    if (sku) {
        if (sku->unitRate != 1)
            show("sku_unit_rate");
        if (!sku->custom1.isEmpty())
            show("custom1");
        if (!sku->custom2.isEmpty())
            show("custom2");
        if (!sku->custom3.isEmpty())
            show("custom3");
    }
}

void GoodsBillForm::startEditRight(FormGridController *ctrl, const LatticeRowPtr &row)
{
    LatticeGridStateManager *state = ctrl ? ctrl->stateManager() : nullptr;
    if (!state || !row)
        return;
    ctrl->setFocusCell(QStringLiteral("name"), row);
    state->moveCurrentCell(LatticeMoveDirection::right);
    state->setEditing(true);
}

void GoodsBillForm::insertRowAboveEntry(FormGridController *ctrl, const Json &row)
{
    const int n = int(ctrl->rows().size());
    const int at = bm->status == 0 ? std::max(n - 1, 0) : n;
    ctrl->insertRows({row}, at);
    const auto rows = ctrl->rows();
    if (rows.empty())
        return;
    const LatticeRowPtr last = rows.back();
    if (LatticeCell *number = last->cell(FormGridFields::rowNumber))
        ctrl->moveToCell(number, int(rows.size()) - 1);
}

void GoodsBillForm::pushRecent(const BillGoodsData &goods)
{
    _recentGoods.removeIf([&goods](const BillGoodsData &g) { return g.id == goods.id; });
    _recentGoods.prepend(goods);
    while (_recentGoods.size() > kRecentGoodsMax)
        _recentGoods.removeLast();
}

// ---- row operations ----

QCoro::Task<void> GoodsBillForm::_addSelectGoods(FormGridController *ctrlArg, BillGoodsData goods)
{
    if (!checkPartner())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    LatticeGridStateManager *state = ctrl ? ctrl->stateManager() : nullptr;
    if (!state)
        co_return;
    // What the user types before the goods is on its row goes to the row's cell, not the
    // entry row; a pick that ends without its row drops it.
    keyHold().begin({grid(1), grid(2)});
    QPointer<GoodsBillKeyHold> hold(m_keyHold);
    auto holdEnd = qScopeGuard([hold] {
        if (hold)
            hold->drop();
    });
    LatticeRowPtr target = state->currentRow();
    if (!target) {
        const auto rows = ctrl->rows();
        if (rows.empty())
            co_return;
        target = rows.back();
    }
    const int insertAt = std::max(state->rowIdxByKey(target->key()), 0);
    target->setCell(QStringLiteral("code"), QString());
    target->setCell(QStringLiteral("name"), QString());
    if (LatticeCell *current = state->currentCell())
        current->setValue(QString());
    state->setEditing(false);
    _overlayGoods.clear();
    _closeOverlay();

    if (goods.isNewGoods) {
        _insertNewGoods(goods.code, ctrl, goods.name, target, goods.defaultSpecName, goods.unitName.value_or(QString()));
        keyHold().deliver();
        co_return;
    }
    if (goods.specCount > 1 || goods.colorCount > 0 || goods.sizeCount > 0) {
        holdEnd.dismiss();
        _selectGoodsSku(ctrl, target, goods.id.value_or(0)); // runs on its own; it ends the hold
        pushRecent(goods);
        co_return;
    }
    const qint64 autoId = goodsBillFormInt(*target, "auto_id");
    const bool side = isSecond(ctrl);
    const std::optional<GoodsLineResult> made = co_await self(bm->findAddGoods(side, autoId, goods.id.value_or(0)));
    if (!made || !ctrl)
        co_return;
    if (!*made) {
        if (!made->error.isEmpty())
            Toast::show(made->error);
        keyHold().drop();
        if (const auto rows = ctrl->rows(); !rows.empty() && bm->status == 0)
            ctrl->setFocusCell(QStringLiteral("code"), rows.back());
        co_return;
    }
    CartGoods *line = made->line;
    QPointer<CartGoods> lineGuard(line);
    _skuIds = {{SkuKey::spec, goods.defaultSpecId.value_or(0)}};
    _skuNames = {{SkuKey::spec, goods.defaultSpecName}};
    GoodsSku *sku = line->findAddSku(_skuIds, _skuNames);
    if (!sku)
        co_return;
    if (bm->typeId == BillType::CostAdjust)
        sku->setQty(sku->stockQty);
    else if (bm->typeId == BillType::Stocktake)
        sku->setQty(0);
    GoodsBatch *batch = nullptr;
    if (line->batchState || line->expState) {
        if (!co_await self(line->fillStockBatchList()) || !ctrl || !lineGuard)
            co_return;
        if (BT::isSelectBatch(bm->typeId, side)) {
            keyHold().deliver(); // a picker opens: it takes what was typed
            const std::optional<GoodsBatch *> picked = co_await self(_onSelectBatch(line, target, sku));
            if (!picked || !ctrl || !lineGuard)
                co_return;
            batch = *picked;
        }
    }
    bm->refreshTotal();
    footerProvider->refresh();
    _refreshGridColumnHideGoods(ctrl, *line);
    if (autoId != 0)
        _updateSkuRows(ctrl, *sku);
    else
        ctrl->insertRows({line->buildRowData(*sku, batch)}, insertAt);
    startEditRight(ctrl, ctrl->stateManager()->getRowByIdx(insertAt));
    keyHold().deliver();
    pushRecent(goods);
}

QCoro::Task<void> GoodsBillForm::_selectGoodsSku(FormGridController *ctrlArg, LatticeRowPtr row, qint64 goodsId)
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    if (!ctrl || !ctrl->stateManager())
        co_return;
    // A pick that held the keys and ends here without a picker lets them go.
    QPointer<GoodsBillKeyHold> hold(&keyHold());
    const auto holdEnd = qScopeGuard([hold] {
        if (hold)
            hold->drop();
    });
    const qint64 autoId = row ? goodsBillFormInt(*row, "auto_id") : 0;
    int insertAt = row ? ctrl->stateManager()->rowIdxByKey(row->key()) : -1;
    if (insertAt < 0)
        insertAt = std::max(int(ctrl->rows().size()) - (bm->status == 0 ? 1 : 0), 0);
    const bool side = isSecond(ctrl);
    const std::optional<GoodsLineResult> made = co_await self(bm->findAddGoods(side, autoId, goodsId));
    if (!made || !ctrl)
        co_return;
    if (!*made) {
        if (!made->error.isEmpty())
            Toast::show(made->error);
        keyHold().drop();
        co_return;
    }
    CartGoods *line = made->line;
    QPointer<CartGoods> lineGuard(line);
    bool confirmed = false;
    if (bm->typeId == BillType::CostAdjust && line->unitType == 3 && line->colorList().isEmpty() && line->sizeList().isEmpty()) {
        keyHold().deliver();
        line->findAddSku({{SkuKey::spec, line->defaultSpecId}}, {{SkuKey::spec, line->defaultSpecName}});
        confirmed = true;
    } else if (line->isDressGoods()) {
        if (line->specList().isEmpty()) {
            if (!co_await self(line->loadAndFillInfo()) || !ctrl || !lineGuard)
                co_return;
        }
        QCoro::Task<std::optional<bool>> picking = pickers.selectColorSize(line, bm);
        // The matrix is on screen now, maybe still loading: what was typed meanwhile goes to its
        // cells once the first one has the keyboard, what follows its save to the line.
        DialogRoute *route = DialogRoute::top();
        keyHold().fill(route ? route->findChild<BillSelectColorSizeForm *>() : nullptr);
        const std::optional<bool> answer = co_await self(std::move(picking));
        keyHold().chosen();
        if (!self || !ctrl || !lineGuard)
            co_return;
        confirmed = answer.value_or(false);
        const bool onBillWarehouse =
            bm->warehouse.id && std::any_of(bm->cartGoodsList.begin(), bm->cartGoodsList.end(),
                                            [this](const CartGoods *l) { return l->whseId == bm->warehouse.id; });
        if (!onBillWarehouse) {
            bm->warehouse.id = line->whseId;
            bm->warehouse.name = line->whseName;
            headProvider->refresh();
        }
    } else {
        const Json rowMap = row ? gridRowMap(*row) : Json::object();
        QCoro::Task<std::optional<bool>> picking = pickers.selectSku(line, bm, rowMap);
        // The chooser is on screen now, maybe still loading: the keys typed ahead go to it once
        // it has its rows, and the rest wait for the line.
        DialogRoute *route = DialogRoute::top();
        keyHold().choose(route ? route->findChild<BillSelectSkuForm *>() : nullptr);
        const std::optional<bool> answer = co_await self(std::move(picking));
        keyHold().chosen();
        if (!self || !ctrl || !lineGuard)
            co_return;
        confirmed = answer.value_or(false);
    }
    // The picker edits the line as it goes: whatever it answered, the rows show the line's
    // SKUs; only a confirmed answer moves the cursor on.
    bm->refreshTotal(); // the rows show the amounts as they now stand
    if (bm->hasLine(line)) {
        _refreshGridColumnHideGoods(ctrl, *line);
        LatticeGridStateManager *state = ctrl->stateManager();
        const std::optional<int> cursorRow = state->currentRowIdx();
        const std::optional<QString> cursorField = state->currentColumnField();
        std::vector<LatticeRowPtr> old;
        for (const LatticeRowPtr &r : ctrl->rows())
            if (goodsBillFormInt(*r, "auto_id") == line->autoId)
                old.push_back(r);
        if (!old.empty()) {
            insertAt = state->rowIdxByKey(old.front()->key());
            ctrl->deleteRow(old);
        }
        line->sortSkuList();
        QList<Json> rows;
        for (const auto &sku : line->itemList)
            rows.append(_buildSkuRowList(*sku));
        if (!rows.isEmpty())
            ctrl->insertRows(rows, std::max(insertAt, 0));
        // Left without confirming: the cursor stays where it was, on the row now there.
        if (!confirmed && !state->currentCell() && cursorRow && cursorField && !ctrl->rows().empty())
            ctrl->setFocusCell(*cursorField,
                               ctrl->rows()[size_t(std::clamp(*cursorRow, 0, int(ctrl->rows().size()) - 1))]);
        if (confirmed) {
            if (line->batchState || line->expState)
                line->fillStockBatchList(); // not awaited: the batch cells read it later
            startEditRight(ctrl, ctrl->stateManager()->getRowByIdx(std::max(insertAt, 0)));
            keyHold().deliver(); // what the chooser left goes to the line's cell
        }
    }
    bm->refreshTotal();
    footerProvider->refresh();
    if (lineGuard && bm->hasLine(line) && line->itemList.isEmpty())
        bm->deleteCartGoods(line);
}

QCoro::Task<GoodsBatch *> GoodsBillForm::_onSelectBatch(CartGoods *line, LatticeRowPtr row, GoodsSku *sku,
                                                        std::optional<QString> format)
{
    if (!bm->warehouse.id) {
        Toast::show(tt("必须先选择仓库"));
        co_return nullptr;
    }
    const ScreenWork::Ticket self = work().alive();
    QPointer<CartGoods> lineGuard(line);
    const std::optional<BillGoodsItem> picked =
        co_await self(pickers.selectBatch(line, sku, bm, format));
    if (!picked || !lineGuard || !(line->batchState || line->expState))
        co_return nullptr;
    if (!line->itemList.contains(line->skuPtr(sku)))
        co_return nullptr;
    line->whseId = picked->whseId;
    line->whseName = picked->whseName;
    std::optional<qint64> batchId;
    if (row) {
        const QVariant v = row->value(QStringLiteral("batch_id"));
        if (v.isValid() && !v.isNull() && v.toLongLong() != 0)
            batchId = v.toLongLong();
    }
    GoodsBatch *batch = sku->findPostBatchFromId(picked->batchCode, picked->prodDate, batchId, format);
    if (!batch)
        co_return nullptr;
    const BillType type = bm->typeId;
    if (isSalesSide(type)) {
        batch->price = sku->unitRate != 0 ? picked->price / sku->unitRate : picked->price;
        batch->setStockQty(picked->stockQty);
    } else if (goodsBillFormIsStockType(type)) {
        sku->price = picked->price;
        sku->billCostPrice = picked->costPrice;
        if (type != BillType::CostAdjust)
            sku->cartPrice = picked->price;
    }
    co_return batch;
}

void GoodsBillForm::_insertNewGoods(const QString &code, FormGridController *ctrl, const QString &name,
                                    LatticeRowPtr row, const std::optional<QString> &specName,
                                    const std::optional<QString> &unitName)
{
    if (!ctrl || !row)
        return;
    auto *line = new CartGoods(bm);
    line->id = 0;
    line->name = name;
    line->code = code;
    line->unitName = unitName.value_or(QString());
    if (!bm->cartGoodsList.isEmpty()) {
        const CartGoods *last = bm->cartGoodsList.last();
        line->whseId = last->whseId;
        line->whseName = last->whseName;
        line->whseExId = last->whseExId;
        line->whseExName = last->whseExName;
    } else {
        line->whseId = bm->warehouse.id;
        line->whseName = bm->warehouse.name;
        line->whseExId = bm->warehouseEx.id;
        line->whseExName = bm->warehouseEx.name;
    }
    line->levelId = bm->tpLevelId();
    line->newGoods = true;
    line->defaultSpecId = 0;
    line->expand = isSecond(ctrl);
    line->batchState = false;
    line->expState = false;
    line->snState = false;
    bm->addCartGoods(line);

    Json cells = Json::object();
    cells["new_goods"] = true;
    cells["auto_id"] = line->autoId;
    cells["code"] = line->code.toStdString();
    cells["name"] = line->name.toStdString();
    cells["unit_name"] = line->unitName.toStdString();
    cells["spec_name"] = specName.value_or(QString()).toStdString();
    cells["whse_name"] = line->whseName.toStdString();
    cells["whse_ex_name"] = line->whseExName.toStdString();
    cells["batch_state"] = line->batchState;
    cells["exp_state"] = line->expState;
    cells["sn_state"] = line->snState;
    ctrl->updateRow(cells, row);
    ctrl->setFocusCell(QStringLiteral("spec_name"), row);
    if (LatticeGridStateManager *state = ctrl->stateManager())
        state->setEditing(true);
    ctrl->appendRows({entryRow(line->expand)});
}

QCoro::Task<void> GoodsBillForm::_importBill(QList<BillImportData> importList)
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(firstGridCtrl);
    // Named, not a temporary of the co_await (GCC 12 destroys those captures twice).
    BM::ImportCallback onLine = [self, this, ctrl](CartGoods *line, GoodsSku *sku, GoodsBatch *batch, bool created) {
        if (!self || !ctrl || !line || !sku)
            return;
        if (created) {
            this->_refreshGridColumnHideGoods(ctrl, *line);
            line->refreshTotal();
            this->insertRowAboveEntry(ctrl, line->buildRowData(*sku, batch));
        } else {
            line->refreshTotal();
            this->_updateCartGoodsRow(ctrl, *line);
        }
    };
    if (!co_await self(bm->importGoods(std::move(importList), std::move(onLine))))
        co_return;
    bm->refreshTotal();
    footerProvider->refresh();
}

QCoro::Task<void> GoodsBillForm::_openMultiSelectGoods(FormGridController *ctrlArg)
{
    if (!checkPartner())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    const std::optional<MultiSelectResult> result = co_await self(pickers.multiSelect(bm));
    if (!self || !ctrl)
        co_return;
    Toast::show(tt("正在导入数据，请稍后..."), 10000, ToastPosition::Center);
    const bool side = isSecond(ctrl);
    QStringList missing; // combo members whose goods did not load
    const auto addSku = [this](CartGoods *line, const SkuIdMap &ids, const SkuNameMap &names, double qty) {
        _skuIds = ids;
        _skuNames = names;
        GoodsSku *sku = line->findSku(_skuIds);
        if (!sku)
            sku = line->addSku(_skuIds, _skuNames);
        if (!sku)
            return static_cast<GoodsSku *>(nullptr);
        sku->setQty(qty); // a stocktake keeps the difference to the stock
        line->refreshTotal();
        return sku;
    };
    if (result) {
        for (const MultiGoods &goods : result->goods) {
            const std::optional<GoodsLineResult> made = co_await self(bm->newCartGoods(side, goods.id));
            if (!made || !ctrl)
                co_return;
            if (!*made)
                continue;
            CartGoods *line = made->line;
            bm->addCartGoods(line);
            _refreshGridColumnHideGoods(ctrl, *line);
            for (const MultiSku &s : goods.skuList) {
                GoodsSku *sku = addSku(line,
                                       {{SkuKey::spec, s.specId}, {SkuKey::colour, s.colorId}, {SkuKey::size, s.sizeId}},
                                       {{SkuKey::spec, s.specName}, {SkuKey::colour, s.colorName}, {SkuKey::size, s.sizeName}},
                                       1);
                if (sku)
                    insertRowAboveEntry(ctrl, line->buildRowData(*sku));
            }
        }
        for (const GoodsComboData &kit : result->combo) {
            const std::optional<QList<ComboGoodsDetailData>> parts =
                co_await self(GoodsInfoModel::loadComboDetail(kit.id.value_or(0)));
            if (!parts || !ctrl)
                co_return;
            CartGoods *line = nullptr;
            std::optional<qint64> previous;
            for (int i = 0; i < parts->size(); ++i) {
                const ComboGoodsDetailData &part = (*parts)[i];
                const qint64 goodsId = part.id.value_or(0);
                // Components of one goods follow each other: each run is one line.
                if (i == 0 || goodsId != previous) {
                    previous = goodsId;
                    line = nullptr;
                    const std::optional<GoodsLineResult> made = co_await self(bm->newCartGoods(side, goodsId));
                    if (!made || !ctrl)
                        co_return;
                    if (!*made) {
                        missing << comboMemberMissing(kit.name, part.name, made->error);
                        continue;
                    }
                    line = made->line;
                    bm->addCartGoods(line);
                    _refreshGridColumnHideGoods(ctrl, *line);
                }
                if (!line)
                    continue;
                line->type = part.type == 1 ? 1 : 2;
                GoodsSku *sku = addSku(line,
                                       {{SkuKey::spec, part.specId.value_or(0)},
                                        {SkuKey::colour, part.colorId.value_or(0)},
                                        {SkuKey::size, part.sizeId.value_or(0)}},
                                       {{SkuKey::spec, part.specName}, {SkuKey::colour, part.colorName},
                                        {SkuKey::size, part.sizeName}},
                                       goodsBillFormKitQty(kit.inputQty, part.qty));
                if (sku)
                    insertRowAboveEntry(ctrl, line->buildRowData(*sku));
            }
        }
    }
    bm->refreshTotal();
    footerProvider->refresh();
    Toast::dismissAll();
    if (!missing.isEmpty()) {
        TipsRequest tips;
        tips.content = missing.join(QLatin1Char('\n'));
        co_await DialogHooks::showTips(tips);
    }
}

// The footer and the buttons are in goods_bill_form_save.cpp.

#include "moc_goods_bill_form.cpp"
