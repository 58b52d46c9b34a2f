#include "model/goods/combo_goods_rules.h"

#include "network/dio_utils.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"

#include <QTimer>
#include <algorithm>

namespace combogoods {

namespace {
bool cgrSameLine(const ComboGoodsDetailData &line, const GoodsListData &row) {
    return line.id == row.id && line.specId == row.specId && line.colorId == row.colorId && line.sizeId == row.sizeId;
}
} // namespace

bool startsGoods(const QList<ComboGoodsDetailData> &lines, qsizetype i) {
    if (i <= 0 || i >= lines.size())
        return i == 0 && !lines.isEmpty();
    return lines[i].id != lines[i - 1].id;
}

int goodsCount(const QList<ComboGoodsDetailData> &lines) {
    int n = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        n += startsGoods(lines, i) ? 1 : 0;
    return n;
}

Decimal totalQty(const QList<ComboGoodsDetailData> &lines) {
    Decimal sum;
    for (const ComboGoodsDetailData &l : lines) {
        const Decimal qty = Decimal::fromDouble(l.qty);
        const Decimal rate = Decimal::fromDouble(l.unitRate);
        if (qty.isValid() && rate.isValid())
            sum += qty * rate;
    }
    return sum;
}

QString totalQtyText(const QList<ComboGoodsDetailData> &lines) {
    Decimal sum = totalQty(lines);
    if (const auto places = firmFormat().decimalQty)
        sum = sum.rounded(*places);
    return roundToQty(sum.toDouble());
}

QString summaryText(const QList<ComboGoodsDetailData> &lines) {
    return ttArgs(QStringLiteral("已选择 ┋%s┋ 款货品，数量：┋%s┋"), {QString::number(goodsCount(lines)), totalQtyText(lines)});
}

QString skuText(const QString &spec, const QString &color, const QString &size, double unitRate) {
    QString out = spec;
    if (!color.isEmpty())
        out += QLatin1Char('/') + color;
    if (!size.isEmpty())
        out += QLatin1Char('/') + size;
    out += QLatin1Char(' ');
    if (unitRate != 1)
        out += QLatin1Char('(') + numToStr(unitRate) + QStringLiteral(":1)");
    return out;
}

SaveGuard checkSave(const QList<ComboGoodsDetailData> &lines) {
    if (lines.isEmpty())
        return SaveGuard::empty;
    if (lines.size() > kMaxLines)
        return SaveGuard::tooMany;
    return SaveGuard::ok;
}

QString guardText(SaveGuard guard) {
    switch (guard) {
    case SaveGuard::ok: return QString();
    case SaveGuard::empty: return tt(QStringLiteral("套件明细不能为空"));
    case SaveGuard::tooMany: return tt(QStringLiteral("套件最多50条明细"));
    }
    return QString();
}

Json saveBody(std::optional<qint64> id, const QString &name, const QString &code, const QString &comment,
              qint64 status, const QString &photo, const QList<ComboGoodsDetailData> &lines) {
    const auto optId = [](const std::optional<qint64> &v) { return v ? Json(*v) : Json(nullptr); };
    Json detail = Json::array();
    for (const ComboGoodsDetailData &l : lines) {
        Json line = Json::object();
        line["code"] = l.code.toStdString();
        line["color_id"] = optId(l.colorId);
        line["color_name"] = l.colorName.toStdString();
        line["id"] = optId(l.id);
        line["name"] = l.name.toStdString();
        line["qty"] = l.qty;
        line["size_id"] = optId(l.sizeId);
        line["size_name"] = l.sizeName.toStdString();
        line["spec_id"] = optId(l.specId);
        line["spec_name"] = l.specName.toStdString();
        line["unit_rate"] = l.unitRate;
        line["type"] = l.type;
        detail.push_back(std::move(line));
    }
    Json body = Json::object();
    body["id"] = optId(id);
    body["name"] = name.toStdString();
    body["code"] = code.toStdString();
    body["comment"] = comment.toStdString();
    body["status"] = status;
    body["photo"] = photo.toStdString();
    body["detail"] = std::move(detail);
    return body;
}

GoodsComboData withMemberNames(GoodsComboData combo, const QList<ComboGoodsDetailData> &lines) {
    QStringList names;
    for (const ComboGoodsDetailData &l : lines)
        names << l.name;
    combo.comboNames = names.join(QLatin1Char(','));
    combo.comboCount = lines.size();
    return combo;
}

QCoro::Task<std::optional<GoodsComboData>> saveCombo(Json body, QList<ComboGoodsDetailData> lines) {
    std::optional<GoodsComboData> saved;
    bool answered = false;
    SuccessCallback<GoodsComboEntity> onSuccess = [&](const GoodsComboEntity &e, std::optional<qint64>) {
        answered = true;
        if (e.data && !e.data->isEmpty())
            saved = e.data->first();
    };
    co_await DioUtils::requestNetwork<GoodsComboEntity>(Method::POST, QStringLiteral("base/goods/combo/info"),
                                                        std::nullopt, body, onSuccess);
    // An accepted save without a record still stored the combo: give back what was sent.
    if (answered && !saved) {
        GoodsComboData sent;
        if (body.contains("id") && body["id"].is_number_integer())
            sent.id = body["id"].get<qint64>();
        sent.name = QString::fromStdString(body.value("name", std::string()));
        sent.code = QString::fromStdString(body.value("code", std::string()));
        saved = sent;
    }
    if (!saved)
        co_return std::nullopt;
    co_return withMemberNames(*saved, lines);
}

QList<GoodsListData> toPickerRows(const QList<ComboGoodsDetailData> &lines) {
    QList<GoodsListData> out;
    for (const ComboGoodsDetailData &l : lines)
        if (const auto map = ComboGoodsDetailDataToJson(l))
            if (auto row = GoodsListDataFromJson(*map))
                out << *row;
    return out;
}

QList<ComboGoodsDetailData> mergePicked(const QList<ComboGoodsDetailData> &old, const QList<GoodsListData> &picked) {
    QList<ComboGoodsDetailData> out;
    for (const GoodsListData &row : picked) {
        const auto it = std::find_if(old.begin(), old.end(),
                                     [&row](const ComboGoodsDetailData &l) { return cgrSameLine(l, row); });
        if (it != old.end()) {
            ComboGoodsDetailData line = *it;
            line.qty = row.qty;
            out << line;
            continue;
        }
        ComboGoodsDetailData line;
        line.id = row.id;
        line.name = row.name;
        line.code = row.code;
        line.qty = row.qty;
        line.specId = row.specId;
        line.specName = row.specName;
        line.colorId = row.colorId;
        line.colorName = row.colorName;
        line.sizeId = row.sizeId;
        line.sizeName = row.sizeName;
        line.unitRate = row.unitRate;
        line.type = 0;
        out << line;
    }
    return out;
}

bool sameSku(const GoodsListData &a, const GoodsListData &b) {
    return a.id == b.id && a.specId == b.specId && a.colorId == b.colorId && a.sizeId == b.sizeId;
}

qsizetype findEntry(const QList<GoodsListData> &selection, const GoodsListData &row) {
    for (qsizetype i = 0; i < selection.size(); ++i)
        if (sameSku(selection[i], row))
            return i;
    return -1;
}

double minusOne(double qty) { return std::max(0.0, qty - 1); }

double changeQty(QList<GoodsListData> &selection, const GoodsListData &row, std::optional<double> set, int delta) {
    const auto step = [&](double q) {
        if (set)
            return std::max(0.0, *set);
        return delta < 0 ? minusOne(q) : q + delta;
    };
    const qsizetype i = findEntry(selection, row);
    if (i >= 0) {
        selection[i].qty = step(selection[i].qty);
        return selection[i].qty;
    }
    GoodsListData added = row;
    added.qty = step(row.qty);
    selection << added;
    return added.qty;
}

double shownQty(const QList<GoodsListData> &selection, const GoodsListData &row) {
    const qsizetype i = findEntry(selection, row);
    return i >= 0 ? selection[i].qty : 0;
}

SearchPause::SearchPause(std::function<void(const QString &)> reload, Scheduler scheduler, QObject *parent)
    : QObject(parent), m_reload(std::move(reload)), m_schedule(std::move(scheduler)) {
    if (!m_schedule)
        m_schedule = [this](int ms, std::function<void()> check) { QTimer::singleShot(ms, this, std::move(check)); };
}

void SearchPause::textChanged(const QString &text) {
    const ScreenWork::Ticket self = m_work.latest(slot::search);
    m_schedule(kSearchPauseMs, [this, self, text] {
        if (self)
            check(text);
    });
    if (text.isEmpty()) {
        m_query.clear();
        m_reload(m_query);
    }
}

void SearchPause::clear() {
    m_query.clear();
    m_reload(m_query);
}

void SearchPause::check(const QString &text) {
    if (!text.isEmpty() && text != m_query) {
        m_query = text;
        m_reload(m_query);
    }
}

} // namespace combogoods

#include "moc_combo_goods_rules.cpp"
