#include "forms/report/bill/jxc_detail_total_form.h"

#include "util/language.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/editor/search_editor.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"
#include "model/report/report_rows.h"

#include <QHBoxLayout>

namespace {
constexpr qint64 kJxcDetailModule = 422;

} // namespace

JxcDetailTotalForm::JxcDetailTotalForm(QWidget *parent) : ReportCentreForm(parent) {
    const billreport::FirmView firm = billreport::FirmView::current();
    Setup s;
    s.objectName = QStringLiteral("JxcDetailTotalForm");
    s.filterKey = QStringLiteral("billDetailTotalFilter");
    s.gridKey = QStringLiteral("jxc_detail_total_form");
    s.title = tt(QStringLiteral("进销存明细表"));
    s.moduleId = kJxcDetailModule;
    begin(s);

    QHBoxLayout *kl = addControlLine();
    CheckBoxListParams cart;
    cart.labels = billreport::cartStateLabels();
    cart.selectedIndex = m_cartChoice;
    cart.onChanged = [this](const QList<int> &l) { tapCartState(l.isEmpty() ? m_cartChoice : l.first()); };
    addChoiceBoxes(kl, tt(QStringLiteral("类型")), cart, QStringLiteral("jxcCartState"));
    CheckBoxListParams goods;
    goods.labels = billreport::goodsTypeLabels();
    goods.selectedIndex = m_goodsChoice;
    goods.onChanged = [this](const QList<int> &l) { tapGoodsType(l.isEmpty() ? m_goodsChoice : l.first()); };
    addChoiceBoxes(kl, tt(QStringLiteral("性质")), goods, QStringLiteral("jxcGoodsType"));
    kl->addStretch(1);

    QHBoxLayout *sl = addControlLine();
    using Texts = billreport::DetailTexts;
    const auto box = [this, sl](const QString &label, const QString &hint, double width, QString Texts::*field) {
        addSearchBox(sl, tt(label), hint, width, [this, field](const QString &text) { setText(field, text); });
    };
    box(QStringLiteral("单据"), tt(QStringLiteral("输入单号，备注，客户等查找")), 180, &Texts::bill);
    box(QStringLiteral("货品"), ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("名称"))}),
        150, &Texts::goods);
    box(QStringLiteral("SKU"), firm.specName + firm.colorName + firm.sizeName, 150, &Texts::sku);
    box(QStringLiteral("批次"), tt(QStringLiteral("输入批号或生产日期")), 150, &Texts::batch);
    box(QStringLiteral("序列号"), tt(QStringLiteral("请输入查找内容")), 150, &Texts::sn);
    sl->addStretch(1);
    buildGrid(billreport::jxcDetailColumns(firm));
}

void JxcDetailTotalForm::tapCartState(int index) {
    if (!billreport::quickFilterChanges(m_cartChoice, index))
        return;
    m_cartChoice = index;
    reload();
}

void JxcDetailTotalForm::tapGoodsType(int index) {
    if (!billreport::quickFilterChanges(m_goodsChoice, index))
        return;
    m_goodsChoice = index;
    reload();
}

QCoro::Task<void> JxcDetailTotalForm::setText(QString billreport::DetailTexts::*field, QString text) {
    m_texts.*field = text;
    co_await reload();
}

QCoro::Task<QList<ReportCentreForm::Json>> JxcDetailTotalForm::loadRows(int page, int pageSize,
                                                                         BillTotalModel::Sort sort) {
    const std::shared_ptr<BillTotalModel> model = m_model;
    const QList<BillDetailTotalData> rows =
        co_await model->jxcDetailTotal(billreport::detailSearch(m_cartChoice, m_goodsChoice, m_texts), sort, page, pageSize);
    co_return ReportRows::rows(rows);
}

QCoro::Task<ReportCentreForm::Json> JxcDetailTotalForm::loadSum() {
    const std::shared_ptr<BillTotalModel> model = m_model;
    co_return co_await model->jxcDetailTotalSum(billreport::detailSearch(m_cartChoice, m_goodsChoice, m_texts));
}

void JxcDetailTotalForm::onRowOpened(const Json &row, const QString &) { openBillOf(row, "type_id"); }

#include "moc_jxc_detail_total_form.cpp"
