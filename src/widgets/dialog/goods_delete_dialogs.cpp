#include "widgets/dialog/goods_delete_dialogs.h"

#include "nav/form_routes.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/text/super_rich_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

ExIconButton *choice(QWidget *box, const QString &text, const char *name, int value) {
    ExIconButtonParams p;
    p.text = text;
    p.padding = EdgeInsets::all(8);
    p.onPressed = [box, value] { closeDialog(box, value); };
    auto *b = new ExIconButton(p);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The frame of both: title with its close button, the message with its marked spans.
QWidget *frame(const QString &title, const QString &message, QVBoxLayout *&lay) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("goodsDeleteDialog"));
    box->setFixedWidth(400);
    lay = new QVBoxLayout(box);
    lay->setContentsMargins(15, 10, 15, 15);
    auto *t = new QLabel(title);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    lay->addLayout(closableHead(box, t));
    lay->addWidget(new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14, QColor(0xFFFF8C00), true))}, message));
    return box;
}
} // namespace

QCoro::Task<GoodsRefusalChoice> showGoodsRefusal(GoodsDeleteRefusal r) {
    QVBoxLayout *lay = nullptr;
    QWidget *box = frame(tt(QStringLiteral("删除失败")), r.message, lay);
    auto *row = new QHBoxLayout;
    row->addWidget(choice(box, tt(QStringLiteral("停用商品")), "stopGoodsButton", int(GoodsRefusalChoice::stopGoods)));
    row->addStretch();
    row->addWidget(choice(box, tt(QStringLiteral("查看单据")) + QLatin1Char(' ') + r.billCode, "openBillButton",
                          int(GoodsRefusalChoice::openBill)));
    lay->addLayout(row);
    CustomDialogOptions o;
    o.barrierDismissible = true;
    const QVariant v = co_await showCustomDialog(box, o);
    co_return v.isValid() ? GoodsRefusalChoice(v.toInt()) : GoodsRefusalChoice::close;
}

QCoro::Task<GoodsWarningChoice> showGoodsDraftWarning(GoodsDeleteRefusal r) {
    QVBoxLayout *lay = nullptr;
    QWidget *box = frame(tt(QStringLiteral("警示")), r.message, lay);
    lay->addWidget(choice(box, tt(QStringLiteral("查看草稿")) + QLatin1Char(' ') + r.billCode, "openDraftButton",
                          int(GoodsWarningChoice::openDraft)),
                   0, Qt::AlignLeft);
    auto *row = new QHBoxLayout;
    row->addWidget(choice(box, tt(QStringLiteral("强制删除商品")), "forceDeleteButton", int(GoodsWarningChoice::forceDelete)));
    row->addStretch();
    row->addWidget(choice(box, tt(QStringLiteral("放弃删除商品")), "giveUpButton", int(GoodsWarningChoice::giveUp)));
    lay->addLayout(row);
    CustomDialogOptions o;
    o.barrierDismissible = false;
    const QVariant v = co_await showCustomDialog(box, o);
    co_return v.isValid() ? GoodsWarningChoice(v.toInt()) : GoodsWarningChoice::close;
}

void installGoodsDeleteDialogs() {
    GoodsListModel::deleteDialogs.refusal = showGoodsRefusal;
    GoodsListModel::deleteDialogs.warning = showGoodsDraftWarning;
    GoodsListModel::deleteDialogs.openBill = [](qint64 billId, BillType typeId) {
        BillFormOptions options;
        options.billId = billId;
        FormRoutes::goBillForm(typeId, options);
    };
}
