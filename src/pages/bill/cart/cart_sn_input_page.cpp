#include "pages/bill/cart/cart_sn_input_page.h"

#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/dialog/dialog_route.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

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
    // Enter adds and keeps the focus, so a scanner gun can go on.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        state.submitSnCode(m_field->text());
        m_field->setText(state.fieldText);
        m_field->setFocus();
        rebuild();
    });
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &t) { state.fieldText = t; });
    entry->addWidget(closeButton);
    entry->addWidget(m_field, 1);
    col->addLayout(entry);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_list);
    col->addWidget(scroll, 1);
    auto *bar = new QHBoxLayout;
    auto *clear = new QPushButton(tt(QStringLiteral("清空")));
    clear->setObjectName(QStringLiteral("snClear"));
    clear->setEnabled(editable);
    connect(clear, &QPushButton::clicked, this, [this] {
        if (state.snList->isEmpty() || !DialogHooks::showConfirm)
            return;
        QPointer<CartSnInputPage> self(this);
        [](QPointer<CartSnInputPage> page) -> QCoro::Task<void> {
            const bool yes = co_await DialogHooks::showConfirm(
                ConfirmRequest{.content = tt(QStringLiteral("确认清空所有序列号吗?"))});
            if (!page || !yes)
                co_return;
            page->state.snList->clear();
            page->close();
        }(self);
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
    setFocusProxy(m_field);
    m_field->setFocus();
    rebuild();
}

void CartSnInputPage::submit()
{
    state.submitSnCode(m_field->text());
    m_field->setText(state.fieldText);
    rebuild();
}

void CartSnInputPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_S && event->modifiers() == Qt::AltModifier) {
        if (!m_field->text().isEmpty())
            submit();
        close();
    }
    QWidget::keyPressEvent(event);
}

void CartSnInputPage::close()
{
    if (auto *route = DialogRoute::of(this))
        route->pop();
    else
        hide();
}

void CartSnInputPage::rebuild()
{
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const auto buttons = state.buttons();
    for (int i = 0; i < buttons.size(); ++i) {
        const auto &b = buttons.at(i);
        QString text = b.sn;
        if (b.kind == CartSnInputState::Kind::NotInStock)
            text += QStringLiteral("（") + tt(QStringLiteral("无库存")) + QStringLiteral("）");
        if (b.kind == CartSnInputState::Kind::Chosen)
            text = QStringLiteral("✓ ") + text;
        auto *button = new QPushButton(text);
        button->setObjectName(QStringLiteral("sn_") + b.sn);
        button->setEnabled(state.editable);
        if (b.kind == CartSnInputState::Kind::NotInStock)
            button->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        else if (b.kind == CartSnInputState::Kind::Chosen)
            button->setStyleSheet(QStringLiteral("font-weight: bold"));
        const QString sn = b.sn;
        connect(button, &QPushButton::clicked, this, [this, sn] {
            state.tap(sn);
            rebuild();
        });
        m_grid->addWidget(button, i / 3, i % 3);
    }
    m_ok->setText(QStringLiteral("✓ ") + QString::number(state.snList->size()));
}
