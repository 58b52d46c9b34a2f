#include "pages/base/goods/goods_attr_widget.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/select_attr_sheet_state.h"
#include "pages/base/attribute/attr_info_page.h"
#include "pages/base/goods/goods_sheet_parts.h"
#include "pages/base/goods/select_attr_sheet_page.h"
#include "util/language.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/list/selector_pieces.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

GoodsAttrWidget::GoodsAttrWidget(GoodsInfoModel *model, QWidget *parent)
    : QWidget(parent), m_model(model), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

QWidget *GoodsAttrWidget::_buildAttrItem(int index) {
    const AttrTypeData &type = Firm::attrTypeList[index];
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("attrRow%1").arg(index));
    auto *col = new QVBoxLayout(item);
    col->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    GoodsSectionButton name;
    name.text = type.name.value_or(QString());
    name.style = textStyle(13.6);
    name.width = 70;
    name.name = QStringLiteral("attrTypeName");
    name.onPressed = [this, index] { renameType(index); };
    row->addWidget(goodsSectionButton(name));
    const QString *values = type.id ? m_model->attrNames.find(*type.id) : nullptr;
    const QString shown = values ? *values : QString();
    row->addWidget(goodsSectionButton(goodsSheetChosen(shown, QStringLiteral("attrValues"), [this, index] { pickValues(index); })), 1);
    col->addLayout(row);
    col->addWidget(selector::divider());
    return item;
}

void GoodsAttrWidget::rebuild() {
    goodsSectionClear(m_layout);
    for (int i = 0; i < Firm::attrTypeList.size(); ++i)
        m_layout->addWidget(_buildAttrItem(i));
    m_layout->addWidget(goodsIconButton(0xE6E0, QStringLiteral("addAttrType"), [this] { addType(); },
                                        tt(QStringLiteral("添加新的辅助属性类型"))));
}

QCoro::Task<void> GoodsAttrWidget::renameType(int index) {
    if (index < 0 || index >= Firm::attrTypeList.size())
        co_return;
    const ScreenWork::Busy busy = work().once(slot::write);
    if (!busy)
        co_return;
    const AttrTypeData type = Firm::attrTypeList[index];
    InputDialogOptions o;
    o.iniValue = type.name.value_or(QString());
    o.maxLength = 50;
    QWidget *heading = plainLabel(tt(QStringLiteral("请输入类型名称")), textStyle(15, {}, true));
    const std::optional<QString> name = co_await busy(showInputDialog(heading, o));
    if (!name || name->isEmpty())
        co_return;
    if ((co_await busy(SelectAttrSheetState::renameType(type, *name))).yes())
        rebuild();
}

QCoro::Task<void> GoodsAttrWidget::pickValues(int index) {
    if (index < 0 || index >= Firm::attrTypeList.size())
        co_return;
    const AttrTypeData type = Firm::attrTypeList[index];
    const qint64 typeId = type.id.value_or(0);
    const QList<AttrData> *chosen = m_model->attrMap.find(typeId);
    const ScreenWork::Ticket self = work().alive();
    ScaffoldDialogOptions o;
    o.width = 600;
    // The list is made before the await: GCC 12 mishandles a ?: temporary inside a co_await.
    const QList<AttrData> shown = chosen ? *chosen : QList<AttrData>{};
    const ScreenWork::Answer<QVariant> answer = co_await self(showScaffoldDialog(new SelectAttrSheetPage(type, shown), o));
    if (!answer.held())
        co_return;
    const std::optional<QList<AttrData>> list = SelectAttrSheetPage::listFromResult(answer.answer());
    if (!list)
        co_return;
    m_model->setGoodsAttr(typeId, *list);
    rebuild();
}

QCoro::Task<void> GoodsAttrWidget::addType() {
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return;
    AttrTypeData fresh;
    fresh.multi = false;
    if ((co_await busy(Routes::inst().to(new AttrInfoPage(InfoAction::ADD, fresh)))).held())
        rebuild();
}

#include "moc_goods_attr_widget.cpp"
