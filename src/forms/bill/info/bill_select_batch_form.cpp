#include "forms/bill/info/bill_select_batch_form.h"

#include "forms/bill/common/bill_goods_stock_bar.h"
#include "model/bill/bill_model.h"
#include "util/env.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QColor kBatchExpired = QColor::fromRgba(0xFFBE73CC);
const QColor kBatchEmpty = QColor::fromRgba(0xFFFF9800);

QLabel *batchCellLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

int batchRowHeight() { return int(30 * (ENV::fontScaleFactor > 0 ? ENV::fontScaleFactor : 1.0)); }
} // namespace

BillSelectBatchForm::BillSelectBatchForm(CartGoods *goods, GoodsSku *sku, BM *bm, std::optional<QString> format,
                                         QWidget *parent)
    : BillPickerFrame(goods, sku, pickerWarehouse(goods, bm).id, parent),
      m_model(std::make_shared<BatchPickerModel>(goods, sku, bm, std::move(format)))
{
    setObjectName(QStringLiteral("billSelectBatchForm"));
    m_table = new QWidget;
    auto *tl = new QVBoxLayout(m_table);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    m_header = new QWidget(m_table);
    m_header->setFixedHeight(batchRowHeight());
    auto *hl = new QHBoxLayout(m_header);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);
    QStringList titles{tt(QStringLiteral("规格"))};
    if (m_model->showBatch())
        titles << tt(QStringLiteral("批号"));
    if (m_model->showExpiry())
        titles << tt(QStringLiteral("生产日期")) << tt(QStringLiteral("到期日期"));
    titles << tt(QStringLiteral("成本价")) << tt(QStringLiteral("库存"));
    for (const QString &t : titles) {
        auto *l = batchCellLabel(t, m_header);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        hl->addWidget(l, 1);
    }
    tl->addWidget(m_header);
    m_empty = new QLabel(tt(QStringLiteral("无批次可供选择")), m_table);
    m_empty->setObjectName(QStringLiteral("batchEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    QPalette ep = m_empty->palette();
    ep.setColor(QPalette::WindowText, kBatchEmpty);
    m_empty->setPalette(ep);
    m_empty->setMinimumHeight(60);
    tl->addWidget(m_empty);
    auto *rowsHost = new QWidget;
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    auto *scroll = new QScrollArea(m_table);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(rowsHost);
    scroll->setMinimumHeight(batchRowHeight() * 4);
    tl->addWidget(scroll, 1);
    m_table->setStyleSheet(QStringLiteral("QWidget#batchHeader, QWidget#batchRow { border-bottom: 1px solid #DDDDDD; }"));
    m_header->setObjectName(QStringLiteral("batchHeader"));
    setBody(m_table);
}

BillSelectBatchForm::~BillSelectBatchForm() = default;

QStringList BillSelectBatchForm::headerTexts() const
{
    QStringList out;
    for (const QLabel *l : m_header->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        out << l->text();
    return out;
}

void BillSelectBatchForm::firstShown() { initList(); }

QCoro::Task<void> BillSelectBatchForm::initList()
{
    // A warehouse picked meanwhile makes these rows stale: its own load shows them.
    const ScreenWork::Ticket self = work().latest(slot::rows);
    // The model outlives a window closed while the batches are on their way.
    const std::shared_ptr<BatchPickerModel> model = m_model;
    if (!co_await self(model->initList()))
        co_return;
    m_loaded = true;
    rebuildRows();
}

void BillSelectBatchForm::warehouseChosen(qint64 whseId, const QString &whseName) { switchTo(whseId, whseName); }

QCoro::Task<void> BillSelectBatchForm::switchTo(qint64 whseId, QString whseName)
{
    const ScreenWork::Ticket self = work().latest(slot::rows);
    m_loaded = false;
    const std::shared_ptr<BatchPickerModel> model = m_model;
    if (!co_await self(model->switchWarehouse(whseId, whseName)))
        co_return;
    m_loaded = true;
    rebuildRows();
}

void BillSelectBatchForm::rebuildRows()
{
    for (QWidget *w : std::as_const(m_rowWidgets)) {
        w->hide();
        w->removeEventFilter(this);
        w->deleteLater();
    }
    m_rowWidgets.clear();
    const auto &rows = m_model->rows();
    m_empty->setVisible(rows.isEmpty());
    for (int i = 0; i < rows.size(); ++i) {
        const BillGoodsItem &item = rows.at(i);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("batchRow"));
        row->setFixedHeight(batchRowHeight());
        row->setAutoFillBackground(true);
        row->setMouseTracking(true);
        row->setProperty("batchRowIndex", i);
        row->installEventFilter(this);
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(0);
        rl->addWidget(batchCellLabel(item.nameMap.value(SkuKey::spec), row), 1);
        if (m_model->showBatch())
            rl->addWidget(batchCellLabel(item.batchCode, row), 1);
        if (m_model->showExpiry()) {
            rl->addWidget(batchCellLabel(item.prodDate, row), 1);
            auto *exp = batchCellLabel(item.expDate, row);
            exp->setObjectName(QStringLiteral("batchExpDate"));
            if (item.isExpire) {
                QPalette p = exp->palette();
                p.setColor(QPalette::WindowText, kBatchExpired);
                exp->setPalette(p);
            }
            rl->addWidget(exp, 1);
        }
        rl->addWidget(batchCellLabel(roundToTotal(item.price), row), 1);
        rl->addWidget(batchCellLabel(roundToQty(item.stockQty), row), 1);
        m_rows->insertWidget(m_rows->count() - 1, row);
        m_rowWidgets.append(row);
    }
    paintCurrent();
}

void BillSelectBatchForm::paintCurrent()
{
    for (int i = 0; i < m_rowWidgets.size(); ++i) {
        QPalette p = m_rowWidgets.at(i)->palette();
        p.setColor(QPalette::Window, i == m_model->currentIndex() ? WidgetTheme::highlight() : WidgetTheme::card());
        m_rowWidgets.at(i)->setPalette(p);
    }
}

bool BillSelectBatchForm::eventFilter(QObject *o, QEvent *e)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (w && w->objectName() == QLatin1String("batchRow")) {
        const int index = w->property("batchRowIndex").toInt();
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
            if (m_model->currentIndex() != index) {
                m_model->setCurrent(index);
                paintCurrent();
            }
        } else if (e->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            choose(index);
            return true;
        }
    }
    return BillPickerFrame::eventFilter(o, e);
}

