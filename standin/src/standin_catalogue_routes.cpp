#include "standin_catalogue_routes.h"
#include "standin_query.h"

#include "standin_base_data_routes.h"
#include "standin_server.h"

#include <algorithm>

namespace standin {

namespace {
const QString kClasses = QStringLiteral("goods_class");
const QString kCatalogueLabels = QStringLiteral("customer_label");
const QString kUsage = QStringLiteral("label_usage");
constexpr int kMaxClassDepth = 3;

// The id from the query, else from the body.
std::optional<qint64> idOf(const Request &req, const char *key = "id") {
    if (auto q = queryInt(req, QString::fromLatin1(key)))
        return q;
    return intOf(member(req.json(), key));
}

qint64 parOf(const Json &row) { return intOf(row.value("par_id", Json())).value_or(0); }
qint64 idOfRow(const Json &row) { return intOf(row.value("id", Json())).value_or(-1); }

// ---- goods classes

QList<Json> &classes(Server &s) { return s.store().collection(kClasses).rows; }

int indexOfClass(Server &s, qint64 id) {
    const auto &rows = classes(s);
    for (int i = 0; i < rows.size(); ++i)
        if (idOfRow(rows[i]) == id)
            return i;
    return -1;
}

// Level of a class: 1 for a top class. Cycles in seeded data stop at the depth limit.
int levelOf(Server &s, qint64 id) {
    int level = 0;
    while (id != 0 && level <= kMaxClassDepth + 1) {
        const int i = indexOfClass(s, id);
        if (i < 0)
            break;
        ++level;
        id = parOf(classes(s)[i]);
    }
    return level;
}

Json classOut(Server &s, Json row) {
    const qint64 id = idOfRow(row);
    qint64 sons = 0;
    for (const Json &r : classes(s))
        if (parOf(r) == id && idOfRow(r) != id)
            ++sons;
    row["son_count"] = sons;
    return row;
}

bool nameTaken(Server &s, qint64 parId, const QString &name, qint64 exceptId) {
    for (const Json &r : classes(s))
        if (parOf(r) == parId && idOfRow(r) != exceptId && textOf(r.value("name", Json())) == name)
            return true;
    return false;
}

std::optional<Reply> badClassName(const QString &name) {
    if (name.trimmed().isEmpty())
        return Reply::envelope(-1, QStringLiteral("分类名称不能为空"));
    if (name.size() > 50)
        return Reply::envelope(-1, QStringLiteral("分类名称不能超过50个字符"));
    return std::nullopt;
}

Reply listClasses(const Request &req, Server &s) {
    Json data = Json::array();
    if (const auto id = queryInt(req, QStringLiteral("id"))) {
        const int i = indexOfClass(s, *id);
        if (i >= 0)
            data.push_back(classOut(s, classes(s)[i]));
    } else if (const auto par = queryInt(req, QStringLiteral("par_id"))) {
        for (const Json &r : classes(s))
            if (parOf(r) == *par)
                data.push_back(classOut(s, r));
    } else {
        for (const Json &r : classes(s))
            data.push_back(classOut(s, r));
    }
    return Reply::envelope(0, QStringLiteral("操作成功"), data);
}

Reply addClass(const Request &req, Server &s) {
    const Json body = req.json();
    const auto parId = intOf(member(body, "par_id"));
    if (!parId || *parId < 0)
        return Reply::envelope(-1, QStringLiteral("上级分类无效"));
    const QString name = textOf(member(body, "name"));
    if (auto bad = badClassName(name))
        return *bad;
    if (*parId != 0) {
        if (indexOfClass(s, *parId) < 0)
            return Reply::envelope(-1, QStringLiteral("上级分类不存在"));
        if (levelOf(s, *parId) >= kMaxClassDepth)
            return Reply::envelope(-1, QStringLiteral("分类最多只能有三级"));
    }
    if (nameTaken(s, *parId, name, -1))
        return Reply::envelope(-1, QStringLiteral("分类名称已存在"));
    Collection &c = s.store().collection(kClasses);
    qint64 next = c.nextId;
    for (const Json &r : c.rows)
        next = std::max(next, idOfRow(r) + 1);
    c.nextId = next + 1;
    Json row = {{"id", next}, {"name", name.toStdString()}, {"par_id", *parId}, {"sort_id", 0}};
    // "curr_id": the new class goes right after that sibling, else at the end.
    int at = int(c.rows.size());
    if (const auto curr = intOf(member(body, "curr_id"))) {
        const int i = indexOfClass(s, *curr);
        if (i < 0 || parOf(c.rows[i]) != *parId)
            return Reply::envelope(-1, QStringLiteral("当前分类不存在"));
        at = i + 1;
    }
    c.rows.insert(at, row);
    const Json wantRecord = member(body, "ret_value");
    if (wantRecord.is_boolean() && wantRecord.get<bool>())
        return Reply::envelope(0, QStringLiteral("保存成功"), Json::array({classOut(s, row)}));
    return Reply::envelope(0, QStringLiteral("保存成功"), next);
}

Reply editClass(const Request &req, Server &s) {
    const Json body = req.json();
    const auto id = intOf(member(body, "id"));
    const int i = id ? indexOfClass(s, *id) : -1;
    if (i < 0)
        return Reply::envelope(-1, QStringLiteral("分类不存在"));
    const QString name = textOf(member(body, "name"));
    if (auto bad = badClassName(name))
        return *bad;
    if (nameTaken(s, parOf(classes(s)[i]), name, *id))
        return Reply::envelope(-1, QStringLiteral("分类名称已存在"));
    classes(s)[i]["name"] = name.toStdString();
    return Reply::envelope(0, QStringLiteral("保存成功"), classOut(s, classes(s)[i]));
}

Reply deleteClass(const Request &req, Server &s) {
    const auto id = idOf(req);
    const int i = id ? indexOfClass(s, *id) : -1;
    if (i < 0)
        return Reply::envelope(-1, QStringLiteral("分类不存在"));
    for (const Json &r : classes(s))
        if (parOf(r) == *id && idOfRow(r) != *id)
            return Reply::envelope(-1, QStringLiteral("该分类下有子分类，不能删除"));
    classes(s).removeAt(i);
    return Reply::envelope(0, QStringLiteral("删除成功"), 1);
}

Reply topClass(const Request &req, Server &s) {
    const Json body = req.json();
    const auto id = intOf(member(body, "id"));
    const auto parId = intOf(member(body, "par_id"));
    const int i = id ? indexOfClass(s, *id) : -1;
    if (i < 0)
        return Reply::envelope(-1, QStringLiteral("分类不存在"));
    if (!parId || parOf(classes(s)[i]) != *parId)
        return Reply::envelope(-1, QStringLiteral("上级分类不符"));
    // First among its siblings: before the first row of the same parent.
    QList<Json> &rows = classes(s);
    const Json row = rows.takeAt(i);
    int at = 0;
    while (at < rows.size() && parOf(rows[at]) != *parId)
        ++at;
    rows.insert(at, row);
    return Reply::envelope(0, QStringLiteral("操作成功"));
}

// ---- partner labels

QList<Json> &labels(Server &s) { return s.store().collection(kCatalogueLabels).rows; }

std::optional<Reply> badLabelText(const QString &text) {
    if (text.trimmed().isEmpty())
        return Reply::envelope(-1, QStringLiteral("标签名称不能为空"));
    if (text.size() > 50)
        return Reply::envelope(-1, QStringLiteral("标签文字长度不超过50个字符"));
    return std::nullopt;
}

Reply labelGroups(const Request &, Server &s) {
    Json data = Json::array();
    QStringList order;
    for (const Json &r : labels(s)) {
        const QString group = textOf(r.value("type_name", Json()));
        int g = int(order.indexOf(group));
        if (g < 0) {
            order.append(group);
            data.push_back({{"type_name", group.toStdString()}, {"label_list", Json::array()}});
            g = int(order.size()) - 1;
        }
        data[g]["label_list"].push_back(r);
    }
    return Reply::envelope(0, QStringLiteral("操作成功"), data);
}

Reply postLabel(const Request &req, Server &s) {
    const Json body = req.json();
    const QString name = textOf(member(body, "name"));
    const QString group = textOf(member(body, "type_name"));
    if (auto bad = badLabelText(name))
        return *bad;
    if (auto bad = badLabelText(group))
        return *bad;
    const Json idValue = member(body, "id");
    const std::optional<qint64> id = idValue.is_null() ? std::nullopt : intOf(idValue);
    if (!idValue.is_null() && !id)
        return Reply::envelope(-1, QStringLiteral("标签不存在"));
    QList<Json> &rows = labels(s);
    int at = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (id && idOfRow(rows[i]) == *id)
            at = i;
        else if (textOf(rows[i].value("type_name", Json())) == group && textOf(rows[i].value("name", Json())) == name)
            return Reply::envelope(-1, QStringLiteral("标签已存在"));
    }
    if (id && at < 0)
        return Reply::envelope(-1, QStringLiteral("标签不存在"));
    if (at >= 0) {
        rows[at]["name"] = name.toStdString();
        rows[at]["type_name"] = group.toStdString();
        return Reply::envelope(0, QStringLiteral("保存成功"), Json{{"id", *id}});
    }
    Collection &c = s.store().collection(kCatalogueLabels);
    qint64 next = c.nextId;
    for (const Json &r : c.rows)
        next = std::max(next, idOfRow(r) + 1);
    c.nextId = next + 1;
    c.rows.append(Json{{"id", next}, {"name", name.toStdString()}, {"type_name", group.toStdString()}, {"sort_id", 0},
                   {"sys", false}});
    return Reply::envelope(0, QStringLiteral("保存成功"), Json{{"id", next}});
}

Reply renameGroup(const Request &req, Server &s) {
    const Json body = req.json();
    const QString fore = textOf(member(body, "fore_name"));
    const QString now = textOf(member(body, "new_name"));
    if (auto bad = badLabelText(now))
        return *bad;
    bool found = false;
    for (const Json &r : labels(s)) {
        const QString group = textOf(r.value("type_name", Json()));
        if (group == fore)
            found = true;
        else if (group == now)
            return Reply::envelope(-1, QStringLiteral("分类名称已存在"));
    }
    if (!found)
        return Reply::envelope(-1, QStringLiteral("属性分类不存在"));
    for (Json &r : labels(s))
        if (textOf(r.value("type_name", Json())) == fore)
            r["type_name"] = now.toStdString();
    return Reply::envelope(0, QStringLiteral("保存成功"));
}

Reply deleteLabel(const Request &req, Server &s) {
    const auto id = idOf(req);
    QList<Json> &rows = labels(s);
    for (int i = 0; id && i < rows.size(); ++i) {
        if (idOfRow(rows[i]) == *id) {
            rows.removeAt(i);
            QList<Json> &uses = s.store().collection(kUsage).rows;
            uses.removeIf([&](const Json &u) { return intOf(u.value("label_id", Json())) == *id; });
            return Reply::envelope(0, QStringLiteral("删除成功"), 1);
        }
    }
    return Reply::envelope(-1, QStringLiteral("标签不存在"));
}

Reply searchLabel(const Request &req, Server &s) {
    const auto id = queryInt(req, QStringLiteral("label_id"));
    if (!id)
        return Reply::envelope(-1, QStringLiteral("标签不存在"));
    for (const Json &u : s.store().collection(kUsage).rows)
        if (intOf(u.value("label_id", Json())) == *id)
            return Reply::envelope(0, QStringLiteral("操作成功"), u);
    return Reply::envelope(0, QStringLiteral("操作成功"));
}
} // namespace

void installCatalogueRoutes(Server &server) {
    if (server.property("standinCatalogueRoutes").toBool())
        return;
    server.setProperty("standinCatalogueRoutes", true);
    installBaseDataRoutes(server);
    const QString list = QStringLiteral("base/goods_class/list");
    server.addHandler(QStringLiteral("GET"), list, listClasses);
    server.addHandler(QStringLiteral("POST"), list, addClass);
    server.addHandler(QStringLiteral("PUT"), list, editClass);
    server.addHandler(QStringLiteral("DELETE"), list, deleteClass);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/goods_class/top"), topClass);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/customer/label_group"), labelGroups);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/customer/label"), postLabel);
    server.addHandler(QStringLiteral("DELETE"), QStringLiteral("base/customer/label"), deleteLabel);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("base/customer/label_type"), renameGroup);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/customer/search_label"), searchLabel);
}

} // namespace standin
