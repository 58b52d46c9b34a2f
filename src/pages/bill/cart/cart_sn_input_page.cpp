#include "pages/bill/cart/cart_sn_input_page.h"

#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/utils.h"
#include "widgets/dialog/dialog_route.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QKeySequence>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QVBoxLayout>

#include <limits>

CartSnInputPage::CartSnInputPage(QStringList *snList, QStringList stockSnList, bool checkStock, bool editable,
                                 QWidget *parent)
    : QWidget(parent), state(snList, std::move(stockSnList), checkStock, editable), m_field(new QLineEdit),
      m_list(new QWidget), m_grid(new QGridLayout(m_list)), m_ok(new QPushButton)
{
    setObjectName(QStringLiteral("cartSnInputPage"));
    auto *col = new QVBoxLayout(this);
    auto *entry = new QHBoxLayout;
    auto *closeButton = new QPushButton(QStringLiteral("✕"));
    closeButton->setObjectName(QStringLiteral("snClose"));
    connect(closeButton, &QPushButton::clicked, this, &CartSnInputPage::close);
    m_field->setObjectName(QStringLiteral("snField"));
    m_field->setPlaceholderText(tt(QStringLiteral("键盘输入或扫码枪扫入序列号")));
    m_field->setEnabled(editable);
    // A pasted list of thousands of serials is taken whole, never cut at the default limit.
    m_field->setMaxLength(std::numeric_limits<int>::max());
    // Enter adds and keeps the focus, so a scanner gun can go on.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        submit();
        m_field->setFocus();
    });
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &t) { state.fieldText = t; });
    entry->addWidget(closeButton);
    entry->addWidget(m_field, 1);
    QPushButton *scanButton = nullptr;
    if (Utils::canScan()) {
        scanButton = new QPushButton(tt(QStringLiteral("扫码")));
        scanButton->setObjectName(QStringLiteral("snScan"));
        scanButton->setEnabled(editable);
        connect(scanButton, &QPushButton::clicked, this, [this] { scan(); });
        entry->addWidget(scanButton);
    }
    col->addLayout(entry);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("snScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_list);
    col->addWidget(m_scroll, 1);
    m_scroll->viewport()->installEventFilter(this);
    QScrollBar *scrollBar = m_scroll->verticalScrollBar();
    connect(scrollBar, &QScrollBar::rangeChanged, this, [this, scrollBar](int, int max) {
        if (!m_toEnd)
            return;
        m_toEnd = false;
        scrollBar->setValue(max);
    });
    auto *bar = new QHBoxLayout;
    auto *clear = new QPushButton(tt(QStringLiteral("清空")));
    clear->setObjectName(QStringLiteral("snClear"));
    clear->setEnabled(editable);
    connect(clear, &QPushButton::clicked, this, [this] {
        if (state.snList->isEmpty() || !DialogHooks::showConfirm)
            return;
        const ScreenWork::Ticket self = work().alive();
        [](ScreenWork::Ticket alive, CartSnInputPage *page) -> QCoro::Task<void> {
            // A named request: g++ 12 destroys a braced temporary of a co_await expression twice.
            ConfirmRequest ask{.content = tt(QStringLiteral("确认清空所有序列号吗?"))};
            if (!(co_await alive(DialogHooks::showConfirm(std::move(ask)))).yes())
                co_return;
            page->state.snList->clear();
            page->close();
        }(self, this);
    });
    bar->addWidget(clear);
    bar->addWidget(new QLabel(tt(QStringLiteral("扫码或输入，回车添加，换行自动拆分，Alt+S保存。"))), 1);
    m_ok->setObjectName(QStringLiteral("snOk"));
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (!m_field->text().isEmpty()) {
            submit();
            return;
        }
        close();
    });
    bar->addWidget(m_ok);
    col->addLayout(bar);
    // Alt+S wherever the focus is on the page: the field never sees it as a letter.
    auto *save = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &CartSnInputPage::saveAndClose);
    if (editable) {
        setFocusProxy(m_field);
        // The field leads the focus chain: the dialog focuses its first control, and a
        // scanner gun's Enter must never land on "✕".
        setTabOrder(m_field, closeButton);
        if (scanButton)
            setTabOrder(closeButton, scanButton);
    } else {
        // The field is off: the page holds the focus so that Alt+S still closes it.
        setFocusPolicy(Qt::StrongFocus);
    }
    rebuild();
}

void CartSnInputPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

bool CartSnInputPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        fitButtons();
    return QWidget::eventFilter(watched, event);
}

void CartSnInputPage::fitButtons()
{
    const QMargins margins = m_grid->contentsMargins();
    const int spacing = qMax(0, m_grid->horizontalSpacing());
    int width = (m_scroll->viewport()->width() - margins.left() - margins.right() - 2 * spacing) / 3;
    for (const QPushButton *button : std::as_const(m_buttonOf))
        width = qMax(width, button->sizeHint().width());
    m_buttonWidth = qMax(1, width);
    for (QPushButton *button : std::as_const(m_buttonOf))
        button->setFixedSize(m_buttonWidth, button->sizeHint().height());
}

void CartSnInputPage::fitButton(QPushButton *button)
{
    if (m_buttonWidth == 0)
        return;
    const QSize hint = button->sizeHint();
    if (hint.width() > m_buttonWidth) {
        fitButtons();
        return;
    }
    button->setFixedSize(m_buttonWidth, hint.height());
}

