// The goods-bill form's keyboard entry: cell edits written into the bill, the goods type-ahead,
// the grid keys, the scan field, the row menu, serial numbers and row deletion.
#include "forms/bill/goods_bill_form.h"

#include "entity/bill/bt.h"
#include "widgets/list/context_menu_entry.h"
#include "forms/bill/goods_bill_overlay.h"
#include "forms/bill/info/bill_select_color_size_form.h"
#include "forms/bill/info/bill_select_sku_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/bill/bill_model_total.h"
#include "model/bill/cart_model.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "model/stock/stock_model.h"
#include "model/stock/warehouse_model.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "pages/report/price/price_track_edit_page.h"
#include "util/audio_util.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/dialog/barcode_goods_dialog.h"
#include "widgets/list/context_menu.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QCoroSignal>
#include <QScopeGuard>
#include <QShortcut>
#include <QTimer>
#include <cmath>
#include <optional>

namespace goods_bill_edit {
// Why a price cell of a sales bill does not open for this user ("" when it is not locked by
// a right): the same lock the columns are built with.
QString saleRightRefusal(BillType typeId, const QString &field)
{
    if (!isSalesSide(typeId) || Firm::data.modifySalePrice.value_or(false))
        return {};
    if (field == QLatin1String("sku_cart_price") || field == QLatin1String("sku_price"))
        return tt("你没有权限修改单价！");
    if (field == QLatin1String("sku_cart_total") || field == QLatin1String("sku_total"))
        return tt("你没有权限修改金额！");
    if (field == QLatin1String("sku_discount") || field == QLatin1String("sku_round"))
        return tt("你没有权限修改单价折扣！");
    return {};
}

const QString kRefreshList = QStringLiteral("refreshDesktopGoodsList");
const QString kFocusList = QStringLiteral("setFocusDesktopGoodsList");
const QColor kGiftColor = QColor::fromRgba(0xFF59B21E);
const QColor kReturnColor = QColor::fromRgba(0xFFF13D92);

qint64 rowInt(const LatticeRow &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isValid() && !v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()) ? v.toLongLong()
                                                                                                        : 0;
}

std::optional<qint64> rowBatchId(const LatticeRow &row)
{
    const QVariant v = row.value(QStringLiteral("batch_id"));
    if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return std::nullopt;
    return v.toLongLong();
}

QString rowText(const LatticeRow &row, const QString &field)
{
    const QVariant v = row.value(field);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A typed number: an empty cell is 0.
double cellNumber(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.isEmpty() ? 0 : t.toDouble();
    }
    return v.toDouble();
}

bool cellEmpty(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// A value as the custom text fields keep it, numbers in the "." form the sums read: a
// calculated number in its shortest form, a typed number read in the firm's notation, any
// other text as it is.
QString customText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
        return numToStr(v.toDouble());
    default: {
        const QString text = v.toString();
        return TypedNumber::plainText(text).value_or(text);
    }
    }
}

GoodsBillForm::Json variantJson(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return nullptr;
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: return v.toDouble();
    case QMetaType::Int: case QMetaType::LongLong: return v.toLongLong();
    case QMetaType::Bool: return v.toBool();
    default: return v.toString().toStdString();
    }
}

bool sameNumber(double a, double b) { return std::abs(a - b) < 1e-9; }

QString dayMark() { return QStringLiteral("日"); }

QString badDateText()
{
    return ttArgs(QStringLiteral("输入生产日期格式不合法！请输入类似%s的日期格式"),
                  {TimeUtils::now().toString(TimeUtils::dateFormat())});
}

QString dualNameText(const QString &unit)
{
    return ttArgs(QStringLiteral("副单位名称不能直接输入，当前货品的基本单位是【%s】，你可以去单位规格模块修改或添加主副单位类型单位，"
                                 "并且货品选择这个单位，然后此处就可以自动带入副单位名称，其实副单位名称留空也可以。"),
                  {unit});
}

QString newWarehouseText(const QString &name) { return ttArgs(QStringLiteral("确认增加新仓库资料【%s】？"), {name}); }

// A key that only carries a carriage return or a line feed: a scanner ends its code with either.
bool isLineEnd(const QKeyEvent &k)
{
    if (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter ||
        (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    return k.text() == QLatin1String("\r") || k.text() == QLatin1String("\n") || k.text() == QLatin1String("\r\n");
}

// The scan field takes a line feed as its Enter, as it takes a carriage return.
class ScanLineEnd : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
            !isLineEnd(*static_cast<QKeyEvent *>(event)))
            return false;
        if (event->type() == QEvent::KeyPress) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(watched, &enter);
        }
        return true;
    }
};

QString duplicateSnText(const QString &code) { return ttArgs(QStringLiteral("已经添加序列号为%s的货品！不能重复添加"), {code}); }

// A context-menu entry of the goods grid.
class GoodsBillMenuEntry : public ContextMenuEntry {
public:
    GoodsBillMenuEntry(const QString &text, std::function<void()> action, std::optional<QColor> color = {})
        : ContextMenuEntry(text, std::move(action), color)
    {
        setObjectName(QStringLiteral("goodsBillMenuEntry"));
    }
};

// The spec typed into a line, found or added; a line without SKUs yet takes it as its default.
std::optional<BillGoodsDataSpec> typedSpec(CartGoods &line, const QString &text)
{
    std::optional<BillGoodsDataSpec> spec = line.findAddSpec(text);
    if (spec && line.itemList.isEmpty()) {
        line.defaultSpecId = spec->id.value_or(0);
        line.defaultSpecName = spec->name;
    }
    return spec;
}

// A new line holds the one batch typed into it (none when keep is off); an old line finds its
// stored batch, whose price a cost adjustment takes.
GoodsBatch *lineBatch(const BM &bm, const CartGoods &line, GoodsSku &sku, const QString &code, const QString &prod,
                      const LatticeRow &row, const std::optional<QString> &format, bool keep)
{
    if (line.newGoods) {
        sku.batchs.clear();
        GoodsBatch *batch = keep ? sku.findAddBatch(code, GoodsSku::BatchArgs{prod, std::nullopt, format}) : nullptr;
        sku.setQty(sku.sumBatchQty());
        return batch;
    }
    GoodsBatch *batch = sku.findPostBatchFromId(code, prod, rowBatchId(row), format);
    if (bm.typeId == BillType::CostAdjust)
        sku.price = batch ? batch->price : 0;
    return batch;
}
} // namespace goods_bill_edit

using goods_bill_edit::rowInt;
using goods_bill_edit::rowText;

QCoro::Task<QStringList> goodsBillSnInput(QStringList list, QStringList inStock, bool stockOut, bool editable)
{
    auto working = std::make_shared<QStringList>(std::move(list));
    auto *page = new CartSnInputPage(working.get(), std::move(inStock), stockOut, editable);
    const ScaffoldDialogOptions dialogOptions;
    co_await showScaffoldDialog(page, dialogOptions);
    co_return *working;
}

// ---- keys typed while a pick lands ----

GoodsBillKeyHold::GoodsBillKeyHold(QObject *parent) : QObject(parent) {}

GoodsBillKeyHold::~GoodsBillKeyHold() { setFiltering(false); }

void GoodsBillKeyHold::setFiltering(bool on)
{
    if (on == m_filtering || !qApp)
        return;
    m_filtering = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void GoodsBillKeyHold::begin(const QList<QPointer<QWidget>> &scopes, bool figuresOnly)
{
    m_scopes = scopes;
    m_figuresOnly = figuresOnly;
    m_holding = true;
    m_delivering = false; // keys still to hand over wait behind this pick too
    setFiltering(true);
}

void GoodsBillKeyHold::deliver()
{
    if (!m_holding)
        return;
    m_holding = false;
    m_delivering = true;
    QTimer::singleShot(0, this, [this] { replayNext(); });
}

void GoodsBillKeyHold::drop()
{
    if (!m_holding)
        return;
    m_holding = false;
    m_delivering = false;
    m_choosing = false;
    m_filling = false;
    m_filled = false;
    m_keys.clear();
    m_aside.clear();
    setFiltering(false);
}

void GoodsBillKeyHold::release()
{
    if (!sendHeld([] { return true; }))
        return;
    m_holding = false;
    m_delivering = false;
    setFiltering(false);
}

bool GoodsBillKeyHold::sendHeld(const std::function<bool()> &more)
{
    // A save key may close the form, and this hold with it.
    const QPointer<GoodsBillKeyHold> alive(this);
    while (!m_keys.empty() && more()) {
        const std::unique_ptr<QKeyEvent> key = std::move(m_keys.front());
        m_keys.pop_front();
        QWidget *to = QApplication::focusWidget();
        if (!to)
            continue;
        m_replaying = true;
        send(to, key.get());
        if (!alive)
            return false;
        m_replaying = false;
    }
    return true;
}

namespace {
// A character an amount is typed with.
bool figureText(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isDigit() || c == u'.' || c == u',' || c == u'-' || c == u'+';
    });
}

