#include "forms/bill/info/bill_picker_frame.h"

#include "forms/bill/common/bill_goods_stock_bar.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>

bool isPickerSaveKey(const QKeyEvent *e)
{
    return e->key() == Qt::Key_S && (e->modifiers() & Qt::AltModifier);
}

BillPickerFrame::BillPickerFrame(CartGoods *goods, GoodsSku *sku, std::optional<qint64> whseId, QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    m_lay = new QVBoxLayout(this);
    m_lay->setContentsMargins(10, 0, 10, 10);
    m_lay->setSpacing(6);

    auto *headContent = new QWidget;
    auto *hl = new QHBoxLayout(headContent);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(10);
    GoodsImageParams img;
    img.photo = goods ? goods->photo : QString();
    img.size = 90;
    img.styleSuffix = QStringLiteral("?imageMogr2/crop/200x200/gravity/center");
    hl->addWidget(new GoodsImageWidget(img), 0, Qt::AlignVCenter);
    m_stockBar = new BillGoodsStockBar(goods, sku, whseId,
                                       [this](qint64 id, const QString &name) { warehouseChosen(id, name); });
    hl->addWidget(m_stockBar, 1);
    m_head = new MouseMovedTitle(headContent, Qt::AlignLeft | Qt::AlignVCenter, EdgeInsets::all(5));
    m_head->setObjectName(QStringLiteral("pickerHead"));
    m_head->setFixedHeight(120);
    m_lay->addWidget(m_head);

    ExIconButtonParams close;
    close.icon = 59123;
    close.width = 45;
    close.height = 45;
    close.onPressed = [this] { finish(); };
    m_close = new ExIconButton(close, this);
    m_close->setObjectName(QStringLiteral("pickerClose"));

    auto *foot = new QWidget;
    m_foot = new QHBoxLayout(foot);
    m_foot->setContentsMargins(0, 0, 0, 0);
    m_foot->addStretch(1);
    ExIconButtonParams save;
    save.icon = 58906;
    save.text = tt(QStringLiteral("【Alt+S】保存"));
    save.onPressed = [this] { savePressed(); };
    m_save = new ExIconButton(save);
    m_save->setObjectName(QStringLiteral("pickerSave"));
    m_foot->addWidget(m_save);
    m_lay->addWidget(foot);

    // A cell editor takes Alt+S as a typed "s" and keeps it: the shortcut comes first.
    auto *saveKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] { savePressed(); });
}

void BillPickerFrame::setBody(QWidget *body)
{
    m_lay->insertWidget(1, body, 1);
}

void BillPickerFrame::setSaveVisible(bool visible) { m_save->setVisible(visible); }

void BillPickerFrame::finish(const QVariant &value) { closeDialog(this, value); }

void BillPickerFrame::keyPressEvent(QKeyEvent *e)
{
    if (isPickerSaveKey(e)) {
        e->accept();
        savePressed();
        return;
    }
    QWidget::keyPressEvent(e);
}

void BillPickerFrame::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    setFocus();
    firstShown();
}

void BillPickerFrame::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    m_close->setGeometry(width() - 45, 0, 45, 45);
    m_close->raise();
}

#include "moc_bill_picker_frame.cpp"
