#include "pages/bill/section/normal_comment.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_section_rules.h"
#include "model/config/firm.h"
#include "pages/bill/section/section_parts.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/media/select_image.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace normalcomment {
constexpr int kMaxLength = 50;
constexpr int kMaxImages = 6;
const char *const kInvoiceNames[] = {"未开票", "已开票", "无需票"};

const BillConfigData *config(const BM &bill) { return Firm::billConfig(bill.typeId); }
} // namespace normalcomment

NormalComment::NormalComment(BM *bill, QWidget *leading, QWidget *parent)
    : Block(bill, QStringLiteral("NormalComment"), parent)
{
    if (leading) {
        leading->setParent(this);
        layout()->addWidget(leading);
    }
    rebuild();
}


bool NormalComment::invoiceShown(const BM &bill)
{
    const BillConfigData *config = normalcomment::config(bill);
    return billTypeIn(bill.typeId, {BillType::Payment, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder, BillType::Receipt, BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::OtherIncome, BillType::Expense}) && config && config->showPay;
}

bool NormalComment::attachShown(const BM &bill)
{
    const BillConfigData *config = normalcomment::config(bill);
    return config && config->showAttach;
}

void NormalComment::rebuild()
{
    QWidget *content = freshContent();
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(10, 4, 10, 4);
    const bool mayEdit = editable();

    auto *row = new QHBoxLayout;
    auto *label = plainLabel(tt("备注"), textStyle(13, {}, true));
    label->setFixedWidth(100);
    row->addWidget(label);
    auto *text = new SuperRichText({}, m_bill->commentCtrl->text(),
                                   SuperRichTextParams{textStyle(12), Qt::AlignLeft, true, TextOverflow::ellipsis, 2, false});
    text->setObjectName(QStringLiteral("commentText"));
    ExIconButtonParams press;
    press.onPressedTask = [this] { return editComment(); };
    row->addWidget(billsection::valueButton(QStringLiteral("commentRow"), text, true, mayEdit, std::move(press), content),
                   1);
    col->addLayout(row);

    if (attachShown(*m_bill)) {
        col->addWidget(billsection::divider(content));
        auto *head = new QHBoxLayout;
        head->addWidget(plainLabel(tt("单据附件"), textStyle(13, {}, true), QStringLiteral("attachTitle")));
        head->addWidget(plainLabel(QStringLiteral("<") + tt("最多6张图片") + QStringLiteral(">"), textStyle(11, WidgetTheme::grey()),
                                   QStringLiteral("attachHint")));
        head->addStretch(1);
        col->addLayout(head);
        if (mayEdit || !m_bill->attachList.isEmpty()) {
            SelectImageListParams images;
            images.images = &m_bill->attachList;
            images.tileSize = 80;
            images.maxCount = normalcomment::kMaxImages;
            images.readOnly = !mayEdit;
            auto *list = new SelectImageList(images, content);
            list->setObjectName(QStringLiteral("attachList"));
            col->addWidget(list);
        }
    }

    if (invoiceShown(*m_bill)) {
        col->addWidget(billsection::divider(content));
        auto *line = new QHBoxLayout;
        line->addWidget(plainLabel(tt("开票状态"), textStyle(13, {}, true), QStringLiteral("invoiceTitle")));
        const qint64 current = m_bill->invoice().value_or(0);
        auto *group = new QButtonGroup(content);
        group->setExclusive(true);
        for (int i = 0; i < 3; ++i) {
            auto *b = new QPushButton(tt(QString::fromUtf8(normalcomment::kInvoiceNames[i])), content);
            b->setObjectName(QStringLiteral("invoice_%1").arg(i));
            b->setCheckable(true);
            b->setChecked(current == i);
            group->addButton(b, i);
            line->addWidget(b);
        }
        // A click, not a toggle: the buttons are set from the bill above without asking.
        connect(group, &QButtonGroup::idClicked, this, [this](int i) { chooseInvoice(i); });
        line->addStretch(1);
        col->addLayout(line);
    }
}

QCoro::Task<void> NormalComment::editComment()
{
    if (!editable())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    InputRequest r;
    r.title = tt("输入整单备注");
    r.initial = m_bill->commentCtrl->text();
    r.maxLength = normalcomment::kMaxLength;
    const std::optional<QString> text = co_await self(DialogHooks::showInput(r));
    if (!text)
        co_return;
    m_bill->commentCtrl->setText(text->left(normalcomment::kMaxLength));
    rebuild();
}

QCoro::Task<bool> NormalComment::chooseInvoice(int state)
{
    if (m_bill->invoice().value_or(0) == state)
        co_return true;
    const ScreenWork::Ticket self = work().alive();
    auto change = m_bill->setInvoice(state);
    rebuild(); // the choice shows at once; a refusal brings the old one back below
    const ScreenWork::Answer<bool> ok = co_await self(std::move(change));
    if (ok.held() && !ok.answer())
        rebuild();
    co_return ok.answer();
}

#include "moc_normal_comment.cpp"
