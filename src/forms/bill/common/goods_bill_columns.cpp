#include "forms/bill/common/goods_bill_columns.h"

#include "entity/bill/bt.h"
#include "nav/form_routes.h"
#include "model/base_field.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_status.h"
#include "model/config/firm.h"
#include "ui/util/icon_provider.h"
#include "ui/util/theme_provider.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/widget_theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace {

constexpr quint32 kGbcGrey = 0xFFA5A5A5;
constexpr quint32 kGbcAmber = 0xFFEEA300;
constexpr quint32 kGbcPink = 0xFFF13D92;
constexpr quint32 kGbcGreen = 0xFF59B21E;
constexpr quint32 kGbcPurple = 0xFFBE73CC;
constexpr quint32 kGbcOrangeRed = 0xFFFB7135;
constexpr quint32 kGbcSnYellow = 0xFFFBCE53;

// The session values a column set depends on, read once per build.
struct GbcSession {
    BillType typeId = BillType::Opening;
    int qty = 2, price = 2, total = 2, discount = 2;
    QString colorName, sizeName;
    bool dualUnit = false, multiStock = false, showRateSpec = false;
    bool viewCost = false, modifySale = false;

    bool sale() const { return isSalesSide(typeId); }
    bool purchase() const { return isPurchaseSide(typeId); }
    bool order() const { return isOrderBill(typeId); }
    bool costType() const { return !sale(); }
    bool stockType() const { return (billTypeIn(typeId, {BillType::Transfer, BillType::StockIn, BillType::StockOut, BillType::Stocktake, BillType::Production, BillType::CostAdjust})) || typeId == BillType::OtherStockIn; }
    // A cost-view bill whose amounts this user may not see.
    bool costHidden() const { return costType() && !viewCost; }
};

GbcSession gbcSession(BillType typeId)
{
    GbcSession s;
    s.typeId = typeId;
    const FirmFormat &f = firmFormat();
    s.qty = f.decimalQty.value_or(2);
    s.price = f.decimalPrice.value_or(2);
    s.total = f.decimalTotal.value_or(2);
    s.discount = f.decimalDiscount.value_or(2);
    if (Firm::config) {
        s.colorName = Firm::config->colorTypeName.value_or(QString());
        s.sizeName = Firm::config->sizeTypeName.value_or(QString());
        s.dualUnit = Firm::config->dualUnit;
    }
    // A type without settings has both switches off.
    if (const BillConfigData *c = Firm::billConfig(typeId)) {
        s.multiStock = c->multiStock;
        s.showRateSpec = c->showRateSpec;
    }
    s.viewCost = Firm::data.viewCostPrice.value_or(false);
    s.modifySale = Firm::data.modifySalePrice.value_or(false);
    return s;
}

bool gbcFlag(const LatticeRow *row, const char *key)
{
    if (!row)
        return false;
    const QVariant v = row->value(QString::fromLatin1(key));
    return v.isValid() && !v.isNull() && v.toBool();
}

qint64 gbcInt(const LatticeRow *row, const char *key)
{
    return row ? row->value(QString::fromLatin1(key)).toLongLong() : 0;
}

LatticeColumnTypePtr gbcNumber(int digits, bool negative = false, bool showSign = false, bool emptyZero = true)
{
    return LatticeColumnType::doubleType({.decimalPoint = digits, .emptyZero = emptyZero, .negative = negative,
                                          .showSign = showSign});
}

LatticeColumnTypePtr gbcDate() { return LatticeColumnType::date(); }

QList<QRegularExpression> gbcDateMask()
{
    const QString mask = TimeUtils::dateInputMask();
    if (mask.isEmpty())
        return {};
    return {QRegularExpression(mask)};
}

