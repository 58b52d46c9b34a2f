#include "pages/mall/promote/promote_rows.h"

#include "nav/form_routes.h"
#include "pages/mall/multi_select_goods_page.h"
#include "pages/mall/promote/promote_goods_page.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/editor/time_picker.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/tovana/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

bool PromoteRows::refused(const std::optional<QString> &problem) {
    if (problem)
        Toast::show(*problem);
    return problem.has_value();
}

QWidget *PromoteRows::field(const QString &label, const QString &value, std::function<void(const QString &)> onChanged,
                            const QString &objectName, std::optional<int> decimals, int maxLength,
                            std::optional<QString> hint, double labelWidth, bool sign) {
    ItemEditorParams p;
    p.label = new QLabel(label);
    p.labelWidth = labelWidth;
    p.iniValue = value;
    p.maxLength = maxLength;
    p.maxLines = 1;
    p.hintText = hint;
    if (decimals) {
        p.keyboardType = TextInputType::numberWithOptions(sign, *decimals > 0);
        p.decimalPlaces = *decimals;
        if (*decimals <= 0)
            p.inputFormatters = QList<TextInputFormatter>{PromoteRows::wholeDigits};
    }
    p.onChanged = std::move(onChanged);
    auto *row = new ItemEditor(p);
    row->setObjectName(objectName);
    return row;
}

QString PromoteRows::wholeDigits(const QString &, const QString &text) {
    qsizetype n = 0;
    while (n < text.size() && text[n] >= u'0' && text[n] <= u'9')
        ++n;
    return text.left(n);
}

QWidget *PromoteRows::period(const QString &label, const std::optional<QDateTime> &begin,
                             const std::optional<QDateTime> &end,
                             std::function<void(std::optional<QDateTime>, std::optional<QDateTime>)> onPicked,
                             std::function<void()> onClear) {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("period"));
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(10, 5, 10, 5);
    auto *title = new QLabel(label);
    title->setFixedWidth(80);
    l->addWidget(title);
    TwoDateSelectorParams p;
    p.start = begin;
    p.end = end;
    p.onChanged = std::move(onPicked);
    p.onClear = std::move(onClear);
    l->addWidget(new TwoDateSelector(p), 1);
    return row;
}

QWidget *PromoteRows::choice(const QString &label, const QString &value, const QStringList &options,
                             const QString &objectName, std::function<void(int)> onSelected) {
    ClickSelectItemParams p;
    p.label = label;
    p.value = value;
    for (const QString &o : options)
        p.options << std::optional<QString>(o);
    p.onSelected = std::move(onSelected);
    auto *row = new ClickSelectItem(p);
    row->setObjectName(objectName);
    return row;
}

QWidget *PromoteRows::status(const QString &label, bool on, std::function<void(bool)> onChanged) {
    StatusBarParams sp;
    sp.title = new QLabel(label);
    sp.stateTexts = QStringList{tt("停用"), tt("启用")};
    sp.value = on;
    sp.onChanged = std::move(onChanged);
    auto *bar = new StatusBar(sp);
    bar->setObjectName(QStringLiteral("status"));
    return bar;
}

QCoro::Task<std::optional<QStringList>> PromoteRows::pickDays(int position, QList<int> marked) {
    const QList<PromoteRepeat::Day> days = PromoteRepeat::days(position);
    std::function<int(const QList<PromoteRepeat::Day> &, const PromoteRepeat::Day &)> indexOf =
        [](const QList<PromoteRepeat::Day> &list, const PromoteRepeat::Day &d) {
            for (int i = 0; i < list.size(); ++i)
                if (list[i].value == d.value)
                    return i;
            return -1;
        };
    std::function<QWidget *(const PromoteRepeat::Day &, int, bool, std::function<void()>)> cell =
        [](const PromoteRepeat::Day &d, int, bool checked, std::function<void()>) -> QWidget * {
        auto *label = new QLabel(d.label);
        label->setAlignment(Qt::AlignCenter);
        if (checked)
            label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        return label;
    };
    QList<PromoteRepeat::Day> selected;
    for (int i : marked)
        if (i >= 0 && i < days.size())
            selected << days[i];
    SheetStyle style;
    style.multiSelect = true;
    style.columns = position == 1 ? 4 : 7;
    style.itemHeight = 40;
    style.title = PromoteRepeat::types().value(position);
    DataListSheetOptions<PromoteRepeat::Day> o;
    o.dataList = days;
    o.width = 420;
    const auto chosen = co_await showDataListSheet<PromoteRepeat::Day>(indexOf, selected, cell, style, o);
    if (!chosen)
        co_return std::nullopt;
    QStringList values;
    for (const PromoteRepeat::Day &d : *chosen)
        values << d.value;
    co_return values;
}

QCoro::Task<std::optional<std::pair<QTime, QTime>>> PromoteRows::pickWindow(QTime start, QTime end) {
    const auto range = co_await selectTimeRange(start, end);
    if (!range)
        co_return std::nullopt;
    co_return std::make_pair(range->start, range->end);
}

namespace promoterows {
std::optional<QList<qint64>> idsOf(const QVariant &v) {
    if (!v.isValid() || !v.canConvert<QVariantList>())
        return std::nullopt;
    QList<qint64> ids;
    for (const QVariant &x : v.toList())
        ids << x.toLongLong();
    return ids;
}
} // namespace promoterows

QCoro::Task<std::optional<QList<qint64>>> PromoteRows::pickPromoteGoods(QList<qint64> ids, int kind) {
    const QVariant r = co_await Routes::inst().to(new PromoteGoodsPage(std::move(ids), kind));
    co_return promoterows::idsOf(r);
}

QCoro::Task<std::optional<QList<qint64>>> PromoteRows::pickGoods() {
    const QVariant r = co_await Routes::inst().to(new MultiSelectGoodsPage());
    co_return promoterows::idsOf(r);
}

QWidget *PromoteRows::card(QWidget *fields) {
    CardContainerParams cp;
    cp.crossAxisAlignment = CrossAxisAlignment::stretch;
    return new CardContainer({fields}, cp);
}

QVBoxLayout *PromoteRows::column(QWidget *fields, const QList<QWidget *> &rows) {
    auto *col = new QVBoxLayout(fields);
    col->setContentsMargins(0, 0, 0, 0);
    for (QWidget *row : rows)
        col->addWidget(row);
    return col;
}
