#include "widgets/tovana/status_bar.h"

#include "ui/util/theme_provider.h"
#include "widgets/button/f_switch.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QVBoxLayout>

StatusBar::StatusBar(StatusBarParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    m_value = m_p.value;
    FSwitchParams sp;
    sp.value = m_value;
    sp.size = 20;
    sp.alignment = Qt::AlignRight | Qt::AlignVCenter;
    sp.openColor = WidgetTheme::isDark() ? WidgetTheme::theme().primaryColor : QColor::fromRgba(0xFFFBCE53);
    sp.onChanged = [this](bool v) {
        m_value = v;
        refresh();
        if (m_p.onChanged)
            m_p.onChanged(m_value);
    };
    m_switch = new FSwitch(sp);

    QWidget *middle = nullptr;
    if (m_p.stateTexts) {
        m_stateLabel = new QLabel;
        m_stateLabel->setObjectName(QStringLiteral("stateText"));
        m_stateLabel->setTextFormat(Qt::PlainText);
        middle = m_stateLabel;
    } else {
        middle = m_p.description ? m_p.description : new QWidget;
    }
    FlexParams inner;
    inner.flexList = {3, 1};
    auto *innerRow = new FlexList({middle, m_switch}, inner);

    QWidget *title = m_p.title ? m_p.title : new QWidget;
    title->setFixedWidth(qRound(m_p.titleWidth));
    FlexParams row;
    row.padding = m_p.padding;
    row.flexList = {0, 1};
    auto *rowWidget = new FlexList({title, innerRow}, row);
    rowWidget->setMinimumHeight(kMinHeight);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(rowWidget);
    if (m_p.extra)
        lay->addWidget(m_p.extra);
    refresh();
}

void StatusBar::setValue(bool value) {
    m_value = value;
    m_switch->setValue(value);
    refresh();
}

void StatusBar::refresh() {
    if (m_stateLabel) {
        const QStringList &t = *m_p.stateTexts;
        m_stateLabel->setText(t.value(m_value ? 1 : 0));
        const TextStyle st = m_value ? TST::primaryBold() : textStyle(13, WidgetTheme::grey());
        m_stateLabel->setFont(st.font());
        setTextColor(m_stateLabel, st.color.isValid() ? st.color : WidgetTheme::text());
    }
    if (m_p.extra)
        m_p.extra->setVisible(m_value);
}

#include "moc_status_bar.cpp"
