#include "forms/bill/info/bill_select_color_size_form.h"

#include "entity/bill/bill_type.h"
#include "forms/bill/info/icon_cell.h"
#include "model/bill/bill_model.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/item_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
std::optional<double> colorSizeNumber(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return std::nullopt;
        // The grid's editor keeps the firm's notation and refuses a text that is no number.
        return TypedNumber::read(t, true);
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

} // namespace

BillSelectColorSizeForm::BillSelectColorSizeForm(CartGoods *goods, BM *bm, QWidget *parent)
    : BillPickerFrame(goods, nullptr, pickerWarehouse(goods, bm).id, parent),
      m_matrix(std::make_shared<ColorSizeMatrix>(goods, bm))
{
    setObjectName(QStringLiteral("billSelectColorSizeForm"));
    m_ctrl = new FormGridController(this);
    FormGridParams p;
    p.controller = m_ctrl;
    p.columns = initTabColumns();
    p.saveConfigKey = QStringLiteral("bill_select_sku_form");
    p.pageSize = 0;
    p.mode = LatticeGridMode::normal;
    p.showSumFooter = true;
    LatticeTextStyle cellStyle;
    cellStyle.font.setPixelSize(13);
    p.cellTextStyle = cellStyle;
    const ScreenWork::Ticket self = work().alive();
    p.loadGridData = [self, this](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        if (!self)
            co_return {};
        // The matrix outlives a window closed while the stock is on its way.
        const std::shared_ptr<ColorSizeMatrix> matrix = this->m_matrix;
        if (!co_await self(matrix->load()))
            co_return {};
        // A stock answer later than the focus's time: the first cell takes it once the rows are in.
        QTimer::singleShot(0, this, [self, this] {
            if (self)
                this->takeFirstCell();
        });
        co_return matrix->rows();
    };
    // Pasted quantities reach the matrix as typed ones do.
    p.pasteSubmitsCells = true;
    p.onCellSubmitted = [this](const LatticeGridOnCellSubmittedEvent &e) {
        if (e.row && e.column)
            onCellSubmitted(*e.row, e.column->field, e.value);
    };
    p.onCellTap = [this](const LatticeGridOnCellTapEvent &e) {
        if (e.cell && e.cell->row() && e.cell->column())
            onCellTap(*e.cell->row(), e.cell->column()->field);
    };
    p.onKeyPressed = [self, this](const LatticeKeyManagerEvent &e) -> QCoro::Task<bool> {
        if (!self || e.isKeyUpEvent())
            co_return true;
        if (e.isAltPressed() && e.key == Qt::Key_S) {
            this->saveData();
            co_return false;
        }
        if (e.key == Qt::Key_Escape) {
            this->finish();
            co_return false;
        }
        co_return true;
    };
    m_grid = new FormGrid(std::move(p));
    m_grid->setObjectName(QStringLiteral("colorSizeGrid"));
    setBody(m_grid);

    auto *help = plainLabel(tt(QStringLiteral("操作说明：右边可批量增减或按手输入，或复制一行其他行粘贴。")), textStyle(12),
                            QStringLiteral("colorSizeHelp"));
    footLayout()->insertWidget(0, help);
    ItemEditorParams ip;
    auto *label = new QLabel(tt(QStringLiteral("单价")) + QStringLiteral("："));
    QFont lf = label->font();
    lf.setBold(true);
    label->setFont(lf);
    ip.label = label;
    ip.labelWidth = 50;
    ip.hintText = tt(QStringLiteral("请输入"));
    ip.keyboardType = TextInputType::numberWithOptions(false, true);
    ip.maxLength = 10;
    ip.iniValue = m_matrix->priceText();
    ip.onChanged = [this](const QString &text) { m_matrix->setPriceText(text); };
    m_price = new ItemEditor(ip);
    m_price->setObjectName(QStringLiteral("colorSizePrice"));
    m_price->setFixedWidth(150);
    footLayout()->insertWidget(footLayout()->count() - 1, m_price);
}

BillSelectColorSizeForm::~BillSelectColorSizeForm() = default;

double BillSelectColorSizeForm::maxHeight(double windowHeight, int colours)
{
    return std::min(windowHeight / 1.2, (colours + 3) * 31.0 + 160);
}

double BillSelectColorSizeForm::dialogWidth(double windowWidth, int sizes)
{
    return std::min(0.8 * windowWidth, 80.0 * sizes + 500);
}

