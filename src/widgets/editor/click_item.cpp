#include "widgets/editor/click_item.h"

#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {
SuperRichText *plainText(const QString &text, const TextStyle &style, Qt::Alignment align, int lines) {
    SuperRichTextParams p;
    p.style = style;
    p.textAlign = align;
    p.maxLines = lines;
    p.overflow = TextOverflow::ellipsis;
    return new SuperRichText({}, text, p);
}

void dropFocus() {
    if (QWidget *f = QApplication::focusWidget())
        f->clearFocus();
}
} // namespace

double ClickItem::labelColumnWidth(double labelWidth, double rowRoom) {
    return std::max(0.0, std::min(labelWidth, rowRoom - kValueRoom));
}

ClickItem::ClickItem(ClickItemParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins((m_p.margin + m_p.padding).margins());
    row->setSpacing(0);
    if (m_p.leading)
        row->addWidget(m_p.leading);

    m_labelColumn = new QWidget;
    m_labelColumn->setObjectName(QStringLiteral("labelColumn"));
    auto *col = new QVBoxLayout(m_labelColumn);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    col->addStretch(1);
    auto *label = plainText(m_p.label.value_or(QString()), m_p.labelStyle.value_or(textStyle(13)), Qt::AlignLeft, 2);
    label->setObjectName(QStringLiteral("label"));
    col->addWidget(label);
    if (!m_p.subLabel.isEmpty()) {
        auto *sub = plainText(m_p.subLabel, m_p.subLabelStyle.value_or(textStyle(11, WidgetTheme::grey())), Qt::AlignLeft,
                              m_p.subLabelLines);
        sub->setObjectName(QStringLiteral("subLabel"));
        col->addWidget(sub);
    }
    col->addStretch(1);
    m_labelColumn->installEventFilter(this);
    for (QWidget *w : m_labelColumn->findChildren<QWidget *>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_labelColumn);

    // The value: the owner's widget, or the value text (the hint when empty).
    QWidget *content = m_p.valueWidget;
    if (!content) {
        const TextStyle style = m_p.valueStyle.value_or(TST::smallPrimaryBold());
        const bool empty = m_p.value.value_or(QString()).isEmpty();
        const QString text = empty ? m_p.hint.value_or(tt(QStringLiteral("请选择"))) : *m_p.value;
        const TextStyle shown = empty ? style.withColor(WidgetTheme::hint()).withWeight(400) : style;
        m_valueText = plainText(text, shown, m_p.valueAlign, 2);
        m_valueText->setObjectName(QStringLiteral("value"));
        content = m_valueText;
    }
    const double height = m_p.height.value_or(50);
    ExIconButtonParams vb;
    vb.child = content;
    vb.alignment = (m_p.valueAlign & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    vb.padding = EdgeInsets::symmetric(4, 0);
    vb.borderRadius = BorderRadius::circular(5);
    vb.height = height;
    vb.skipTraversal = false;
    vb.onPressed = [this] { tap(); };
    auto *valueButton = new ExIconButton(vb);
    valueButton->setObjectName(QStringLiteral("valueButton"));
    valueButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (QWidget *box = valueButton->contentBox())
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_valueButton = valueButton;
    row->addWidget(valueButton, 1);

    // The end of the value: the owner's trailing, else the clear button or the arrow.
    if (m_p.trailing) {
        if (!qobject_cast<QAbstractButton *>(m_p.trailing))
            m_p.trailing->installEventFilter(this);
        row->addWidget(m_p.trailing);
    } else if (m_p.clearable && !m_p.value.value_or(QString()).isEmpty()) {
        ExIconButtonParams c;
        c.icon = int(kClearIcon);
        c.iconSize = 20;
        c.iconColor = WidgetTheme::grey();
        c.height = height;
        c.onPressed = [this] {
            if (m_p.onClear)
                m_p.onClear();
        };
        m_clear = new ExIconButton(c);
        m_clear->setObjectName(QStringLiteral("clear"));
        row->addWidget(m_clear);
    } else {
        ExIconButtonParams a;
        a.icon = int(kArrowIcon);
        a.iconSize = 20;
        a.iconColor = WidgetTheme::grey();
        a.width = 35;
        a.height = height;
        a.padding = EdgeInsets{};
        a.onPressed = [this] { tap(); };
        m_arrow = new ExIconButton(a);
        m_arrow->setObjectName(QStringLiteral("arrow"));
        row->addWidget(m_arrow);
    }
}

bool ClickItem::showsHint() const { return !m_p.valueWidget && m_p.value.value_or(QString()).isEmpty(); }

void ClickItem::tap() {
    // The picker opens with no field holding the keyboard.
    dropFocus();
    if (m_p.onTap)
        m_p.onTap();
}

double ClickItem::labelColumnWidth() const {
    double room = contentsRect().width() - (m_p.margin + m_p.padding).horizontal();
    if (m_p.leading)
        room -= m_p.leading->width();
    return labelColumnWidth(m_p.labelWidth, room);
}

void ClickItem::resizeEvent(QResizeEvent *) { m_labelColumn->setFixedWidth(qRound(labelColumnWidth())); }

bool ClickItem::eventFilter(QObject *o, QEvent *e) {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint()))
            tap();
    }
    return QWidget::eventFilter(o, e);
}

