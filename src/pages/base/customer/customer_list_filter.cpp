#include "pages/base/customer/customer_list_filter.h"

#include "model/config/firm.h"
#include "util/language.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/common_widget/filter_bar_parts.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <tuple>

namespace {
// The record's ten range texts, in the panel's order.
QList<QString *> custFilterTexts(CustomerListDrawerData &d) {
    return {&d.minDebt, &d.maxDebt, &d.minTotal, &d.maxTotal, &d.minBillCount, &d.maxBillCount,
            &d.minRecentDays, &d.maxRecentDays, &d.minDiscount, &d.maxDiscount};
}
} // namespace

CustomerListFilter::CustomerListFilter(std::shared_ptr<CustomerListDrawerData> record, QString spKey,
                                       CustomerListFilterState::GroupLoader loader, QWidget *parent)
    : ListFilterPanel(parent), m_state(new CustomerListFilterState(std::move(record), std::move(spKey), this)) {
    setObjectName(QStringLiteral("CustomerListFilter"));
    if (loader)
        m_state->groupLoader = std::move(loader);
    layFrame({[this] { finish(false); }, [this] { reset(); }, [this] { remember(); }, [this] { query(); }});
    // The fields hold the record from the start; the label sections come with the groups.
    const QList<QString *> texts = custFilterTexts(m_state->values);
    for (QString *t : texts)
        m_fields << new TextEditingController(*t, this);
    connect(m_state, &CustomerListFilterState::groupsLoaded, this, [this] { rebuild(); });
    rebuild();
    m_state->initFilter();
}

CustomerListFilter::~CustomerListFilter() { m_state->close(); }

void CustomerListFilter::pullFields() {
    const QList<QString *> texts = custFilterTexts(m_state->values);
    for (int i = 0; i < texts.size(); ++i)
        *texts[i] = m_fields[i]->text();
}

void CustomerListFilter::rebuild() {
    pullFields();
    clearListFilterBody(m_frame.bodyLayout);
    CustomerListDrawerData &v = m_state->values;
    const char *ranges[] = {"欠款范围", "累计交易金额", "累计交易笔数", "未交易天数", "折扣范围"};
    for (int i = 0; i < 5; ++i) {
        auto *editor = new ScopeEditor(new QLabel(tt(QString::fromUtf8(ranges[i]))), m_fields[2 * i], m_fields[2 * i + 1]);
        m_frame.bodyLayout->addWidget(editor);
    }
    const auto toggles = [this](const QString &heading, const QList<std::tuple<QString, bool, std::function<void()>>> &items,
                                const char *name) {
        m_frame.bodyLayout->addWidget(listFilterSection(heading));
        auto *box = new QWidget;
        box->setObjectName(QString::fromLatin1(name));
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(0, 0, 0, 0);
        int i = 0;
        for (const auto &item : items) {
            const std::function<void()> act = std::get<2>(item);
            SelectButtonParams p;
            p.caption = std::get<0>(item);
            p.selected = std::get<1>(item);
            p.onPressed = [this, act] {
                act();
                rebuild();
            };
            grid->addWidget(selectButton(p), i / 3, i % 3);
            ++i;
        }
        m_frame.bodyLayout->addWidget(box);
    };
    QList<std::tuple<QString, bool, std::function<void()>>> status;
    const QStringList statusNames = {QStringLiteral("停用"), QStringLiteral("启用"), QStringLiteral("全部")};
    for (int s = 0; s < 3; ++s)
        status.append(std::make_tuple(tt(statusNames[s]), v.status == s, std::function<void()>([this, s] { m_state->values.status = s; })));
    toggles(tt(QStringLiteral("状态")), status, "statusChoices");
    QList<std::tuple<QString, bool, std::function<void()>>> levels;
    for (const PriceLevelData &l : Firm::priceLevelList) {
        const qint64 id = l.id.value_or(0);
        levels.append(std::make_tuple(l.name.value_or(QString()), v.levelList.contains(id), std::function<void()>([this, id] { m_state->toggleLevel(id); })));
    }
    toggles(tt(QStringLiteral("报价类型")), levels, "levelChoices");
    for (const LabelGroupData &g : m_state->groups()) {
        QList<std::tuple<QString, bool, std::function<void()>>> labels;
        for (const LabelGroupDataLabelList &l : g.labelList) {
            const qint64 id = l.id.value_or(0);
            labels.append(std::make_tuple(l.name, v.labelList.contains(id), std::function<void()>([this, id] { m_state->toggleLabel(id); })));
        }
        toggles(g.typeName, labels, "labelGroup");
    }
    const auto dates = [this](const char *heading, std::optional<QDateTime> *from, std::optional<QDateTime> *to,
                              const char *name) {
        m_frame.bodyLayout->addWidget(listFilterSection(tt(QString::fromUtf8(heading))));
        TwoDateSelectorParams p;
        p.start = *from;
        p.end = *to;
        p.onChanged = [from, to](std::optional<QDateTime> start, std::optional<QDateTime> end) {
            if (start)
                *from = start;
            if (end)
                *to = end;
        };
        p.onClear = [this, from, to] {
            *from = std::nullopt;
            *to = std::nullopt;
            rebuild();
        };
        auto *sel = new TwoDateSelector(p);
        sel->setObjectName(QString::fromLatin1(name));
        m_frame.bodyLayout->addWidget(sel);
    };
    dates("创建时间", &v.begDate, &v.endDate, "createDates");
    dates("客户生日", &v.begBirthday, &v.endBirthday, "birthdayDates");
    m_frame.bodyLayout->addStretch();
}

void CustomerListFilter::query() {
    pullFields();
    m_state->doFilter();
    finish(true);
}

void CustomerListFilter::remember() {
    pullFields();
    m_state->remember();
    finish(true);
}

void CustomerListFilter::reset() {
    for (TextEditingController *f : m_fields)
        f->setText(QString());
    m_state->reset();
    finish(true);
}

void CustomerListFilter::finish(bool applied) {
    m_state->close();
    closeDialog(this, applied ? QVariant(true) : QVariant());
}

QCoro::Task<bool> showCustomerListFilter(std::shared_ptr<CustomerListDrawerData> record, QString spKey) {
    return showListFilterPanel(new CustomerListFilter(std::move(record), std::move(spKey)));
}

#include "moc_customer_list_filter.cpp"
