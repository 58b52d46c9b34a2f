#include "standin_store.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace standin {

namespace {
const QSet<QString> kReserved = {QStringLiteral("page"),     QStringLiteral("page_size"), QStringLiteral("timestamp"),
                                 QStringLiteral("sign"),     QStringLiteral("q"),         QStringLiteral("asc"),
                                 QStringLiteral("desc"),     QStringLiteral("id_list"),   QStringLiteral("language"),
                                 QStringLiteral("device")};

std::string key(const QString &s) { return s.toStdString(); }

bool isIdSet(const Json &v) {
    if (v.is_null())
        return false;
    if (v.is_number())
        return v.get<double>() != 0;
    if (v.is_string())
        return !v.get_ref<const std::string &>().empty() && v.get_ref<const std::string &>() != "0";
    return true;
}
} // namespace

QString Store::text(const Json &v) {
    switch (v.type()) {
    case Json::value_t::string:
        return QString::fromStdString(v.get<std::string>());
    case Json::value_t::number_integer:
        return QString::number(v.get<qint64>());
    case Json::value_t::number_unsigned:
        return QString::number(v.get<quint64>());
    case Json::value_t::number_float: {
        const double d = v.get<double>();
        if (std::floor(d) == d && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case Json::value_t::boolean:
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::null:
        return QString();
    default:
        return QString::fromStdString(v.dump());
    }
}

Collection &Store::collection(const QString &name) { return m_collections[name]; }

Json Store::toJson() const {
    Json out = Json::object();
    QStringList names = m_collections.keys();
    names.sort();
    for (const QString &name : std::as_const(names)) {
        const Collection &c = m_collections[name];
        Json rows = Json::array();
        for (const Json &r : c.rows)
            rows.push_back(r);
        out[key(name)] = Json{{"idKey", key(c.idKey)}, {"nextId", c.nextId}, {"rows", std::move(rows)}};
    }
    return out;
}

void Store::fromJson(const Json &saved) {
    if (!saved.is_object())
        return;
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        const Json &c = it.value();
        if (!c.is_object() || !c.contains("rows") || !c["rows"].is_array())
            continue;
        Collection fresh;
        fresh.idKey = QString::fromStdString(c.value("idKey", std::string("id")));
        fresh.nextId = c.value("nextId", qint64(1));
        for (const Json &r : c["rows"])
            fresh.rows.append(r);
        m_collections.insert(QString::fromStdString(it.key()), std::move(fresh));
    }
}

void Store::seed(const QString &name, const QList<Json> &rows, const QString &idKey) {
    Collection &c = collection(name);
    c.idKey = idKey;
    // A record seeded again by a later fixture (the demo firm over the base one) takes the
    // place of the earlier one instead of answering twice.
    const qsizetype before = c.rows.size();
    for (const auto &r : rows) {
        if (!r.is_object())
            continue;
        auto it = r.find(key(idKey));
        qsizetype same = -1;
        for (qsizetype i = 0; same < 0 && i < before && it != r.end() && isIdSet(*it); ++i) {
            const auto o = c.rows[i].find(key(idKey));
            if (o != c.rows[i].end() && text(*o) == text(*it))
                same = i;
        }
        if (same >= 0)
            c.rows[same] = r;
        else
            c.rows.append(r);
        if (it != r.end() && it->is_number_integer())
            c.nextId = std::max(c.nextId, it->get<qint64>() + 1);
    }
}

QueryResult Store::select(const QString &name, const QueryItems &query, const QStringList &searchFields) {
    Collection &c = collection(name);
    QList<Json> rows = c.rows;
    auto value = [&query](const char *k) -> std::optional<QString> {
        for (const auto &[qk, qv] : query)
            if (qk == QLatin1String(k))
                return qv;
        return std::nullopt;
    };
    // Field filters: a query key that some row carries, with a non-empty value.
    for (const auto &[qk, qv] : query) {
        if (kReserved.contains(qk) || qv.isEmpty())
            continue;
        const std::string k = key(qk);
        const bool known = std::any_of(c.rows.begin(), c.rows.end(), [&k](const Json &r) { return r.contains(k); });
        if (!known)
            continue;
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const Json &r) {
                                      auto it = r.find(k);
                                      return it == r.end() || text(*it) != qv;
                                  }),
                   rows.end());
    }
    if (auto ids = value("id_list"); ids && !ids->isEmpty()) {
        const QStringList list = ids->split(QLatin1Char(','), Qt::SkipEmptyParts);
        const std::string k = key(c.idKey);
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const Json &r) {
                                      auto it = r.find(k);
                                      return it == r.end() || !list.contains(text(*it).trimmed());
                                  }),
                   rows.end());
    }
    if (auto q = value("q"); q && !q->isEmpty()) {
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const Json &r) {
                                      for (auto it = r.begin(); it != r.end(); ++it) {
                                          if (!searchFields.isEmpty() && !searchFields.contains(QString::fromStdString(it.key())))
                                              continue;
                                          if (it->is_string() && text(*it).contains(*q, Qt::CaseInsensitive))
                                              return false;
                                      }
                                      return true;
                                  }),
                   rows.end());
    }
    for (const char *dir : {"asc", "desc"}) {
        auto field = value(dir);
        if (!field || field->isEmpty())
            continue;
        const std::string k = key(*field);
        const bool desc = QLatin1String(dir) == QLatin1String("desc");
        std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
            const Json na = a.value(k, Json());
            const Json nb = b.value(k, Json());
            const bool less = (na.is_number() && nb.is_number()) ? na.get<double>() < nb.get<double>() : text(na) < text(nb);
            const bool greater =
                (na.is_number() && nb.is_number()) ? nb.get<double>() < na.get<double>() : text(nb) < text(na);
            return desc ? greater : less;
        });
    }
    QueryResult out;
    out.total = rows.size();
    const qint64 page = value("page").value_or(QString()).toLongLong();
    const qint64 size = value("page_size").value_or(QString()).toLongLong();
    if (page >= 1 && size >= 1) {
        const qint64 from = (page - 1) * size;
        rows = from >= rows.size() ? QList<Json>() : rows.mid(from, size);
    }
    out.rows = std::move(rows);
    return out;
}