Qt::Alignment gbcAlign(const LatticeColumn *c)
{
    const LatticeColumnTextAlign a = c ? c->textAlign : LatticeColumnTextAlign::start;
    switch (a) {
    case LatticeColumnTextAlign::center: return Qt::AlignCenter;
    case LatticeColumnTextAlign::right:
    case LatticeColumnTextAlign::end: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A cell's text as drawn; "gbcColor" holds the colour (none for the plain text colour).
QLabel *gbcLabel(const LatticeRenderContext &ctx, const QString &text, std::optional<quint32> color = std::nullopt,
                 bool bold = false, bool italic = false)
{
    auto *l = new QLabel(text);
    l->setObjectName(QStringLiteral("gbcText"));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(gbcAlign(ctx.column));
    l->setContentsMargins(6, 0, 6, 0);
    QFont f = textStyle(13).font();
    f.setBold(bold);
    f.setItalic(italic);
    l->setFont(f);
    if (color) {
        const QColor c = QColor::fromRgba(*color);
        l->setProperty("gbcColor", c);
        l->setStyleSheet(QStringLiteral("color:%1;").arg(c.name(QColor::HexArgb)));
    }
    return l;
}

using GbcRenderer = std::function<QWidget *(const LatticeRenderContext &)>;

// A figure the user may not see: "***" in its place when hidden.
GbcRenderer gbcCostCell(bool hidden, GbcRenderer shown)
{
    return [hidden, shown = std::move(shown)](const LatticeRenderContext &ctx) -> QWidget * {
        if (hidden)
            return gbcLabel(ctx, QStringLiteral("***"));
        return shown(ctx);
    };
}

// A text with a mark or button at the cell's right end.
QWidget *gbcWithMark(QLabel *text, QWidget *mark)
{
    if (!mark)
        return text;
    auto *w = new QWidget;
    auto *lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 4, 0);
    lay->setSpacing(2);
    lay->addWidget(text, 1);
    lay->addWidget(mark, 0, Qt::AlignVCenter);
    return w;
}

QLabel *gbcTag(const QString &text, const QColor &color, const QString &tip)
{
    auto *l = new QLabel(text);
    l->setObjectName(QStringLiteral("gbcMark"));
    l->setAlignment(Qt::AlignCenter);
    l->setToolTip(tip);
    l->setStyleSheet(QStringLiteral("color:%1;border:1px solid %1;border-radius:3px;padding:0 2px;font-size:11px;")
                         .arg(color.name()));
    return l;
}

QToolButton *gbcButton(const QString &text, const QString &tip)
{
    auto *b = new QToolButton;
    b->setObjectName(QStringLiteral("gbcMark"));
    b->setText(text);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus); // the grid keeps the keyboard
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The row's goods id; 0 on the entry row.
qint64 gbcGoodsId(const LatticeRow *row) { return gbcInt(row, "id"); }

// Opens the order a line was taken from; nothing when none comes back.
QCoro::Task<void> gbcOpenOrder(BillType billTypeId, qint64 billId, qint64 goodsId)
{
    const std::optional<qint64> orderId = co_await BM::getBillOrder(billId, goodsId);
    if (!orderId)
        co_return;
    BillFormOptions o;
    o.billId = *orderId;
    FormRoutes::goBillForm(billTypeId == BillType::Purchase ? BillType::PurchaseOrder : BillType::SaleOrder, o);
}

// The "name" cell: the name or its hint, then the mark of the line.
QWidget *gbcNameCell(const LatticeRenderContext &ctx, const GbcSession &s, std::optional<qint64> billId, int ctrlId,
                     const GoodsBillCellEvents &events)
{
    const LatticeRow *row = ctx.row;
    const qint64 id = gbcGoodsId(row);
    const bool newGoods = gbcFlag(row, "new_goods");
    QLabel *text = id > 0 || newGoods ? gbcLabel(ctx, row ? row->value(QStringLiteral("name")).toString() : QString())
                                      : gbcLabel(ctx, tt("输入名称查找或添加"), kGbcGrey);
    QWidget *mark = nullptr;
    if (id == 0) {
        if (newGoods) {
            QLabel *tag = gbcTag(tt("新品"), QColor::fromRgba(kGbcGreen), tt("本行商品为新货品，将在单据保存后一并写入货品资料"));
            tag->setFixedWidth(30);
            mark = tag;
        } else {
            // From the icon font: as text the code point showed a box, found by searching
            // every installed font.
            QToolButton *b = gbcButton(QString(), tt("打开窗口，多选或新增货品"));
            b->setIcon(IconProvider::icon(0xE79A, RGB::primary, 14));
            b->setIconSize(QSize(14, 14));
            b->setStyleSheet(QStringLiteral("QToolButton{color:%1;background:%2;border:none;border-radius:10px;}")
                                 .arg(RGB::primary.name(), RGB::lightPrimary.name()));
            b->setFixedSize(20, 20);
            LatticeCell *cell = ctx.cell;
            const auto handler = events.multiGoodsSelect;
            QObject::connect(b, &QToolButton::clicked, b, [handler, ctrlId, cell] {
                if (handler)
                    handler(ctrlId, cell);
            });
            mark = b;
        }
    } else if (ctrlId == 1) {
        const qint64 goodsType = gbcInt(row, "type");
        if (goodsType >= 1 && goodsType <= 3) {
            const QString tip = GT::tips().value(int(goodsType));
            const QColor color = GT::colors().value(int(goodsType)).value_or(GT::borderColor());
            if (goodsType == 3 && billId && billTypeIn(s.typeId, {BillType::Purchase, BillType::Sale})) {
                QToolButton *b = gbcButton(tip, QString());
                b->setStyleSheet(QStringLiteral("QToolButton{color:%1;border:1px solid %1;border-radius:3px;font-size:11px;}")
                                     .arg(color.name()));
                const BillType typeId = s.typeId;
                const qint64 bill = *billId;
                QObject::connect(b, &QToolButton::clicked, b, [typeId, bill, id] { gbcOpenOrder(typeId, bill, id); });
                mark = b;
            } else {
                mark = gbcTag(tip, color, QString());
            }
        }
    }
    return gbcWithMark(text, mark);
}

// The "code" cell: the code, or on the entry row without one the hint.
QWidget *gbcCodeCell(const LatticeRenderContext &ctx, bool finished)
{
    const QString code = ctx.row ? ctx.row->value(QStringLiteral("code")).toString() : QString();
    if (gbcGoodsId(ctx.row) == 0 && code.isEmpty())
        return gbcLabel(ctx,
                        finished ? ttArgs(QStringLiteral("输入%s%s等找"), {tt("货号"), tt("品名")})
                                 : ttArgs(QStringLiteral("输入%s"), {tt("货号")}),
                        kGbcGrey);
    return gbcLabel(ctx, code);
}

// The "sku_sn_list" cell: the numbers (or the hint) and the "SN" button.
QWidget *gbcSnCell(const LatticeRenderContext &ctx, int ctrlId, const GoodsBillCellEvents &events)
{
    const bool sn = gbcFlag(ctx.row, "sn_state");
    const QString text = ctx.cell ? ctx.cell->value().toString() : QString();
    QLabel *label = sn && text.isEmpty() ? gbcLabel(ctx, tt("点击输入或SN扫码"), kGbcGrey) : gbcLabel(ctx, text);
    if (!text.isEmpty() && ctx.column) {
        const QFontMetrics fm(label->font());
        label->setText(fm.elidedText(text, Qt::ElideRight, int(std::max(20.0, ctx.column->width - 50))));
    }
    const bool withButton = (gbcGoodsId(ctx.row) != 0 && sn) || (ctrlId == 1 && !text.isEmpty());
    if (!withButton)
        return label;
    QToolButton *b = gbcButton(QStringLiteral("SN"), QString());
    b->setStyleSheet(QStringLiteral("QToolButton{color:white;background:%1;border:1px solid %2;border-radius:3px;font-size:11pt;}")
                         .arg(QColor::fromRgba(kGbcSnYellow).name(), QColor::fromRgba(kGbcAmber).name()));
    LatticeCell *cell = ctx.cell;
    const auto handler = events.openSnInput;
    QObject::connect(b, &QToolButton::clicked, b, [handler, ctrlId, cell] {
        if (handler)
            handler(ctrlId, cell);
    });
    return gbcWithMark(label, b);
}

// A cell's number; a text is read in the firm's number format.
double gbcValue(const LatticeRenderContext &ctx)
{
    if (!ctx.cell)
        return 0.0;
    const QVariant v = ctx.cell->value();
    if (v.typeId() == QMetaType::QString)
        return strToNum(NumValue(v.toString()));
    return v.toDouble();
}

// The spec, with the unit rate and unit behind it when the type shows them.
std::function<QVariant(const LatticeCell &)> gbcSpecFormatter(bool showRateSpec, bool fullWidth)
{
    return [showRateSpec, fullWidth](const LatticeCell &cell) -> QVariant {
        const LatticeRow *row = cell.row();
        if (!showRateSpec || !row)
            return cell.value();
        const QVariant rate = row->value(QStringLiteral("sku_unit_rate"));
        if (!rate.isValid() || rate.isNull() || rate.toDouble() == 1.0)
            return cell.value();
        return cell.value().toString() + (fullWidth ? QStringLiteral("（") : QStringLiteral("(")) +
               roundToQty(rate.toDouble()) + row->value(QStringLiteral("unit_name")).toString() +
               (fullWidth ? QStringLiteral("）") : QStringLiteral(")"));
    };
}

QWidget *gbcWhseItem(const QVariantMap &item, bool isCurrent, bool checkMark)
{
    auto *l = new QLabel;
    l->setTextFormat(Qt::PlainText);
    QString text = item.value(QStringLiteral("name")).toString();
    if (isCurrent) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color:%1;").arg(RGB::primary.name()));
        if (checkMark)
            text += QStringLiteral(" ✓"); // in the screen's fonts, where an icon code point is not
    }
    l->setText(text);
    return l;
}