std::vector<LatticeColumnPtr> BillSelectColorSizeForm::initTabColumns()
{
    const int qtyPlaces = firmFormat().decimalQty.value_or(2);
    const BillType type = (m_matrix->bill() ? m_matrix->bill()->typeId : BillType::Opening);
    std::vector<LatticeColumnPtr> cols;
    cols.push_back(LatticeColumn::create(QStringLiteral("spec_id"), tt(QStringLiteral("规格")), LatticeColumnType::intType(),
                                         {.width = 80, .frozen = LatticeColumnFrozen::start, .hide = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("color_name"), CartGoods::getSkuTypeName(SkuKey::colour),
                                         LatticeColumnType::text(),
                                         {.width = 80, .frozen = LatticeColumnFrozen::start, .readOnly = true}));
    const ScreenWork::Ticket self = work().alive();
    for (const ColorSizeMatrix::SizeColumn &size : m_matrix->sizeColumns()) {
        LatticeColumnOptions o{.width = 80};
        o.showTotal = true;
        const qint64 sizeId = size.id;
        // The quantity, and the colour and size's stock in orange italics at its right.
        o.renderer = [self, this, sizeId, qtyPlaces](const LatticeRenderContext &ctx) -> QWidget * {
            if (!self || !ctx.row)
                return nullptr;
            const QVariant v = ctx.cell ? ctx.cell->value() : QVariant();
            const auto qty = colorSizeNumber(v);
            const double stock = this->m_matrix->stockOf(ctx.row->value(QStringLiteral("color_id")).toLongLong(), sizeId);
            auto *label = new QLabel;
            label->setObjectName(QStringLiteral("colorSizeCell"));
            label->setTextFormat(Qt::RichText);
            QString text = qty && *qty != 0 ? numToStr(*qty, {.len = qtyPlaces}) : QString();
            if (stock != 0)
                text += QStringLiteral(" <i style=\"color:#FF9800\">%1</i>").arg(roundToQty(stock));
            label->setText(text);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return label;
        };
        cols.push_back(LatticeColumn::create(size.key, size.name,
                                             LatticeColumnType::doubleType({.decimalPoint = qtyPlaces,
                                                                            .emptyZero = type != BillType::Stocktake,
                                                                            .negative = type == BillType::OtherStockIn}),
                                             o));
    }
    LatticeColumnOptions total{.width = 60, .frozen = LatticeColumnFrozen::end, .textAlign = LatticeColumnTextAlign::center,
                               .titleTextAlign = LatticeColumnTextAlign::center, .readOnly = true};
    total.showTotal = true;
    cols.push_back(LatticeColumn::create(QStringLiteral("row_qty"), tt(QStringLiteral("合计")),
                                         LatticeColumnType::doubleType({.decimalPoint = qtyPlaces, .emptyZero = true}),
                                         total));
    const auto iconColumn = [](const QString &field, const QString &title, double width, int code, double size) {
        LatticeColumnOptions o{.width = width, .frozen = LatticeColumnFrozen::end,
                               .titleTextAlign = LatticeColumnTextAlign::center, .readOnly = true};
        o.renderer = [code, size](const LatticeRenderContext &) -> QWidget * { return iconFontCell(code, size); };
        return LatticeColumn::create(field, title, LatticeColumnType::text(), o);
    };
    const auto textColumn = [](const QString &field, const QString &title) {
        LatticeColumnOptions o{.width = 50, .frozen = LatticeColumnFrozen::end, .readOnly = true};
        o.renderer = [title](const LatticeRenderContext &) -> QWidget * {
            auto *l = new QLabel(title);
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, WidgetTheme::primary());
            l->setPalette(p);
            l->setAlignment(Qt::AlignCenter);
            return l;
        };
        return LatticeColumn::create(field, title, LatticeColumnType::text(), o);
    };
    cols.push_back(iconColumn(QStringLiteral("batch_dec"), tt(QStringLiteral("减")), 45, 58883, 16));
    cols.push_back(LatticeColumn::create(
        QStringLiteral("hand_qty"), tt(QStringLiteral("手")),
        LatticeColumnType::doubleType({.decimalPoint = qtyPlaces, .emptyZero = true, .negative = type == BillType::OtherStockIn}),
        {.width = 50, .frozen = LatticeColumnFrozen::end, .textAlign = LatticeColumnTextAlign::center,
         .titleTextAlign = LatticeColumnTextAlign::center}));
    cols.push_back(iconColumn(QStringLiteral("batch_add"), tt(QStringLiteral("加")), 45, 58914, 14));
    cols.push_back(textColumn(QStringLiteral("batch_copy"), tt(QStringLiteral("复制"))));
    cols.push_back(textColumn(QStringLiteral("batch_paste"), tt(QStringLiteral("粘贴"))));
    return cols;
}

