#include "model/goods/unit_edit_state.h"

#include "model/goods/unit_model.h"
#include "util/decimal.h"
#include "util/num_util.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"

#include <QSet>

UnitUsageChecks UnitUsageChecks::service() {
    return UnitUsageChecks{[](qint64 id) { return UnitModel::goodsUseUnit(id); },
                           [](qint64 id) { return UnitModel::goodsUseSpec(id); }};
}

UnitEditState::UnitEditState(InfoAction action, const UnitData &given) : m_action(action), m_given(given) {
    rows = {UnitSpecRow{}, UnitSpecRow{}};
    m_defaultSpecId = given.defaultSpecId;
    if (action == InfoAction::ADD) {
        m_unit.id = 0;
        m_unit.name = QString();
        m_unit.unitType = 0;
        UnitDataSpecList blank;
        blank.id = 0;
        m_unit.specList = {blank, blank};
        m_given = UnitData{};
        return;
    }
    m_unit = given;
    m_storedKind = given.unitType.value_or(0);
    name = given.name.value_or(QString());
    if (!given.specList.isEmpty()) {
        m_storedId = given.id;
        dualName = given.dualName.value_or(QString());
        rows.clear();
        for (const UnitDataSpecList &s : given.specList)
            rows.append(UnitSpecRow{s.id, s.name, rateText(s.unitRate)});
    }
}

// In the firm's notation, which the rate field's filter and readRate take.
QString UnitEditState::rateText(double rate) { return TypedNumber::editText(rate, -1); }

double UnitEditState::readRate(const QString &text) {
    const Decimal d = TypedNumber::parse(text, false);
    return d.isValid() ? d.toDouble() : 0;
}

void UnitEditState::setName(const QString &text) {
    name = text;
    const qint64 k = kind();
    if ((k == 0 || k == 3) && !rows.isEmpty()) {
        rows[0].name = text;
        rows[0].rate = QStringLiteral("1");
    }
}

void UnitEditState::chooseKind(qint64 k) {
    if (k == kind())
        return;
    m_unit.unitType = k;
    if (k == 3 && !rows.isEmpty()) {
        rows[0].name = name;
        rows[0].rate = QStringLiteral("1");
    }
}

bool UnitEditState::removeSpecRow(int index) {
    if (rows.size() <= 1 || index < 0 || index >= rows.size())
        return false;
    rows.removeAt(index);
    return true;
}

void UnitEditState::moveRow(int from, int to) {
    if (from < 0 || from >= rows.size() || to < 0 || to >= rows.size() || from == to)
        return;
    rows.move(from, to);
}

bool UnitEditState::movePackageRow(int from, int to) {
    if (from == 0 || to == 0)
        return false;
    moveRow(from, to);
    return true;
}

bool UnitEditState::isDefaultSpecRow(int index) const {
    return index >= 0 && index < rows.size() && rows[index].id && m_defaultSpecId && *rows[index].id == *m_defaultSpecId;
}

namespace {
QString unitDuplicateNamesText(const QString &name) { return ttArgs(QStringLiteral("%s出现了重名，无法保存"), {name}); }

UnitDataSpecList unitSaveLine(std::optional<qint64> id, const QString &name, double rate) {
    UnitDataSpecList s;
    s.id = id;
    s.name = name;
    s.unitRate = rate;
    return s;
}
} // namespace

