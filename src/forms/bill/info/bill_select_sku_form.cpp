#include "forms/bill/info/bill_select_sku_form.h"

#include "model/bill/bill_model.h"
#include "util/num_util.h"
#include "util/env.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/widget_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const QColor kSkuPickerOrange = QColor::fromRgba(0xFFFF9800);

int skuRowHeight() { return int(30 * (ENV::fontScaleFactor > 0 ? ENV::fontScaleFactor : 1.0)); }

QLabel *skuCellLabel(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

void skuSetColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}
} // namespace

BillSelectSkuForm::BillSelectSkuForm(CartGoods *goods, BM *bm, nlohmann::ordered_json row,
                                     std::optional<int> selectType, std::function<void(const FormGoodsItem &)> onSelected,
                                     QWidget *parent)
    : BillPickerFrame(goods, nullptr, pickerWarehouse(goods, bm).id, parent),
      m_model(std::make_shared<SkuPickerModel>(goods, bm, std::move(row), selectType, std::move(onSelected)))
{
    setObjectName(QStringLiteral("billSelectSkuForm"));
    auto *body = new QWidget;
    auto *bl = new QVBoxLayout(body);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(4);

    auto *titleRow = new QWidget(body);
    auto *trl = new QHBoxLayout(titleRow);
    trl->setContentsMargins(0, 0, 0, 0);
    ExIconButtonParams back;
    back.icon = 59322;
    back.onPressed = [this] { apply(m_model->returnPrevSelectType()); };
    auto *backButton = new ExIconButton(back, titleRow);
    backButton->setObjectName(QStringLiteral("skuBack"));
    m_back = backButton;
    trl->addWidget(m_back);
    m_title = skuCellLabel({}, titleRow, QStringLiteral("skuTitle"));
    QFont tf = m_title->font();
    tf.setBold(true);
    m_title->setFont(tf);
    trl->addWidget(m_title, 1);
    bl->addWidget(titleRow);

    m_header = new QWidget(body);
    m_header->setObjectName(QStringLiteral("skuHeader"));
    m_header->setFixedHeight(skuRowHeight());
    m_header->installEventFilter(this);
    new QHBoxLayout(m_header);
    m_header->layout()->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(m_header);

    auto *rowsHost = new QWidget;
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    m_scroll = new QScrollArea(body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(rowsHost);
    bl->addWidget(m_scroll, 1);
    setBody(body);

    m_help = skuCellLabel({}, nullptr, QStringLiteral("skuHelp"));
    footLayout()->insertWidget(0, m_help);
    ExIconButtonParams skip;
    skip.icon = 59200;
    skip.text = tt(QStringLiteral("跳过不选"));
    skip.onPressed = [this] { apply(m_model->saveData(true, true)); };
    auto *skipButton = new ExIconButton(skip);
    skipButton->setObjectName(QStringLiteral("skuSkip"));
    m_skip = skipButton;
    footLayout()->insertWidget(footLayout()->count() - 1, m_skip);
    rebuild();
}

BillSelectSkuForm::~BillSelectSkuForm() = default;

void BillSelectSkuForm::firstShown() { load(); }

QCoro::Task<void> BillSelectSkuForm::load()
{
    const ScreenWork::Ticket self = work().alive();
    // The model outlives a window closed while the answers are on their way.
    const std::shared_ptr<SkuPickerModel> model = m_model;
    // Not loaded: a warehouse picked meanwhile is still on its way and rebuilds when it comes.
    if (!co_await self(model->loadData()) || !m_model->loaded())
        co_return;
    rebuild();
    Q_EMIT ready();
}

void BillSelectSkuForm::warehouseChosen(qint64 whseId, const QString &whseName) { switchTo(whseId, whseName); }

QCoro::Task<void> BillSelectSkuForm::switchTo(qint64 whseId, QString whseName)
{
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<SkuPickerModel> model = m_model;
    if (!co_await self(model->switchWarehouse(whseId, whseName)) || !m_model->loaded())
        co_return;
    rebuild();
    Q_EMIT ready();
}

double BillSelectSkuForm::windowHeight() const
{
    const QWidget *host = DialogRoute::defaultHost();
    return host ? host->height() : window()->height();
}

QStringList BillSelectSkuForm::headerTexts() const
{
    QStringList out;
    for (const QLabel *l : m_header->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        out << l->text();
    return out;
}

QStringList BillSelectSkuForm::rowTexts(int index) const
{
    QStringList out;
    if (index < 0 || index >= m_rowWidgets.size())
        return out;
    for (const QLabel *l : m_rowWidgets.at(index)->findChildren<QLabel *>(QStringLiteral("skuCell")))
        out << l->text();
    if (const auto *qty = m_rowWidgets.at(index)->findChild<QLabel *>(QStringLiteral("skuQty")))
        out << qty->text();
    return out;
}

void BillSelectSkuForm::rebuild()
{
    const SkuPickerModel &m = *m_model;
    const QString caption = CartGoods::getSkuTypeName(m.selectType());
    m_back->setVisible(!m.isFirstStep());
    m_title->setText(tt(QStringLiteral("请选择")) + caption + QStringLiteral("..."));

    QLayout *hl = m_header->layout();
    while (QLayoutItem *it = hl->takeAt(0)) {
        if (QWidget *w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    QStringList heads{QStringLiteral("  ") + caption, tt(QStringLiteral("库存")), tt(QStringLiteral("订单库存")),
                      tt(QStringLiteral("单价"))};
    for (const QString &h : heads) {
        auto *l = skuCellLabel(h, m_header);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        static_cast<QHBoxLayout *>(hl)->addWidget(l, 1);
    }
    if (m.showQty()) {
        auto *q = skuCellLabel(tt(QStringLiteral("数量")), m_header);
        q->setAttribute(Qt::WA_TransparentForMouseEvents);
        q->setFixedWidth(200);
        q->setAlignment(Qt::AlignCenter);
        static_cast<QHBoxLayout *>(hl)->addWidget(q);
    }

    // A row may be the one whose click led here: it goes once its event is done.
    for (QWidget *w : std::as_const(m_rowWidgets)) {
        w->hide();
        w->removeEventFilter(this);
        w->deleteLater();
    }
    m_rowWidgets.clear();
    const bool masked = m.priceMasked();
    for (int i = 0; i < m.itemList().size(); ++i) {
        const FormGoodsItem &item = m.itemList().at(i);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("skuRow"));
        row->setProperty("skuRowIndex", i);
        row->setFixedHeight(skuRowHeight());
        row->setAutoFillBackground(true);
        row->setMouseTracking(true);
        row->installEventFilter(this);
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(0);
        const QStringList cells{m.rowName(item), QStringLiteral("  ") + roundToQty(item.stockQty),
                                QStringLiteral("  ") + roundToQty(item.stockOrderQty),
                                masked ? QStringLiteral("***") : QStringLiteral("  ") + roundToPrice(item.price)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *l = skuCellLabel(cells.at(c), row, QStringLiteral("skuCell"));
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            if (c == 1 || c == 2)
                skuSetColour(l, kSkuPickerOrange);
            rl->addWidget(l, 1);
        }
        if (m.showQty()) {
            auto *cell = new QWidget(row);
            cell->setFixedWidth(200);
            auto *cl = new QHBoxLayout(cell);
            cl->setContentsMargins(0, 0, 0, 0);
            ExIconButtonParams minus;
            minus.icon = 59192;
            minus.onPressed = [this] {
                m_model->addItemQty(m_model->selectIndex(), -1);
                refreshRow(m_model->selectIndex());
            };
            cl->addWidget(new ExIconButton(minus, cell));
            auto *qty = new QLabel(roundToQty(item.qty, {.emptyZero = true}), cell);
            qty->setObjectName(QStringLiteral("skuQty"));
            qty->setAlignment(Qt::AlignCenter);
            qty->setProperty("skuRowIndex", i);
            qty->installEventFilter(this);
            cl->addWidget(qty, 1);
            ExIconButtonParams plus;
            plus.icon = 59105;
            plus.onPressed = [this] {
                m_model->addItemQty(m_model->selectIndex(), 1);
                refreshRow(m_model->selectIndex());
            };
            cl->addWidget(new ExIconButton(plus, cell));
            rl->addWidget(cell);
        }
        m_rows->insertWidget(m_rows->count() - 1, row);
        m_rowWidgets.append(row);
    }
    m_scroll->setMaximumHeight(std::max(skuRowHeight(), int(windowHeight() * 0.8 - 220)));

    QString help = tt(QStringLiteral("操作说明：↑ ↓ 键移动")) + QStringLiteral("，");
    if (m.showQty())
        help += tt(QStringLiteral("→ ←左右键增减，"));
    help += tt(QStringLiteral("ESC或右键返回，Enter选择"));
    m_help->setText(help);
    m_skip->setVisible(m.canSkip());
    paintSelected();
}

void BillSelectSkuForm::refreshRow(int index)
{
    // One quantity changed: only its cell is written again, whatever the number of rows.
    QWidget *row = m_rowWidgets.value(index);
    if (!row || index >= m_model->itemList().size())
        return;
    if (auto *qty = row->findChild<QLabel *>(QStringLiteral("skuQty")))
        qty->setText(roundToQty(m_model->itemList().at(index).qty, {.emptyZero = true}));
}

void BillSelectSkuForm::paintSelected()
{
    for (int i = 0; i < m_rowWidgets.size(); ++i) {
        QPalette p = m_rowWidgets.at(i)->palette();
        p.setColor(QPalette::Window, i == m_model->selectIndex() ? WidgetTheme::highlight() : WidgetTheme::card());
        m_rowWidgets.at(i)->setPalette(p);
    }
    if (QWidget *w = m_rowWidgets.value(m_model->selectIndex()))
        m_scroll->ensureWidgetVisible(w, 0, 0);
}

void BillSelectSkuForm::apply(SkuPickerModel::Step step)
{
    switch (step) {
    case SkuPickerModel::Step::closedTrue: finish(true); return;
    case SkuPickerModel::Step::closedFalse: finish(false); return;
    default: rebuild(); return;
    }
}

QCoro::Task<void> BillSelectSkuForm::typeQty(int index)
{
    if (index < 0 || index >= m_model->itemList().size())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    InputDialogOptions o;
    o.iniValue = TypedNumber::editText(m_model->itemList().at(index).qty, -1);
    o.keyboardType = TextInputType::numberWithOptions(true, true);
    const std::optional<QString> text =
        co_await self(showInputDialog(new QLabel(tt(QStringLiteral("输入数量"))), o));
    if (!text)
        co_return;
    const std::optional<double> qty = TypedNumber::read(*text, true);
    if (!qty)
        co_return;
    m_model->setItemQty(index, *qty);
    refreshRow(index);
}

bool BillSelectSkuForm::eventFilter(QObject *o, QEvent *e)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (!w)
        return BillPickerFrame::eventFilter(o, e);
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::RightButton &&
        (w == m_header || w->objectName() == QLatin1String("skuRow"))) {
        apply(m_model->returnPrevSelectType());
        return true;
    }
    if (w->objectName() == QLatin1String("skuQty") && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        const int index = w->property("skuRowIndex").toInt();
        m_model->setSelectIndex(index);
        typeQty(index);
        return true;
    }
    if (w->objectName() == QLatin1String("skuRow")) {
        const int index = w->property("skuRowIndex").toInt();
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
            if (m_model->selectIndex() != index) {
                m_model->setSelectIndex(index);
                paintSelected();
            }
        } else if (e->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            m_model->setSelectIndex(index);
            apply(m_model->saveData(true));
            return true;
        }
    }
    return BillPickerFrame::eventFilter(o, e);
}