bool commandKey(const QKeyEvent &k)
{
    switch (k.key()) {
    case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_Shift: case Qt::Key_AltGr: return false;
    default: return (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    }
}

// The enabled shortcut of that key on the widget or one of its parents, as the keyboard finds it.
QShortcut *shortcutOf(QWidget *focus, const QKeySequence &keys)
{
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        for (QShortcut *s : w->findChildren<QShortcut *>(Qt::FindDirectChildrenOnly)) {
            if (!s->isEnabled() || !s->keys().contains(keys))
                continue;
            if (s->context() == Qt::WidgetShortcut && w != focus)
                continue;
            return s;
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// The keys a goods' chooser acts on; what else is typed to it is for the line.
bool chooserKey(const QKeyEvent &k)
{
    switch (k.key()) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: return true;
    default: return false;
    }
}
} // namespace

void GoodsBillKeyHold::choose(BillSelectSkuForm *chooser)
{
    if (!m_holding)
        return;
    if (!chooser) {
        deliver();
        return;
    }
    m_choosing = true;
    m_chooser = chooser;
    m_chooserRoute = DialogRoute::of(chooser);
    connect(chooser, &BillSelectSkuForm::ready, this, &GoodsBillKeyHold::feedChooser, Qt::UniqueConnection);
    feedChooser();
}

void GoodsBillKeyHold::fill(BillSelectColorSizeForm *matrix)
{
    if (!m_holding)
        return;
    if (!matrix) {
        deliver();
        return;
    }
    m_filling = true;
    m_filled = false;
    m_matrix = matrix;
    m_matrixRoute = DialogRoute::of(matrix);
    connect(matrix, &BillSelectColorSizeForm::ready, this, &GoodsBillKeyHold::feedMatrix, Qt::UniqueConnection);
    feedMatrix();
}

void GoodsBillKeyHold::feedMatrix()
{
    // Keys sent before its first cell has the keyboard would go to the dialog's frame.
    if (!m_filling || m_filled || m_replaying || !m_matrix || !m_matrix->focusTaken())
        return;
    m_filled = true;
    // Saved or closed: what follows is for the line.
    sendHeld([this] { return m_filling && m_matrixRoute && !m_matrixRoute->isHidden(); });
}

void GoodsBillKeyHold::chosen()
{
    if (m_filling) {
        m_filling = false;
        m_filled = false;
        m_matrix = nullptr;
        m_matrixRoute = nullptr;
        return;
    }
    if (!m_choosing)
        return;
    m_choosing = false;
    m_chooser = nullptr;
    m_chooserRoute = nullptr;
    // What the chooser did not take was typed before what came after its choice.
    while (!m_aside.empty()) {
        m_keys.push_front(std::move(m_aside.back()));
        m_aside.pop_back();
    }
}

void GoodsBillKeyHold::feedChooser()
{
    // A chooser still loading would drop its keys: they wait for its rows.
    if (!m_choosing || m_replaying || !m_chooser || !m_chooser->loaded())
        return;
    const QPointer<GoodsBillKeyHold> alive(this);
    while (m_choosing && !m_keys.empty()) {
        std::unique_ptr<QKeyEvent> key = std::move(m_keys.front());
        m_keys.pop_front();
        if (!chooserKey(*key)) {
            m_aside.push_back(std::move(key));
            continue;
        }
        const bool enter = key->type() == QEvent::KeyPress &&
                           (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        m_replaying = true;
        QApplication::sendEvent(m_chooser, key.get());
        if (!alive)
            return;
        m_replaying = false;
        if (m_chooser && m_chooserRoute && !m_chooserRoute->isHidden())
            continue;
        // The chooser has answered. A figure typed ahead of its Enter is the line's quantity,
        // and that Enter ends the figure too.
        const bool figure = std::any_of(m_aside.begin(), m_aside.end(), [](const std::unique_ptr<QKeyEvent> &k) {
            return k->type() == QEvent::KeyPress;
        });
        if (enter && figure)
            m_aside.push_back(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                                          QStringLiteral("\r")));
        chosen();
        return;
    }
}

void GoodsBillKeyHold::replayNext()
{
    // All in one turn, each to the widget that has the focus at its moment, as keys that arrive
    // together: a key's cell move and editor are in place for the next. Handed over one a turn
    // on a busy machine, the keys typed after the pick queued behind them and the screen showed
    // a cell the typing had already left.
    if (!sendHeld([this] { return m_delivering; }))
        return;
    // A key that started another pick leaves the rest held behind it.
    if (!m_delivering)
        return;
    m_delivering = false;
    setFiltering(false);
}

void GoodsBillKeyHold::send(QWidget *to, QKeyEvent *key)
{
    if (key->type() == QEvent::KeyPress && commandKey(*key)) {
        QKeyEvent override(QEvent::ShortcutOverride, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                           key->count());
        override.ignore();
        QApplication::sendEvent(to, &override);
        if (!override.isAccepted()) {
            const QKeySequence keys(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
            if (QShortcut *shortcut = shortcutOf(to, keys)) {
                Q_EMIT shortcut->activated();
                return;
            }
        }
    }
    QApplication::sendEvent(to, key);
}

bool GoodsBillKeyHold::inScope(QWidget *widget) const
{
    return std::any_of(m_scopes.begin(), m_scopes.end(), [widget](const QPointer<QWidget> &scope) {
        return scope && (scope == widget || scope->isAncestorOf(widget));
    });
}

bool GoodsBillKeyHold::eventFilter(QObject *watched, QEvent *event)
{
    if (m_replaying || (!m_holding && !m_delivering))
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    // The chooser itself, not the fields of its stock bar; the matrix's whole dialog until it
    // has had the keys held for it.
    const bool toChooser = m_choosing && widget == m_chooser;
    const bool toMatrix =
        m_filling && m_matrixRoute && (widget == m_matrixRoute || m_matrixRoute->isAncestorOf(widget));
    if (toMatrix && m_filled && !m_matrixRoute->isHidden())
        return false;
    if (!toChooser && !toMatrix && !inScope(widget))
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    // A key of the form's shortcuts, wherever in the scopes the keyboard is meanwhile.
    const auto bound = [this, k] {
        if (!commandKey(*k))
            return false;
        const QKeySequence keys(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key())));
        return std::any_of(m_scopes.begin(), m_scopes.end(),
                           [&keys](const QPointer<QWidget> &scope) { return scope && shortcutOf(scope, keys); });
    };
    // A save key typed behind held keys: its shortcut waits, the key is held as it comes.
    if (type == QEvent::ShortcutOverride) {
        if (!bound())
            return false;
        event->accept();
        return true;
    }
    if (goods_bill_edit::isLineEnd(*k)) {
        m_keys.push_back(std::make_unique<QKeyEvent>(k->type(), Qt::Key_Return, k->modifiers(), QStringLiteral("\r"),
                                                     k->isAutoRepeat(), k->count()));
        feedChooser();
        return true;
    }
    switch (k->key()) {
    // The keys that mend a typed figure are part of it: let through, they would reach the text
    // before the characters they follow.
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab:
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Backspace: case Qt::Key_Delete: break;
    // A chooser's way back waits its turn behind the keys before it; a chooser that has not
    // loaded (its answer failed) is still left with it.
    case Qt::Key_Escape:
        // A matrix without rows (its stock did not come) is still left with it.
        if (m_filling && !m_filled && m_matrix && m_matrix->loaded() && !m_matrix->gridController()->rows().empty())
            break;
        if (!m_choosing || !m_chooser || !m_chooser->loaded())
            return false;
        break;
    default:
        if (commandKey(*k)) {
            if (!bound())
                return false;
            break;
        }
        if ((k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || k->text().isEmpty() ||
            !k->text().front().isPrint())
            return false;
        if (m_figuresOnly && !m_choosing && !m_filling && !figureText(k->text())) {
            release();
            return false;
        }
    }
    m_keys.push_back(std::make_unique<QKeyEvent>(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(),
                                                 k->count()));
    feedChooser();
    return true;
}

GoodsBillKeyHold &GoodsBillForm::keyHold()
{
    if (!m_keyHold)
        m_keyHold = new GoodsBillKeyHold(this);
    return *m_keyHold;
}

GoodsBillOverlay *GoodsBillForm::overlay() const { return _overlayEntry.data(); }

TextEditor *GoodsBillForm::scanField(int ctrlId) const { return ctrlId == 1 ? m_scan1.data() : m_scan2.data(); }

// ---- finding lines ----

CartGoods *GoodsBillForm::_findCartGoods(const LatticeRow &row)
{
    const qint64 autoId = rowInt(row, "auto_id");
    CartGoods *line = nullptr;
    for (CartGoods *l : std::as_const(bm->cartGoodsList))
        if (l->autoId == autoId) {
            line = l;
            break;
        }
    if (!line)
        return nullptr;
    _skuIds = {{SkuKey::spec, rowInt(row, "spec_id")}, {SkuKey::size, rowInt(row, "size_id")},
               {SkuKey::colour, rowInt(row, "color_id")}};
    _skuNames = {{SkuKey::spec, rowText(row, QStringLiteral("spec_name"))},
                 {SkuKey::size, rowText(row, QStringLiteral("size_name"))},
                 {SkuKey::colour, rowText(row, QStringLiteral("color_name"))}};
    return line;
}

void GoodsBillForm::lineRefresh(FormGridController *ctrl, CartGoods *line)
{
    // An edit of one line recomputes that line; the bill is summed from the others as they stand.
    if (line)
        BillTotals::refreshAfter(*bm, *line);
    else
        bm->refreshTotal();
    footerProvider->refresh();
    if (line)
        _updateCartGoodsRow(ctrl, *line);
}

void GoodsBillForm::rewriteRow(FormGridController *ctrl, const LatticeRowPtr &row, const GoodsSku &sku,
                               const GoodsBatch *batch)
{
    if (ctrl && row && sku.goods)
        ctrl->updateRow(sku.goods->buildRowData(sku, batch), row);
}

// ---- cell edits ----

void GoodsBillForm::onCellSubmit(FormGridController *ctrl, const LatticeGridOnCellSubmittedEvent &e)
{
    if (!ctrl || !e.row || !e.column)
        return;
    EditCell col;
    col.field = e.column->field;
    col.calc = e.column->type && e.column->type->kind() == LatticeColumnKind::calc;
    if (e.column->type && (e.column->type->kind() == LatticeColumnKind::date ||
                           e.column->type->kind() == LatticeColumnKind::dateTime))
        col.format = e.column->type->format();
    cellSubmitTask(ctrl, std::move(col), e.row, e.value);
}

QCoro::Task<void> GoodsBillForm::cellSubmitTask(FormGridController *ctrlArg, EditCell col, LatticeRowPtr row,
                                                QVariant value)
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    const QString &f = col.field;
    if (f == QLatin1String("code") || f == QLatin1String("name")) {
        co_await submitSearchCell(ctrl, f, row);
        co_return;
    }
    const bool isNew = row->value(QStringLiteral("new_goods")).toBool();
    if (rowInt(*row, "id") == 0 && !isNew) {
        // The entry row takes nothing but a goods.
        ctrl->updateRow(Json{{f.toStdString(), nullptr}}, row);
        co_return;
    }
    CartGoods *line = _findCartGoods(*row);
    if (!line)
        co_return;
    GoodsSku *sku = line->findSkuFromAutoId(rowInt(*row, "sku_auto_id"));
    const double n = goods_bill_edit::cellNumber(value);
    const QString text = goods_bill_edit::cellEmpty(value) ? QString() : value.toString();
    const bool state2 = sku && sku->cartState() == CartState::returned;

    if (f == QLatin1String("spec_name")) {
        if (isNew)
            _updateSkuName(line, sku, row, text, ctrl);
        else
            ctrl->updateRow(Json{{"spec_name", sku ? Json(sku->nameMap.value(SkuKey::spec).toStdString()) : Json()}},
                            row);
    } else if (f == QLatin1String("color_name") || f == QLatin1String("size_name")) {
        if (isNew && sku)
            sku->nameMap[f == QLatin1String("color_name") ? SkuKey::colour : SkuKey::size] = text;
    } else if (f == QLatin1String("unit_name")) {
        if (isNew)
            _updateUnitName(line, sku, row, text, ctrl);
        else
            ctrl->updateRow(Json{{"unit_name", line->unitName.toStdString()}}, row);
    } else if (!sku) {
        // Every other column but these needs the SKU.
        if (f == QLatin1String("batch_code"))
            _updateBatchCode(col, row, line, sku, ctrl);
        else if (f == QLatin1String("comment"))
            line->comment = rowText(*row, QStringLiteral("comment"));
        else if (f == QLatin1String("dual_name") && isNew)
            line->dualName = text.trimmed();
    } else if (f == QLatin1String("sku_qty")) {
        _updateSkuQty(row, sku, n, ctrl);
    } else if (f == QLatin1String("sku_dual_qty")) {
        if (!goods_bill_edit::sameNumber(n, sku->dualQty())) {
            sku->setDualQty(state2 ? -std::abs(n) : n);
            _updateSkuRows(ctrl, *sku);
        }
    } else if (f == QLatin1String("sku_unit_rate")) {
        sku->unitRate = goods_bill_edit::cellEmpty(value) ? 1 : n;
        lineRefresh(ctrl, line); // the next one-line recompute counts on this line's being current
    } else if (f == QLatin1String("sku_price")) {
        if (!goods_bill_edit::sameNumber(n, sku->price)) {
            sku->price = n;
            sku->cartPrice = n;
            lineRefresh(ctrl, line);
        }
    } else if (f == QLatin1String("sku_cart_price")) {
        // A gift keeps its deal price of 0.
        if (rowInt(*row, "sku_cart_state") != CartState::gift && !goods_bill_edit::sameNumber(n, sku->cartPrice)) {
            sku->cartPrice = n;
            if (bm->typeId != BillType::CostAdjust)
                sku->price = n;
            lineRefresh(ctrl, line);
        }
    } else if (f == QLatin1String("sku_discount")) {
        if (!goods_bill_edit::sameNumber(n, sku->discount())) {
            double rate = n;
            if (rate == 0) {
                rate = 1;
                ctrl->updateRow(Json{{"sku_discount", 1.0}}, row);
            }
            if (sku->cartState() == CartState::normal)
                sku->setDiscount(rate);
            lineRefresh(ctrl, line);
        }
    } else if (f == QLatin1String("sku_round")) {
        if (!goods_bill_edit::sameNumber(n, sku->round)) {
            sku->round = n;
            lineRefresh(ctrl, line);
        }
    } else if (f == QLatin1String("sku_cart_total") || f == QLatin1String("sku_total")) {
        if (!goods_bill_edit::sameNumber(n, sku->cartTotal)) {
            if (goods_bill_edit::cellNumber(row->value(QStringLiteral("sku_qty"))) == 0) {
                Toast::show(tt("必须输入数量"));
                _updateSkuRows(ctrl, *sku); // the cell shows the amount the SKU keeps
            } else {
                sku->updateTotal(true, n);
                lineRefresh(ctrl, line);
            }
        }
    } else if (f == QLatin1String("batch_code")) {
        _updateBatchCode(col, row, line, sku, ctrl);
    } else if (f == QLatin1String("prod_date")) {
        co_await _updateProdDate(col, row, line, sku, ctrl);
    } else if (f == QLatin1String("sku_sn_list")) {
        sku->updateSnListStr(text);
        ctrl->updateRow(Json{{"sku_sn_list", sku->snList.join(QLatin1Char(',')).toStdString()}}, row);
        bm->refreshTotal();
        _updateSkuRows(ctrl, *sku);
        footerProvider->refresh();
        if (isNew && ctrl->stateManager())
            ctrl->stateManager()->refreshGrid();
    } else if (f == QLatin1String("comment")) {
        line->comment = rowText(*row, QStringLiteral("comment"));
    } else if (f == QLatin1String("dual_name")) {
        if (isNew)
            line->dualName = text.trimmed();
    } else if (f == QLatin1String("custom1") || f == QLatin1String("custom2") || f == QLatin1String("custom3")) {
        _updateCustomField(f, *row, sku);
    } else if (f == QLatin1String("whse_name") || f == QLatin1String("whse_ex_name")) {
        co_await _updateMultiWarehouse(f, ctrl, line, sku, value);
    } else if (col.calc) {
        sku->calcValues[f.toStdString()] = goods_bill_edit::variantJson(row->value(f));
    }
    Q_UNUSED(self);
}