void CartSnInputPage::submit()
{
    const qsizetype before = state.snList->size();
    state.submitSnCode(m_field->text());
    entered(before);
}

QCoro::Task<void> CartSnInputPage::scan()
{
    const ScreenWork::Ticket self = work().alive();
    if (QWidget *f = focusWidget())
        f->clearFocus();
    const std::optional<QString> code = co_await self(Utils::scan());
    if (!code || code->isEmpty() || !isVisible())
        co_return;
    const qsizetype before = state.snList->size();
    state.addSnCode(*code);
    entered(before);
    m_field->setFocus(Qt::OtherFocusReason);
}

void CartSnInputPage::entered(qsizetype before)
{
    m_field->setText(state.fieldText);
    refreshButtons();
    if (state.snList->size() > before) {
        QScrollBar *bar = m_scroll->verticalScrollBar();
        m_toEnd = true;
        bar->setValue(bar->maximum());
    }
}

void CartSnInputPage::saveAndClose()
{
    if (!m_field->text().isEmpty())
        submit();
    close();
}

void CartSnInputPage::close()
{
    if (auto *route = DialogRoute::of(this))
        route->pop();
    else
        hide();
}

QPushButton *CartSnInputPage::makeButton(const CartSnInputState::Button &b)
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("sn_") + b.sn);
    button->setEnabled(state.editable);
    const QString sn = b.sn;
    connect(button, &QPushButton::clicked, this, [this, sn] { tapped(sn); });
    return button;
}

namespace {
void showSnButton(QPushButton *button, const CartSnInputState::Button &b)
{
    QString text = b.sn;
    if (b.kind == CartSnInputState::Kind::NotInStock)
        text += QStringLiteral("（") + tt(QStringLiteral("无库存")) + QStringLiteral("）");
    if (b.kind == CartSnInputState::Kind::Chosen)
        text = QStringLiteral("✓ ") + text;
    button->setText(text);
    if (b.kind == CartSnInputState::Kind::NotInStock)
        button->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    else if (b.kind == CartSnInputState::Kind::Chosen)
        button->setStyleSheet(QStringLiteral("font-weight: bold"));
    else
        button->setStyleSheet(QString());
}
} // namespace

void CartSnInputPage::tapped(const QString &sn)
{
    state.tap(sn);
    // Against the stock list a tap on a stock serial keeps the list as it is: only that
    // button's mark changes, so the thousands of others are not compared again. A serial
    // without stock leaves the list, and without the stock list every tap takes one out.
    if (state.checkStock) {
        for (CartSnInputState::Button &b : m_shown) {
            if (b.sn != sn)
                continue;
            if (b.kind == CartSnInputState::Kind::NotInStock)
                break;
            b.kind = state.snList->contains(sn) ? CartSnInputState::Kind::Chosen : CartSnInputState::Kind::Stock;
            if (QPushButton *button = m_buttonOf.value(sn)) {
                showSnButton(button, b);
                fitButton(button);
            }
            m_ok->setText(QStringLiteral("✓ ") + QString::number(state.snList->size()));
            return;
        }
    }
    refreshButtons();
}

void CartSnInputPage::rebuild()
{
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    m_buttonOf.clear();
    m_shown = state.buttons();
    for (int i = 0; i < m_shown.size(); ++i) {
        const auto &b = m_shown.at(i);
        QPushButton *button = makeButton(b);
        showSnButton(button, b);
        fitButton(button);
        m_buttonOf.insert(b.sn, button);
        m_grid->addWidget(button, i / 3, i % 3);
    }
    m_ok->setText(QStringLiteral("✓ ") + QString::number(state.snList->size()));
}

void CartSnInputPage::refreshButtons()
{
    // With a stock list of thousands, a scan changes one button: only that one is touched.
    const QList<CartSnInputState::Button> next = state.buttons();
    qsizetype common = 0;
    while (common < m_shown.size() && common < next.size() && m_shown.at(common).sn == next.at(common).sn)
        ++common;
    if (common < m_shown.size()) {
        // A serial left the list: the buttons after it move up, the same objects.
        QSet<QString> kept;
        for (const auto &b : next)
            kept.insert(b.sn);
        for (qsizetype i = common; i < m_shown.size(); ++i) {
            const QString &sn = m_shown.at(i).sn;
            if (kept.contains(sn))
                continue;
            if (QPushButton *gone = m_buttonOf.take(sn)) {
                m_grid->removeWidget(gone);
                gone->deleteLater();
            }
        }
    }
    for (qsizetype i = 0; i < next.size(); ++i) {
        const auto &b = next.at(i);
        QPushButton *button = m_buttonOf.value(b.sn);
        const bool fresh = !button;
        if (fresh) {
            button = makeButton(b);
            m_buttonOf.insert(b.sn, button);
        }
        if (fresh || i >= m_shown.size() || m_shown.at(i).kind != b.kind || m_shown.at(i).sn != b.sn) {
            showSnButton(button, b);
            fitButton(button);
        }
        if (fresh || i >= common) {
            m_grid->removeWidget(button);
            m_grid->addWidget(button, int(i / 3), int(i % 3));
        }
    }
    m_shown = next;
    m_ok->setText(QStringLiteral("✓ ") + QString::number(state.snList->size()));
}

#include "moc_cart_sn_input_page.cpp"
