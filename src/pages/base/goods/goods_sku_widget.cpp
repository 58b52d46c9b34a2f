#include "pages/base/goods/goods_sku_widget.h"

#include "model/goods/goods_info_model.h"
#include "model/goods/goods_sku_rules.h"
#include "pages/base/goods/goods_sheet_parts.h"
#include "pages/base/goods/select_sku_sheet_page.h"
#include "util/language.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/list/selector_pieces.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

GoodsSkuWidget::GoodsSkuWidget(int typeId, GoodsInfoModel *model, QWidget *parent)
    : QWidget(parent), m_typeId(typeId), m_model(model) {
    setObjectName(QStringLiteral("goodsSkuWidget%1").arg(typeId));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_row = new QHBoxLayout;
    col->addLayout(m_row);
    col->addWidget(selector::divider());
    rebuild();
}

void GoodsSkuWidget::rebuild() {
    goodsSectionClear(m_row);
    GoodsSectionButton type;
    type.text = GoodsSkuRules::typeName(*m_model, m_typeId);
    type.style = textStyle(13);
    type.width = 73;
    type.tooltip = tt(QStringLiteral("点击修改类型名"));
    type.name = QStringLiteral("skuTypeName");
    type.onPressed = [this] { renameType(); };
    m_row->addWidget(goodsSectionButton(type));
    QStringList names;
    for (const SkuGroupDataSkuList &e : m_model->skuMap.value(m_typeId))
        names << e.name;
    m_row->addWidget(goodsSectionButton(goodsSheetChosen(names.join(QLatin1Char(',')), QStringLiteral("skuNames"),
                                                         [this] { _selectSkuList(); })),
                     1);
    m_row->addWidget(goodsIconButton(0xE6E0, QStringLiteral("skuDirectInput"), [this] { directInput(); },
                                     tt(QStringLiteral("直接输入，有则选择，无则新增"))));
    m_row->addWidget(goodsIconButton(0xE70C, QStringLiteral("skuPicker"), [this] { _selectSkuList(); },
                                     tt(QStringLiteral("选择已有的SKU"))));
}

QCoro::Task<bool> GoodsSkuWidget::mayChangeSkus() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> quit = co_await self(GoodsSkuRules::testHasSkuStockQuit(*m_model, m_typeId));
    if (!quit.held() || quit.answer())
        co_return false;
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    co_return true;
}

QCoro::Task<void> GoodsSkuWidget::_selectSkuList() {
    const ScreenWork::Ticket self = work().alive();
    if (!(co_await self(mayChangeSkus())).yes())
        co_return;
    const SkuType *type = nullptr;
    for (const SkuType &t : m_model->skuTypeList)
        if (t.kind == m_typeId)
            type = &t;
    if (!type)
        co_return;
    ScaffoldDialogOptions o;
    o.width = 600;
    const ScreenWork::Answer<QVariant> answer =
        co_await self(showScaffoldDialog(new SelectSkuSheetPage(*type, m_model->skuMap.value(m_typeId), m_model), o));
    if (!answer.held())
        co_return;
    const std::optional<QList<SkuGroupDataSkuList>> list = SelectSkuSheetPage::listFromResult(answer.answer());
    if (!list)
        co_return;
    GoodsSkuRules::applyPicked(*m_model, m_typeId, *list);
    rebuild();
}

QCoro::Task<void> GoodsSkuWidget::directInput() {
    const ScreenWork::Ticket self = work().alive();
    if (!(co_await self(mayChangeSkus())).yes())
        co_return;
    auto *heading = plainLabel(ttArgs(QStringLiteral("请输入%s名称"), {GoodsSkuRules::typeName(*m_model, m_typeId)}),
                               textStyle(15, {}, true));
    QPointer<QWidget> dialog(heading);
    InputDialogOptions o;
    o.maxLength = 48;
    o.continueInput = true;
    o.onOk = [self, this, dialog](const QString &text) {
        if (text.isEmpty()) {
            if (dialog)
                closeDialog(dialog);
            return;
        }
        if (!self)
            return;
        [](ScreenWork::Ticket alive, GoodsSkuWidget *widget, QString name) -> QCoro::Task<void> {
            if (co_await alive(GoodsSkuRules::directInput(*widget->m_model, widget->m_typeId, name)) == GoodsSkuRules::Input::Added)
                widget->rebuild();
        }(self, this, text);
    };
    co_await showInputDialog(heading, o);
}

QCoro::Task<void> GoodsSkuWidget::renameType() {
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    const ScreenWork::Ticket self = work().alive();
    InputDialogOptions o;
    o.maxLength = 20;
    o.iniValue = GoodsSkuRules::typeName(*m_model, m_typeId);
    QWidget *heading = plainLabel(tt(QStringLiteral("请修改SKU类型名称")), textStyle(15, {}, true));
    const std::optional<QString> name = co_await self(showInputDialog(heading, o));
    if (!name)
        co_return;
    if ((co_await self(GoodsSkuRules::renameSkuType(*m_model, m_typeId, *name))).yes())
        rebuild();
}

#include "moc_goods_sku_widget.cpp"