QCoro::Task<void> GoodsBillForm::submitSearchCell(FormGridController *ctrlArg, QString field, LatticeRowPtr row)
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    const QString text = rowText(*row, field);
    const qint64 autoId = rowInt(*row, "auto_id");
    const bool noGoods = rowInt(*row, "id") == 0;
    // Only the entry row takes the listed goods: edits of a line's code or name never change it.
    const bool entryRow = autoId == 0 && noGoods && !row->value(QStringLiteral("new_goods")).toBool();
    const QString typed = text.trimmed();
    // A scanner sends the code, its Enter and what follows at once: the keys after the Enter
    // wait for the look-up and then go on in order, to the new line when one came.
    QPointer<GoodsBillKeyHold> hold;
    if (entryRow && !typed.isEmpty()) {
        keyHold().begin({grid(1), grid(2)});
        hold = m_keyHold;
    }
    const auto holdEnd = qScopeGuard([&hold] {
        if (hold)
            hold->deliver();
    });
    // The list must answer the text now in the cell, not one typed before it: a search still
    // waiting for its pause (or a page still loading) would hand over another goods.
    std::optional<QList<BillGoodsData>> waited;
    bool lookUp = entryRow && !typed.isEmpty() && !_overlayEntry;
    if (_overlayEntry && entryRow) {
        work().drop(slot::typing);
        GoodsBillOverlayModel *model = _overlayEntry->model();
        if (model->listText() != text || model->searchText() != text || model->loading() || _pendingTyping > 0) {
            const ScreenWork::Answer<bool> shown = co_await self(model->searchNow(text));
            if (!shown.held() || !ctrl)
                co_return;
            // A list closed meanwhile (the Enter moved the cursor on) holds no goods of this
            // text: the text is looked up without it. A list that answers is still there.
            // A list that answers another text meanwhile (a search of the cell the Enter moved
            // to) is not this text's: the text is looked up on its own.
            if (shown.answer() && model->listText() != text) {
                lookUp = !typed.isEmpty();
            } else if (shown.answer()) {
                waited = model->goodsList();
                _overlayGoods = *waited;
            } else {
                lookUp = !typed.isEmpty();
            }
        } else {
            waited = _overlayGoods; // the list shown is the text's
        }
    }
    if (lookUp && checkPartner()) {
        // Enter came before the list did: the text is looked up now, as the list would.
        SelectGoodsQuery query;
        query.q = typed;
        query.expand = isSecond(ctrl);
        if (billTypeIn(bm->typeId, {BillType::StockIn, BillType::StockOut, BillType::Stocktake, BillType::CostAdjust, BillType::OtherStockIn}))
            query.goodsType = 0;
        if (_overlaySort.is_null())
            _overlaySort = GoodsBillOverlayModel::storedSort();
        query.sortType = _overlaySort.value("sort_index", 0);
        query.sortAsc = _overlaySort.value("sort_asc", false);
        std::optional<QList<BillGoodsData>> found =
            co_await self(bm->loadSelectGoodsList(1, GoodsBillOverlayModel::kPageSize, query));
        if (!found || !ctrl)
            co_return;
        waited = std::move(*found);
    }
    const QList<BillGoodsData> listed = waited.value_or(_overlayGoods);
    std::optional<BillGoodsData> take;
    if (entryRow && listed.size() == 1 && !listed.first().isNewGoods)
        take = listed.first();
    else if (entryRow && !typed.isEmpty()) {
        // A whole code (or barcode, or name) typed is that goods, whatever else its text matches.
        const bool byCode = field == QLatin1String("code");
        QList<BillGoodsData> exact;
        for (const BillGoodsData &g : listed)
            if (!g.isNewGoods && (byCode ? g.code.compare(typed, Qt::CaseInsensitive) == 0 || g.barcode == typed
                                         : g.name == typed))
                exact << g;
        if (exact.size() == 1)
            take = exact.first();
    }
    if (take) {
        work().drop(slot::typing);
        // The SKU picker's own wait ends the hold; else what the pick leaves held goes on here.
        if (take->specCount > 1 || take->colorCount > 0 || take->sizeCount > 0)
            hold = nullptr;
        co_await _addSelectGoods(ctrl, *take);
        co_return;
    }
    if (entryRow && field == QLatin1String("code") && !typed.isEmpty() && waited && listed.isEmpty()) {
        work().drop(slot::typing);
        Toast::show(tt("没找到输入相关的货品"));
        AudioUtil::playAssetSound(QStringLiteral("error.wav"));
    } else if (entryRow && field == QLatin1String("code") && listed.size() > 1) {
        // Several goods match: the list stays for the user to choose.
        co_return;
    }
    if (noGoods && field == QLatin1String("name") && !text.isEmpty() && autoId == 0) {
        const QString code = rowText(*row, QStringLiteral("code"));
        const QString name = rowText(*row, QStringLiteral("name"));
        const std::optional<CodeNameData> answer =
            co_await self(GoodsListModel::getCodeNameGoods(code, name));
        if (!self || !ctrl)
            co_return;
        if (!answer)
            Toast::show(tt("新商品查找失败！"));
        else if (!answer->id)
            _insertNewGoods(code, ctrl, name, row);
    } else if (autoId != 0) {
        // Typed over a line: a new goods takes the text, a known goods shows its own again.
        if (CartGoods *line = _findCartGoods(*row)) {
            if (line->newGoods)
                (field == QLatin1String("code") ? line->code : line->name) = text.trimmed();
            else
                ctrl->updateRow(Json{{field.toStdString(),
                                      (field == QLatin1String("code") ? line->code : line->name).toStdString()}},
                                row);
        }
    }
    _closeOverlay();
}

