#include "pages/base/goods/goods_class_widget.h"

#include "model/goods/goods_info_model.h"
#include "pages/base/goods/goods_section_util.h"
#include "util/language.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/class_sheet.h"

#include <QPointer>
#include <QVBoxLayout>

GoodsClassWidget::GoodsClassWidget(GoodsInfoModel *model, QWidget *parent)
    : QWidget(parent), m_model(model), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void GoodsClassWidget::rebuild() {
    goodsSectionClear(m_layout);
    ClickItemParams p;
    p.label = tt(QStringLiteral("分类"));
    p.labelWidth = 80;
    p.value = m_model->goodsClass.name;
    p.valueStyle = textStyle(14, WidgetTheme::primary(), true);
    p.onTap = [this] { pick(); };
    m_row = new ClickItem(p);
    m_row->setObjectName(QStringLiteral("classRow"));
    m_layout->addWidget(m_row);
}

QCoro::Task<void> GoodsClassWidget::pick() {
    const ScreenWork::Ticket self = work().alive();
    ClassSheetStyle style;
    style.addable = true;
    style.editable = true;
    const std::optional<GoodsClassData> chosen = co_await self(showClassSheet(this, m_model->goodsClass, style));
    if (!chosen)
        co_return;
    m_model->goodsClass = *chosen;
    rebuild();
}

#include "moc_goods_class_widget.cpp"