LatticeColumnPtr gbcWhseColumn(const QString &field, const QString &title, std::function<bool(const LatticeRow &)> rule,
                               bool checkMark)
{
    return LatticeColumn::create(
        field, title, LatticeColumnType::select(QStringLiteral("name")),
        {.width = 100,
         .checkReadOnly = [rule](const LatticeRow &row, const LatticeCell &) { return rule(row); },
         .toolTip = tt("键盘↓或点击∨选择其他仓库"),
         .selectItemBuilder = [checkMark](const QVariantMap &item, bool isCurrent) {
             return gbcWhseItem(item, isCurrent, checkMark);
         },
         .skipCalc = true});
}

// Batch and expiry: entered where goods come into stock on that side, picked elsewhere.
bool gbcBatchReadOnly(const LatticeRow &row, const char *stateKey, BillType typeId, bool finishedSide)
{
    const bool newGoods = gbcFlag(&row, "new_goods");
    if (!gbcFlag(&row, stateKey) && !newGoods)
        return true;
    if (typeId == BillType::Sale && gbcInt(&row, "sku_cart_state") == 2)
        return false;
    return !BT::inStockType(typeId, finishedSide);
}

// "batch_code" and "prod_date" of one side of the bill.
void gbcBatchColumns(std::vector<LatticeColumnPtr> &cols, BillType t, bool finishedSide)
{
    cols.push_back(LatticeColumn::create(QStringLiteral("batch_code"), tt("批号"), LatticeColumnType::text(),
                                         {.width = 70,
                                          .hide = true,
                                          .checkReadOnly = [t, finishedSide](const LatticeRow &row, const LatticeCell &) {
                                              return gbcBatchReadOnly(row, "batch_state", t, finishedSide);
                                          }}));
    cols.push_back(LatticeColumn::create(QStringLiteral("prod_date"), tt("生产日期"), gbcDate(),
                                         {.width = 110,
                                          .hide = true,
                                          .checkReadOnly = [t, finishedSide](const LatticeRow &row, const LatticeCell &) {
                                              return gbcBatchReadOnly(row, "exp_state", t, finishedSide);
                                          },
                                          .inputFormatter = gbcDateMask(),
                                          .toolTip = ttArgs(QStringLiteral("请按照类似%s格式输入，或点击右边图标选择日期"),
                                                            {TimeUtils::dateSample()})}));
}

