#include "pages/bill/list/bill_batch_merge_page.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_page_rules.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton *billMergeButton(const QString &text, const QString &name, bool deep, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFixedSize(120, 36);
    if (deep)
        b->setStyleSheet(QStringLiteral("QPushButton{color:white;background:%1;border:none;border-radius:4px;}")
                             .arg(WidgetTheme::deepPrimary().name()));
    return b;
}
} // namespace

BillBatchMergePage::BillBatchMergePage(QList<qint64> typeIdList, QWidget *parent)
    : QWidget(parent), m_targets(BillMergeTargets::of(typeIdList)), m_chosen(m_targets.preselected)
{
    setObjectName(QStringLiteral("BillBatchMergePage"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    if (!m_targets.refusal.isEmpty()) {
        auto *error = new QLabel(m_targets.refusal, this);
        error->setObjectName(QStringLiteral("mergeError"));
        error->setWordWrap(true);
        col->addWidget(error);
        auto *giveUp = new QPushButton(tt("放弃"), this);
        giveUp->setObjectName(QStringLiteral("mergeCancel"));
        connect(giveUp, &QPushButton::clicked, this, [this] { closeDialog(this); });
        col->addWidget(giveUp);
        return;
    }
    const TextStyle marked = textStyle(14, QColor::fromRgba(0xFFFB7135), true);
    auto *title = new SuperRichText({MarkerText(QStringLiteral("┋"), marked)},
                                    ttArgs(QStringLiteral("您已选择了 ┋%s┋ 张单据，您希望生成那一种单据?"),
                                           {QString::number(typeIdList.size())}));
    title->setObjectName(QStringLiteral("mergeTitle"));
    col->addWidget(new MouseMovedTitle(title, Qt::AlignLeft, EdgeInsets::all(0)));

    auto *types = new QWidget(this);
    auto *flow = new QGridLayout(types);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(8);
    int n = 0;
    for (qint64 t : std::as_const(m_targets.offered)) {
        auto *b = new QPushButton(BillPageRules::typeName(billTypeKept(t)), types);
        b->setObjectName(QStringLiteral("mergeType_%1").arg(t));
        b->setCheckable(true);
        b->setFixedWidth(100);
        b->setProperty("typeId", t);
        connect(b, &QPushButton::clicked, this, [this, t] { choose(t); });
        flow->addWidget(b, n / 3, n % 3);
        m_typeButtons << b;
        ++n;
    }
    col->addWidget(types);

    auto *note = new QLabel(tt("注意") + QLatin1Char('\n') + tt("1、生成的单据为一张草稿，可在单据中心查看") + QLatin1Char('\n') +
                                tt("2、将按照货品数量金额求和进行合并，其他数据不参与生成") + QLatin1Char('\n') +
                                tt("3、如果选择的多张单据，存在不同的往来单位、仓库等，将默认选择第一个") + QLatin1Char('\n'),
                            this);
    note->setObjectName(QStringLiteral("mergeNote"));
    note->setWordWrap(true);
    setTextColor(note, WidgetTheme::grey());
    QFont small = note->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    note->setFont(small);
    col->addWidget(note);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *giveUp = billMergeButton(tt("放弃"), QStringLiteral("mergeCancel"), false, this);
    connect(giveUp, &QPushButton::clicked, this, [this] { closeDialog(this); });
    buttons->addWidget(giveUp);
    // Bills of no kind offer nothing to become: only giving up is left.
    if (m_targets.canConfirm()) {
        auto *ok = billMergeButton(tt("确定"), QStringLiteral("mergeConfirm"), true, this);
        connect(ok, &QPushButton::clicked, this, [this] {
            if (m_chosen)
                closeDialog(this, QVariant::fromValue<qint64>(*m_chosen));
        });
        buttons->addWidget(ok);
    }
    buttons->addStretch();
    col->addLayout(buttons);
    if (m_chosen)
        choose(*m_chosen);
}

QWidget *BillBatchMergePage::fromRoute(const nlohmann::ordered_json &arguments)
{
    QList<qint64> types;
    if (arguments.is_object())
        if (const auto it = arguments.find("typeIdList"); it != arguments.end() && it->is_array())
            for (const auto &t : *it)
                if (t.is_number_integer())
                    types << t.get<qint64>();
    return new BillBatchMergePage(types);
}

void BillBatchMergePage::choose(qint64 typeId)
{
    m_chosen = typeId;
    for (QAbstractButton *b : std::as_const(m_typeButtons))
        b->setChecked(b->property("typeId").toLongLong() == typeId);
}

std::optional<qint64> BillBatchMergePage::typeOf(const QVariant &answer)
{
    bool ok = false;
    const qint64 type = answer.toLongLong(&ok);
    const BillType picked = billTypeKept(type);
    if (!answer.isValid() || !ok || !isKnownBillType(picked) || picked == BillType::Opening)
        return std::nullopt;
    return type;
}

#include "moc_bill_batch_merge_page.cpp"
