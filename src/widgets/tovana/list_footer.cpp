#include "widgets/tovana/list_footer.h"

#include "util/language.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/circular_spinner.h"
#include "widgets/common_widget/click_area.h"
#include "widgets/common_widget/flex_list.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

// ---- EmptyListWidget

QColor EmptyListWidget::iconColor() const {
    QColor c = WidgetTheme::isDark() ? QColor(Qt::white) : WidgetTheme::grey();
    c.setAlphaF(WidgetTheme::isDark() ? 0.24f : 0.5f);
    return c;
}

EmptyListWidget::EmptyListWidget(QWidget *text, QWidget *parent) : QWidget(parent) {
    m_text = text ? text : plainLabel(tt(QStringLiteral("没有数据")), textStyle(13.6, WidgetTheme::grey()), QStringLiteral("emptyText"));
    auto *icon = new ExIcon(kIcon, iconColor(), 90);
    icon->setObjectName(QStringLiteral("emptyIcon"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addSpacing(60);
    auto *iconRow = new QHBoxLayout;
    iconRow->setContentsMargins(0, 0, 20, 0);
    iconRow->addWidget(icon, 0, Qt::AlignHCenter);
    lay->addLayout(iconRow);
    lay->addSpacing(40);
    lay->addWidget(m_text, 0, Qt::AlignHCenter);
    lay->addSpacing(40);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// ---- ListFooter

ListFooter::Shown ListFooter::shownFor(bool finished, bool loading, bool showTotal, bool hasEndWidget) {
    if (finished || !loading) {
        if (!showTotal)
            return Shown::nothing;
        return hasEndWidget ? Shown::endWidget : Shown::total;
    }
    return Shown::loading;
}

ListFooter::ListFooter(ListFooterParams p, QWidget *parent) : QWidget(parent) {
    m_shown = shownFor(p.finished, p.loading, p.showTotal, p.endWidget != nullptr);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    switch (m_shown) {
    case Shown::nothing:
        setFixedHeight(0);
        break;
    case Shown::endWidget:
        lay->addStretch();
        lay->addWidget(p.endWidget);
        lay->addStretch();
        break;
    case Shown::total:
        m_label = plainLabel(ttArgs(QStringLiteral("全部共%s条数据"), {QString::number(p.total)}), p.textStyle,
                             QStringLiteral("footerText"));
        setFixedHeight(qRound(p.height));
        lay->addStretch();
        lay->addWidget(m_label);
        lay->addStretch();
        break;
    case Shown::loading: {
        m_label = plainLabel(tt(QStringLiteral("加载中")) + QStringLiteral("..."), p.textStyle, QStringLiteral("footerText"));
        setFixedHeight(qRound(p.height));
        auto *spinner = new CircularSpinner(QColor::fromRgba(kSpinnerColor), 2, p.spinnerSize);
        spinner->setFixedSize(qRound(p.spinnerSize), qRound(p.spinnerSize));
        lay->addStretch();
        lay->addWidget(m_label);
        lay->addSpacing(qRound(p.spinnerSize));
        lay->addWidget(spinner);
        lay->addStretch();
        break;
    }
    }
}

QString ListFooter::text() const { return m_label ? m_label->text() : QString(); }

// ---- SelectAllWidget

SelectAllWidget::SelectAllWidget(SelectAllParams p, QWidget *parent) : QWidget(parent) {
    ExCheckBoxParams b;
    b.value = p.value;
    b.onChanged = [onTap = p.onTap](bool) {
        if (onTap)
            onTap();
    };
    m_box = new ExCheckBox(b);
    m_tap = new ClickArea(p.onTap);
    auto *col = new QVBoxLayout(m_tap);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addStretch();
    if (p.count >= 1) {
        m_count = plainLabel(QString::number(p.count), textStyle(13), QStringLiteral("selectCount"));
        col->addWidget(m_count, 0, Qt::AlignHCenter);
    }
    col->addWidget(plainLabel(tt(QStringLiteral("全选")), textStyle(13), QStringLiteral("selectAll")), 0, Qt::AlignHCenter);
    col->addStretch();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_box);
    row->addWidget(m_tap);
}

#include "moc_list_footer.cpp"