void GoodsBillForm::_updateSkuQty(LatticeRowPtr row, GoodsSku *sku, double qty, FormGridController *ctrl)
{
    const bool state2 = sku->cartState() == CartState::returned;
    const std::optional<qint64> batchId = goods_bill_edit::rowBatchId(*row);
    if (!batchId) {
        if (goods_bill_edit::sameNumber(qty, sku->qty()))
            return;
        sku->setQty(qty);
        if (state2)
            sku->setQty(-std::abs(sku->qty()));
    } else {
        GoodsBatch *batch = sku->findBatchFromId(*batchId);
        if (!batch) {
            Toast::show(tt("请重新输入批次"));
            return;
        }
        batch->setQty(state2 ? -std::abs(qty) : qty);
    }
    bool others = false; // lines beside the SKU's own changed too
    if (bm->typeId == BillType::Production && isSecond(ctrl)) {
        // The only finished goods carries the cost of the raw materials.
        QList<CartGoods *> finished;
        double rawTotal = 0;
        for (CartGoods *l : std::as_const(bm->cartGoodsList)) {
            if (l->expand)
                finished << l;
            else
                rawTotal += l->cartTotal;
        }
        if (finished.size() == 1 && finished.first()->itemList.size() == 1) {
            GoodsSku *only = finished.first()->itemList.first().get();
            if (rawTotal != 0 && only->qty() != 0) {
                only->price = only->cartPrice = rawTotal / only->qty();
                only->total = only->cartTotal = rawTotal;
                others = true;
            }
        }
    }
    if (others || !sku->goods)
        bm->refreshTotal();
    else
        BillTotals::refreshAfter(*bm, *sku->goods);
    _updateSkuRows(ctrl, *sku);
    footerProvider->refresh();
}

void GoodsBillForm::_updateUnitName(CartGoods *line, GoodsSku *sku, LatticeRowPtr row, const QString &typed,
                                    FormGridController *ctrl)
{
    const QString text = typed.trimmed();
    line->unitName = text;
    if (sku || text.isEmpty())
        return;
    const std::optional<BillGoodsDataSpec> spec = goods_bill_edit::typedSpec(*line, text);
    if (!spec)
        return;
    GoodsSku *added = line->addSku({{SkuKey::spec, spec->id.value_or(0)}, {SkuKey::size, 0}, {SkuKey::colour, 0}},
                                   {{SkuKey::spec, spec->name}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}});
    if (added)
        rewriteRow(ctrl, row, *added, nullptr);
}

void GoodsBillForm::_updateSkuName(CartGoods *line, GoodsSku *sku, LatticeRowPtr row, const QString &typed,
                                   FormGridController *ctrl)
{
    if (sku) {
        sku->nameMap[SkuKey::spec] = typed;
        if (line->goodsRecord)
            for (BillGoodsDataSpec &entry : line->goodsRecord->spec)
                if (entry.id == sku->autoId)
                    entry.name = typed;
        return;
    }
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return;
    for (const BillGoodsDataSpec &entry : line->specList())
        if (entry.name == text)
            return;
    const std::optional<BillGoodsDataSpec> spec = goods_bill_edit::typedSpec(*line, text);
    if (!spec)
        return;
    GoodsSku *added = line->findAddSku({{SkuKey::spec, spec->id.value_or(0)}}, {{SkuKey::spec, spec->name}});
    if (added)
        rewriteRow(ctrl, row, *added, nullptr);
}

void GoodsBillForm::_updateBatchCode(const EditCell &col, LatticeRowPtr row, CartGoods *line, GoodsSku *sku,
                                     FormGridController *ctrl)
{
    const QString text = rowText(*row, QStringLiteral("batch_code")).trimmed();
    if (!line->batchState && !line->newGoods) {
        ctrl->updateRow(Json{{"batch_code", ""}}, row);
        return;
    }
    if (!sku)
        return;
    const QString prod = rowText(*row, QStringLiteral("prod_date"));
    if (line->newGoods)
        line->batchState = !text.isEmpty();
    GoodsBatch *batch = goods_bill_edit::lineBatch(*bm, *line, *sku, text, prod, *row, col.format, line->batchState);
    // The quantity or price may have moved: the line is current for the next one-line recompute.
    BillTotals::refreshAfter(*bm, *line);
    footerProvider->refresh();
    rewriteRow(ctrl, row, *sku, batch);
}

QCoro::Task<void> GoodsBillForm::_updateProdDate(EditCell col, LatticeRowPtr row, CartGoods *line, GoodsSku *sku,
                                                 FormGridController *ctrlArg)
{
    QPointer<FormGridController> ctrl(ctrlArg);
    QString text = rowText(*row, QStringLiteral("prod_date")).trimmed();
    if (!line->expState && !line->newGoods) {
        ctrl->updateRow(Json{{"prod_date", ""}}, row);
        co_return;
    }
    if (text.isEmpty())
        co_return;
    const QString day = goods_bill_edit::dayMark();
    if (col.format && col.format->endsWith(day) && !text.endsWith(day))
        text += day;
    const std::optional<QDateTime> date = TimeUtils::checkToDate(text, col.format);
    if (!date) {
        ctrl->updateRow(Json{{"prod_date", ""}}, row);
        if (DialogHooks::showTips) {
            TipsRequest tips;
            tips.content = goods_bill_edit::badDateText();
            co_await DialogHooks::showTips(std::move(tips));
        }
        co_return;
    }
    Json cells{{"prod_date", text.toStdString()}};
    if (row->hasCell(QStringLiteral("exp_date")))
        cells["exp_date"] = date->addDays(rowInt(*row, "exp_days"))
                                .toString(col.format.value_or(TimeUtils::dateFormat()))
                                .toStdString();
    ctrl->updateRow(cells, row);
    const QString code = rowText(*row, QStringLiteral("batch_code"));
    if (line->newGoods) {
        ctrl->updateRow(Json{{"exp_days", 0}}, row);
        line->expDays = 0;
        line->expState = true;
    }
    GoodsBatch *batch = goods_bill_edit::lineBatch(*bm, *line, *sku, code, text, *row, col.format, true);
    BillTotals::refreshAfter(*bm, *line);
    footerProvider->refresh();
    rewriteRow(ctrl, row, *sku, batch);
}

void GoodsBillForm::_updateCustomField(const QString &key, const LatticeRow &row, GoodsSku *sku)
{
    if (!sku)
        return;
    const QString text = goods_bill_edit::customText(row.value(key));
    if (key == QLatin1String("custom1"))
        sku->custom1 = text;
    else if (key == QLatin1String("custom2"))
        sku->custom2 = text;
    else
        sku->custom3 = text;
    bm->refreshTotal();
}

QCoro::Task<void> GoodsBillForm::_updateMultiWarehouse(QString field, FormGridController *ctrlArg, CartGoods *lineArg,
                                                       GoodsSku *sku, QVariant value)
{
    if (!sku)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    QPointer<CartGoods> line(lineArg);
    const bool second = field == QLatin1String("whse_ex_name");
    const qint64 skuAutoId = sku->autoId;
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap picked = value.toMap();
        const std::optional<qint64> id = picked.value(QStringLiteral("id")).isNull()
                                             ? std::nullopt
                                             : std::optional<qint64>(picked.value(QStringLiteral("id")).toLongLong());
        const QString name = picked.value(QStringLiteral("name")).toString();
        const auto sameSideOnBill = [this, &line](bool ex) {
            const std::optional<qint64> billWhse = ex ? bm->warehouseEx.id : bm->warehouse.id;
            return std::any_of(bm->cartGoodsList.begin(), bm->cartGoodsList.end(), [&](const CartGoods *l) {
                return l->expand == line->expand && (ex ? l->whseExId : l->whseId) == billWhse;
            });
        };
        if (!second && id != line->whseId) {
            line->whseId = id;
            line->whseName = name;
            if (!bm->warehouse.id || !sameSideOnBill(false)) {
                bm->warehouse.id = id;
                bm->warehouse.name = name;
                headProvider->refresh();
            }
        } else if (second && id != line->whseExId) {
            line->whseExId = id;
            line->whseExName = name;
            if (!bm->warehouseEx.id || !sameSideOnBill(true)) {
                bm->warehouseEx.id = id;
                bm->warehouseEx.name = name;
                headProvider->refresh();
            }
        }
    } else {
        const QString text = value.toString();
        const auto it = std::find_if(Firm::warehouseList.begin(), Firm::warehouseList.end(),
                                     [&text](const WhseData &w) { return w.name == text; });
        if (it == Firm::warehouseList.end()) {
            if (ctrl && ctrl->stateManager())
                ctrl->stateManager()->setEditing(false);
            co_return;
        }
        if (!second && it->name != line->whseName) {
            line->whseId = it->id;
            line->whseName = it->name;
        } else if (second && it->name != line->whseExName) {
            line->whseExId = it->id;
            line->whseExName = it->name;
        }
    }
    if (!co_await self(line->refreshStock(line->findSkuFromAutoId(skuAutoId))) || !ctrl || !line)
        co_return;
    _updateCartGoodsRow(ctrl, *line);
    if (value.typeId() != QMetaType::QVariantMap && ctrl->stateManager())
        ctrl->stateManager()->setEditing(false);
}

