#include "widgets/tab_bar/text_tab_bar.h"

#include "widgets/button/ex_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

// One tab's box: margin and padding around the caption, with a bottom line of 2.
class TabBox : public QWidget {
public:
    TabBox(QWidget *content, EdgeInsets margin, EdgeInsets padding) : m_margin(margin) {
        auto *lay = new QHBoxLayout(this);
        const EdgeInsets all = margin + padding + EdgeInsets::only(0, 0, 0, TextTabBar::kIndicator);
        lay->setContentsMargins(all.margins());
        lay->setSpacing(0);
        lay->addWidget(content);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setLine(QColor c) {
        m_line = c;
        update();
    }
    QColor line() const { return m_line; }

protected:
    void paintEvent(QPaintEvent *) override {
        if (m_line.alpha() == 0)
            return;
        QPainter p(this);
        const QRectF r = m_margin.deflate(QRectF(rect()));
        p.fillRect(QRectF(r.left(), r.bottom() - TextTabBar::kIndicator, r.width(), TextTabBar::kIndicator), m_line);
    }

private:
    EdgeInsets m_margin;
    QColor m_line = Qt::transparent;
};

TextTabBar::TextTabBar(TextTabBarParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    m_index = m_p.initialIndex.value_or(0);
    QList<QWidget *> tabs;
    for (int i = 0; i < m_p.tabs.size(); ++i) {
        auto *label = new QLabel(m_p.tabs.at(i));
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QStringLiteral("tabCaption"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_labels.append(label);
        QWidget *content = label;
        QWidget *check = nullptr;
        if (m_p.showCheck) {
            content = new QWidget;
            auto *row = new QHBoxLayout(content);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(4);
            row->addWidget(label);
            check = new QWidget;
            check->setFixedWidth(22);
            auto *cl = new QHBoxLayout(check);
            cl->setContentsMargins(0, 0, 0, 0);
            auto *icon = new ExIcon(kCheckIcon, std::nullopt, 20);
            icon->setObjectName(QStringLiteral("tabCheck"));
            cl->addWidget(icon);
            row->addWidget(check);
            content->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        m_checks.append(check);
        auto *box = new TabBox(content, m_p.tabMargin, m_p.tabPadding);
        m_boxes.append(box);
        ExIconButtonParams bp;
        bp.child = box;
        bp.padding = EdgeInsets();
        bp.iconPadding = EdgeInsets();
        bp.alignment = Qt::AlignCenter;
        bp.onPressed = [this, i] { select(i); };
        auto *button = new ExIconButton(bp);
        m_buttons.append(button);
        tabs.append(button);
    }
    FlexParams fp;
    fp.mainAxisAlignment = m_p.alignment;
    fp.margin = m_p.margin;
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new FlexList(tabs, fp));
    refresh();
}

void TextTabBar::select(int index) {
    if (index == m_index)
        return;
    m_index = index;
    refresh();
    if (m_p.onChanged)
        m_p.onChanged(index);
}

TextStyle TextTabBar::captionStyle(bool selected) const {
    if (!m_p.textStyle)
        return selected ? TST::primaryBold() : textStyle(14.2, WidgetTheme::grey());
    return selected ? m_p.textStyle->withWeight(700) : m_p.textStyle->withWeight(400).withColor(WidgetTheme::grey());
}

QLabel *TextTabBar::captionLabel(int index) const { return m_labels.value(index); }
QWidget *TextTabBar::checkBox(int index) const { return m_checks.value(index); }
bool TextTabBar::indicatorShown(int index) const {
    const TabBox *b = m_boxes.value(index);
    return b && b->line().alpha() > 0;
}

void TextTabBar::refresh() {
    const QColor indicator = m_p.indicatorColor.value_or(RGB::primary);
    for (int i = 0; i < m_labels.size(); ++i) {
        const bool sel = i == m_index;
        const TextStyle st = captionStyle(sel);
        m_labels[i]->setFont(st.font());
        setTextColor(m_labels[i], st.color.isValid() ? st.color : WidgetTheme::text());
        if (QWidget *c = m_checks[i])
            c->findChild<ExIcon *>()->setVisible(sel);
        m_boxes[i]->setLine(sel && m_p.showIndicator ? indicator : QColor(Qt::transparent));
        m_buttons[i]->updateGeometry();
    }
}

// ---- ExTab

ExTab::ExTab(QString text, std::optional<TextStyle> style, double height, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_style(std::move(style)), m_height(height) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont ExTab::font() const { return m_style ? m_style->font() : QWidget::font(); }

QSize ExTab::sizeHint() const {
    return QSize(QFontMetrics(font()).horizontalAdvance(m_text), qRound(m_height));
}

QSize ExTab::minimumSizeHint() const { return QSize(0, qRound(m_height)); }

void ExTab::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setFont(font());
    const QColor color = m_style && m_style->color.isValid() ? m_style->color : palette().color(QPalette::WindowText);
    const int textWidth = QFontMetrics(font()).horizontalAdvance(m_text);
    const QRect r = rect();
    if (textWidth <= r.width()) {
        p.setPen(color);
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_text);
        return;
    }
    // Too wide: drawn from the start on one line and faded out towards the end.
    QLinearGradient fade(r.topLeft(), r.topRight());
    QColor clear = color;
    clear.setAlpha(0);
    fade.setColorAt(0, color);
    fade.setColorAt(0.8, color);
    fade.setColorAt(1, clear);
    p.setPen(QPen(QBrush(fade), 1));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

#include "moc_text_tab_bar.cpp"
