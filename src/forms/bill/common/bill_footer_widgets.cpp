#include "forms/bill/common/bill_footer_widgets.h"

#include "entity/bill/bt.h"
#include "model/bill/bill_form_rules.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/business_dialogs.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/datetime_editor.h"
#include "widgets/media/select_image.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QHBoxLayout *billFooterRowLayout(QWidget *w)
{
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    return row;
}

QLabel *billFooterLabel(const QString &text) { return plainLabel(text, textStyle(13)); }

void billFooterRunRound(BM *bill, const BillFormRules::RoundPress &press, const std::function<void()> &onChanged)
{
    switch (press.kind) {
    case BillFormRules::RoundPress::Tips:
        if (DialogHooks::showTips)
            DialogHooks::showTips(TipsRequest{tt(BillFormRules::kAutoRoundTips)});
        return; // the rounding stays, nothing to recompute
    case BillFormRules::RoundPress::Cancel: bill->cancelAutoBillRound(); break;
    case BillFormRules::RoundPress::Append: bill->appendAutoBillRound(press.count); break;
    }
    if (onChanged)
        onChanged();
}
} // namespace

namespace {
// A footer button reached by Tab; a disabled one takes no focus either.
ExIconButton *billFooterTabButton(ExIconButtonParams p, std::function<void()> onPressed, bool enabled)
{
    p.skipTraversal = false;
    p.enabled = enabled;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(std::move(p));
    if (!enabled)
        b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

ExIconButton *billFooterButton(const QString &text, std::function<void()> onPressed, bool enabled)
{
    ExIconButtonParams p;
    p.text = text;
    p.textStyle = textStyle(12, WidgetTheme::primary(), true);
    return billFooterTabButton(std::move(p), std::move(onPressed), enabled);
}

ExIconButton *billFooterAddButton(std::function<void()> onPressed, bool enabled)
{
    ExIconButtonParams p;
    p.icon = kBillFooterAddIcon;
    p.iconColor = WidgetTheme::grey();
    p.iconSize = 18;
    return billFooterTabButton(std::move(p), std::move(onPressed), enabled);
}

namespace {
// One rounding button: shown as the rules say; a press runs what they say for the bill as it is then.
ExIconButton *billFooterRoundButton(QWidget *host, BM *bill, const BillFormRules::RoundButton &shown,
                                    std::function<BillFormRules::RoundPress(double autoBillRound)> pressOf,
                                    const QString &name, std::function<void()> onChanged)
{
    auto *row = billFooterRowLayout(host);
    if (!shown.shown)
        return nullptr;
    QPointer<BM> bm(bill);
    auto *button = billFooterButton(shown.text, [bm, pressOf, onChanged] {
        if (bm)
            billFooterRunRound(bm, pressOf(bm->autoBillRound), onChanged);
    });
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

qint64 billFooterRoundSetting() { return Firm::config ? Firm::config->billRound : 0; }
} // namespace

BillRoundWidget::BillRoundWidget(BM *bill, bool sales, std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent)
{
    const qint64 b = billFooterRoundSetting();
    const BillFormRules::RoundButton shown =
        sales ? BillFormRules::saleRoundButton(bill->cartTotal, bill->autoBillRound, b, bill->status)
              : BillFormRules::purchaseRoundButton(bill->cartTotal, bill->autoBillRound, b, bill->status);
    const auto pressOf = [b, sales](double autoBillRound) {
        return sales ? BillFormRules::saleRoundPress(autoBillRound, b) : BillFormRules::purchaseRoundPress(autoBillRound, b);
    };
    m_button = billFooterRoundButton(this, bill, shown, pressOf,
                                     sales ? QStringLiteral("saleRoundButton") : QStringLiteral("purchaseRoundButton"),
                                     std::move(onChanged));
}

SaleRoundWidget::SaleRoundWidget(BM *bill, std::function<void()> onChanged, QWidget *parent)
    : BillRoundWidget(bill, true, std::move(onChanged), parent)
{
}

PurchaseRoundWidget::PurchaseRoundWidget(BM *bill, std::function<void()> onChanged, QWidget *parent)
    : BillRoundWidget(bill, false, std::move(onChanged), parent)
{
}

BillTotalWidget::BillTotalWidget(BM *bill, std::function<void()> onChanged, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billTotalWidget"));
    auto *row = billFooterRowLayout(this);
    row->addWidget(billFooterLabel(tt("成交金额") + QStringLiteral("：")));
    const bool hidden = BillFormRules::hidesAmount(bill->typeId, Firm::data.viewCostPrice.value_or(false));
    m_amount = plainLabel(hidden ? QStringLiteral("***") : roundToCurrency(bill->finalTotal), textStyle(13.6, {}, true),
                          QStringLiteral("billTotalAmount"));
    row->addWidget(m_amount);
    if (bill->status == 0) {
        if (isSalesSide(bill->typeId))
            row->addWidget(new SaleRoundWidget(bill, onChanged));
        else if (isPurchaseSide(bill->typeId))
            row->addWidget(new PurchaseRoundWidget(bill, onChanged));
    }
}

BillDiscountWidget::BillDiscountWidget(BM *bill, std::function<void(const QVariantMap &)> onApplied, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("billDiscountWidget"));
    auto *row = billFooterRowLayout(this);
    const QString text = BillFormRules::billDiscountText(bill->discount, bill->promoteTips, bill->discountTips);
    if (!BillFormRules::discountItemShown(bill->status, text)) {
        hide();
        return;
    }
    row->addWidget(billFooterLabel(tt("打折优惠") + QStringLiteral("：")));
    const bool draft = bill->status == 0;
    QPointer<BM> bm(bill);
    auto press = [bm, onApplied]() -> QCoro::Task<void> {
        if (!bm)
            co_return;
        if (!BillFormRules::mayDiscount(bm->typeId, Firm::data.modifySalePrice.value_or(false))) {
            Toast::show(tt("你没有权限修改单价折扣！"));
            co_return;
        }
        const auto values = co_await showDiscountDialog(*bm, 500);
        if (values && bm && onApplied)
            onApplied(*values);
    };
    auto run = [press] { press(); };
    m_button = text.isEmpty() ? billFooterAddButton(run, draft) : billFooterButton(text, run, draft);
    m_button->setObjectName(QStringLiteral("billDiscountButton"));
    row->addWidget(m_button);
}

BillOtherInfoWidget::BillOtherInfoWidget(BM *bill, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billOtherInfoWidget"));
    auto *row = billFooterRowLayout(this);
    row->setSpacing(12);
    QPointer<BM> bm(bill);
    for (const auto &r : BillFormRules::billHistoryRows(*bill)) {
        if (r.kind == BillFormRules::HistoryRow::Text) {
            row->addWidget(billFooterLabel(r.text));
            continue;
        }
        DateTimeEditorParams p;
        p.label = plainLabel(r.text, textStyle(13, bill->status != 0 ? WidgetTheme::grey() : QColor()));
        p.dateTime = QDateTime::fromString(bill->createTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!p.dateTime->isValid())
            p.dateTime = QDateTime::fromString(bill->createTime, Qt::ISODate);
        p.editable = bill->status == 0;
        p.onChanged = [bm](const QDateTime &d) {
            if (bm)
                bm->createTime = d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        };
        row->addWidget(new DateTimeEditor(p));
    }
}

QStringList BillOtherInfoWidget::texts() const
{
    QStringList out;
    for (const QLabel *l : findChildren<QLabel *>())
        if (!l->text().isEmpty())
            out << l->text();
    return out;
}

BillAttachWidget::BillAttachWidget(BM *bill, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billAttachWidget"));
    const bool editable = bill->editBeforeSend();
    auto *row = billFooterRowLayout(this);
    if (!editable && bill->attachList.isEmpty()) {
        hide();
        return;
    }
    row->addWidget(billFooterLabel(tt("单据附件") + QStringLiteral("：")));
    SelectImageListParams p;
    p.images = &bill->attachList;
    p.tileSize = 30;
    p.maxCount = 6;
    p.readOnly = !editable;
    row->addWidget(new SelectImageList(p));
}

BillStateWidget::BillStateWidget(qint64 status, qint64 source, BillType typeId, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billStateWidget"));
    const auto badge = BillFormRules::billBadge(status, source, typeId, WidgetTheme::primary());
    m_color = badge.color;
    auto *row = billFooterRowLayout(this);
    m_label = new QLabel(badge.text);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(textStyle(12).font());
    m_label->setStyleSheet(QStringLiteral("QLabel{color:%1;border:1px solid %1;border-radius:4px;padding:1px 6px;}")
                               .arg(m_color.name(QColor::HexArgb)));
    row->addWidget(m_label);
}

QString BillStateWidget::text() const { return m_label->text(); }

namespace {
// Escape in the after-save dialog: the choice "查看单据".
class BillSaveOkEscape : public QObject {
public:
    explicit BillSaveOkEscape(QWidget *dialogContent) : QObject(dialogContent), m_content(dialogContent) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            closeDialog(m_content, 1);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_content;
};
} // namespace

BillSaveOkWidget::BillSaveOkWidget(BM *bill, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billSaveOkWidget"));
    auto *col = new QVBoxLayout(this);
    col->setSpacing(8);
    col->addWidget(plainLabel(bill->effectBill.code, textStyle(14.2, WidgetTheme::grey()), QStringLiteral("savedCode")));
    col->addWidget(
        plainLabel(bill->effectBill.tips, textStyle(14, WidgetTheme::primary(), true), QStringLiteral("savedTips")));
    if (!bill->effectBill.warns.isEmpty()) {
        auto *warn = plainLabel(tt("提示") + QStringLiteral("：") + bill->effectBill.warns,
                                textStyle(13, QColor::fromRgba(0xFFEEA300)), QStringLiteral("savedWarns"));
        warn->setWordWrap(true);
        warn->setMaximumWidth(220);
        col->addWidget(warn);
    }
    const qint64 control = Firm::config ? Firm::config->printBillControl : 0;
    struct Choice {
        const char *text;
        int value;
    };
    QList<Choice> choices;
    if (BillFormRules::offerPrint(control, bill->effectBill.status))
        choices.append({"打印", 2});
    choices.append({"查看单据", 1});
    choices.append({"继续开单", 3});
    choices.append({"单据中心", 4});
    choices.append({"退出", 5});
    for (const Choice &c : choices) {
        ExIconButtonParams p;
        p.text = tt(c.text);
        p.textStyle = c.value == 5 ? textStyle(14, WidgetTheme::primary(), true) : textStyle(14);
        p.width = 200;
        p.height = 40;
        p.skipTraversal = false;
        p.borderColor = WidgetTheme::outline();
        p.borderWidth = 1;
        const int value = c.value;
        p.onPressed = [this, value] { closeDialog(this, value); };
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(QStringLiteral("saveOk%1").arg(value));
        m_buttons.append(b);
        col->addWidget(b, 0, Qt::AlignHCenter);
    }
    // Escape leaves the dialog on the saved bill, as "查看单据" does: the form must not stay on
    // the bill it has just saved as if it were new, where the next save would store it again.
    auto *escape = new BillSaveOkEscape(this);
    installEventFilter(escape);
    for (ExIconButton *b : std::as_const(m_buttons))
        b->installEventFilter(escape);
}

void BillSaveOkWidget::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_buttons.isEmpty() && !m_buttons.first()->hasFocus())
        m_buttons.first()->setFocus(Qt::OtherFocusReason);
}

#include "moc_bill_footer_widgets.cpp"