void ClickItem::paintEvent(QPaintEvent *) {
    if (!m_p.border)
        return;
    QPainter p(this);
    BoxDecoration d;
    d.border = m_p.border;
    paintDecoration(p, m_p.margin.deflate(QRectF(rect())), d);
}

// --- ClickSelectItem ----------------------------------------------------------------------

ClickItemParams ClickSelectItem::itemParams(const ClickSelectItemParams &s, std::function<void()> onTap) {
    ClickItemParams p;
    p.label = s.label;
    p.subLabel = s.subLabel;
    p.subLabelLines = s.subLabelLines;
    p.labelWidth = s.labelWidth;
    p.labelStyle = s.labelStyle;
    p.subLabelStyle = s.subLabelStyle;
    p.value = s.value;
    p.valueWidget = s.valueWidget;
    p.valueAlign = s.valueAlign;
    p.valueStyle = textStyle(13.6, WidgetTheme::theme().indicatorColor, true);
    p.height = s.height;
    p.padding = s.padding;
    p.clearable = false;
    p.onTap = std::move(onTap);
    return p;
}

ClickSelectItem::ClickSelectItem(ClickSelectItemParams params, QWidget *parent)
    : ClickItem(itemParams(params, [this] { openOptions(); }), parent), m_s(std::move(params)) {}

QWidget *ClickSelectItem::defaultEntry(const std::optional<QString> &option, int index, std::optional<int> selectedIndex) {
    const bool selected = selectedIndex && *selectedIndex == index;
    auto *entry = new QWidget;
    entry->setFixedHeight(60);
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(10, 0, 10, 0);
    auto *text = new QLabel(option.value_or(QString()));
    text->setTextFormat(Qt::PlainText); // options can be names from the service
    text->setObjectName(QStringLiteral("optionText"));
    const TextStyle style = selected ? TST::primaryBold() : textStyle(14.2);
    text->setFont(style.font());
    if (style.color.isValid())
        setTextColor(text, style.color);
    row->addWidget(text, 1);
    if (selected) {
        auto *check = new ExIcon(int(kCheckIcon), RGB::primary, 24);
        check->setObjectName(QStringLiteral("check"));
        row->addWidget(check);
    }
    return entry;
}

QCoro::Task<void> ClickSelectItem::openOptions() {
    if (m_open)
        co_return;
    m_open = true;
    const ScreenWork::Ticket self = work().alive();
    ListSheetOptions o;
    o.itemCount = int(m_s.options.size());
    o.padding = EdgeInsets::symmetric(0, 10);
    o.scrollToIndex = m_s.selectedIndex;
    const auto options = m_s.options;
    const auto builder = m_s.itemBuilder;
    const auto selected = m_s.selectedIndex;
    o.builder = [options, builder, selected](QWidget *, int index) -> QWidget * {
        const std::optional<QString> option = index < options.size() ? options[index] : std::nullopt;
        if (builder)
            return builder(option, index);
        return defaultEntry(option, index, selected);
    };
    const std::optional<int> index =
        co_await self(showListSheet(SheetPosition::bottom, std::move(o), this));
    if (!self)
        co_return;
    m_open = false;
    if (index && m_s.onSelected)
        m_s.onSelected(*index);
}

#include "moc_click_item.cpp"