void GoodsBillForm::_updateCustomFromCalcField(FormGridController *ctrl)
{
    if (!ctrl || !ctrl->stateManager())
        return;
    for (const LatticeRowPtr &row : ctrl->rows()) {
        for (const LatticeColumnPtr &column : ctrl->stateManager()->columns()) {
            if (!column || !column->field.startsWith(QLatin1String("custom")) || !column->isCalculated())
                continue;
            const QVariant value = ctrl->getCalcColumnValue(*column, *row);
            CartGoods *line = _findCartGoods(*row);
            if (!line)
                continue;
            GoodsSku *sku = line->findSkuFromAutoId(rowInt(*row, "sku_auto_id"));
            if (!sku)
                continue;
            const QString text = goods_bill_edit::customText(value);
            if (column->field == QLatin1String("custom1"))
                sku->custom1 = text;
            else if (column->field == QLatin1String("custom2"))
                sku->custom2 = text;
            else if (column->field == QLatin1String("custom3"))
                sku->custom3 = text;
        }
    }
    bm->refreshTotal();
}

// ---- typing into the entry row ----

void GoodsBillForm::onChangeCell(FormGridController *ctrl, const LatticeGridOnChangedEvent &e)
{
    if (!e.offset || !e.row || !e.column || rowInt(*e.row, "auto_id") != 0)
        return;
    if (e.column->field != QLatin1String("code") && e.column->field != QLatin1String("name"))
        return;
    const QString text = e.value.isValid() && !e.value.isNull() ? e.value.toString() : QString();
    const QPointF offset = *e.offset;
    QPointer<FormGridController> guard(ctrl);
    ++_pendingTyping;
    const ScreenWork::Ticket self = work().latest(slot::typing);
    QTimer::singleShot(200, this, [this, guard, text, offset, self] {
        --_pendingTyping;
        // Only the last change of a burst searches; an Enter meanwhile has searched already.
        if (_pendingTyping == 0 && self && !text.isEmpty() && guard)
            _showGoodsListOverlay(offset, text, guard);
    });
    if (text.isEmpty())
        _showGoodsListOverlay(offset, text, ctrl);
}

void GoodsBillForm::_showGoodsListOverlay(QPointF offset, const QString &text, FormGridController *ctrl)
{
    if (!checkPartner())
        return;
    if (!ctrl || !ctrl->initialized() || offset.isNull() || !window())
        return;
    if (!_overlayEntry) {
        if (_overlaySort.is_null())
            _overlaySort = GoodsBillOverlayModel::storedSort();
        if (_overlayColumns.is_null())
            _overlayColumns = GoodsBillOverlayModel::storedColumns();
        QWidget *win = window();
        const QPoint anchor = win->mapFromGlobal(offset.toPoint()) + QPoint(-4, 4);
        const ScreenWork::Ticket self = work().alive();
        QPointer<FormGridController> guard(ctrl);
        GoodsBillOverlayModel::Inputs in;
        in.bill = bm;
        in.expand = isSecond(ctrl);
        in.recentGoods = _recentGoods;
        in.sortSetting = &_overlaySort;
        in.columnSetting = &_overlayColumns;
        in.onClose = [self, this] {
            if (self)
                QTimer::singleShot(0, this, [self, this] {
                    if (self)
                        this->_closeOverlay();
                });
        };
        in.onSelect = [self, this, guard](const BillGoodsData &goods) {
            if (self && guard)
                this->_addSelectGoods(guard, goods);
        };
        in.onLoaded = [self, this](const QList<BillGoodsData> &list) {
            if (self)
                this->_overlayGoods = list;
        };
        auto *entry = new GoodsBillOverlay(std::move(in), win, anchor);
        _overlayEntry = entry;
        GoodsBillOverlayModel *model = entry->model();
        StateNotify::inst().listen(goods_bill_edit::kRefreshList, entry, [model](const QVariant &v) {
            model->search(v.toString());
        });
        StateNotify::inst().listen(goods_bill_edit::kFocusList, entry, [model](const QVariant &) {
            model->selectFirst();
        });
        model->loadPage(true);
    }
    m_overlayOpen = true;
    StateNotify::inst().publish(goods_bill_edit::kRefreshList, text);
}

void GoodsBillForm::_closeOverlay()
{
    m_overlayOpen = false;
    // The listed goods stand for the open list only.
    _overlayGoods.clear();
    if (!_overlayEntry)
        return;
    GoodsBillOverlay *entry = _overlayEntry;
    _overlayEntry = nullptr;
    StateNotify::inst().cancel(goods_bill_edit::kRefreshList, entry);
    StateNotify::inst().cancel(goods_bill_edit::kFocusList, entry);
    // The list is freed later and may outlive this form: it keeps nothing of it.
    entry->model()->letGo();
    const bool hadFocus = entry->isAncestorOf(QApplication::focusWidget());
    entry->hide();
    entry->deleteLater();
    if (hadFocus && _focusCtrl && grid(_focusCtrl == secondGridCtrl ? 2 : 1))
        grid(_focusCtrl == secondGridCtrl ? 2 : 1)->setFocus();
}

// ---- double-click ----

void GoodsBillForm::onOpenRow(FormGridController *ctrl, const LatticeRowPtr &row, LatticeColumn *column)
{
    if (!ctrl || !row || !column)
        return;
    EditCell col;
    col.field = column->field;
    if (column->type)
        col.format = column->type->format();
    openRowTask(ctrl, row, std::move(col));
}

QCoro::Task<void> GoodsBillForm::openRowTask(FormGridController *ctrlArg, LatticeRowPtr row, EditCell col)
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    const qint64 goodsId = rowInt(*row, "id");
    if (goodsId == 0)
        co_return;
    CartGoods *line = _findCartGoods(*row);
    const QString &f = col.field;
    if (f == QLatin1String("stock_qty") && rowInt(*row, "whse_id") != 0) {
        StockQueryInfoForm::open(goodsId, rowInt(*row, "whse_id"));
        co_return;
    }
    if (f == QLatin1String("sku_arrive_qty")) {
        if (bm->id > 0 && goods_bill_edit::cellNumber(row->value(QStringLiteral("sku_arrive_qty"))) > 0) {
            const std::optional<qint64> billId = co_await self(bm->selectOrderExecBill(goodsId));
            if (!self)
                co_return;
            if (billId) {
                BillFormOptions o;
                o.billId = billId;
                FormRoutes::goBillForm(bm->typeId == BillType::PurchaseOrder ? BillType::Purchase : BillType::Sale, o);
            }
        }
        co_return;
    }
    if (bm->status != 0)
        co_return;
    const bool skuColumn =
        f == QLatin1String("color_name") || f == QLatin1String("size_name") || f == QLatin1String("spec_name");
    if (line && line->isDressGoods() && skuColumn) {
        co_await _selectGoodsSku(ctrl, row, goodsId);
        co_return;
    }
    if (f == QLatin1String("color_name")) {
        co_await _selectSingleSkuType(line, 2, row, ctrl);
    } else if (f == QLatin1String("size_name")) {
        co_await _selectSingleSkuType(line, 1, row, ctrl);
    } else if (f == QLatin1String("spec_name")) {
        co_await _selectSingleSkuType(line, 0, row, ctrl);
    } else if (f == QLatin1String("batch_code") || f == QLatin1String("prod_date") || f == QLatin1String("exp_date")) {
        GoodsSku *sku = bm->findSkuFromId(rowInt(*row, "auto_id"), rowInt(*row, "sku_auto_id"));
        if (!sku || !line)
            co_return;
        const qint64 skuAutoId = sku->autoId;
        QPointer<CartGoods> lineGuard(line);
        if (!co_await self(_onSelectBatch(line, row, sku, col.format)) || !ctrl || !lineGuard)
            co_return;
        bm->refreshTotal();
        footerProvider->refresh();
        if (GoodsSku *again = line->findSkuFromAutoId(skuAutoId))
            _updateSkuRows(ctrl, *again);
        if (ctrl->stateManager())
            ctrl->stateManager()->moveCurrentCell(LatticeMoveDirection::right);
    } else if (row->value(QStringLiteral("sn_state")).toBool() && f == QLatin1String("sku_sn_list")) {
        _onSelectSn(ctrl, row);
    } else if (f == QLatin1String("dual_name")) {
        if (DialogHooks::showTips) {
            TipsRequest tips;
            tips.content = goods_bill_edit::dualNameText(line ? line->unitName : QString());
            co_await DialogHooks::showTips(std::move(tips));
        }
    }
}

