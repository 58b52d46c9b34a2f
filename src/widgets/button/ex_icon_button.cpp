#include "widgets/button/ex_icon_button.h"

#include "widgets/text/wrap_label.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/widget_theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

ExIcon::ExIcon(int icon, std::optional<QColor> color, std::optional<double> size, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_color(color), m_size(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

namespace {
ExIconButton *enclosingButton(const QWidget *w) {
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *b = qobject_cast<ExIconButton *>(p))
            return b;
    return nullptr;
}
} // namespace

QColor ExIcon::shownColor() const {
    if (m_color)
        return *m_color;
    if (auto *b = enclosingButton(this)) {
        const QColor c = b->iconThemeColor();
        if (c.isValid())
            return c;
    }
    return WidgetTheme::icon();
}

double ExIcon::shownSize() const {
    if (m_size)
        return *m_size;
    if (auto *b = enclosingButton(this))
        return b->iconThemeSize();
    return 20;
}

QSize ExIcon::sizeHint() const {
    const int s = qCeil(shownSize());
    return QSize(s, s);
}

void ExIcon::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QColor c = shownColor();
    if (!isEnabled())
        c.setAlphaF(c.alphaF() * 0.38);
    paintIconGlyph(p, QRectF(rect()), m_icon, shownSize(), c);
}

ExIconButton::ExIconButton(ExIconButtonParams params, QWidget *parent) : PressButton(parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("ExIconButton"));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(m_p.skipTraversal ? Qt::NoFocus : Qt::TabFocus);
    const EdgeInsets margin = m_p.margin.value_or(EdgeInsets{});
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins((margin + m_p.padding).margins());
    outer->setSpacing(0);

    // The caption: the given element, or a text.
    if (m_p.child) {
        m_caption = m_p.child;
    } else if (m_p.text) {
        auto *label = new QLabel(*m_p.text);
        label->setTextFormat(Qt::PlainText); // names from the service are text, never markup
        label->setObjectName(QStringLiteral("caption"));
        if (m_p.textStyle) {
            label->setFont(m_p.textStyle->font());
            if (m_p.textStyle->color.isValid())
                setTextColor(label, m_p.textStyle->color);
        }
        m_caption = label;
    }
    if (m_p.icon) {
        m_iconWidget = new ExIcon(*m_p.icon, m_p.iconColor, m_p.iconSize);
        m_iconWidget->setContentsMargins(m_p.iconPadding.margins());
        m_iconWidget->setFixedSize(qCeil(m_p.iconSize + m_p.iconPadding.horizontal()),
                                   qCeil(m_p.iconSize + m_p.iconPadding.vertical()));
    }

    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("buttonBox"));
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto *boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(m_p.padding.margins());
    QWidget *content = nullptr;
    if (!m_iconWidget) {
        content = m_caption;
    } else if (!m_caption) {
        content = m_iconWidget;
    } else {
        const bool row = m_p.style == ButtonInfoStyle::RTI || m_p.style == ButtonInfoStyle::RIT;
        const bool textFirst = m_p.style == ButtonInfoStyle::RTI || m_p.style == ButtonInfoStyle::CTI;
        const Qt::Alignment h = m_p.alignment & Qt::AlignHorizontal_Mask;
        const bool vcenter = (m_p.alignment & Qt::AlignVertical_Mask) == Qt::AlignVCenter;
        MainAxisAlignment main = MainAxisAlignment::center;
        if (vcenter && h == Qt::AlignLeft)
            main = MainAxisAlignment::start;
        else if (vcenter && h == Qt::AlignRight)
            main = MainAxisAlignment::end;
        FlexParams fp;
        fp.axis = row ? FlexAxis::row : FlexAxis::column;
        fp.mainAxisSize = MainAxisSize::min;
        fp.mainAxisAlignment = main;
        QList<QWidget *> items = textFirst ? QList<QWidget *>{m_caption, m_iconWidget} : QList<QWidget *>{m_iconWidget, m_caption};
        auto *flex = new FlexList(items, fp);
        flex->setObjectName(QStringLiteral("buttonContent"));
        QSizePolicy sp = m_caption->sizePolicy();
        (row ? sp.setHorizontalPolicy(QSizePolicy::Preferred) : sp.setVerticalPolicy(QSizePolicy::Preferred));
        m_caption->setSizePolicy(sp); // the caption may shrink, the icon keeps its size
        content = flex;
    }
    if (content) {
        boxLayout->addWidget(content, 0, m_p.alignment);
    } else {
        boxLayout->addStretch();
    }
    // Child widgets leave the mouse to the button.
    for (QWidget *w : m_box->findChildren<QWidget *>())
        if (!qobject_cast<QAbstractButton *>(w))
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_p.width)
        m_box->setFixedWidth(qRound(*m_p.width));
    if (m_p.height)
        m_box->setFixedHeight(qRound(*m_p.height));
    // A box of fixed size stays centred when the button is stretched; otherwise it fills it.
    Qt::Alignment boxAlign;
    if (m_p.width)
        boxAlign |= Qt::AlignHCenter;
    if (m_p.height)
        boxAlign |= Qt::AlignVCenter;
    outer->addWidget(m_box, 1, boxAlign);
    QSizePolicy policy(m_p.width ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                       m_p.height ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    setSizePolicy(policy);

    if (m_p.tooltip)
        setToolTip(plainToolTip(*m_p.tooltip));
    setEnabled(reacts());
    setTextColor(this, WidgetTheme::buttonText());

    connect(this, &QAbstractButton::clicked, this, [this] {
        if (longPressed())
            return;
        if (m_p.enabled && m_p.onPressedTask)
            startPressTask();
        else if (m_p.enabled && m_p.onPressed)
            m_p.onPressed();
    });
    if (m_p.onLongPress)
        armLongPress(kLongPressMs, [this] { m_p.onLongPress(); }, [this] { return m_p.enabled; });
}

