#include "pages/base/goods/goods_list_filter.h"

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
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

GoodsListFilter::GoodsListFilter(std::shared_ptr<GoodsListDrawerData> record, QString spKey, QWidget *parent)
    : ListFilterPanel(parent), m_state(new GoodsListFilterState(std::move(record), std::move(spKey), this)) {
    layFrame({[this] { finish(false); }, [this] { reset(); }, [this] { remember(); }, [this] { query(); }});
    // Nothing can be applied before the controls hold the record.
    for (QWidget *b : applyButtons())
        b->setEnabled(false);
    connect(m_state, &GoodsListFilterState::filled, this, [this] {
        for (QWidget *b : applyButtons())
            b->setEnabled(true);
        rebuild();
    });
    m_state->initFilter();
}

GoodsListFilter::~GoodsListFilter() { m_state->close(); }

void GoodsListFilter::rebuild() {
    clearListFilterBody(m_frame.bodyLayout);
    m_ranges.clear();
    GoodsListFilterValues &v = m_state->values;
    const auto range = [this](const QString &name, QString *min, QString *max) {
        auto *lo = new TextEditingController(*min, this);
        auto *hi = new TextEditingController(*max, this);
        connect(lo, &TextEditingController::textChanged, this, [min](const QString &t) { *min = t; });
        connect(hi, &TextEditingController::textChanged, this, [max](const QString &t) { *max = t; });
        m_ranges.append(qMakePair(lo, hi));
        auto *title = new QLabel(name);
        title->setTextFormat(Qt::PlainText); // a price level's name is the firm's text
        auto *editor = new ScopeEditor(title, lo, hi);
        lo->setParent(editor); // they go with their editor at the next rebuild
        hi->setParent(editor);
        m_frame.bodyLayout->addWidget(editor);
    };
    for (GoodsFilterPriceRow &row : v.priceRows)
        range(row.name, &row.min, &row.max);
    range(tt(QStringLiteral("库存")), &v.minStock, &v.maxStock);

    const auto choices = [this](const QString &title, const QStringList &names, int *value, const char *name) {
        m_frame.bodyLayout->addWidget(listFilterSection(title));
        auto *row = new QWidget;
        row->setObjectName(QString::fromLatin1(name));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < names.size(); ++i) {
            SelectButtonParams p;
            p.caption = tt(names[i]);
            p.selected = *value == i;
            p.onPressed = [this, value, i] {
                *value = i;
                rebuild();
            };
            h->addWidget(selectButton(p));
        }
        m_frame.bodyLayout->addWidget(row);
    };
    choices(tt(QStringLiteral("状态")), GoodsListFilterState::statusNames, &v.status, "statusChoices");
    choices(tt(QStringLiteral("上架商城")), GoodsListFilterState::shelfNames, &v.onShelves, "shelfChoices");

    for (qsizetype g = 0; g < v.attrGroups.size(); ++g) {
        const AttrPackageData &group = v.attrGroups[g];
        m_frame.bodyLayout->addWidget(listFilterSection(group.typeName.value_or(QString())));
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("attrGroup"));
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(0, 0, 0, 0);
        for (qsizetype i = 0; i < group.attrList.size(); ++i) {
            SelectButtonParams p;
            p.caption = group.attrList[i].name.value_or(QString());
            p.selected = group.attrList[i].select;
            p.onPressed = [this, g, i] {
                m_state->toggleAttr(g, i);
                rebuild();
            };
            grid->addWidget(selectButton(p), int(i / 3), int(i % 3));
        }
        m_frame.bodyLayout->addWidget(box);
    }

    m_frame.bodyLayout->addWidget(listFilterSection(tt(QStringLiteral("创建时间"))));
    auto *dates = new QWidget;
    auto *dh = new QHBoxLayout(dates);
    dh->setContentsMargins(0, 0, 0, 0);
    DateSelectorParams from;
    from.date = v.begDate;
    from.onChanged = [this](const QDateTime &d) { m_state->values.begDate = d; };
    DateSelectorParams to;
    to.date = v.endDate;
    to.onChanged = [this](const QDateTime &d) { m_state->values.endDate = d; };
    auto *fromSel = new DateSelector(from);
    fromSel->setObjectName(QStringLiteral("begDate"));
    auto *toSel = new DateSelector(to);
    toSel->setObjectName(QStringLiteral("endDate"));
    dh->addWidget(fromSel, 1);
    dh->addWidget(new QLabel(QStringLiteral("~")));
    dh->addWidget(toSel, 1);
    m_frame.bodyLayout->addWidget(dates);
    m_frame.bodyLayout->addStretch();
}

void GoodsListFilter::query() {
    if (m_state->doFilter())
        finish(true);
}

void GoodsListFilter::remember() {
    if (m_state->remember())
        finish(true);
}

void GoodsListFilter::reset() {
    if (m_state->reset())
        finish(true);
}

void GoodsListFilter::finish(bool applied) {
    m_state->close();
    closeDialog(this, applied ? QVariant(true) : QVariant());
}

QCoro::Task<bool> showGoodsListFilter(std::shared_ptr<GoodsListDrawerData> record, QString spKey) {
    return showListFilterPanel(new GoodsListFilter(std::move(record), std::move(spKey)));
}

#include "moc_goods_list_filter.cpp"
