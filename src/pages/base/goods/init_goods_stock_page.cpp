#include "pages/base/goods/init_goods_stock_page.h"

#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/grid_editor_controller.h"
#include "model/stock/init_goods_stock_rules.h"
#include "pages/base/goods/goods_section_util.h"
#include "util/firm_format.h"
#include "ui/util/number_field_width.h"
#include "util/num_util.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "widgets/common_widget/painted_marks.h"
#include "widgets/grid/grid_editor.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

InitGoodsStockWidget::InitGoodsStockWidget(GoodsInfoModel *model, GridEditorController *controller, QWidget *parent)
    : QWidget(parent), m_model(model), m_controller(controller), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_singleText = InitGoodsStock::singleText(*m_model);
    StateNotify::inst().listen(QString::fromLatin1(InitGoodsStock::updateEvent), this, [this](const QVariant &v) {
        if (!InitGoodsStock::concerns(v, *m_model))
            return; // another goods window's unit or SKUs
        InitGoodsStock::skuChanged(*m_model, *m_controller);
        rebuild();
    });
    rebuild();
}

InitGoodsStockWidget::~InitGoodsStockWidget() {
    StateNotify::inst().cancel(QString::fromLatin1(InitGoodsStock::updateEvent), this);
}

void InitGoodsStockWidget::setOpen(bool open) {
    if (open == m_open)
        return;
    m_open = open;
    // Opening shows the grid as the record stands; it marks nothing as changed.
    if (m_open) {
        const bool changed = m_controller->changed;
        m_controller->buildStockData(*m_model);
        m_controller->changed = changed;
    }
    rebuild();
}

void InitGoodsStockWidget::rebuild() {
    goodsSectionClear(m_layout);
    m_count.recount(*m_model, *m_controller);
    m_single = nullptr;
    m_total = nullptr;
    m_grid = nullptr;
    m_toggle = nullptr;
    const QString unitName = m_model->selectUnit.name.value_or(QString());
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(10, 4, 10, 4);
    if (InitGoodsStock::singleMode(*m_model)) {
        auto *label = plainLabel(unitName, textStyle(13), QStringLiteral("stockUnitLabel"));
        label->setFixedWidth(75);
        row->addWidget(label);
        m_single = new QLineEdit(line);
        m_single->setObjectName(QStringLiteral("singleStockField"));
        m_single->setText(m_singleText);
        // As the grid takes it: digits and the firm's decimal mark, no sign (an opening stock
        // is never negative), at most 10 digits typed.
        m_single->setValidator(new NumberFieldValidator(m_single, firmFormat().decimalQty.value_or(4), false, 10));
        connect(m_single, &QLineEdit::textEdited, this, [this](const QString &text) {
            m_singleText = text;
            InitGoodsStock::singleChanged(*m_model, *m_controller, text);
        });
        connect(m_single, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        row->addWidget(m_single, 1);
    } else {
        auto *label = plainLabel(tt(QStringLiteral("期初合计")) + QStringLiteral("："), textStyle(13));
        label->setFixedWidth(80);
        row->addWidget(label);
        m_total = plainLabel(QString(), textStyle(14, {}, true), QStringLiteral("stockTotal"));
        row->addWidget(m_total);
        row->addWidget(plainLabel(unitName, textStyle(13)));
        row->addStretch(1);
        GoodsSectionButton b;
        b.icon = m_open ? 0xE781 : 0xE782;
        b.name = QStringLiteral("stockToggle");
        b.onPressed = [this] { setOpen(!m_open); };
        m_toggle = goodsSectionButton(b);
        row->addWidget(m_toggle);
        showTotal();
    }
    m_layout->addWidget(line);
    m_left.clear();
    if (m_open) {
        GridEditorStyle style;
        style.valueFont = textStyle(14, WidgetTheme::primary(), true).font();
        style.valueColor = WidgetTheme::primary();
        style.lineColor = WidgetTheme::outline();
        style.decimals = int(Firm::config ? Firm::config->decimalQty.value_or(2) : 2);
        CornerSlashParams corner;
        corner.lineColor = WidgetTheme::outline();
        m_grid = new GridEditor(m_controller, style, new CornerSlash(corner));
        m_grid->setObjectName(QStringLiteral("stockGrid"));
        connect(m_grid, &GridEditor::cellChanged, this,
                [this](const QString &column, const QString &rowKey, int, const QString &text) {
                    cellChanged(column, rowKey, text);
                });
        m_grid->viewport()->installEventFilter(this);
        m_grid->cellEditor()->installEventFilter(this);
        m_layout->addWidget(m_grid);
    }
}

// A tap on another cell or Enter writes the edited cell's text back into the table without a
// change signal (a stored value with more decimals than the grid's comes back rounded): that
// row is counted again with the next keystroke's.
bool InitGoodsStockWidget::eventFilter(QObject *watched, QEvent *event) {
    const bool leaves = event->type() == QEvent::MouseButtonPress ||
                        (event->type() == QEvent::KeyPress &&
                         (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                          static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter));
    if (leaves && m_grid && !m_controller->editRowKey.isEmpty())
        m_left.insert(m_controller->editRowKey);
    return QWidget::eventFilter(watched, event);
}

void InitGoodsStockWidget::cellChanged(const QString &columnKey, const QString &rowKey, const QString &text) {
    InitGoodsStock::gridChanged(*m_model, *m_controller, columnKey, rowKey, text);
    // The grid keeps its editor; only what depends on the quantities is drawn again, from the
    // rows that changed.
    m_left.insert(rowKey);
    for (const QString &row : std::as_const(m_left))
        m_count.rowChanged(*m_controller, row);
    m_left.clear();
    showTotal();
}

void InitGoodsStockWidget::showTotal() {
    if (m_total)
        m_total->setText(roundToQty(m_count.value()));
}

#include "moc_init_goods_stock_page.cpp"
