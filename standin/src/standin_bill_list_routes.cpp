#include "standin_bill_list_routes.h"

#include "standin_query.h"
#include "standin_server.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>

namespace standin {

namespace {
const QString kBillListStore = QStringLiteral("bill_info");

QString billListText(const Json &v) { return v.is_null() ? QString() : Store::text(v); }

double billListNumber(const Json &v) {
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        bool okay = false;
        const double d = QString::fromStdString(v.get<std::string>()).toDouble(&okay);
        return okay ? d : 0;
    }
    return 0;
}

double billListRowsSum(const Json &bill, const char *key) {
    double sum = 0;
    for (const Json &row : bill.value("rows", Json::array()))
        sum += billListNumber(row.value(key, Json()));
    return sum;
}

// A figure of the bill: its own key, else the sum over its rows.
double billListFigure(const Json &bill, const char *key, const char *rowKey) {
    const auto it = bill.find(key);
    if (it != bill.end() && it->is_number())
        return it->get<double>();
    return billListRowsSum(bill, rowKey);
}

double billListDebt(const Json &bill) {
    return billListFigure(bill, "final_total", "cart_total") - billListNumber(bill.value("cash_money", Json()));
}

QSet<QString> billListIdSet(const QString &text) {
    QSet<QString> ids;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.insert(part.trimmed());
    return ids;
}

// Any detail (or its batches) of any row satisfies the test.
template <class F> bool billListAnyDetail(const Json &bill, F &&test) {
    for (const Json &row : bill.value("rows", Json::array()))
        for (const Json &detail : row.value("details", Json::array()))
            if (test(row, detail))
                return true;
    return false;
}

bool billListSeesAll(const Json &firm) {
    return firm.value("admin", false) == true || firm.value("view_other_bill", false) == true;
}

bool billListVisible(const Json &bill, const Json &firm) {
    if (billListSeesAll(firm))
        return true;
    const Json owner = firm.value("owner_id", Json());
    if (!owner.is_null() && billListText(bill.value("owner_id", Json())) == billListText(owner))
        return true;
    const Json user = firm.value("user_id", Json());
    return !user.is_null() && billListText(bill.value("maker_id", Json())) == billListText(user);
}

// A time range bound: the bill's text compared with the query's, both from their first 19
// characters ("yyyy-MM-dd HH:mm:ss"); a bound that is no date-time is refused.
std::optional<QDateTime> billListTime(const QString &text) {
    for (const char *fmt : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime t = QDateTime::fromString(text, QString::fromLatin1(fmt));
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

struct BillListFilter {
    QString problem;
    std::function<bool(const Json &)> keep;
};

// The filters of the list query; a key whose value does not read is a problem.
BillListFilter billListFilter(const Request &req) {
    QList<std::function<bool(const Json &)>> tests;
    QString problem;
    const auto intKey = [&](const char *key, const char *field) {
        const auto v = req.queryValue(QString::fromLatin1(key));
        if (!v)
            return;
        const auto n = queryInt(req, key);
        if (!n) {
            problem = QString::fromLatin1(key);
            return;
        }
        const QString want = QString::number(*n);
        tests << [field, want](const Json &b) { return billListText(b.value(field, Json())) == want; };
    };
    const auto numberRange = [&](const char *minKey, const char *maxKey, std::function<double(const Json &)> value) {
        for (const char *key : {minKey, maxKey}) {
            const auto v = req.queryValue(QString::fromLatin1(key));
            if (!v)
                continue;
            bool okay = false;
            const double bound = v->toDouble(&okay);
            if (!okay) {
                problem = QString::fromLatin1(key);
                return;
            }
            const bool lower = key == minKey;
            tests << [bound, lower, value](const Json &b) { return lower ? value(b) >= bound : value(b) <= bound; };
        }
    };
    const auto timeRange = [&](const char *minKey, const char *maxKey, const char *field) {
        for (const char *key : {minKey, maxKey}) {
            const auto v = req.queryValue(QString::fromLatin1(key));
            if (!v)
                continue;
            const auto bound = billListTime(*v);
            if (!bound) {
                problem = QString::fromLatin1(key);
                return;
            }
            const bool lower = key == minKey;
            tests << [bound, lower, field](const Json &b) {
                const auto t = billListTime(billListText(b.value(field, Json())));
                if (!t)
                    return false;
                return lower ? *t >= *bound : *t <= *bound;
            };
        }
    };
    const auto textKey = [&](const char *key, std::function<bool(const Json &, const QString &)> test) {
        const auto v = req.queryValue(QString::fromLatin1(key));
        if (v && !v->isEmpty()) {
            const QString want = *v;
            tests << [test, want](const Json &b) { return test(b, want); };
        }
    };
    const auto contains = [](const char *field) {
        return [field](const Json &b, const QString &want) {
            return billListText(b.value(field, Json())).contains(want, Qt::CaseInsensitive);
        };
    };
    const auto idList = [&](const char *key, std::function<bool(const Json &, const QSet<QString> &)> test) {
        const auto v = req.queryValue(QString::fromLatin1(key));
        if (!v)
            return;
        const QSet<QString> ids = billListIdSet(*v);
        for (const QString &id : ids) {
            bool okay = false;
            id.toLongLong(&okay);
            if (!okay) {
                problem = QString::fromLatin1(key);
                return;
            }
        }
        tests << [test, ids](const Json &b) { return test(b, ids); };
    };

    intKey("status", "status");
    intKey("settle", "settle");
    intKey("source", "source");
    intKey("id", "id");
    intKey("whse_id", "whse_id");
    intKey("whse_ex_id", "whse_ex_id");
    intKey("shop_id", "shop_id");
    intKey("owner_id", "owner_id");
    intKey("invoice", "invoice");
    intKey("placer_id", "account_id");
    intKey("sender_id", "send_id");
    if (const auto v = req.queryValue(QStringLiteral("view_other_bill")); v && !queryInt(req, "view_other_bill"))
        problem = QStringLiteral("view_other_bill");
    idList("type_id_list", [](const Json &b, const QSet<QString> &ids) {
        return ids.contains(billListText(b.value("type_id", Json())));
    });
    idList("tp_id_list", [](const Json &b, const QSet<QString> &ids) {
        return ids.contains(billListText(b.value("tp_id", Json())));
    });
    idList("goods_id_list", [](const Json &b, const QSet<QString> &ids) {
        for (const Json &row : b.value("rows", Json::array()))
            if (ids.contains(billListText(row.value("goods_id", Json()))))
                return true;
        return false;
    });
    idList("label_id_list", [](const Json &b, const QSet<QString> &ids) {
        for (const Json &label : b.value("label_id_list", Json::array()))
            if (ids.contains(billListText(label)))
                return true;
        return false;
    });
    if (req.queryValue(QStringLiteral("goods_class_id"))) {
        const auto cls = queryInt(req, "goods_class_id");
        if (!cls)
            problem = QStringLiteral("goods_class_id");
        else
            tests << [want = QString::number(*cls)](const Json &b) {
                for (const Json &row : b.value("rows", Json::array()))
                    if (billListText(row.value("goods_class_id", Json())) == want)
                        return true;
                return false;
            };
    }
    if (req.queryValue(QStringLiteral("spec_id"))) {
        const auto spec = queryInt(req, "spec_id");
        if (!spec)
            problem = QStringLiteral("spec_id");
        else
            tests << [want = QString::number(*spec)](const Json &b) {
                return billListAnyDetail(b, [&want](const Json &, const Json &d) {
                    return billListText(d.value("spec_id", Json())) == want;
                });
            };
    }
    numberRange("min_qty", "max_qty", [](const Json &b) { return billListFigure(b, "qty", "qty"); });
    numberRange("min_total", "max_total", [](const Json &b) { return billListFigure(b, "final_total", "cart_total"); });
    timeRange("min_date", "max_date", "date");
    timeRange("min_create_time", "max_create_time", "create_time");
    timeRange("min_account_time", "max_account_time", "account_time");
    textKey("q", [](const Json &b, const QString &want) {
        for (const char *field : {"code", "tp_name", "comment", "summary"})
            if (billListText(b.value(field, Json())).contains(want, Qt::CaseInsensitive))
                return true;
        return false;
    });
    textKey("comment", contains("comment"));
    textKey("delivery_name", contains("delivery_name"));
    textKey("address_name", contains("address_name"));
    textKey("address_tel", contains("address_tel"));
    textKey("goods_comment", [](const Json &b, const QString &want) {
        for (const Json &row : b.value("rows", Json::array()))
            if (billListText(row.value("comment", Json())).contains(want, Qt::CaseInsensitive))
                return true;
        return false;
    });
    textKey("sn_code", [](const Json &b, const QString &want) {
        return billListAnyDetail(b, [&want](const Json &, const Json &d) {
            return billListIdSet(billListText(d.value("sn_list", Json()))).contains(want);
        });
    });
    textKey("batch_code", [](const Json &b, const QString &want) {
        return billListAnyDetail(b, [&want](const Json &, const Json &d) {
            for (const Json &batch : d.value("batchs", Json::array()))
                if (billListText(batch.value("code", Json())) == want)
                    return true;
            return false;
        });
    });
    textKey("custom_str", [](const Json &b, const QString &want) {
        return billListAnyDetail(b, [&want](const Json &, const Json &d) {
            for (const char *field : {"custom1", "custom2", "custom3"})
                if (billListText(d.value(field, Json())).contains(want, Qt::CaseInsensitive))
                    return true;
            return false;
        });
    });
    if (const auto attrs = req.queryValue(QStringLiteral("attr_dict"))) {
        const Json dict = Json::parse(attrs->toStdString(), nullptr, false);
        if (!dict.is_object()) {
            problem = QStringLiteral("attr_dict");
        } else {
            tests << [dict](const Json &b) {
                const Json mine = b.value("attr_dict", Json::object());
                for (auto it = dict.begin(); it != dict.end(); ++it) {
                    if (!it->is_array() || it->empty())
                        continue;
                    const Json have = mine.is_object() ? mine.value(it.key(), Json()) : Json();
                    const bool any = std::any_of(it->begin(), it->end(), [&have](const Json &id) {
                        return have.is_array() && std::find(have.begin(), have.end(), id) != have.end();
                    });
                    if (!any)
                        return false;
                }
                return true;
            };
        }
    }
    return {problem, [tests](const Json &b) {
                return std::all_of(tests.begin(), tests.end(), [&b](const auto &t) { return t(b); });
            }};
}

// The bills of the query the signed-in user may see, in store order.
std::optional<QList<Json>> billListSelect(const Request &req, Server &s, QString *problem) {
    const BillListFilter filter = billListFilter(req);
    if (!filter.problem.isEmpty()) {
        *problem = filter.problem;
        return std::nullopt;
    }
    const Json firm = requestFirm(req, s);
    QList<Json> found;
    for (Json bill : rows(s, kBillListStore)) {
        // Bills saved without them are the firm's own (source 1) and unsettled.
        if (!bill.contains("source") || bill["source"].is_null())
            bill["source"] = 1;
        if (!bill.contains("settle") || bill["settle"].is_null())
            bill["settle"] = 0;
        if (billListVisible(bill, firm) && filter.keep(bill))
            found << bill;
    }
    return found;
}

// The sort and group value of a bill for a field; none for a field the list does not know.
std::optional<Json> billListSortValue(const Json &bill, const QString &field) {
    if (field == QLatin1String("id"))
        return bill.value("id", Json(0));
    if (field == QLatin1String("account_time"))
        return Json(billListText(bill.value("account_time", Json())).toStdString());
    if (field == QLatin1String("qty"))
        return Json(billListFigure(bill, "qty", "qty"));
    if (field == QLatin1String("total"))
        return Json(billListFigure(bill, "final_total", "cart_total"));
    if (field == QLatin1String("debt"))
        return Json(billListDebt(bill));
    if (field == QLatin1String("bill_date"))
        return Json(billListText(bill.value("date", Json())).toStdString());
    if (field == QLatin1String("tp"))
        return Json(billListText(bill.value("tp_name", Json())).toStdString());
    if (field == QLatin1String("owner"))
        return Json(billListText(bill.value("owner_name", Json())).toStdString());
    if (field == QLatin1String("whse"))
        return Json(billListText(bill.value("whse_name", Json())).toStdString());
    // The bill centre's columns sort by their own key.
    static const QStringList numbers = {QStringLiteral("type_id"), QStringLiteral("status"), QStringLiteral("settle"),
                                        QStringLiteral("source"), QStringLiteral("round"), QStringLiteral("expenses_money"),
                                        QStringLiteral("cash_money"), QStringLiteral("order_money"), QStringLiteral("invoice"),
                                        QStringLiteral("cart_total"), QStringLiteral("final_total")};
    static const QStringList texts = {QStringLiteral("code"),         QStringLiteral("date"),
                                      QStringLiteral("tp_name"),      QStringLiteral("whse_name"),
                                      QStringLiteral("owner_name"),   QStringLiteral("shop_name"),
                                      QStringLiteral("whse_ex_name"), QStringLiteral("comment"),
                                      QStringLiteral("summary"),      QStringLiteral("maker_name"),
                                      QStringLiteral("courier_code"), QStringLiteral("delivery_name"),
                                      QStringLiteral("create_time"),  QStringLiteral("account_name"),
                                      QStringLiteral("send_name"),    QStringLiteral("send_time")};
    if (field == QLatin1String("cart_total") || field == QLatin1String("final_total"))
        return Json(billListFigure(bill, field == QLatin1String("cart_total") ? "cart_total" : "final_total", "cart_total"));
    if (numbers.contains(field))
        return Json(billListNumber(bill.value(field.toStdString(), Json())));
    if (texts.contains(field))
        return Json(billListText(bill.value(field.toStdString(), Json())).toStdString());
    return std::nullopt;
}

// A row of the list: the bill's head and its figures.
Json billListRow(const Json &bill) {
    Json row = Json::object();
    for (const char *k : {"id", "type_id", "code", "date", "status", "settle", "source", "tp_id", "tp_name", "whse_name",
                          "whse_ex_name", "owner_name", "maker_id", "maker_name", "create_time", "account_time",
                          "account_name", "send_time", "send_name", "comment", "summary", "shop_name", "delivery_name",
                          "courier_code", "cash_money", "order_money", "expenses_money", "round", "invoice"})
        if (bill.contains(k) && !bill[k].is_null())
            row[k] = bill[k];
    row["qty"] = billListFigure(bill, "qty", "qty");
    row["total"] = billListFigure(bill, "total", "total");
    row["cart_total"] = billListFigure(bill, "cart_total", "cart_total");
    row["final_total"] = billListFigure(bill, "final_total", "cart_total");
    return row;
}

std::optional<std::pair<QString, bool>> billListSort(const Request &req, QString *problem) {
    const auto asc = req.queryValue(QStringLiteral("asc"));
    const auto desc = req.queryValue(QStringLiteral("desc"));
    if (asc && desc) {
        *problem = QStringLiteral("asc");
        return std::nullopt;
    }
    if (!asc && !desc)
        return std::make_pair(QStringLiteral("id"), false);
    const QString field = asc ? *asc : *desc;
    if (!billListSortValue(Json::object(), field)) {
        *problem = asc ? QStringLiteral("asc") : QStringLiteral("desc");
        return std::nullopt;
    }
    return std::make_pair(field, bool(asc));
}

bool billListLess(const Json &a, const Json &b) {
    if (a.is_number() && b.is_number())
        return a.get<double>() < b.get<double>();
    return billListText(a) < billListText(b);
}

const QStringList kBillListGroupKeys = {QStringLiteral("bill_date"), QStringLiteral("tp"), QStringLiteral("owner"),
                                        QStringLiteral("whse"), QStringLiteral("account_time")};

QString billListGroupValue(const Json &bill, const QString &group) {
    if (group == QLatin1String("account_time") || group == QLatin1String("bill_date")) {
        const QString text = billListText(bill.value(group == QLatin1String("bill_date") ? "date" : "account_time", Json()));
        return text.left(10);
    }
    return billListText(*billListSortValue(bill, group));
}

Reply billListGet(const Request &req, Server &s) {
    const auto p = paging(req);
    if (!p)
        return refused(QStringLiteral("参数错误：page"));
    QString problem;
    const auto sort = billListSort(req, &problem);
    const auto group = req.queryValue(QStringLiteral("group_key"));
    if (group && !kBillListGroupKeys.contains(*group))
        problem = QStringLiteral("group_key");
    std::optional<QList<Json>> found = sort && problem.isEmpty() ? billListSelect(req, s, &problem) : std::nullopt;
    if (!found)
        return refused(QStringLiteral("参数错误：") + problem);
    QList<Json> bills = *found;
    const QString field = sort->first;
    const bool ascending = sort->second;
    const auto order = [&field, ascending](const Json &a, const Json &b) {
        const Json va = *billListSortValue(a, field), vb = *billListSortValue(b, field);
        return ascending ? billListLess(va, vb) : billListLess(vb, va);
    };
    QHash<QString, qint64> counts;
    if (group) {
        for (const Json &bill : std::as_const(bills))
            ++counts[billListGroupValue(bill, *group)];
        // Groups keep together; within a group the sort applies.
        std::stable_sort(bills.begin(), bills.end(), [&](const Json &a, const Json &b) {
            const QString ga = billListGroupValue(a, *group), gb = billListGroupValue(b, *group);
            if (ga != gb)
                return ascending ? ga < gb : gb < ga;
            return order(a, b);
        });
    } else {
        std::stable_sort(bills.begin(), bills.end(), order);
    }
    Json data = Json::array();
    const qsizetype from = (p->first - 1) * p->second;
    for (qsizetype i = from; i < bills.size() && i < from + p->second; ++i) {
        Json row = billListRow(bills.at(i));
        if (group) {
            const QString value = billListGroupValue(bills.at(i), *group);
            row["group_key"] = value.toStdString();
            row["group_name"] = value.isEmpty() ? std::string("未设置") : value.toStdString();
            row["bill_count"] = counts.value(value);
        }
        data.push_back(row);
    }
    return ok(data);
}

// The search in bill details: one hit per bill whose lines name the text (goods code, name or
// line comment), newest first, as {"bill", "bill_info", "search_str"}.
Reply billSearchList(const Request &req, Server &s) {
    const auto p = paging(req);
    const QString q = req.queryValue(QStringLiteral("q")).value_or(QString()).trimmed();
    if (!p)
        return refused(QStringLiteral("参数错误：page"));
    if (q.isEmpty())
        return refused(QStringLiteral("参数错误：q"));
    const Json firm = requestFirm(req, s);
    QList<Json> bills = rows(s, kBillListStore);
    std::stable_sort(bills.begin(), bills.end(),
                     [](const Json &a, const Json &b) { return a.value("id", qint64(0)) > b.value("id", qint64(0)); });
    QList<Json> hits;
    for (const Json &bill : std::as_const(bills)) {
        if (!billListVisible(bill, firm))
            continue;
        for (const Json &row : bill.value("rows", Json::array())) {
            const QString line = QStringList{billListText(row.value("goods_code", Json())),
                                             billListText(row.value("goods_name", Json())),
                                             billListText(row.value("comment", Json()))}
                                     .join(QLatin1Char(' '))
                                     .trimmed();
            if (!line.contains(q, Qt::CaseInsensitive))
                continue;
            Json head = bill;
            if (!head.contains("source") || head["source"].is_null())
                head["source"] = 1;
            const QString info = QStringList{billListText(bill.value("code", Json())), billListText(bill.value("date", Json())),
                                             billListText(bill.value("tp_name", Json())),
                                             billListText(bill.value("summary", Json()))}
                                     .join(QLatin1Char(' '))
                                     .trimmed();
            hits << Json{{"bill", billListRow(head)}, {"bill_info", info.toStdString()}, {"search_str", line.toStdString()}};
            break;
        }
    }
    Json data = Json::array();
    for (qsizetype i = (p->first - 1) * p->second; i < hits.size() && i < p->first * p->second; ++i)
        data.push_back(hits.at(i));
    return ok(data);
}

Reply billListSum(const Request &req, Server &s) {
    for (const char *key : {"page", "page_size", "asc", "desc"})
        if (req.queryValue(QString::fromLatin1(key)))
            return refused(QStringLiteral("参数错误：") + QString::fromLatin1(key));
    QString problem;
    const auto found = billListSelect(req, s, &problem);
    if (!found)
        return refused(QStringLiteral("参数错误：") + problem);
    double qty = 0, total = 0, cartTotal = 0, finalTotal = 0, debt = 0;
    double round = 0, expenses = 0, cash = 0, order = 0;
    for (const Json &bill : *found) {
        qty += billListFigure(bill, "qty", "qty");
        total += billListFigure(bill, "total", "total");
        cartTotal += billListFigure(bill, "cart_total", "cart_total");
        finalTotal += billListFigure(bill, "final_total", "cart_total");
        debt += billListDebt(bill);
        round += billListNumber(bill.value("round", Json()));
        expenses += billListNumber(bill.value("expenses_money", Json()));
        cash += billListNumber(bill.value("cash_money", Json()));
        order += billListNumber(bill.value("order_money", Json()));
    }
    return ok(Json{{"count", found->size()},
                   {"bill_count", found->size()},
                   {"qty", qty},
                   {"total", total},
                   {"cart_total", cartTotal},
                   {"final_total", finalTotal},
                   {"debt", debt},
                   {"round", round},
                   {"expenses_money", expenses},
                   {"cash_money", cash},
                   {"order_money", order}});
}

// The body's {…, "id_list": [ints], "select_all": bool} and the bills it names: every bill of
// the query with select_all, else the listed ones the user may see, in list order.
std::optional<QList<Json>> billListChosen(const Request &req, Server &s, const Json &body, QString *problem) {
    const Json ids = member(body, "id_list");
    const Json all = member(body, "select_all");
    if (!ids.is_array() || !all.is_boolean() ||
        !std::all_of(ids.begin(), ids.end(), [](const Json &v) { return v.is_number_integer(); })) {
        *problem = QStringLiteral("id_list");
        return std::nullopt;
    }
    if (all.get<bool>())
        return billListSelect(req, s, problem);
    const Json firm = requestFirm(req, s);
    QList<Json> chosen;
    for (const Json &id : ids)
        if (const auto bill = s.store().find(kBillListStore, billListText(id)); bill && billListVisible(*bill, firm))
            chosen << *bill;
    return chosen;
}

Reply billBatchProcess(const Request &req, Server &s) {
    const Json body = req.json();
    if (!keysAre(body, {"dst_status", "id_list", "select_all"}) || !isInt(body, "dst_status"))
        return refused();
    const qint64 target = body["dst_status"].get<qint64>();
    if (target != 1 && target != 2)
        return refused(QStringLiteral("参数错误：dst_status"));
    if (!firmRight(requestFirm(req, s), "place_bill"))
        return refused(QStringLiteral("没有下单权限"));
    QString problem;
    const auto chosen = billListChosen(req, s, body, &problem);
    if (!chosen)
        return refused(QStringLiteral("参数错误：") + problem);
    qint64 processed = 0, sent = 0;
    for (Json bill : *chosen) {
        const qint64 status = bill.value("status", 0);
        const qint64 type = bill.value("type_id", 0);
        if (target == 1 && status == 0) {
            bill["status"] = 1;
            ++processed;
        } else if (target == 2 && status < 2 && (type == 4 || type == 5)) {
            processed += status == 0 ? 1 : 0;
            bill["status"] = 2;
            ++sent;
        } else {
            continue;
        }
        s.store().update(kBillListStore, bill);
    }
    Json data = Json{{"process_count", processed}};
    if (target == 2)
        data["send_count"] = sent;
    return ok(data);
}

Reply billBatchMerge(const Request &req, Server &s) {
    const Json body = req.json();
    if (!keysAre(body, {"dst_type_id", "id_list", "select_all"}) || !isInt(body, "dst_type_id"))
        return refused();
    const qint64 type = body["dst_type_id"].get<qint64>();
    if (type < 1 || type > 12)
        return refused(QStringLiteral("参数错误：dst_type_id"));
    QString problem;
    const auto chosen = billListChosen(req, s, body, &problem);
    if (!chosen)
        return refused(QStringLiteral("参数错误：") + problem);
    if (chosen->isEmpty())
        return refused(QStringLiteral("没有可以合并的单据"));
    const QString partner = billListText(chosen->first().value("tp_id", Json()));
    for (const Json &bill : *chosen)
        if (billListText(bill.value("tp_id", Json())) != partner)
            return refused(QStringLiteral("只能合并同一往来单位的单据"));
    Collection &bills = s.store().collection(kBillListStore);
    bills.nextId = std::max<qint64>(bills.nextId, 9001);
    Json merged = chosen->first();
    merged.erase("id");
    merged["type_id"] = type;
    merged["status"] = 0;
    Json rowsOut = Json::array();
    Json orders = Json::array();
    for (const Json &bill : *chosen) {
        for (const Json &row : bill.value("rows", Json::array()))
            rowsOut.push_back(row);
        orders.push_back(bill.value("id", Json()));
    }
    merged["rows"] = rowsOut;
    merged["order_id_list"] = orders;
    merged.erase("qty");
    merged.erase("total");
    merged.erase("cart_total");
    merged.erase("final_total");
    const Json stored = s.store().create(kBillListStore, merged);
    static const char *const prefixes[] = {"QC", "JH", "JT", "JD", "XS", "XT", "XD", "DB", "QR", "QC", "PD", "SC", "CB"};
    const QString code = QString::fromLatin1(prefixes[type]) + QStringLiteral("-") + billListText(stored.value("id", Json()));
    Json named = stored;
    named["code"] = code.toStdString();
    s.store().update(kBillListStore, named);
    return ok(Json{{"type_id", type}, {"code", code.toStdString()}});
}

Reply billBatchPrint(const Request &req, Server &s) {
    const auto page = queryInt(req, "prt_page");
    const auto size = queryInt(req, "prt_page_size");
    if (!page || *page < 1 || size != 5)
        return refused(QStringLiteral("参数错误：prt_page"));
    const Json body = req.json();
    if (!keysAre(body, {"id_list", "select_all"}))
        return refused();
    QString problem;
    const auto chosen = billListChosen(req, s, body, &problem);
    if (!chosen)
        return refused(QStringLiteral("参数错误：") + problem);
    Json data = Json::array();
    for (qsizetype i = (*page - 1) * *size; i < chosen->size() && i < *page * *size; ++i)
        data.push_back(Json{{"id", chosen->at(i).value("id", Json())}, {"type_id", chosen->at(i).value("type_id", Json())}});
    return ok(data);
}

Reply billInfoDelete(const Request &req, Server &s) {
    const Json body = req.json();
    if (!keysAre(body, {"id"}) || !isInt(body, "id"))
        return refused();
    const Json firm = requestFirm(req, s);
    if (!firmRight(firm, "delete_bill"))
        return refused(QStringLiteral("你没有权限删除单据"));
    const QString id = billListText(body["id"]);
    const auto bill = s.store().find(kBillListStore, id);
    if (!bill || !billListVisible(*bill, firm))
        return refused(QStringLiteral("单据不存在或已被删除"));
    if (bill->value("status", Json(0)) != Json(0))
        return refused(QStringLiteral("单据已下单或入账，不能删除"));
    s.store().remove(kBillListStore, {id});
    return ok();
}

// A stored bill as the import page reads it: one detail per SKU, or per batch of a SKU.
Json billImportRecord(const Json &bill) {
    Json out = Json::object();
    for (const char *k : {"id", "type_id", "code", "date", "account_time", "whse_name"})
        if (bill.contains(k))
            out[k] = bill[k];
    out["cash_money"] = billListNumber(bill.value("cash_money", Json()));
    out["order_money"] = billListNumber(bill.value("order_money", Json()));
    out["qty"] = billListFigure(bill, "qty", "qty");
    out["cart_total"] = billListFigure(bill, "cart_total", "cart_total");
    Json rowsOut = Json::array();
    for (const Json &row : bill.value("rows", Json::array())) {
        Json r = Json::object();
        r["id"] = row.value("id", Json());
        r["goods_id"] = row.value("goods_id", Json());
        r["goods_name"] = row.value("goods_name", Json(""));
        r["code"] = row.value("goods_code", Json(""));
        r["unit_name"] = row.value("goods_unit_name", Json(""));
        r["unit_type"] = row.value("goods_unit_type", Json(0));
        r["default_spec_id"] = row.value("default_spec_id", Json());
        r["default_spec_name"] = row.value("default_spec_name", Json());
        r["qty"] = billListNumber(row.value("qty", Json()));
        r["total"] = billListNumber(row.value("cart_total", Json()));
        r["comment"] = row.value("comment", Json(""));
        Json details = Json::array();
        for (const Json &d : row.value("details", Json::array())) {
            Json detail = Json::object();
            for (const char *k : {"spec_id", "spec_name", "color_id", "color_name", "size_id", "size_name", "unit_rate",
                                  "discount", "round", "cart_state", "custom1", "custom2", "custom3", "sn_list", "arrive_qty"})
                if (d.contains(k) && !d[k].is_null())
                    detail[k] = d[k];
            detail["price"] = billListNumber(d.value("cart_price", d.value("price", Json())));
            const Json batchs = d.value("batchs", Json::array());
            if (batchs.empty()) {
                detail["qty"] = billListNumber(d.value("qty", Json()));
                details.push_back(detail);
                continue;
            }
            for (const Json &batch : batchs) {
                Json one = detail;
                one["qty"] = billListNumber(batch.value("qty", Json()));
                one["batch_code"] = batch.value("code", Json(""));
                one["prod_date"] = batch.value("prod_date", Json(""));
                details.push_back(one);
            }
        }
        r["detail"] = details;
        rowsOut.push_back(r);
    }
    out["row"] = rowsOut;
    return out;
}

Reply billRebuyImport(const Request &req, Server &s) {
    const auto p = paging(req);
    const auto type = queryInt(req, "type_id");
    const auto tp = queryInt(req, "tp_id");
    if (!p || !type || !tp)
        return refused();
    if (req.queryValue(QStringLiteral("bill_id")) && !queryInt(req, "bill_id"))
        return refused(QStringLiteral("参数错误：bill_id"));
    const auto desc = req.queryValue(QStringLiteral("desc"));
    if (desc && *desc != QLatin1String("true"))
        return refused(QStringLiteral("参数错误：desc"));
    // "bill_id" is sent for an order on show that a bill is made from: that order alone.
    const QString only = req.queryValue(QStringLiteral("bill_id")).value_or(QString());
    const QString q = req.queryValue(QStringLiteral("q")).value_or(QString());
    const Json firm = requestFirm(req, s);
    QList<Json> found;
    for (const Json &bill : rows(s, kBillListStore)) {
        if (billListText(bill.value("type_id", Json())) != QString::number(*type) ||
            billListText(bill.value("tp_id", Json())) != QString::number(*tp) || !billListVisible(bill, firm))
            continue;
        if (!only.isEmpty() && billListText(bill.value("id", Json())) != only)
            continue;
        if (!q.isEmpty() && !billListText(bill.value("code", Json())).contains(q, Qt::CaseInsensitive))
            continue;
        found << bill;
    }
    std::stable_sort(found.begin(), found.end(), [&desc](const Json &a, const Json &b) {
        const qint64 ia = a.value("id", 0), ib = b.value("id", 0);
        return desc ? ia > ib : ia < ib;
    });
    Json data = Json::array();
    for (qsizetype i = (p->first - 1) * p->second; i < found.size() && i < p->first * p->second; ++i)
        data.push_back(billImportRecord(found.at(i)));
    return ok(data);
}

Reply billExecBill(const Request &req, Server &s) {
    const auto order = queryInt(req, "order_id");
    const auto goods = queryInt(req, "goods_id");
    if (!order || !goods)
        return refused();
    const Json firm = requestFirm(req, s);
    Json data = Json::array();
    for (const Json &bill : rows(s, kBillListStore)) {
        const Json orders = bill.value("order_id_list", Json::array());
        const bool fromOrder =
            orders.is_array() && std::any_of(orders.begin(), orders.end(), [&order](const Json &v) {
                return billListText(v) == QString::number(*order);
            });
        if (!fromOrder || !billListVisible(bill, firm))
            continue;
        double qty = 0;
        bool holds = false;
        for (const Json &row : bill.value("rows", Json::array())) {
            if (billListText(row.value("goods_id", Json())) != QString::number(*goods))
                continue;
            holds = true;
            qty += billListNumber(row.value("qty", Json()));
        }
        if (!holds)
            continue;
        data.push_back(Json{{"bill_id", bill.value("id", Json())},
                            {"type_id", bill.value("type_id", Json())},
                            {"code", bill.value("code", Json(""))},
                            {"qty", qty},
                            {"summary", bill.value("summary", Json(""))},
                            {"comment", bill.value("comment", Json(""))}});
    }
    return ok(data);
}
} // namespace

void installBillListRoutes(Server &server) {
    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/list"), billListGet);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/list/sum"), billListSum);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/search_list"), billSearchList);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/batch_process"), billBatchProcess);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/batch_merge"), billBatchMerge);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("bill/batch_print"), billBatchPrint);
    server.addHandler(QStringLiteral("DELETE"), QStringLiteral("bill/info"), billInfoDelete);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/rebuy/import"), billRebuyImport);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("bill/exec_bill"), billExecBill);
}

} // namespace standin