QWidget *gbcStockQtyCell(const LatticeRenderContext &ctx)
{
    return gbcLabel(ctx, roundToQty(gbcValue(ctx), {.emptyZero = true}), kGbcAmber, false, true);
}

// The data-only columns.
void gbcSystemColumns(std::vector<LatticeColumnPtr> &cols, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        cols.push_back(LatticeColumn::create(QString::fromLatin1(key), QString(), LatticeColumnType::text(),
                                             {.width = 0, .hide = true, .readOnly = true, .sys = true, .fixedConfig = true}));
}

bool gbcNewGoodsReadOnly(const LatticeRow &row, const LatticeCell &) { return !gbcFlag(&row, "new_goods"); }

bool gbcSnReadOnly(const LatticeRow &row, const LatticeCell &)
{
    return !gbcFlag(&row, "sn_state") && !gbcFlag(&row, "new_goods");
}

LatticeColumnPtr gbcSnColumn(int ctrlId, const GoodsBillCellEvents &events, const QString &toolTip)
{
    return LatticeColumn::create(
        QStringLiteral("sku_sn_list"), tt("序列号"), LatticeColumnType::text(),
        {.width = 240,
         .hide = true,
         .checkReadOnly = gbcSnReadOnly,
         .renderer = [ctrlId, events](const LatticeRenderContext &ctx) { return gbcSnCell(ctx, ctrlId, events); },
         .hintText = tt("多个用英文逗号分隔"),
         .toolTip = toolTip});
}

// "photo", "code", "name" in the order of the firm's goods fields that are switched on.
void gbcGoodsColumns(std::vector<LatticeColumnPtr> &cols, const GbcSession &s, std::optional<qint64> billId,
                     int ctrlId, const GoodsBillCellEvents &events)
{
    const bool main = ctrlId == 1;
    for (const BaseFieldConfigData &f : std::as_const(BaseField::goodsFieldList())) {
        if (f.state != 1)
            continue;
        if (f.fieldKey == QStringLiteral("主图")) {
            cols.push_back(LatticeColumn::create(QStringLiteral("photo"), tt("图"), LatticeColumnType::image(),
                                                 {.width = 35,
                                                  .cellPadding = QMarginsF(),
                                                  .readOnly = true,
                                                  .enableSorting = false,
                                                  .enableDropToResize = false,
                                                  .toolTip = main ? tt("点击浮动图可放大") : QString(),
                                                  .print = false}));
        } else if (f.fieldKey == QStringLiteral("货号")) {
            cols.push_back(LatticeColumn::create(
                QStringLiteral("code"), tt("货号"), LatticeColumnType::text(),
                {.width = 115,
                 .renderer = [main](const LatticeRenderContext &ctx) { return gbcCodeCell(ctx, !main); },
                 .toolTip = main ? tt("输入部分货号，可模糊查找，不存在的货号+名称，回车可作为新商品录单") : QString()}));
        } else if (f.fieldKey == QStringLiteral("品名")) {
            cols.push_back(LatticeColumn::create(
                QStringLiteral("name"), tt("品名"), LatticeColumnType::text(),
                {.width = 220,
                 .renderer = [s, billId, ctrlId, events](const LatticeRenderContext &ctx) {
                     return gbcNameCell(ctx, s, billId, ctrlId, events);
                 },
                 .toolTip = main ? tt("输入货品部分名称，可模糊查找，输入不存在的名称，回车可作为新商品录单") : QString(),
                 .fixedConfig = true}));
        }
    }
}

QString gbcPriceLevelName(const char *type, const char *fallback)
{
    for (const PriceLevelData &p : std::as_const(Firm::priceLevelList))
        if (p.type && *p.type == QLatin1String(type))
            return p.name.value_or(QString());
    return tt(fallback);
}

} // namespace