ExIconButton::~ExIconButton() = default;

struct ExIconButtonPressEnd {
    QPointer<ExIconButton> button;
    ~ExIconButtonPressEnd() {
        if (!button)
            return;
        button->m_pressRunning = false;
        button->unsetCursor();
        button->setEnabled(button->reacts());
    }
};

namespace {
QCoro::Task<void> exIconButtonAwaitPress(QPointer<ExIconButton> button, QCoro::Task<void> task) {
    ExIconButtonPressEnd end{button};
    co_await std::move(task);
}
} // namespace

void ExIconButton::startPressTask() {
    if (m_pressRunning)
        return;
    m_pressRunning = true;
    setEnabled(false);
    setCursor(Qt::BusyCursor);
    exIconButtonAwaitPress(QPointer<ExIconButton>(this), m_p.onPressedTask());
}

bool ExIconButton::reacts() const {
    return m_p.enabled && !m_pressRunning && (m_p.onPressed || m_p.onPressedTask || m_p.onLongPress);
}

QColor ExIconButton::iconThemeColor() const {
    if (!m_p.onPressed && !m_p.onPressedTask && m_p.disabledColor)
        return *m_p.disabledColor;
    return m_p.color.value_or(QColor());
}

QRectF ExIconButton::buttonRect() const {
    return m_p.margin.value_or(EdgeInsets{}).deflate(QRectF(rect()));
}

bool ExIconButton::hitButton(const QPoint &pos) const { return buttonRect().contains(pos); }

QSize ExIconButton::sizeHint() const { return QAbstractButton::sizeHint().expandedTo(layout()->sizeHint()); }

QSize ExIconButton::minimumSizeHint() const { return layout()->minimumSize(); }

void ExIconButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = buttonRect();
    const BorderRadius radius = m_p.borderRadius.value_or(BorderRadius::circular(5));
    // The outer decoration carries the shadow, only under a filled button.
    if (m_p.fillColor && !m_p.shadow.isEmpty()) {
        BoxDecoration d;
        d.borderRadius = m_p.borderRadius.value_or(BorderRadius{});
        d.boxShadow = m_p.shadow;
        paintDecoration(p, r, d);
    }
    const QPainterPath shape = roundedRectPath(r, radius);
    const std::optional<QColor> bg = isEnabled() ? m_p.fillColor : m_p.disabledColor;
    if (bg)
        p.fillPath(shape, *bg);
    if (highlighted())
        p.fillPath(shape, m_p.hoverColor.value_or(WidgetTheme::buttonOverlay()));
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        QColor focus = WidgetTheme::buttonOverlay();
        focus.setAlphaF(std::min(1.0f, focus.alphaF() * 2));
        p.fillPath(shape, focus);
    }
    if (m_p.borderColor) {
        const double w = m_p.borderWidth.value_or(1);
        p.setPen(QPen(*m_p.borderColor, w));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRectPath(r.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius));
    }
}

void ExIconButton::keyPressEvent(QKeyEvent *e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

#include "moc_ex_icon_button.cpp"
