#include "widgets/dialog/exec_bill_dialog.h"

#include "model/bill/bill_model.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One bill: the badge above the code, "x " and the quantity, the summary at the right.
QWidget *execBillRowContent(const ExecBillData &bill) {
    auto *row = new QWidget;
    auto *lay = new QHBoxLayout(row);
    lay->setContentsMargins(10, 8, 10, 8);
    lay->setSpacing(10);
    auto *head = new QWidget;
    auto *col = new QVBoxLayout(head);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(3);
    col->addWidget(new BillTypeIcon({.typeId = bill.typeId, .showName = true}));
    col->addWidget(plainLabel(bill.code, textStyle(11, WidgetTheme::grey()), QStringLiteral("execBillCode")));
    lay->addWidget(head);
    lay->addWidget(plainLabel(QStringLiteral("x ") + roundToQty(bill.qty), textStyle(13), QStringLiteral("execBillQty")));
    auto *summary = plainLabel(bill.summary, textStyle(12), QStringLiteral("execBillSummary"));
    summary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summary->setWordWrap(true);
    lay->addWidget(summary, 1);
    return row;
}
} // namespace

QCoro::Task<std::optional<qint64>> showExecBillDialog(QList<ExecBillData> bills) {
    auto *body = new QScrollArea;
    body->setObjectName(QStringLiteral("execBillPicker"));
    body->setWidgetResizable(true);
    body->setFrameShape(QFrame::NoFrame);
    QPointer<QScrollArea> guard = body;
    QList<QWidget *> rows;
    for (int i = 0; i < bills.size(); ++i) {
        ExIconButtonParams p;
        p.child = execBillRowContent(bills.at(i));
        p.padding = EdgeInsets::all(0);
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.skipTraversal = false; // picked by the keyboard as well
        p.onPressed = [guard, i] {
            if (guard)
                closeDialog(guard, i);
        };
        auto *button = new ExIconButton(p);
        button->setObjectName(QStringLiteral("execBill%1").arg(i));
        rows << button;
    }
    CardPanelParams panel;
    panel.margin = EdgeInsets::all(10);
    panel.borderRadius = BorderRadius::circular(8);
    panel.mainAxisAlignment = MainAxisAlignment::start;
    panel.crossAxisAlignment = CrossAxisAlignment::stretch;
    body->setWidget(new CardPanel(rows, panel));
    ScaffoldDialogOptions options;
    options.title = tt(QStringLiteral("选择打开执行生成的单据"));
    options.width = 480;
    options.height = 420;
    const QVariant picked = co_await showScaffoldDialog(body, options);
    bool isInt = false;
    const int index = picked.toInt(&isInt);
    if (!picked.isValid() || !isInt || index < 0 || index >= bills.size())
        co_return std::nullopt;
    co_return bills.at(index).billId;
}

void installExecBillDialog() { BM::execBillPicker = showExecBillDialog; }