int BillSelectColorSizeForm::matrixRowOf(const LatticeRow &row) const
{
    return m_matrix->rowOfColor(row.value(QStringLiteral("color_id")).toLongLong());
}

void BillSelectColorSizeForm::syncRow(int matrixRow)
{
    if (matrixRow < 0 || matrixRow >= m_matrix->rowCount())
        return;
    const nlohmann::ordered_json source = m_matrix->rowJson(matrixRow);
    const qint64 colorId = source.value("color_id", qint64(0));
    for (const LatticeRowPtr &r : m_ctrl->rows()) {
        if (r->value(QStringLiteral("color_id")).toLongLong() != colorId)
            continue;
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        for (const ColorSizeMatrix::SizeColumn &c : m_matrix->sizeColumns())
            values[c.key.toStdString()] = source.value(c.key.toStdString(), nlohmann::ordered_json());
        values["row_qty"] = source.value("row_qty", 0.0);
        values["hand_qty"] = source.value("hand_qty", 0.0);
        m_ctrl->updateRow(values, r);
        break;
    }
    if (m_grid)
        m_grid->update();
}

void BillSelectColorSizeForm::onCellSubmitted(LatticeRow &row, const QString &field, const QVariant &value)
{
    const int index = matrixRowOf(row);
    if (index < 0)
        return;
    if (field.startsWith(QLatin1String("size_"))) {
        m_matrix->updateQty(index, field.mid(field.lastIndexOf(QLatin1Char('_')) + 1).toLongLong(), colorSizeNumber(value));
        syncRow(index);
    } else if (field == QLatin1String("hand_qty")) {
        m_matrix->setHand(index, colorSizeNumber(value));
        syncRow(index);
    }
}

void BillSelectColorSizeForm::onCellTap(LatticeRow &row, const QString &field)
{
    const int index = matrixRowOf(row);
    if (index < 0)
        return;
    if (field == QLatin1String("batch_add"))
        m_matrix->addToRow(index, 1);
    else if (field == QLatin1String("batch_dec"))
        m_matrix->addToRow(index, -1);
    else if (field == QLatin1String("batch_copy"))
        m_matrix->copyRow(index);
    else if (field == QLatin1String("batch_paste"))
        m_matrix->pasteRow(index);
    else
        return;
    syncRow(index);
}

void BillSelectColorSizeForm::saveData()
{
    LatticeGridStateManager *state = m_ctrl->stateManager();
    if (state && state->isEditing() && state->currentCell())
        m_ctrl->forceCurrentCellSubmit();
    m_matrix->save();
    finish(true);
}

void BillSelectColorSizeForm::takeFirstCell()
{
    if (!m_focusDue || m_focusTaken || !loaded() || m_ctrl->rows().empty())
        return;
    m_focusTaken = true;
    m_ctrl->setFocus(2);
    update();
    Q_EMIT ready();
}

bool BillSelectColorSizeForm::loaded() const { return m_matrix->loaded() && !m_ctrl->isLoading(); }

void BillSelectColorSizeForm::warehouseChosen(qint64 whseId, const QString &whseName)
{
    if (m_matrix->setWarehouse(whseId, whseName))
        m_ctrl->buildGridData(true);
}

void BillSelectColorSizeForm::firstShown()
{
    const ScreenWork::Ticket self = work().alive();
    // After the first frame: the window fits the picker (within the height rule), and the
    // first size cell takes the focus half a second later.
    QTimer::singleShot(0, this, [self, this] {
        if (!self)
            return;
        if (DialogRoute *route = DialogRoute::of(this))
            route->relayout();
        QTimer::singleShot(500, this, [self, this] {
            if (!self)
                return;
            this->m_focusDue = true;
            this->takeFirstCell();
        });
    });
}

QCoro::Task<std::optional<bool>> openBillSelectColorSize(CartGoods *goods, BM *bm)
{
    const QWidget *host = DialogRoute::defaultHost();
    const double w = host ? host->width() : 1260;
    const double h = host ? host->height() : 720;
    ScaffoldDialogOptions o;
    o.width = BillSelectColorSizeForm::dialogWidth(w, goods ? int(goods->sizeList().size()) : 0);
    o.height = BillSelectColorSizeForm::maxHeight(h, goods ? int(goods->colorList().size()) : 0) + 30;
    const QVariant v = co_await showScaffoldDialog(new BillSelectColorSizeForm(goods, bm), o);
    if (!v.isValid())
        co_return std::nullopt;
    co_return v.toBool();
}

#include "moc_bill_select_color_size_form.cpp"
