#include "pages/bill/list/bill_batch_process.h"

#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QString BillBatchProcess::question(int count)
{
    QString q = tt("你选择了") + tt(" ┋") + QString::number(count) + tt("┋ ") + tt("张单据") + tt("，");
    if (count > 100)
        q += tt("单据较多, 处理会比较慢...");
    return q + tt("确认进行处理吗？") + QLatin1Char('\n');
}

BillBatchProcess::BillBatchProcess(int count, std::function<void()> onOrder, std::function<void()> onShip,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BillBatchProcess"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    const TextStyle marked = textStyle(14, QColor::fromRgba(0xFFFB7135), true);
    m_question = new SuperRichText({MarkerText(QStringLiteral("┋"), marked)}, question(count));
    m_question->setObjectName(QStringLiteral("batchQuestion"));
    col->addWidget(m_question);
    auto *note = new QLabel(tt("提示，你选择的单据中：\n\n1、只有草稿才能进行批量下单\n2、另外只有销售类单据才能进行批量发货\n\n"), this);
    note->setObjectName(QStringLiteral("batchNote"));
    setTextColor(note, WidgetTheme::grey());
    col->addWidget(note);
    auto *row = new QHBoxLayout;
    row->setSpacing(40);
    row->addStretch();
    auto action = [this, row](int icon, QColor color, const QString &text, const QString &name,
                              std::function<void()> run) {
        ExIconButtonParams p;
        p.icon = icon;
        p.iconColor = color;
        p.iconSize = 32;
        p.text = text;
        p.style = ButtonInfoStyle::CIT;
        p.onPressed = std::move(run);
        auto *b = new ExIconButton(p, this);
        b->setObjectName(name);
        row->addWidget(b);
    };
    action(0xE768, QColor::fromRgba(0xFF4FC3F7), tt("批量下单"), QStringLiteral("batchOrder"), std::move(onOrder));
    action(0xE7A3, QColor::fromRgba(0xFFFF9800), tt("批量发货"), QStringLiteral("batchShip"), std::move(onShip));
    row->addStretch();
    col->addLayout(row);
}

QString BillBatchProcess::questionText() const { return m_question->plainText(); }

#include "moc_bill_batch_process.cpp"
