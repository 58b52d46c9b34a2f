#include "pages/mall/promote/limit_info_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

LimitInfoPage::LimitInfoPage(std::optional<qint64> id, QWidget *parent) : PromoteEditorPage(id, parent) {
    setObjectName(QStringLiteral("LimitInfoPage"));
}

LimitInfoPage::~LimitInfoPage() = default;

QWidget *LimitInfoPage::title() { return new QLabel(tt("限时折扣")); }

QCoro::Task<void> LimitInfoPage::loadData() {
    if (!m_id) {
        m_edit.initLevels(Firm::priceLevelList);
        rebuildBody();
        co_return;
    }
    co_await loadRecord(&PromoteModel::loadLimitInfo, QStringLiteral("limit"));
}

QWidget *LimitInfoPage::buildBody() {
    auto *fields = new QWidget;
    QVBoxLayout *col = PromoteRows::column(
        fields, {nameRow(), periodRow(), windowRow(), repeatRow(), goodsRow(), customersRow(), statusRow()});
    auto *note = new QLabel(QStringLiteral("┋") + tt("活动折扣") + QStringLiteral("┋\n") +
                            tt("说明：不输入代表不打折，输入0.8代表8折, 输入0.75代表75折"));
    note->setStyleSheet(QStringLiteral("color: grey;"));
    note->setWordWrap(true);
    col->addWidget(note);
    for (int i = 0; i < m_edit.rates.size(); ++i) {
        auto *suffix = new QLabel(tt("折"));
        QWidget *row = PromoteRows::field(m_edit.rates[i].levelName.value_or(QString()), m_edit.rateText(i),
                                          [this, i](const QString &t) { m_edit.setRate(i, t); },
                                          QStringLiteral("rate%1").arg(i), PromoteMoney::discountDecimals(), 10,
                                          tt("输入"));
        auto *line = new QWidget;
        auto *l = new QHBoxLayout(line);
        l->setContentsMargins(0, 0, 10, 0);
        l->addWidget(row, 1);
        l->addWidget(suffix);
        col->addWidget(line);
    }
    return PromoteRows::card(fields);
}

QCoro::Task<void> LimitInfoPage::onSaveInfo() {
    if (PromoteRows::refused(m_edit.saveProblem()))
        co_return;
    if (PromoteRows::refused(m_edit.complete()))
        co_return;
    co_await saveAndClose(QStringLiteral("mall/limit/info"));
}

#include "moc_limit_info_page.cpp"