void BillSelectSkuForm::savePressed() { apply(m_model->saveData()); }

void BillSelectSkuForm::keyPressEvent(QKeyEvent *e)
{
    if (!m_model->loaded()) {
        BillPickerFrame::keyPressEvent(e);
        return;
    }
    QScrollBar *bar = m_scroll->verticalScrollBar();
    switch (e->key()) {
    case Qt::Key_Down: {
        const int step = m_model->keyDown(windowHeight(), bar->value() >= bar->maximum());
        bar->setValue(bar->value() + step);
        paintSelected();
        e->accept();
        return;
    }
    case Qt::Key_Up: {
        const int step = m_model->keyUp(windowHeight(), bar->value() > bar->minimum());
        bar->setValue(bar->value() + step);
        paintSelected();
        e->accept();
        return;
    }
    case Qt::Key_Right:
        m_model->addItemQty(m_model->selectIndex(), 1);
        refreshRow(m_model->selectIndex());
        e->accept();
        return;
    case Qt::Key_Left:
        m_model->addItemQty(m_model->selectIndex(), -1);
        refreshRow(m_model->selectIndex());
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        apply(m_model->saveData(true));
        return;
    case Qt::Key_Escape:
        e->accept();
        apply(m_model->returnPrevSelectType());
        return;
    default: break;
    }
    BillPickerFrame::keyPressEvent(e);
}

QCoro::Task<std::optional<bool>> openBillSelectSku(CartGoods *goods, BM *bm, nlohmann::ordered_json row,
                                                   std::optional<int> selectType,
                                                   std::function<void(const FormGoodsItem &)> onSelected)
{
    ScaffoldDialogOptions o;
    o.width = 800;
    const QVariant v =
        co_await showScaffoldDialog(new BillSelectSkuForm(goods, bm, std::move(row), selectType, std::move(onSelected)), o);
    if (!v.isValid())
        co_return std::nullopt;
    co_return v.toBool();
}

#include "moc_bill_select_sku_form.cpp"