std::optional<UnitSaveLines> UnitEditState::buildLines() {
    if (name.isEmpty()) {
        Toast::show(tt(QStringLiteral("基本单位不能为空！")));
        return std::nullopt;
    }
    const qint64 k = kind();
    if (k == 3) {
        int ones = 0;
        int firstOne = -1;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].name.trimmed().isEmpty()) {
                Toast::show(tt(QStringLiteral("规格名称不能为空！")));
                return std::nullopt;
            }
        }
        for (int i = 0; i < rows.size(); ++i) {
            const double rate = readRate(rows[i].rate);
            if (rate <= 0) {
                Toast::show(tt(QStringLiteral("换算倍数不能为空！")));
                return std::nullopt;
            }
            if (rate == 1) {
                ++ones;
                if (firstOne < 0)
                    firstOne = i;
            }
        }
        if (ones != 1) {
            Toast::show(tt(QStringLiteral("多包装必须有且只有一个规格换算比为1")));
            return std::nullopt;
        }
        rows.move(firstOne, 0);
    }
    UnitSaveLines out;
    const std::optional<qint64> firstSpecId =
        m_unit.specList.isEmpty() ? std::optional<qint64>(0) : m_unit.specList.first().id;
    switch (k) {
    case 0:
        if (rows.isEmpty() || rows[0].name.isEmpty()) {
            Toast::show(tt(QStringLiteral("规格名称不能为空！")));
            return std::nullopt;
        }
        out.lines = {unitSaveLine(firstSpecId, rows[0].name, 1)};
        break;
    case 1:
        if (dualName.isEmpty()) {
            Toast::show(tt(QStringLiteral("副单位不能为空！")));
            return std::nullopt;
        }
        out.lines = {unitSaveLine(firstSpecId, name, 1)};
        out.dualName = dualName;
        break;
    default:
        rows.removeIf([](const UnitSpecRow &r) { return r.name.trimmed().isEmpty(); });
        for (int i = 0; i < rows.size(); ++i) {
            UnitDataSpecList s = unitSaveLine(rows[i].id, rows[i].name, k == 3 ? readRate(rows[i].rate) : 1);
            s.sortId = i + 1;
            out.lines << s;
        }
        break;
    }
    return out;
}

QCoro::Task<std::optional<UnitData>> UnitEditState::save(UnitUsageChecks checks) {
    std::optional<UnitSaveLines> built = buildLines();
    if (!built)
        co_return std::nullopt;
    const bool edit = m_action == InfoAction::EDIT;
    const qint64 unitId = m_unit.id.value_or(0);
    if (edit && unitId != 0 && kind() < m_storedKind) {
        // No answer is no licence: the user hears the failure and saves again.
        const std::optional<GoodsUseUnitData> use = co_await checks.unitUse(unitId);
        if (!use)
            co_return std::nullopt;
        if (use->count.value_or(0) > 0) {
            ConfirmRequest ask;
            ask.content = ttArgs(QStringLiteral("有【%s】等【%s】个货品引用了此单位，修改单位类型，可能导致货品的规格及价格信息丢失，确认继续吗？"),
                                 {use->names.value_or(QString()), QString::number(*use->count)});
            ask.alignStart = true;
            if (!co_await DialogHooks::showConfirm(ask))
                co_return std::nullopt;
        }
    }
    QSet<QString> seen;
    for (const UnitDataSpecList &l : built->lines) {
        if (seen.contains(l.name)) {
            TipsRequest tips;
            tips.content = unitDuplicateNamesText(l.name);
            co_await DialogHooks::showTips(tips);
            co_return std::nullopt;
        }
        seen.insert(l.name);
    }
    if (edit) {
        for (const UnitDataSpecList &l : built->lines) {
            if (!l.id || *l.id == 0)
                continue;
            const auto stored = std::find_if(m_given.specList.cbegin(), m_given.specList.cend(),
                                             [&l](const UnitDataSpecList &s) { return s.id == l.id; });
            if (stored == m_given.specList.cend() || (stored->name == l.name && stored->unitRate == l.unitRate))
                continue;
            const std::optional<GoodsUseUnitData> use = co_await checks.specUse(*l.id);
            if (!use)
                co_return std::nullopt;
            if (use->count.value_or(0) > 0) {
                ConfirmRequest ask;
                ask.content = ttArgs(QStringLiteral("有【%s】等【%s】个货品引用了【%s】，是否将这些货品的【规格名称】或【换算比】比都进行修改？"),
                                     {use->names.value_or(QString()), QString::number(*use->count), stored->name, l.name});
                ask.confirm = tt(QStringLiteral("是"));
                ask.cancel = tt(QStringLiteral("否"));
                ask.defOk = false; // Enter changes no goods
                if (co_await DialogHooks::showConfirm(ask))
                    built->updateGoodsSpecIds << *l.id;
            }
        }
    }
    co_return co_await UnitModel::saveUnit(m_action, m_storedId, name, built->dualName, built->lines, kind(),
                                           built->updateGoodsSpecIds);
}
