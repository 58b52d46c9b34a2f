#include "widgets/editor/qty_editor.h"

#include "widgets/dialog/input_dialog.h"

#include "util/firm_format.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/text/super_rich_text.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

QtyEditor::QtyEditor(QtyEditorParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    rebuild();
}

bool QtyEditor::showsMinus() const { return (qty() != 0 && !m_p.specMode) || m_p.alwaysShowMinus; }
bool QtyEditor::showsNumber() const { return qty() != 0 || m_p.showZero; }

QString QtyEditor::shownText() const {
    if (showsNumber())
        return numToStr(qty());
    return m_p.emptyText.value_or(m_p.specMode ? tt(QStringLiteral("选规格")) : QString());
}

void QtyEditor::setQty(std::optional<double> qty) {
    if (qty.value_or(0) == this->qty() && qty.has_value() == m_p.qty.has_value())
        return;
    m_p.qty = qty;
    rebuild();
}

void QtyEditor::rebuild() {
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    // The parts may hold the button being clicked: they go once its handler is done.
    while (QLayoutItem *item = m_row->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_minus = nullptr;
    m_blank = nullptr;

    auto iconButton = [this](char32_t icon, std::function<void()> act) {
        ExIconButtonParams b;
        b.icon = int(icon);
        b.iconSize = m_p.iconSize;
        b.iconColor = m_p.iconColor.value_or(WidgetTheme::grey());
        b.padding = m_p.buttonPadding;
        b.iconPadding = m_p.iconPadding;
        b.skipTraversal = false;
        b.onPressed = std::move(act);
        return new ExIconButton(b);
    };
    if (showsMinus()) {
        m_minus = iconButton(kMinusIcon, [this] { minusClicked(); });
        m_minus->setObjectName(QStringLiteral("minus"));
        m_row->addWidget(m_minus);
    } else {
        // Keeps the number where it is.
        m_blank = new QWidget;
        m_blank->setObjectName(QStringLiteral("minusBlank"));
        m_blank->setFixedWidth(qRound(m_p.iconSize + m_p.iconPadding.horizontal()));
        m_row->addWidget(m_blank);
    }

    SuperRichTextParams tp;
    tp.style = showsNumber() ? m_p.numberStyle.value_or(TST::normalPrimaryBold()) : textStyle(11, emptyColor());
    tp.textAlign = Qt::AlignCenter;
    tp.maxLines = 2;
    tp.overflow = TextOverflow::ellipsis;
    m_text = new SuperRichText({}, shownText(), tp);
    m_text->setObjectName(QStringLiteral("qtyText"));
    ExIconButtonParams nb;
    nb.child = m_text;
    nb.padding = EdgeInsets{};
    if (m_p.numberWidth)
        nb.width = *m_p.numberWidth;
    nb.skipTraversal = false;
    nb.onPressed = [this] { numberClicked(); };
    m_number = new ExIconButton(nb);
    m_number->setObjectName(QStringLiteral("qtyNumber"));
    if (!m_p.numberWidth)
        m_number->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_row->addWidget(m_number, m_p.numberWidth ? 0 : 1);

    m_plus = iconButton(m_p.specMode ? kSpecIcon : kPlusIcon, [this] { plusClicked(); });
    m_plus->setObjectName(QStringLiteral("plus"));
    m_row->addWidget(m_plus);
    if (hadFocus)
        m_number->setFocus(Qt::OtherFocusReason);
}

void QtyEditor::minusClicked() {
    if (m_p.specMode) {
        if (m_p.onSpec)
            m_p.onSpec();
    } else if (m_p.onMinus) {
        m_p.onMinus();
    }
}

void QtyEditor::plusClicked() {
    if (m_p.specMode) {
        if (m_p.onSpec)
            m_p.onSpec();
    } else if (m_p.onPlus) {
        m_p.onPlus();
    }
}

QtyInputRequest QtyEditor::inputRequest() const {
    QtyInputRequest r;
    r.title = tt(QStringLiteral("请输入数量："));
    r.keyboardType = TextInputType::numberWithOptions(m_p.signed_, true);
    r.autoSelection = true;
    r.decimalPlaces = firmFormat().decimalQty;
    // In the firm's notation, which the field's filter and the reader take.
    r.iniValue = qty() == 0 ? QString() : TypedNumber::editText(qty(), -1);
    return r;
}

QCoro::Task<void> QtyEditor::numberClicked() {
    if (m_p.specMode || !m_p.onInput) {
        if (m_p.onSpec)
            m_p.onSpec();
        co_return;
    }
    if (m_asking)
        co_return;
    m_asking = true;
    const ScreenWork::Ticket self = work().alive();
    const QtyInputRequest request = inputRequest();
    auto *title = new QLabel(request.title);
    title->setTextFormat(Qt::PlainText);
    title->setFont(textStyle(14.2).font());
    InputDialogOptions options;
    options.keyboardType = request.keyboardType;
    options.decimalPlaces = request.decimalPlaces;
    options.autoSelection = request.autoSelection;
    options.iniValue = request.iniValue;
    const std::optional<QString> text = co_await self(showInputDialog(title, options));
    if (!self)
        co_return;
    m_asking = false;
    if (text && m_p.onInput)
        m_p.onInput(*text);
    if (QWidget *f = QApplication::focusWidget())
        f->clearFocus();
}


#include "moc_qty_editor.cpp"