QCoro::Task<void> GoodsBillForm::_selectSingleSkuType(CartGoods *lineArg, int dimension, LatticeRowPtr row,
                                                      FormGridController *ctrlArg)
{
    if (!lineArg)
        co_return;
    if (dimension == 2 && std::max<qint64>(lineArg->colorList().size(), lineArg->colorCount) == 0)
        co_return;
    if (dimension == 1 && std::max<qint64>(lineArg->sizeList().size(), lineArg->sizeCount) == 0)
        co_return;
    if (bm->typeId == BillType::Stocktake && lineArg->unitType == 3)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    QPointer<CartGoods> line(lineArg);
    const qint64 skuAutoId = rowInt(*row, "sku_auto_id");
    auto onSelected = [self, this, ctrl, line, row, skuAutoId](const FormGoodsItem &item) {
        if (!self || !ctrl || !line)
            return;
        GoodsSku *sku = line->findSkuFromAutoId(skuAutoId);
        if (!sku)
            return;
        BM *bill = this->bm;
        const bool onBillWarehouse =
            bill->warehouse.id && std::any_of(bill->cartGoodsList.begin(), bill->cartGoodsList.end(),
                                              [bill](const CartGoods *l) { return l->whseId == bill->warehouse.id; });
        if (!onBillWarehouse) {
            bill->warehouse.id = line->whseId;
            bill->warehouse.name = line->whseName;
            this->headProvider->refresh();
        }
        sku->idMap = item.idMap();
        sku->nameMap = item.nameMap();
        sku->stockQty = item.stockQty;
        sku->stockDualQty = item.stockDualQty;
        if (bill->typeId == BillType::Stocktake) {
            sku->diffQty = sku->qty() - sku->stockQty;
            sku->diffDualQty = sku->dualQty() - sku->stockDualQty;
        }
        sku->unitRate = item.unitRate;
        sku->price = sku->cartPrice = item.price;
        sku->billCostPrice = item.costPrice;
        bill->refreshTotal();
        this->rewriteRow(ctrl, row, *sku, nullptr);
        if (ctrl->stateManager())
            ctrl->stateManager()->refreshGrid();
        this->footerProvider->refresh();
    };
    co_await openBillSelectSku(lineArg, bm, gridRowMap(*row), dimension, onSelected);
}

// ---- keys ----

QCoro::Task<bool> GoodsBillForm::_onKeyPressGrid(FormGridController *ctrl, LatticeKeyManagerEvent e)
{
    // Presses and repeats act; a release only answers.
    if (e.isKeyUpEvent() || !ctrl)
        co_return true;
    LatticeGridStateManager *state = ctrl->stateManager();
    if (!state)
        co_return true;
    const QString field = state->currentColumnField().value_or(QString());
    const LatticeRowPtr row = state->currentRow();
    // A cell locked by a right says so when the user tries to write into it.
    if ((e.isEnter() || (e.isCharacter() && !e.isCtrlPressed())) && row && rowInt(*row, "auto_id") != 0 &&
        bm->status == 0) {
        if (const QString refusal = goods_bill_edit::saleRightRefusal(bm->typeId, field); !refusal.isEmpty())
            Toast::show(refusal);
    }
    if (e.isEnter()) {
        if (field == FormGridFields::del) {
            if (row && rowInt(*row, "auto_id") != 0) {
                const int at = state->currentRowIdx().value_or(0);
                _deleteBillRow(ctrl, row);
                const auto rows = ctrl->rows();
                if (!rows.empty())
                    ctrl->setFocusCell(FormGridFields::del, rows[size_t(std::clamp<int>(at, 0, int(rows.size()) - 1))]);
                if (FormGrid *g = grid(ctrl == secondGridCtrl ? 2 : 1))
                    g->setFocus();
                // The cursor stays on the delete cell of the row now there.
                co_return false;
            }
            co_return true;
        }
        if (field == QLatin1String("whse_name") || field == QLatin1String("whse_ex_name"))
            co_return co_await addWarehouseOnEnter(ctrl, row, field);
        if (field == QLatin1String("sku_qty") && row && rowInt(*row, "auto_id") != 0 && bm->status == 0 &&
            !goods_bill_edit::saleRightRefusal(bm->typeId, QStringLiteral("sku_cart_price")).isEmpty()) {
            // The price locked by a right is still where Enter goes from the quantity: a price
            // typed there is refused with a word, not written into the cell after it.
            const ScreenWork::Ticket self = work().alive();
            QPointer<FormGridController> guard(ctrl);
            const std::weak_ptr<LatticeRow> line = row;
            QTimer::singleShot(0, this, [self, guard, line] {
                const LatticeRowPtr r = line.lock();
                if (!self || !guard || !r || !guard->stateManager() || guard->stateManager()->currentRow() != r)
                    return;
                // The cell Enter opened goes: the keys that follow reach the price cell.
                guard->stateManager()->setEditing(false);
                guard->setFocusCell(QStringLiteral("sku_cart_price"), r);
            });
        }
        co_return true;
    }
    switch (e.key) {
    case Qt::Key_Insert:
        if (row)
            _onSelectSn(ctrl, row);
        co_return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (_overlayEntry && !e.isShiftPressed()) {
            state->setEditing(false);
            _overlayEntry->focusScope()->setFocus(Qt::OtherFocusReason);
            if (e.key == Qt::Key_Down)
                StateNotify::inst().publish(goods_bill_edit::kFocusList);
            co_return false;
        }
        co_return true;
    case Qt::Key_Escape:
        if (_overlayEntry) {
            _overlayGoods.clear();
            _closeOverlay();
        }
        co_return true;
    case Qt::Key_Delete:
        if (row && state->currentCell() && (field == QLatin1String("code") || field == QLatin1String("name")))
            confirmDeleteRow(ctrl, row, field); // asks on its own
        co_return true;
    case Qt::Key_Menu:
        if (row) {
            openRowMenu(ctrl);
            co_return false;
        }
        co_return true;
    case Qt::Key_F10:
        if (row && e.isShiftPressed()) {
            openRowMenu(ctrl);
            co_return false;
        }
        co_return true;
    default: co_return true;
    }
}

void GoodsBillForm::openRowMenu(FormGridController *ctrl)
{
    LatticeGridStateManager *state = ctrl->stateManager();
    FormGrid *g = grid(ctrl == secondGridCtrl ? 2 : 1);
    if (!state || !g)
        return;
    LatticeGridOnRowSecondaryTapEvent e;
    e.row = state->currentRow();
    e.cell = state->currentCell();
    e.offset = g->mapToGlobal(QPoint(g->width() / 3, std::min(g->height() / 2, 120)));
    ctrl->onRightClickGrid(e);
}

QCoro::Task<void> GoodsBillForm::confirmDeleteRow(FormGridController *ctrlArg, LatticeRowPtr row, QString field)
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    ConfirmRequest ask;
    ask.content = tt("确认删除当前行？");
    if (!DialogHooks::showConfirm)
        co_return;
    const ScreenWork::Answer<bool> yes = co_await self(DialogHooks::showConfirm(std::move(ask)));
    if (!yes.held() || !ctrl || !yes.answer() || !ctrl->stateManager())
        co_return;
    const int at = ctrl->stateManager()->rowIdxByKey(row->key());
    if (at < 0)
        co_return;
    _deleteBillRow(ctrl, row);
    const auto rows = ctrl->rows();
    if (!rows.empty())
        ctrl->setFocusCell(field, rows[size_t(std::clamp<int>(at, 0, int(rows.size()) - 1))]);
}

QCoro::Task<bool> GoodsBillForm::addWarehouseOnEnter(FormGridController *ctrlArg, LatticeRowPtr row, QString field)
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    LatticeCell *cell = ctrl->stateManager()->currentCell();
    GoodsSku *sku = row ? bm->findSkuFromId(rowInt(*row, "auto_id"), rowInt(*row, "sku_auto_id")) : nullptr;
    const QString text = cell ? cell->value().toString().trimmed() : QString();
    if (!cell || !sku || text.isEmpty())
        co_return false;
    QPointer<CartGoods> line(sku->goods);
    const bool second = field == QLatin1String("whse_ex_name");
    if (text == (second ? line->whseExName : line->whseName))
        co_return true;
    const qint64 skuAutoId = sku->autoId;
    // Enter again while the new warehouse is asked for or sent asks and sends nothing.
    const ScreenWork::Busy busy = work().once({slot::add, QStringLiteral("warehouse")});
    if (!busy)
        co_return true;
    ConfirmRequest ask;
    ask.content = goods_bill_edit::newWarehouseText(text);
    if (!DialogHooks::showConfirm)
        co_return true;
    const ScreenWork::Answer<bool> yes = co_await self(DialogHooks::showConfirm(std::move(ask)));
    if (!yes.held() || !ctrl || !line || !yes.answer())
        co_return true;
    const auto saved = co_await self(WarehouseModel::saveWhseInfo(text));
    if (!saved || !ctrl || !line || !saved->record)
        co_return true;
    const std::optional<WhseData> made = saved->record;
    if (std::none_of(Firm::warehouseList.begin(), Firm::warehouseList.end(),
                     [&made](const WhseData &w) { return w.id == made->id; }))
        Firm::warehouseList.append(*made);
    if (second) {
        line->whseExId = made->id;
        line->whseExName = made->name;
    } else {
        line->whseId = made->id;
        line->whseName = made->name;
    }
    if (co_await self(line->refreshStock(line->findSkuFromAutoId(skuAutoId))) && ctrl && line)
        _updateCartGoodsRow(ctrl, *line);
    co_return true;
}

// ---- scan field ----

