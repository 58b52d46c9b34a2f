#include "pages/base/goods/goods_field_editor.h"

#include "model/goods/goods_info_model.h"
#include "util/language.h"
#include "widgets/editor/item_editor.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>

GoodsInfoModel *goodsModelOf(GoodsInfoModel *handed, std::unique_ptr<GoodsInfoModel> &own) {
    if (handed)
        return handed;
    own = std::make_unique<GoodsInfoModel>();
    return own.get();
}

TextEditingController *goodsTextField(QObject *owner, GoodsInfoModel *model, QString GoodsInfoModel::*field) {
    auto *c = new TextEditingController(model->*field, owner);
    QObject::connect(c, &TextEditingController::textChanged, owner, [model, field](const QString &t) { model->*field = t; });
    return c;
}

QCoro::Task<bool> readStoredGoods(GoodsInfoModel *model, std::optional<int> goodsType, std::optional<qint64> id,
                                  ScreenWork::Ticket ticket, std::function<void(const QStringList &)> failed) {
    if (!co_await ticket(model->initGoodsInfo(goodsType)))
        co_return false;
    if (!id)
        co_return true;
    const ScreenWork::Answer<bool> found = co_await ticket(model->loadGoodsInfo(*id));
    if (!found.held())
        co_return false;
    if (!found.answer()) {
        failed({tt(QStringLiteral("货品资料"))});
        co_return false;
    }
    const std::optional<QStringList> other = co_await ticket(model->loadGoodsOtherInfo());
    if (!other)
        co_return false;
    if (!other->isEmpty()) {
        failed(*other);
        co_return false;
    }
    co_return true;
}

QWidget *goodsFieldLabel(const QString &text, bool required) {
    auto *label = new QWidget;
    auto *row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(plainLabel(text, textStyle(14)));
    if (required)
        row->addWidget(plainLabel(QStringLiteral(" *"), textStyle(14, Qt::red)));
    row->addStretch(1);
    return label;
}

ItemEditor *goodsField(const GoodsFieldParams &f) {
    std::optional<TextStyle> style;
    if (f.marked)
        style = textStyle(14, WidgetTheme::primary(), true);
    auto *e = new ItemEditor({.label = goodsFieldLabel(tt(f.label), f.required),
                              .labelWidth = f.labelWidth,
                              .hintText = f.hint,
                              .keyboardType = f.keyboard,
                              .style = style,
                              .maxLength = f.maxLength,
                              .maxLines = f.lines,
                              .controller = f.controller});
    e->setObjectName(f.name);
    return e;
}
