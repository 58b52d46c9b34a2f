#include "pages/bill/section/section_parts.h"

#include <QFrame>
#include <QLayout>

namespace billsection {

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

} // namespace billsection
