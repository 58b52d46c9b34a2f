#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"

#include "util/currency.h"
#include "util/pub_function.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QFontMetricsF>
#include <algorithm>
#include <QPainter>

namespace {

// Kinds whose type writes numbers itself; the others get the firm's amount decimals.
bool writesNumbers(LatticeColumnKind k) {
    return k == LatticeColumnKind::integer || k == LatticeColumnKind::real || k == LatticeColumnKind::calc ||
           k == LatticeColumnKind::custom;
}

} // namespace

LatticeSumFooter::LatticeSumFooter(LatticeGridStateManager &stateManager) : m_state(stateManager) {}

Decimal LatticeSumFooter::amountOf(const QVariant &value) {
    using namespace LatticeValue;
    if (isNone(value) || isMasked(value))
        return {};
    if (isInteger(value))
        return Decimal(value.toLongLong());
    if (isReal(value)) {
        const Decimal d = Decimal::fromDouble(value.toDouble());
        return d.isValid() ? d : Decimal();
    }
    const QString t = text(value).trimmed();
    if (t.isEmpty())
        return {};
    // The plain form first (the service's numbers), then the firm's own notation.
    const Decimal plain = Decimal::parse(t);
    if (plain.isValid())
        return plain;
    if (const auto d = Currency::format().parse(t)) {
        const Decimal r = Decimal::fromDouble(*d);
        return r.isValid() ? r : Decimal();
    }
    return {};
}

Decimal LatticeSumFooter::roundDecimal(const Decimal &value, int decimals) {
    if (!value.isValid() || value.scale() <= decimals)
        return value;
    const QString s = value.toString(); // plain notation, no exponent
    const bool negative = s.startsWith(u'-');
    const QString digits = negative ? s.mid(1) : s;
    const qsizetype point = digits.indexOf(u'.');
    const QString kept = digits.left(point + 1 + decimals);
    Decimal r = Decimal::parse(kept.endsWith(u'.') ? kept.chopped(1) : kept);
    if (digits.at(point + 1 + decimals) >= u'5')
        r += decimals == 0 ? Decimal(1) : Decimal::parse(QStringLiteral("1e-%1").arg(decimals));
    return negative ? -r : r;
}

Decimal LatticeSumFooter::sumOfRows(const LatticeGridStateManager &s, const LatticeColumn &column, int from) {
    Decimal sum;
    if (column.hideCost)
        return sum; // figures the user may not see add up to nothing shown
    const auto &rows = s.refRows();
    for (int i = std::max(0, from), n = rows.length(); i < n; ++i) {
        const LatticeCell *cell = rows[i]->cell(column.field);
        if (!cell)
            continue;
        sum += amountOf(column.formatter ? column.formatter(*cell) : cell->value());
    }
    return sum;
}

double LatticeSumFooter::computeTotal(const LatticeColumn &column, bool appended) {
    const auto &callback = m_state.callbacks().onColumnTotalCallback;
    if (column.hideCost || (callback && !column.isCalculated())) {
        m_sums.remove(column.key);
        return column.hideCost ? 0 : callback(column);
    }
    // After rows were only appended, the sum of the rows summed before stands: only the new
    // rows are read, so a long scroll costs one pass over its rows, not one per page.
    const auto kept = m_sums.constFind(column.key);
    const bool add = appended && kept != m_sums.constEnd();
    Decimal sum = add ? kept.value() + sumOfRows(m_state, column, m_summedRows) : sumOfRows(m_state, column);
    m_sums.insert(column.key, sum);
    if (column.isCalculated())
        sum = roundDecimal(sum, column.type->decimalLen());
    return sum.toDouble();
}

void LatticeSumFooter::updateState() {
    std::vector<LatticeColumnPtr> columns;
    for (int i : m_state.columnIndexesByShowFrozen())
        columns.push_back(m_state.refColumns()[i]);
    m_columns = std::move(columns);
    if (!m_state.configuration().showSumFooter)
        return;
    QList<LatticeKey> totalColumns;
    for (const auto &c : m_columns)
        if (c->showTotal)
            totalColumns << c->key;
    const quint64 writes = m_state.rowValueWrites();
    const bool sameInputs = m_computed && m_valueWrites == writes && m_totalColumns == totalColumns;
    const bool moved = !sameInputs || m_rowsVersion != m_state.rowsVersion();
    const bool appended = sameInputs && moved && m_state.rowsOnlyAppendedSince(m_rowsVersion) &&
                          m_summedRows <= m_state.refRows().length();
    const bool formTotals = bool(m_state.callbacks().onColumnTotalCallback);
    if (!moved && !formTotals)
        return;
    m_computed = true;
    m_rowsVersion = m_state.rowsVersion();
    m_valueWrites = writes;
    m_totalColumns = totalColumns;
    if (moved && !appended)
        m_sums.clear();
    for (const auto &c : m_columns) {
        if (!c->showTotal)
            continue;
        // The form's own figures are asked for each time (they are the form's, not the rows');
        // sums of rows are taken again only when something they read moved.
        if (!moved && (!formTotals || c->isCalculated()))
            continue;
        const double t = computeTotal(*c, appended);
        m_totals.insert(c->key, t);
        c->total = t;
    }
    if (moved)
        m_summedRows = m_state.refRows().length();
}

QString LatticeSumFooter::totalText(const LatticeColumn &column) const { return textOfTotal(column, total(column)); }

QString LatticeSumFooter::textOfTotal(const LatticeColumn &column, double t) {
    if (column.hideCost)
        return QString(LatticeValue::kMask);
    if (writesNumbers(column.type->kind()))
        return column.type->applyFormat(QVariant(t));
    const int len = column.type->decimalLen();
    if (len > 0) {
        NumToStrOptions o;
        o.len = len;
        return numToStr(NumValue(t), o);
    }
    return roundToTotal(NumValue(t));
}

double LatticeSumFooter::height() const { return m_state.columnHeight() + m_state.columnFilterHeight(); }

void LatticeSumFooter::paint(QPainter &p, const QRectF &rect, double offset) const {
    const auto &style = m_state.configuration().style;
    p.save();
    p.setClipRect(rect);
    p.translate(rect.left() - offset, rect.top());
    const double h = rect.height();
    double x = 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const LatticeColumn &c = *m_columns[i];
        const QRectF r(x, 0, c.width, h);
        x += c.width;
        if (r.right() < offset || r.left() > offset + rect.width())
            continue;
        // A total cell is always set off from the cell before it.
        const bool nextHasTotal = i + 1 < m_columns.size() && m_columns[i + 1]->showTotal;
        if (c.showTotal || nextHasTotal)
            p.fillRect(QRectF(r.right() - 1, 0, 1, h), style.borderColor);
        if (!c.showTotal)
            continue;
        const QString text = totalText(c);
        const QRectF content = r.adjusted(6, 0, -6, 0);
        if (text.isEmpty() || content.width() <= 0)
            continue;
        const auto &ts = style.cellTextStyle;
        p.setFont(ts.font);
        p.setPen(ts.color);
        const QFontMetricsF fm(ts.font);
        const QString shown =
            fm.horizontalAdvance(text) > content.width() ? fm.elidedText(text, Qt::ElideRight, content.width()) : text;
        p.drawText(content, int(latticeAlignment(c.textAlign) | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    }
    p.restore();
}
