#include "pages/base/supplier/batch_edit_supplier_page.h"

#include "nav/form_routes.h"
#include "pages/base/customer/batch_edit_customer_page.h"
#include "pages/base/customer/info_label_page.h"
#include "pages/base/record_rows.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

BatchEditSupplierPage::BatchEditSupplierPage(QList<qint64> ids, bool editAll, QWidget *parent)
    : InfoPageState(parent), m_ids(std::move(ids)), m_editAll(editAll), m_comment(new TextEditingController(QString(), this)) {
    setObjectName(QStringLiteral("BatchEditSupplierPage"));
}

BatchEditSupplierPage::~BatchEditSupplierPage() = default;

QWidget *BatchEditSupplierPage::title() { return RecordRows::title(tt(QStringLiteral("批量修改供应商资料"))); }

void BatchEditSupplierPage::setStatus(int status) {
    m_values.status = status;
    rebuildBody();
}

QWidget *BatchEditSupplierPage::buildBody() {
    auto *card = new QWidget;
    auto *col = RecordRows::column(card, {}, -1);
    ItemEditorParams p;
    p.label = new QLabel(tt(QStringLiteral("备注")));
    p.controller = m_comment;
    p.hintText = tt(QStringLiteral("请输入"));
    auto *comment = new ItemEditor(p);
    comment->setObjectName(QStringLiteral("comment"));
    col->addWidget(comment);
    col->addWidget(new QLabel(tt(QStringLiteral("状态"))));
    col->addWidget(partnerBatchStatusRow(m_values.status, [this](int s) { setStatus(s); }));
    ClickItemParams lp;
    lp.label = tt(QStringLiteral("属性"));
    lp.onTap = [this] { chooseLabels(); };
    auto *labels = new ClickItem(lp);
    labels->setObjectName(QStringLiteral("labelRow"));
    col->addWidget(labels);
    col->addWidget(partnerBatchLabelChips(m_values.labels));
    auto *body = new QWidget;
    auto *outer = RecordRows::column(body, {}, -1);
    outer->addWidget(RecordRows::card(card));
    outer->addStretch(1);
    return body;
}

QCoro::Task<void> BatchEditSupplierPage::chooseLabels() {
    return choosePartnerBatchLabels(work().alive(), tt(QStringLiteral("供应商属性")), &m_values.labels, [this] { rebuildBody(); });
}

QCoro::Task<void> BatchEditSupplierPage::onSaveInfo() {
    m_values.comment = m_comment->text();
    return sendPartnerBatch(work().alive(), QStringLiteral("base/supplier/batch_edit"),
                            PartnerBatch::supplierBody(m_editAll, m_ids, m_values), tt(QStringLiteral("供应商资料批量修改成功！")));
}

#include "moc_batch_edit_supplier_page.cpp"
