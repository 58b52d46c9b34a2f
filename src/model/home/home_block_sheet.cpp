#include "model/home/home_block_sheet.h"

#include "model/config/firm.h"
#include "util/language.h"
#include "util/toast.h"

#include <algorithm>

HomeBlockSheet::HomeBlockSheet(const QList<BlockData> &all, bool lockFixed) : m_rows(all), m_lockFixed(lockFixed) {
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const BlockData &a, const BlockData &b) { return a.index < b.index; });
}

std::optional<QString> HomeBlockSheet::toggle(int row) {
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    BlockData &b = m_rows[row];
    if (chosen(b)) {
        if (m_lockFixed && fixedBlock(b))
            return tt(QStringLiteral("此组件不能取消"));
        b.sortId.reset();
    } else {
        b.sortId = 0;
    }
    return std::nullopt;
}

void HomeBlockSheet::move(int from, int to) {
    if (from == to || from < 0 || from >= m_rows.size())
        return;
    if (from < to)
        --to;
    to = std::clamp(to, 0, int(m_rows.size()) - 1);
    m_rows.move(from, to);
}

QList<BlockData> HomeBlockSheet::confirm() {
    QList<BlockData> out;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!chosen(m_rows[i]))
            continue;
        m_rows[i].sortId = i;
        out << m_rows[i];
    }
    return out;
}

QList<BlockData> HomeBlockSheet::chosenBlocks(const QList<BlockData> &all) {
    QList<BlockData> out;
    for (const BlockData &b : all)
        if (chosen(b))
            out << b;
    std::stable_sort(out.begin(), out.end(), [](const BlockData &a, const BlockData &b) { return *a.sortId < *b.sortId; });
    return out;
}

QCoro::Task<bool> HomeBlockSheet::saveChoice(QList<BlockData> chosen) {
    if (chosen.size() > maxBlocks) {
        Toast::show(tt(QStringLiteral("首页最多设置10个栏目")));
        co_return false;
    }
    QList<qint64> ids;
    for (const BlockData &b : std::as_const(chosen))
        ids << b.id.value_or(0);
    co_await Firm::saveBlockList(ids);
    co_return true;
}