void BillSelectBatchForm::choose(int index)
{
    if (index < 0 || index >= m_model->rows().size()) {
        finish();
        return;
    }
    finish(QVariant::fromValue(m_model->rows().at(index)));
}

void BillSelectBatchForm::savePressed() { choose(m_model->currentIndex()); }

void BillSelectBatchForm::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Down:
        m_model->moveDown();
        paintCurrent();
        e->accept();
        return;
    case Qt::Key_Up:
        m_model->moveUp();
        paintCurrent();
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        choose(m_model->currentIndex());
        return;
    case Qt::Key_Escape:
        e->accept();
        finish();
        return;
    default: break;
    }
    BillPickerFrame::keyPressEvent(e);
}

QCoro::Task<std::optional<BillGoodsItem>> openBillSelectBatch(CartGoods *goods, GoodsSku *sku, BM *bm,
                                                              std::optional<QString> format)
{
    ScaffoldDialogOptions o;
    o.width = 700;
    o.raisedTop = 30; // the goods head rises out of the box
    const QVariant v = co_await showScaffoldDialog(new BillSelectBatchForm(goods, sku, bm, std::move(format)), o);
    if (!v.canConvert<BillGoodsItem>() || !v.isValid())
        co_return std::nullopt;
    co_return v.value<BillGoodsItem>();
}

#include "moc_bill_select_batch_form.cpp"