Json Store::create(const QString &name, Json object) {
    Collection &c = collection(name);
    const std::string k = key(c.idKey);
    if (object.contains(k) && isIdSet(object[k])) {
        if (auto updated = update(name, object))
            return *updated;
    }
    object[k] = c.nextId++;
    c.rows.append(object);
    return object;
}

std::optional<Json> Store::update(const QString &name, const Json &object) {
    Collection &c = collection(name);
    const std::string k = key(c.idKey);
    auto it = object.find(k);
    if (it == object.end() || !isIdSet(*it))
        return std::nullopt;
    const QString id = text(*it);
    for (auto &row : c.rows) {
        auto rit = row.find(k);
        if (rit != row.end() && text(*rit) == id) {
            for (auto f = object.begin(); f != object.end(); ++f)
                row[f.key()] = f.value();
            return row;
        }
    }
    return std::nullopt;
}

int Store::remove(const QString &name, const QList<QString> &ids) {
    Collection &c = collection(name);
    const std::string k = key(c.idKey);
    const auto before = c.rows.size();
    c.rows.erase(std::remove_if(c.rows.begin(), c.rows.end(),
                                [&](const Json &r) {
                                    auto it = r.find(k);
                                    return it != r.end() && ids.contains(text(*it));
                                }),
                 c.rows.end());
    return int(before - c.rows.size());
}

bool Store::snapshot(const QString &name, const QString &id) {
    const std::optional<Json> row = find(name, id);
    if (!row)
        return false;
    m_snapshots.insert(name + QLatin1Char('/') + id, *row);
    return true;
}

QStringList Store::changedSince(const QString &name, const QString &id, const QStringList &ignore) {
    const QString slot = name + QLatin1Char('/') + id;
    if (!m_snapshots.contains(slot))
        return {QStringLiteral("%1 has no snapshot").arg(slot)};
    const std::optional<Json> now = find(name, id);
    if (!now)
        return {QStringLiteral("%1 is gone").arg(slot)};
    const Json &before = m_snapshots[slot];
    QStringList keys;
    for (auto it = before.begin(); it != before.end(); ++it)
        keys << QString::fromStdString(it.key());
    for (auto it = now->begin(); it != now->end(); ++it)
        if (!keys.contains(QString::fromStdString(it.key())))
            keys << QString::fromStdString(it.key());
    QStringList out;
    for (const QString &k : std::as_const(keys)) {
        if (ignore.contains(k))
            continue;
        const std::string key = k.toStdString();
        const auto was = before.find(key);
        const auto is = now->find(key);
        const QString a = was == before.end() ? QStringLiteral("(absent)") : QString::fromStdString(was->dump());
        const QString b = is == now->end() ? QStringLiteral("(absent)") : QString::fromStdString(is->dump());
        // Field by field: the key order inside a value is no difference.
        const bool same = was != before.end() && is != now->end()
                              ? nlohmann::json::parse(was->dump()) == nlohmann::json::parse(is->dump())
                              : was == before.end() && is == now->end();
        if (!same)
            out << QStringLiteral("%1: %2 → %3").arg(k, a, b);
    }
    return out;
}

std::optional<Json> Store::find(const QString &name, const QString &id) {
    Collection &c = collection(name);
    const std::string k = key(c.idKey);
    for (const auto &r : c.rows) {
        auto it = r.find(k);
        if (it != r.end() && text(*it) == id)
            return r;
    }
    return std::nullopt;
}

} // namespace standin
