#include "pages/base/supplier/supplier_info_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "pages/base/customer/info_label_page.h"
#include "pages/base/record_rows.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/map_launcher.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/tovana/status_bar.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

SupplierInfoPage::SupplierInfoPage(SupplierPageArgs args, QWidget *parent) : PartnerPage(std::move(args), parent) {
    setObjectName(QStringLiteral("SupplierInfoPage"));
    pushFields();
}

SupplierInfoPage::~SupplierInfoPage() = default;

QWidget *SupplierInfoPage::title() { return RecordRows::title(tt(QStringLiteral("供应商详情"))); }

QWidget *SupplierInfoPage::buildBody() {
    const ScreenWork::Ticket self = work().alive();
    auto *body = new QWidget;
    auto *col = RecordRows::column(body, {0, 0, 0, 10});
    col->addWidget(RecordRows::divider(tt(QStringLiteral("基本信息"))));
    auto *first = new QWidget;
    auto *fc = RecordRows::column(first);
    ItemEditorParams np;
    np.autofocus = !m_id;
    fc->addWidget(fieldEditor(tt(QStringLiteral("供应商名称")), m_name, "name", 200, np));
    fc->addWidget(fieldEditor(tt(QStringLiteral("电话")), m_tel, "tel", 100, telParams()));
    fc->addWidget(fieldEditor(tt(QStringLiteral("电子邮箱")), m_email, "email", 100));
    fc->addWidget(fieldEditor(tt(QStringLiteral("备注")), m_comment, "comment", 200));
    col->addWidget(RecordRows::card(first));
    col->addWidget(RecordRows::divider(tt(QStringLiteral("其他信息"))));
    auto *second = new QWidget;
    auto *sc = RecordRows::column(second);
    if (m_model->showsIniDebtField()) {
        ItemEditorParams dp;
        dp.keyboardType = TextInputType::numberWithOptions(true, true);
        dp.decimalPlaces = int(Firm::config ? Firm::config->decimalTotal.value_or(2) : 2);
        sc->addWidget(fieldEditor(tt(QStringLiteral("期初应付")), m_iniDebt, "iniDebt", kMaxPayableLength, dp));
    } else {
        const double debt = m_model->record ? m_model->record->debt.value_or(0.0) : 0.0;
        auto *value = new QWidget;
        auto *vl = new QHBoxLayout(value);
        vl->setContentsMargins(0, 0, 0, 0);
        vl->addWidget(plainLabel(roundToCurrency(debt, {.def = QStringLiteral("0")}),
                                 textStyle(14, QColor::fromRgba(0xFFFF9800), true), QStringLiteral("debtValue")), 1);
        auto *trade = plainLabel(m_model->tradeText(), textStyle(11, WidgetTheme::grey()), QStringLiteral("tradeText"));
        trade->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        vl->addWidget(trade);
        ClickItemParams pp;
        pp.label = tt(QStringLiteral("累计应付"));
        pp.valueWidget = value;
        sc->addWidget(RecordRows::tapRow(pp, QStringLiteral("debtRow"), self, [this] { showTrade(); }));
    }
    sc->addWidget(labelsArea(tt(QStringLiteral("属性")), m_model->labels));
    sc->addWidget(RecordRows::statusRow(m_model->enabled, [this](bool on) { m_model->enabled = on; }));
    col->addWidget(RecordRows::card(second));
    col->addStretch(1);
    return body;
}

QCoro::Task<void> SupplierInfoPage::showTrade() {
    if (!m_id)
        co_return;
    co_await showStatement(0);
}

QCoro::Task<void> SupplierInfoPage::selectLabel() { return pickLabels(tt(QStringLiteral("供应商属性")), &m_model->labels); }

QCoro::Task<void> SupplierInfoPage::onSaveInfo() {
    return saveRecord(&SupplierInfoModel::saveSupplierInfo, tt(QStringLiteral("必须输入供应商名")),
                      tt(QStringLiteral("供应商保存成功！是否继续添加？")), [this](const SupplierData &) { Q_EMIT recordSaved(); });
}

void SupplierInfoPage::onCancelInfo() { leave(!m_args.record || !m_args.record->id); }

#include "moc_supplier_info_page.cpp"