QWidget *GoodsBillForm::_barcodeScanInputWidget(FormGridController *ctrl, bool second)
{
    TextEditingController *&text = second ? _scanCtrl2 : _scanCtrl1;
    if (!text)
        text = new TextEditingController(QString(), this);
    auto *box = new QWidget;
    box->setObjectName(second ? QStringLiteral("scanField2") : QStringLiteral("scanField1"));
    box->setFixedSize(420, int(30 * ENV::fontScaleFactor));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto *label = new QLabel(tt("扫码录入") + tt("："));
    label->setObjectName(QStringLiteral("scanLabel"));
    row->addWidget(label);
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> guard(ctrl);
    const int ctrlId = second ? 2 : 1;
    TextEditorParams p;
    p.controller = text;
    p.height = 30 * ENV::fontScaleFactor;
    p.hintText = tt("点击此处，准备扫条码录入");
    p.textInputAction = TextInputAction::done;
    p.onFocus = [self, this, guard, ctrlId] {
        if (!self || !guard)
            return;
        if (this->_focusCtrl != guard) {
            this->_focusCtrl = guard;
            this->paintSideLabels();
        }
        this->paintScanField(1);
        this->paintScanField(2);
        Q_UNUSED(ctrlId);
    };
    p.onBlur = [self, this](const QString &) {
        if (self) {
            this->paintScanField(1);
            this->paintScanField(2);
        }
    };
    p.onSubmitted = [self, this, guard, text](const QString &typed) {
        if (!self || !guard)
            return;
        // The field is emptied at once: the scanner's next code must not join this one.
        const QString code = typed.trimmed();
        text->clear();
        if (TextEditor *field = this->scanField(guard == this->secondGridCtrl ? 2 : 1))
            if (field->lineEdit())
                field->lineEdit()->clear();
        if (!code.isEmpty())
            this->submitScan(guard, code);
    };
    auto *field = new TextEditor(std::move(p));
    field->setObjectName(QStringLiteral("scanInput"));
    if (field->lineEdit())
        field->lineEdit()->installEventFilter(new goods_bill_edit::ScanLineEnd(field));
    row->addWidget(field, 1);
    (second ? m_scan2 : m_scan1) = field;
    (second ? m_scanLabel2 : m_scanLabel1) = label;
    paintScanField(ctrlId);
    return box;
}

void GoodsBillForm::paintScanField(int ctrlId)
{
    QLabel *label = ctrlId == 1 ? m_scanLabel1.data() : m_scanLabel2.data();
    TextEditor *field = scanField(ctrlId);
    const FormGridController *ctrl = ctrlId == 1 ? firstGridCtrl : secondGridCtrl;
    if (label)
        label->setStyleSheet(_focusCtrl == ctrl ? QString()
                                                : QStringLiteral("color:%1;").arg(WidgetTheme::grey().name()));
    if (field && field->lineEdit()) {
        const bool focused = field->fieldHasFocus();
        field->lineEdit()->setPlaceholderText(focused ? tt("电脑连接扫码枪，然后扫码...") : tt("点击此处，准备扫条码录入"));
        field->lineEdit()->setStyleSheet(focused ? QStringLiteral("background:%1;").arg(WidgetTheme::highlight().name())
                                                 : QString());
    }
}

QCoro::Task<void> GoodsBillForm::submitScan(FormGridController *ctrlArg, QString code)
{
    if (code.isEmpty())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    const int ctrlId = ctrl == secondGridCtrl ? 2 : 1;
    const auto refocus = [self, this, ctrlId] {
        if (self)
            if (TextEditor *field = this->scanField(ctrlId); field && field->isVisible() && field->lineEdit())
                field->lineEdit()->setFocus();
    };
    if (isSalesSide(bm->typeId) && !bm->tp.id) {
        Toast::show(tt("为了确定货品价格，请先在上部选择客户！"), 4000);
        refocus();
        co_return;
    }
    if (isPurchaseSide(bm->typeId) && !bm->tp.id) {
        Toast::show(tt("为了确定货品价格，请先在上部选择供应商！"), 4000);
        refocus();
        co_return;
    }
    // Look-ups may overlap, but the field adds its scans in the order they came: a code read
    // twice finds the row the first read made.
    const int turnSlot = ctrlId - 1;
    const quint64 turn = m_scanTurnNext[turnSlot]++;
    const auto turnEnd = qScopeGuard([self, this, turnSlot] {
        if (self)
            this->endScanTurn(turnSlot);
    });
    SelectGoodsQuery query;
    query.barcode = code;
    query.expand = isSecond(ctrl);
    const std::optional<QList<BillGoodsData>> found = co_await self(bm->loadSelectGoodsList(1, 1, query));
    if (!found || !ctrl)
        co_return;
    while (m_scanTurnServing[turnSlot] != turn) {
        if (!co_await self(qCoro(this, &GoodsBillForm::scanTurnEnded)) || !ctrl)
            co_return;
    }
    // The scan keeps its answer to itself: the type-ahead's list is not this one.
    std::optional<BillGoodsData> goods;
    if (found->isEmpty()) {
        const auto typed = co_await self(appendDesktopBarcodeGoodsDialog(code, bm->typeId, bm->tpLevelId()));
        if (!self)
            co_return;
        goods = typed;
    } else {
        goods = found->first();
    }
    if (!ctrl)
        co_return;
    if (goods) {
        if (!co_await self(_addBarCodeGoods(ctrl, *goods)))
            co_return;
        paintScanField(ctrlId);
    }
    refocus();
}

void GoodsBillForm::endScanTurn(int slot)
{
    ++m_scanTurnServing[slot];
    // Queued: the next scan goes on once this one has left its frame.
    QMetaObject::invokeMethod(this, [this] { Q_EMIT scanTurnEnded(); }, Qt::QueuedConnection);
}

QCoro::Task<void> GoodsBillForm::_addBarCodeGoods(FormGridController *ctrlArg, BillGoodsData goods)
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    if (!ctrl)
        co_return;
    const QString code = goods.wholeCode.value_or(QString());
    const qint64 goodsId = goods.id.value_or(0);
    const bool bySn = goods.ft == 1 && goods.snState;
    const bool byBatch = goods.ft == 2 && goods.batchState;
    LatticeRowPtr found;
    for (const LatticeRowPtr &r : ctrl->rows()) {
        if (rowInt(*r, "id") != goodsId || goodsId == 0)
            continue;
        if (bySn) {
            const QStringList sns = rowText(*r, QStringLiteral("sku_sn_list")).split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (sns.contains(code)) {
                Toast::show(goods_bill_edit::duplicateSnText(code));
                AudioUtil::playAssetSound(QStringLiteral("error.wav"));
                co_return;
            }
            continue;
        }
        if (byBatch && rowText(*r, QStringLiteral("batch_code")) != code)
            continue;
        found = r;
        break;
    }
    const auto rows = ctrl->rows();
    LatticeRowPtr target = found ? found : (rows.empty() ? nullptr : rows.back());
    const qint64 autoId = found ? rowInt(*found, "auto_id") : 0;
    if (goods.specCount > 1 || goods.colorCount > 0 || goods.sizeCount > 0) {
        if (co_await self(_selectGoodsSku(ctrl, target, goodsId)))
            AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
        co_return;
    }
    const std::optional<GoodsLineResult> made = co_await self(bm->findAddGoods(isSecond(ctrl), autoId, goodsId));
    if (!made || !ctrl)
        co_return;
    if (!*made) {
        if (!made->error.isEmpty())
            Toast::show(made->error);
        AudioUtil::playAssetSound(QStringLiteral("error.wav"));
        co_return;
    }
    CartGoods *line = made->line;
    // The whole map: a SKU is stored under the map it was added with, and found by the whole one.
    _skuIds = expandedSkuMap({{SkuKey::spec, goods.defaultSpecId.value_or(0)}});
    _skuNames = {{SkuKey::spec, goods.defaultSpecName}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}};
    GoodsSku *sku = line->findAddSku(_skuIds, _skuNames);
    if (!sku)
        co_return;
    GoodsBatch *batch = nullptr;
    if (bySn) {
        sku->snList.append(code);
        sku->setQty(sku->qty() + 1);
    } else if (byBatch) {
        batch = sku->findAddBatch(code);
        if (batch)
            batch->setQty(batch->qty() + 1);
    } else {
        sku->setQty(sku->qty() + 1);
    }
    BillTotals::refreshAfter(*bm, *line);
    footerProvider->refresh();
    _refreshGridColumnHideGoods(ctrl, *line, sku);
    LatticeRowPtr moveTo;
    // The row of the SKU (and batch) when the grid has it, else a new row above the entry row.
    LatticeRowPtr existing = findSkuRow(ctrl, *sku, batch ? std::optional<qint64>(batch->id) : std::nullopt);
    if (existing) {
        _updateSkuRows(ctrl, *sku);
        moveTo = existing;
    } else {
        const int at = std::max(int(ctrl->rows().size()) - 1, 0);
        ctrl->insertRows({line->buildRowData(*sku, batch)}, at);
        moveTo = ctrl->stateManager() ? ctrl->stateManager()->getRowByIdx(at) : nullptr;
    }
    if (moveTo) {
        LatticeGridStateManager *state = ctrl->stateManager();
        const int idx = state ? state->rowIdxByKey(moveTo->key()) : -1;
        const TextEditor *field = scanField(isSecond(ctrl) ? 2 : 1);
        if (idx >= 0 && field && field->fieldHasFocus()) {
            // The cursor moves to the quantity, the keyboard stays in the scan field: the
            // scanner's next code is on its way into it.
            const int current = state->currentRowIdx().value_or(0);
            if (idx != current)
                state->moveSelectingCellByRowIdx(idx, idx < current ? LatticeMoveDirection::up
                                                                    : LatticeMoveDirection::down);
            state->setCurrentCell(moveTo->cell(QStringLiteral("sku_qty")), idx);
        } else {
            ctrl->setFocusCell(QStringLiteral("sku_qty"), moveTo);
        }
    }
    AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
}