std::vector<LatticeColumnPtr> getGoodsBillColumns(BillType typeId, std::optional<qint64> billId, GoodsBillCellEvents events)
{
    const GbcSession s = gbcSession(typeId);
    const BillType t = typeId;
    std::vector<LatticeColumnPtr> cols;
    gbcGoodsColumns(cols, s, billId, 1, events);

    cols.push_back(LatticeColumn::create(QStringLiteral("spec_name"), tt("规格"), LatticeColumnType::text(),
                                         {.width = 100,
                                          .checkReadOnly = gbcNewGoodsReadOnly,
                                          .formatter = gbcSpecFormatter(s.showRateSpec, false),
                                          .toolTip = tt("双击可选择其它规格"),
                                          .fixedConfig = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("unit_name"), tt("单位"), LatticeColumnType::text(),
                                         {.width = 60, .hide = true, .checkReadOnly = gbcNewGoodsReadOnly}));
    cols.push_back(LatticeColumn::create(QStringLiteral("sku_unit_rate"), tt("换算比"), gbcNumber(s.qty),
                                         {.width = 60, .hide = true, .checkReadOnly = gbcNewGoodsReadOnly}));
    cols.push_back(LatticeColumn::create(QStringLiteral("color_name"), s.colorName, LatticeColumnType::text(),
                                         {.width = 60,
                                          .hide = true,
                                          .checkReadOnly = gbcNewGoodsReadOnly,
                                          .toolTip = ttArgs(QStringLiteral("双击可选择其它%s"), {s.colorName})}));
    cols.push_back(LatticeColumn::create(QStringLiteral("size_name"), s.sizeName, LatticeColumnType::text(),
                                         {.width = 60,
                                          .hide = true,
                                          .checkReadOnly = gbcNewGoodsReadOnly,
                                          .toolTip = ttArgs(QStringLiteral("双击可选择其它%s"), {s.sizeName})}));
    gbcBatchColumns(cols, t, false);
    cols.push_back(LatticeColumn::create(
        QStringLiteral("exp_date"), tt("到期日期"), gbcDate(),
        {.width = 110,
         .hide = true,
         .readOnly = true,
         .renderer = [](const LatticeRenderContext &ctx) -> QWidget * {
             const QVariant v = ctx.cell ? ctx.cell->value() : QVariant();
             const QString text = v.toString();
             std::optional<quint32> color;
             const LatticeColumnTypeDate *d = ctx.column ? ctx.column->type->asDate() : nullptr;
             const QDateTime date = d && !text.isEmpty() ? d->parse(v) : QDateTime();
             if (date.isValid()) {
                 const qint64 days = date.date().daysTo(TimeUtils::dayStart().date());
                 if (days >= 1)
                     color = kGbcPurple;
                 else if (days == 0)
                     color = kGbcAmber;
             }
             return gbcLabel(ctx, text, color);
         },
         .inputFormatter = gbcDateMask(),
         .toolTip = tt("到期日期 = 生产日期 + 货品的保质期")}));
    if (s.multiStock) {
        cols.push_back(gbcWhseColumn(QStringLiteral("whse_name"), BT::stockTypeName(t), [](const LatticeRow &row) {
            return gbcInt(&row, "auto_id") == 0 || gbcInt(&row, "type") == 1;
        }, false));
        if (t == BillType::Transfer)
            cols.push_back(gbcWhseColumn(QStringLiteral("whse_ex_name"), BT::stockTypeName(t, true),
                                         [](const LatticeRow &row) { return gbcInt(&row, "auto_id") == 0; }, true));
    }
    cols.push_back(LatticeColumn::create(
        QStringLiteral("stock_qty"), tt("库存"), gbcNumber(s.qty),
        {.width = 80,
         .hide = !billTypeIn(t, {BillType::StockIn, BillType::StockOut, BillType::Stocktake}),
         .readOnly = true,
         .renderer = gbcStockQtyCell,
         .toolTip = tt("双击或鼠标右键可查看库存详情")}));
    cols.push_back(gbcSnColumn(1, events, tt("可输入1个或多个序列号，中间用逗号间隔，点击黄色sn图标可弹窗处理")));

    const QString qtyTitle = t == BillType::Stocktake ? tt("实盘数") : s.order() ? tt("订货数") : tt("数量");
    QString qtyTip = tt("输入数量后，按住Shift点击本列其它行，可复制填充多行");
    if (t == BillType::OtherStockIn)
        qtyTip += QStringLiteral("，") + tt("可输入负数") + QStringLiteral("。");
    // A counted zero on a stocktake is a count: exported and printed as 0; the cell stays
    // empty for 0 as on every type.
    const bool qtyEmptyZero = t != BillType::Stocktake;
    cols.push_back(LatticeColumn::create(
        QStringLiteral("sku_qty"), qtyTitle, gbcNumber(s.qty, t == BillType::OtherStockIn, t == BillType::OtherStockIn, qtyEmptyZero),
        {.width = 80,
         .hide = t == BillType::CostAdjust,
         .checkReadOnly = [o = s.order()](const LatticeRow &row, const LatticeCell &) {
             return gbcFlag(&row, "sn_state") && !o;
         },
         .renderer = [t](const LatticeRenderContext &ctx) -> QWidget * {
             const bool back = gbcInt(ctx.row, "sku_cart_state") == 2;
             QLabel *l = gbcLabel(ctx, roundToQty(gbcValue(ctx), {.emptyZero = true, .sign = t == BillType::OtherStockIn}),
                                  back ? std::optional<quint32>(kGbcPink) : std::nullopt);
             if (!back)
                 return l;
             auto *badge = new QLabel(tt("退"), l);
             badge->setObjectName(QStringLiteral("gbcReturn"));
             badge->setAlignment(Qt::AlignCenter);
             badge->setToolTip(tt("退换的货品以负数进行入库处理"));
             badge->setStyleSheet(QStringLiteral("color:white;background:%1;border-radius:6px;font-size:9px;")
                                      .arg(QColor::fromRgba(kGbcPink).name()));
             badge->setFixedSize(12, 12);
             const double w = ctx.column ? ctx.column->width : 80;
             badge->move(int(w) - 14, 1);
             return l;
         },
         .toolTip = qtyTip,
         .showTotal = true,
         .fixedConfig = true}));

    const bool fulfilment = s.order() && billId.has_value();
    const auto italicQty = [](quint32 color) {
        return [color](const LatticeRenderContext &ctx) -> QWidget * {
            return gbcLabel(ctx, roundToQty(gbcValue(ctx), {.emptyZero = true}), color, false, true);
        };
    };
    cols.push_back(LatticeColumn::create(QStringLiteral("sku_arrive_qty"), t == BillType::PurchaseOrder ? tt("到货数") : tt("发货数"),
                                         gbcNumber(s.qty),
                                         {.width = 80, .hide = !fulfilment, .readOnly = true,
                                          .renderer = italicQty(kGbcAmber), .showTotal = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("sku_end_qty"), tt("强制完成数"), gbcNumber(s.qty),
                                         {.width = 80, .hide = !fulfilment, .readOnly = true,
                                          .renderer = italicQty(kGbcGrey), .showTotal = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("sku_lack_qty"), t == BillType::PurchaseOrder ? tt("未到货数") : tt("未发货数"),
                                         gbcNumber(s.qty),
                                         {.width = 80, .hide = !fulfilment, .readOnly = true,
                                          .renderer = italicQty(kGbcGrey), .showTotal = true}));
    cols.push_back(LatticeColumn::create(
        QStringLiteral("sku_diff_qty"), tt("盈亏数"), gbcNumber(s.qty, false, true),
        {.width = 80,
         .hide = t != BillType::Stocktake,
         .readOnly = true,
         .renderer = [](const LatticeRenderContext &ctx) -> QWidget * {
             const double v = gbcValue(ctx);
             return gbcLabel(ctx, roundToQty(v, {.emptyZero = true, .sign = true}), v > 0 ? kGbcOrangeRed : kGbcGreen,
                             true);
         },
         .showTotal = true,
         .fixedConfig = true}));
    const bool dual = s.dualUnit && t != BillType::CostAdjust;
    cols.push_back(LatticeColumn::create(QStringLiteral("sku_dual_qty"), tt("副单位数"), gbcNumber(s.qty),
                                         {.width = 70, .hide = !dual, .print = s.dualUnit, .showTotal = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("dual_name"), tt("副单位"), LatticeColumnType::text(),
                                         {.width = 60,
                                          .hide = !dual,
                                          .checkReadOnly = gbcNewGoodsReadOnly,
                                          .toolTip = tt("货品资料对应单位规格设置了副单位名称，这里则会显示"),
                                          .print = s.dualUnit}));

    const bool costHidden = s.costHidden();
    const bool priceReadOnly = (s.sale() && !s.modifySale) || costHidden; // deal price and amount
    const bool saleLocked = s.sale() && !s.modifySale;
    cols.push_back(LatticeColumn::create(
        QStringLiteral("sku_price"), t == BillType::CostAdjust ? tt("原价") : tt("单价"), gbcNumber(s.price),
        {.width = 80,
         .hide = t != BillType::CostAdjust,
         .readOnly = true,
         .renderer = gbcCostCell(s.stockType() && !s.viewCost, [](const LatticeRenderContext &ctx) -> QWidget * {
             if (gbcGoodsId(ctx.row) == 0)
                 return gbcLabel(ctx, QString());
             return gbcLabel(ctx, roundToPrice(gbcValue(ctx)));
         }),
         .fixedConfig = true,
         .hideCost = costHidden}));
    QString cartTitle = tt("单价");
    if (t == BillType::CostAdjust)
        cartTitle = tt("新价");
    else if (s.sale())
        cartTitle = tt("售价");
    else if (s.purchase())
        cartTitle = tt("进价");
    else if (t == BillType::OtherStockIn)
        cartTitle = tt("进货价");
    cols.push_back(LatticeColumn::create(
        QStringLiteral("sku_cart_price"), cartTitle, gbcNumber(s.price),
        {.width = 80,
         .readOnly = priceReadOnly,
         .renderer = gbcCostCell(costHidden, [](const LatticeRenderContext &ctx) -> QWidget * {
             if (gbcInt(ctx.row, "sku_cart_state") == 1)
                 return gbcLabel(ctx, tt("赠送"), kGbcGreen);
             if (gbcGoodsId(ctx.row) == 0 && !gbcFlag(ctx.row, "new_goods"))
                 return gbcLabel(ctx, QString());
             const double v = gbcValue(ctx);
             if (v == 0)
                 return gbcLabel(ctx, roundToPrice(0.0), kGbcAmber, true);
             return gbcLabel(ctx, roundToPrice(v));
         }),
         .toolTip = tt("输入单价后，按住Shift点击本列其它行，可快速复制填充多行"),
         .fixedConfig = true,
         .hideCost = costHidden}));
    const auto amountCell = gbcCostCell(costHidden, [](const LatticeRenderContext &ctx) -> QWidget * {
        const bool back = gbcInt(ctx.row, "sku_cart_state") == 2;
        return gbcLabel(ctx, roundToTotal(gbcValue(ctx), {.emptyZero = true}),
                        back ? std::optional<quint32>(kGbcPink) : std::nullopt);
    });
    cols.push_back(LatticeColumn::create(QStringLiteral("sku_total"), tt("金额"), gbcNumber(s.total),
                                         {.width = 80,
                                          .hide = isSalesSide(t) || isPurchaseSide(t) || t == BillType::CostAdjust,
                                          .readOnly = priceReadOnly,
                                          .renderer = amountCell,
                                          .showTotal = !costHidden,
                                          .hideCost = costHidden,
                                          .skipCalc = true}));
    cols.push_back(LatticeColumn::create(
        QStringLiteral("sku_discount"), tt("折扣率"), gbcNumber(s.discount),
        {.width = 80,
         .hide = !s.sale(),
         .readOnly = saleLocked,
         .renderer = [](const LatticeRenderContext &ctx) -> QWidget * {
             const double v = gbcValue(ctx);
             return gbcLabel(ctx, v == 1.0 ? QString() : roundToDiscount(v, {.emptyZero = true}));
         },
         .toolTip = tt("输入0.85代表八五折，不输入或者输入1，代表不打折")}));
    cols.push_back(LatticeColumn::create(QStringLiteral("sku_round"), tt("优惠"), gbcNumber(s.total),
                                         {.width = 80,
                                          .hide = s.stockType() || !s.modifySale,
                                          .readOnly = saleLocked,
                                          .toolTip = tt("输入优惠可直接扣减成交金额，底部打折优惠可整单优惠并分摊到明细"),
                                          .showTotal = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("sku_cart_total"), tt("成交金额"), gbcNumber(s.total),
                                         {.width = 80,
                                          .hide = !(s.sale() || s.purchase()),
                                          .readOnly = saleLocked,
                                          .renderer = amountCell,
                                          .toolTip = tt("成交金额 = 数量 × 单价 × 折扣率 - 优惠"),
                                          .showTotal = !costHidden,
                                          .fixedConfig = true,
                                          .hideCost = costHidden,
                                          .skipCalc = true}));
    const bool noCost = !s.viewCost;
    cols.push_back(LatticeColumn::create(
        QStringLiteral("sku_cost_price"), tt("成本价"), gbcNumber(s.price),
        {.width = 80,
         .hide = true,
         .readOnly = true,
         .renderer = gbcCostCell(noCost, [](const LatticeRenderContext &ctx) -> QWidget * {
             return gbcLabel(ctx, roundToTotal(gbcValue(ctx), {.emptyZero = true}), kGbcAmber, false, true);
         }),
         .hideCost = noCost}));
    cols.push_back(LatticeColumn::create(
        QStringLiteral("sku_profit"), tt("毛利"), gbcNumber(s.total, true, true),
        {.width = 80,
         .hide = true,
         .readOnly = true,
         .renderer = gbcCostCell(noCost, [](const LatticeRenderContext &ctx) -> QWidget * {
             const double v = gbcValue(ctx);
             return gbcLabel(ctx, roundToTotal(v, {.emptyZero = true, .sign = true}), v < 0 ? kGbcPink : kGbcGreen,
                             false, true);
         }),
         .toolTip = tt("毛利 = 成交金额 -（数量 × 当时的成本价）"),
         .showTotal = true,
         .hideCost = noCost}));
    cols.push_back(LatticeColumn::create(QStringLiteral("comment"), tt("备注"), LatticeColumnType::text(),
                                         {.width = 120, .hide = t == BillType::OtherStockIn,
                                          .toolTip = tt("更多备注列可点击网格左上角齿轮图标，添加自定义列等")}));
    cols.push_back(LatticeColumn::create(QStringLiteral("goods_comment"), tt("货品备注"), LatticeColumnType::text(),
                                         {.width = 120, .hide = true, .readOnly = true,
                                          .toolTip = tt("货品资料中填写的备注")}));
    cols.push_back(LatticeColumn::create(QStringLiteral("goods_description"), tt("货品说明"), LatticeColumnType::text(),
                                         {.width = 120, .hide = true, .readOnly = true,
                                          .toolTip = tt("货品资料中填写的说明")}));
    gbcSystemColumns(cols, {"batch_id", "order_qty"});
    const bool t19 = t == BillType::OtherStockIn;
    const QStringList customTitles = t19 ? QStringList{gbcPriceLevelName("R", "零售价"), gbcPriceLevelName("S", "批发价"),
                                                       tt("条码")}
                                         : QStringList{tt("自定义一"), tt("自定义二"), tt("自定义三")};
    for (int i = 0; i < 3; ++i)
        cols.push_back(LatticeColumn::create(QStringLiteral("custom%1").arg(i + 1), customTitles[i],
                                             LatticeColumnType::custom(),
                                             {.width = t19 ? (i == 2 ? 120.0 : 100.0) : 120.0, .hide = !t19}));
    for (const AttrTypeData &a : std::as_const(Firm::attrTypeList))
        cols.push_back(LatticeColumn::create(QStringLiteral("attr_") + QString::number(a.id.value_or(0)),
                                             a.name.value_or(QString()), LatticeColumnType::text(),
                                             {.width = 80, .hide = true, .enableSorting = false}));
    return cols;
}

std::vector<LatticeColumnPtr> getGoodsBillExpandColumns(BillType typeId, GoodsBillCellEvents events)
{
    const GbcSession s = gbcSession(typeId);
    const BillType t = typeId;
    std::vector<LatticeColumnPtr> cols;
    gbcGoodsColumns(cols, s, std::nullopt, 2, events);
    cols.push_back(LatticeColumn::create(QStringLiteral("spec_name"), tt("规格"), LatticeColumnType::text(),
                                         {.width = 100,
                                          .checkReadOnly = gbcNewGoodsReadOnly,
                                          .formatter = gbcSpecFormatter(s.showRateSpec, true)}));
    cols.push_back(LatticeColumn::create(QStringLiteral("unit_name"), tt("单位"), LatticeColumnType::text(),
                                         {.width = 60, .hide = true, .checkReadOnly = gbcNewGoodsReadOnly}));
    cols.push_back(LatticeColumn::create(QStringLiteral("color_name"), s.colorName, LatticeColumnType::text(),
                                         {.width = 60, .hide = true, .readOnly = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("size_name"), s.sizeName, LatticeColumnType::text(),
                                         {.width = 60, .hide = true, .readOnly = true}));
    gbcBatchColumns(cols, t, true);
    cols.push_back(LatticeColumn::create(QStringLiteral("exp_date"), tt("到期日期"), gbcDate(),
                                         {.width = 110, .hide = true, .readOnly = true, .inputFormatter = gbcDateMask()}));
    if (s.multiStock && t == BillType::Production)
        cols.push_back(gbcWhseColumn(QStringLiteral("whse_ex_name"), BT::stockTypeName(t, true),
                                     [](const LatticeRow &row) { return gbcInt(&row, "auto_id") == 0; }, true));
    cols.push_back(LatticeColumn::create(
        QStringLiteral("stock_qty"), tt("库存"), gbcNumber(s.qty),
        {.width = 80,
         .hide = true,
         .readOnly = true,
         .renderer = gbcStockQtyCell}));
    cols.push_back(gbcSnColumn(2, events, QString()));
    cols.push_back(LatticeColumn::create(QStringLiteral("sku_qty"), tt("入库数量"), gbcNumber(s.qty),
                                         {.width = 70,
                                          .checkReadOnly = [](const LatticeRow &row, const LatticeCell &) {
                                              return gbcFlag(&row, "sn_state");
                                          },
                                          .showTotal = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("sku_dual_qty"), tt("副单位数"), gbcNumber(s.qty),
                                         {.width = 70, .hide = !s.dualUnit, .print = s.dualUnit, .showTotal = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("dual_name"), tt("副单位"), LatticeColumnType::text(),
                                         {.width = 60, .hide = !s.dualUnit, .checkReadOnly = gbcNewGoodsReadOnly,
                                          .print = s.dualUnit}));
    const bool noCost = !s.viewCost;
    const auto finishedAmount = gbcCostCell(noCost, [](const LatticeRenderContext &ctx) -> QWidget * {
        return gbcLabel(ctx, roundToTotal(gbcValue(ctx), {.emptyZero = true}));
    });
    cols.push_back(LatticeColumn::create(QStringLiteral("sku_price"), tt("单价"), gbcNumber(s.price),
                                         {.width = 80, .readOnly = noCost, .renderer = finishedAmount,
                                          .hideCost = noCost}));
    cols.push_back(LatticeColumn::create(QStringLiteral("sku_total"), tt("金额"), gbcNumber(s.total),
                                         {.width = 80, .readOnly = noCost, .renderer = finishedAmount,
                                          .showTotal = !noCost, .hideCost = noCost, .skipCalc = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("comment"), tt("备注"), LatticeColumnType::text(), {.width = 120}));
    gbcSystemColumns(cols, {"batch_id", "whse_id"});
    return cols;
}
