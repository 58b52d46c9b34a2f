#include "pages/bill/section/section_parts.h"

#include "model/bill/bill_model.h"
#include "model/bill/bill_section_rules.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_theme.h"

#include <QFrame>
#include <QLayout>
#include <QVBoxLayout>

namespace billsection {

constexpr int kListIcon = 0xE70C;

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:#EEEEEE;"));
    return line;
}

QWidget *freshContent(QWidget *host, QPointer<QWidget> &content)
{
    if (content) {
        content->hide();
        content->deleteLater();
    }
    content = new QWidget(host);
    host->layout()->addWidget(content);
    return content;
}

Block::Block(BM *bill, const QString &name, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    setObjectName(name);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
}

bool Block::editable() const { return BillSectionRules::deliveryEditable(m_bill->typeId, m_bill->status); }

ExIconButton *valueButton(const QString &name, QWidget *caption, bool withIcon, bool enabled, ExIconButtonParams press,
                          QWidget *parent)
{
    if (withIcon)
        press.icon = kListIcon;
    press.child = caption;
    press.style = ButtonInfoStyle::RTI;
    press.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    press.enabled = enabled;
    press.iconColor = WidgetTheme::grey();
    press.iconSize = 16;
    press.skipTraversal = false;
    auto *b = new ExIconButton(std::move(press), parent);
    b->setObjectName(name);
    return b;
}

} // namespace billsection