// ---- row menu ----

QList<QWidget *> GoodsBillForm::_rightClickMenus(FormGridController *ctrlArg, const LatticeRowPtr &row)
{
    using goods_bill_edit::GoodsBillMenuEntry;
    QList<QWidget *> entries;
    if (!row)
        return entries;
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    const qint64 goodsId = rowInt(*row, "id");
    const qint64 state = rowInt(*row, "sku_cart_state");
    entries << new GoodsBillMenuEntry(tt("货品详情"), [goodsId, row] {
        if (goodsId == 0)
            return;
        ToOptions o;
        o.barrierDismissible = true;
        const RouteName &page = rowInt(*row, "type") == 1 ? route::ServiceGoodsInfoPage : route::GoodsInfoPage;
        Routes::inst().to(FormRouteList::buildForm(page, Json{{"id", goodsId}}), o);
    });
    entries << new GoodsBillMenuEntry(tt("库存详情"), [goodsId, row] {
        if (goodsId != 0 && rowInt(*row, "whse_id") != 0)
            StockQueryInfoForm::open(goodsId, rowInt(*row, "whse_id"));
    });
    if (isOrderBill(bm->typeId) && goodsId != 0 &&
        goods_bill_edit::cellNumber(row->value(QStringLiteral("sku_arrive_qty"))) != 0)
        entries << new GoodsBillMenuEntry(tt("到货详情"), [self, this, goodsId] {
            if (!self)
                return;
            [](ScreenWork::Ticket alive, GoodsBillForm *form, qint64 id) -> QCoro::Task<void> {
                const std::optional<qint64> billId = co_await alive(form->bm->selectOrderExecBill(id));
                if (!billId)
                    co_return;
                BillFormOptions o;
                o.billId = billId;
                FormRoutes::goBillForm(form->bm->typeId == BillType::PurchaseOrder ? BillType::Purchase : BillType::Sale, o);
            }(self, this, goodsId);
        });
    entries << new GoodsBillMenuEntry(tt("价格跟踪"), [self, this, goodsId] {
        if (!self || goodsId == 0)
            return;
        std::optional<TpData> partner;
        if (this->bm->tp.id)
            partner = this->bm->tp;
        PriceTrackEditPage::showForBillLine(goodsId, partner);
    });
    if (bm->status == 0 && state != CartState::returned)
        entries << new GoodsBillMenuEntry(state == CartState::gift ? tt("取消赠送") : tt("赠送"),
                                          [self, this, ctrl, row] {
                                              if (self && ctrl)
                                                  this->toggleGift(ctrl, row);
                                          },
                                          goods_bill_edit::kGiftColor);
    if (bm->status == 0 && bm->typeId == BillType::Sale && state != CartState::gift)
        entries << new GoodsBillMenuEntry(state == CartState::returned ? tt("取消换入") : tt("退换入库"),
                                          [self, this, ctrl, row] {
                                              if (self && ctrl)
                                                  this->toggleReturn(ctrl, row);
                                          },
                                          goods_bill_edit::kReturnColor);
    return entries;
}

QCoro::Task<void> GoodsBillForm::toggleGift(FormGridController *ctrl, LatticeRowPtr row)
{
    if (rowInt(*row, "auto_id") == 0)
        co_return;
    GoodsSku *sku = bm->findSkuFromId(rowInt(*row, "auto_id"), rowInt(*row, "sku_auto_id"));
    if (!sku)
        co_return;
    if (sku->cartState() != CartState::normal) {
        sku->setCartState(CartState::normal);
        sku->cartPrice = sku->price;
    } else {
        sku->setCartState(CartState::gift);
        sku->cartPrice = 0;
    }
    bm->refreshTotal();
    _updateSkuRows(ctrl, *sku);
    if (ctrl->stateManager())
        ctrl->stateManager()->refreshGrid();
    footerProvider->refresh();
}

void GoodsBillForm::toggleReturn(FormGridController *ctrl, LatticeRowPtr row)
{
    if (rowInt(*row, "id") == 0)
        return;
    GoodsSku *sku = bm->findSkuFromId(rowInt(*row, "auto_id"), rowInt(*row, "sku_auto_id"));
    if (!sku)
        return;
    const bool back = sku->cartState() != CartState::normal;
    sku->setCartState(back ? CartState::normal : CartState::returned);
    const auto sign = [back](double v) { return back ? std::abs(v) : -v; };
    if (!sku->batchs.isEmpty()) {
        for (const auto &batch : sku->batchs)
            batch->setQty(sign(batch->qty()));
    } else {
        sku->setQty(sign(sku->qty()));
        sku->setDualQty(sign(sku->dualQty()));
    }
    bm->refreshTotal();
    _updateSkuRows(ctrl, *sku);
    if (LatticeGridStateManager *state = ctrl->stateManager()) {
        state->refreshGrid();
        state->resetCurrentState();
    }
    footerProvider->refresh();
}

// ---- serial numbers ----

void GoodsBillForm::_onSelectSn(FormGridController *ctrl, const LatticeRowPtr &row)
{
    if (ctrl && row)
        selectSnTask(ctrl, row);
}

QCoro::Task<void> GoodsBillForm::selectSnTask(FormGridController *ctrlArg, LatticeRowPtr row)
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> ctrl(ctrlArg);
    CartGoods *lineArg = _findCartGoods(*row);
    if (!lineArg)
        co_return;
    if (!lineArg->whseId || *lineArg->whseId == 0) {
        Toast::show(tt("必须先选择仓库"));
        co_return;
    }
    QPointer<CartGoods> line(lineArg);
    const SkuIdMap ids = _skuIds;
    const std::optional<QStringList> inStock = co_await self(StockModel::loadSnStock(line->id, ids, line->whseId));
    if (!inStock || !ctrl || !line)
        co_return;
    const QString listed = rowText(*row, QStringLiteral("sku_sn_list"));
    const QStringList working = listed.isEmpty() ? QStringList() : listed.split(QLatin1Char(','));
    GoodsSku *sku = bm->findSkuFromId(rowInt(*row, "auto_id"), rowInt(*row, "sku_auto_id"));
    if (!sku) {
        Toast::show(tt("单位规格还未输入，不能添加序列号!"));
        co_return;
    }
    const qint64 skuAutoId = sku->autoId;
    const bool comesIn = (bm->typeId == BillType::Sale && sku->cartState() == CartState::returned) ||
                         BT::inStockType(bm->typeId, isSecond(ctrl));
    const std::optional<QStringList> result =
        co_await self(pickers.inputSn(working, *inStock, !comesIn, bm->status == 0));
    if (!result || !ctrl || !line)
        co_return;
    sku = line->findSkuFromAutoId(skuAutoId);
    if (!sku)
        co_return;
    sku->snList = *result;
    const double count = double(result->size());
    sku->setQty(sku->cartState() == CartState::returned ? -count : count);
    bm->refreshTotal();
    if (ctrl->stateManager())
        ctrl->stateManager()->setEditing(false);
    _updateSkuRows(ctrl, *sku);
    footerProvider->refresh();
}

// ---- deleting rows ----

void GoodsBillForm::_deleteBillRow(FormGridController *ctrl, const LatticeRowPtr &row)
{
    if (!ctrl || !row || !ctrl->stateManager() || !ctrl->stateManager()->currentCell())
        return;
    const qint64 autoId = rowInt(*row, "auto_id");
    if ((rowInt(*row, "id") == 0 && autoId == 0) || bm->status != 0)
        return;
    GoodsSku *sku = bm->findSkuFromId(autoId, rowInt(*row, "sku_auto_id"));
    if (!sku) {
        bm->deleteCartGoodsFromAutoId(autoId);
    } else if (const std::optional<qint64> batchId = goods_bill_edit::rowBatchId(*row)) {
        sku->removeBatchById(*batchId);
    } else {
        sku->goods->deleteSku(sku);
    }
    ctrl->deleteRow({row});
    _refreshGridColumnHide(ctrl);
    bm->refreshTotal();
    footerProvider->refresh();
}

void GoodsBillForm::_refreshGridColumnHide(FormGridController *ctrl)
{
    for (const CartGoods *line : std::as_const(bm->cartGoodsList))
        _refreshGridColumnHideGoods(ctrl, *line);
}

// ---- Shift-copy ----

void GoodsBillForm::_copyColsData(FormGridController *ctrl, const LatticeGridOnFocusedCellEvent &e)
{
    if (!ctrl || !e.row || !e.column || !ctrl->stateManager())
        return;
    const LatticeRowPtr last = _lastCell.row.lock();
    if (last == e.row && _lastCell.field == e.column->field)
        return;
    if (last && _lastCell.field != e.column->field)
        return;
    if (last) {
        LatticeGridStateManager *state = ctrl->stateManager();
        const QString field = _lastCell.field;
        const QVariant v = last->value(field);
        const int i = state->rowIdxByKey(last->key());
        const int j = state->rowIdxByKey(e.row->key());
        if (i >= 0 && j >= 0) {
            QList<int> order;
            if (j >= i)
                for (int k = i + 1; k <= j; ++k)
                    order << k;
            else
                for (int k = i - 1; k >= j; --k)
                    order << k;
            LatticeColumn *column = nullptr;
            for (const LatticeColumnPtr &c : state->columns())
                if (c && c->field == field)
                    column = c.get();
            for (int k : order) {
                const LatticeRowPtr r = state->getRowByIdx(k);
                if (!r || !column || !r->hasCell(field))
                    continue;
                r->setCell(field, v);
                onSubmitted(ctrl, LatticeGridOnCellSubmittedEvent{column, r, r->cell(field), v});
            }
            state->refreshGrid();
        }
    }
    _lastCell = {e.row, e.column->field};
}
