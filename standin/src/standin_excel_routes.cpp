#include "standin_excel_routes.h"

#include "standin_server.h"
#include "standin_sheet_reader.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

QByteArray headerParam(const QByteArray &header, const QByteArray &key) {
    // key="value" or key=value, case-insensitive key.
    const QByteArray lower = header.toLower();
    qsizetype at = 0;
    while ((at = lower.indexOf(key.toLower() + '=', at)) >= 0) {
        if (at > 0 && lower[at - 1] != ' ' && lower[at - 1] != ';') {
            ++at;
            continue;
        }
        qsizetype v = at + key.size() + 1;
        if (v < header.size() && header[v] == '"') {
            const qsizetype end = header.indexOf('"', v + 1);
            return end < 0 ? QByteArray() : header.mid(v + 1, end - v - 1);
        }
        qsizetype end = header.indexOf(';', v);
        return header.mid(v, end < 0 ? -1 : end - v).trimmed();
    }
    return {};
}

quint32 crc32Of(const QByteArray &data) {
    static quint32 table[256];
    static bool made = false;
    if (!made) {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data)
        crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void put16(QByteArray &out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
void put32(QByteArray &out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray escapeXml(const QString &text) {
    return text.toHtmlEscaped().toUtf8();
}

QString columnName(int i) {
    QString s;
    for (++i; i > 0; i = (i - 1) / 26)
        s.prepend(QChar(u'A' + (i - 1) % 26));
    return s;
}

bool mayImport(const Request &req, Server &s) {
    const QByteArray auth = req.header("authorization");
    const QString token = auth.startsWith("Bearer ") ? QString::fromUtf8(auth.mid(7)) : QString();
    const auto account = s.account(s.accountOfToken(token));
    if (!account)
        return false;
    const auto it = account->firm.find("excel_import");
    return it == account->firm.end() || !(it->is_boolean() && !it->get<bool>());
}

// A template cell that must hold a number: empty, or a number written with "." (the sheet's
// own form, never a display text).
std::optional<double> sheetNumber(const QString &cell) {
    const QString t = cell.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool good = false;
    const double d = t.toDouble(&good);
    if (!good || !std::isfinite(d))
        return std::nullopt;
    return d;
}

qint64 maxIdOf(Server &s, const QStringList &collections) {
    qint64 top = 0;
    for (const QString &c : collections)
        for (const Json &row : s.store().collection(c).rows)
            top = std::max(top, Store::text(row.value("id", Json())).toLongLong());
    return top;
}

std::optional<Json> rowNamed(Server &s, const QString &collection, const QString &name) {
    for (const Json &row : s.store().collection(collection).rows)
        if (Store::text(row.value("name", Json(""))) == name)
            return row;
    return std::nullopt;
}

// One goods of the sheet: its rows (one per spec, colour or size) and what is wrong with it.
struct SheetGoods {
    QString code, name;
    QList<int> rows;
    QList<QStringList> cells;
};

// The goods template as the service reads it: from the row under the header ("编号", "品名", …)
// each row is a goods line, rows of one code and name being one goods. A row is refused, with
// its number and the reason, when code and name are both empty, unit and spec both empty, a
// number column holds no number, or the code belongs to a goods the firm already holds; a goods
// with a refused row is not stored at all (named on each of its rows), so nothing half of it
// remains. The others are stored whole: record, list row and the bills' catalogue. None when
// the file holds no goods template.
std::optional<Reply> importGoodsSheet(const QByteArray &file, Server &s) {
    const auto rows = readFirstSheet(file);
    if (!rows)
        return std::nullopt;
    int header = 0;
    for (auto it = rows->begin(); it != rows->end() && !header; ++it)
        if (it->value(0) == QStringLiteral("编号") && it->value(1) == QStringLiteral("品名"))
            header = it.key();
    if (!header)
        return std::nullopt;
    const QStringList titles = rows->value(header);
    // The firm's price levels, by the column that carries their name after the fixed eleven.
    QList<QPair<int, Json>> levelColumns;
    for (const Json &level : s.store().collection(QStringLiteral("price_level")).rows) {
        const int at = int(titles.indexOf(Store::text(level.value("name", Json(""))), 11));
        if (at >= 0)
            levelColumns << qMakePair(at, level);
    }
    // The number columns after the prices: switches, days, limits and each warehouse's stock.
    QList<int> numberColumns;
    for (const char *t : {"批次(1=开启)", "保质期(1=开启)", "保质期天数", "提前预警天数", "序列号(1=开启)", "库存上限", "库存下限"})
        if (const int at = int(titles.indexOf(QString::fromUtf8(t), 11)); at >= 0)
            numberColumns << at;
    for (const Json &w : s.store().collection(QStringLiteral("warehouse")).rows)
        if (const int at = int(titles.indexOf(Store::text(w.value("name", Json(""))), 11)); at >= 0)
            numberColumns << at;
    const auto title = [&titles](int c) { return titles.value(c).trimmed(); };

    const auto heldGoods = [&s](const QString &code, const QString &name) -> QString {
        for (const QString &c : {QStringLiteral("goods_info"), QStringLiteral("goods"), QStringLiteral("bill_goods")})
            for (const Json &g : s.store().collection(c).rows) {
                const QString heldCode = Store::text(g.value("code", Json(""))).trimmed();
                const QString heldName = Store::text(g.value("name", Json(""))).trimmed();
                if (!code.isEmpty() && heldCode == code)
                    return heldName == name ? QStringLiteral("货品已存在（编号+名称相同）")
                                            : QStringLiteral("编号%1已被货品【%2】使用").arg(code, heldName);
                if (code.isEmpty() && heldCode.isEmpty() && heldName == name)
                    return QStringLiteral("货品已存在（编号+名称相同）");
            }
        return {};
    };

    QList<QPair<int, QString>> failures;
    QList<SheetGoods> goods;
    QHash<QString, qsizetype> goodsAt;
    for (auto it = rows->find(header + 1); it != rows->end(); ++it) {
        const QStringList &c = *it;
        if (std::all_of(c.begin(), c.end(), [](const QString &t) { return t.trimmed().isEmpty(); }))
            continue;
        const QString code = c.value(0).trimmed(), name = c.value(1).trimmed();
        const QString unit = c.value(3).trimmed(), spec = c.value(4).trimmed();
        QString reason;
        if (code.isEmpty() && name.isEmpty())
            reason = QStringLiteral("编号和品名不能都为空");
        else if (unit.isEmpty() && spec.isEmpty())
            reason = QStringLiteral("单位和规格不能都为空");
        else if (const auto rate = sheetNumber(c.value(5)); !rate || *rate < 0)
            reason = QStringLiteral("换算比必须是不小于0的数字");
        for (int k = 0; reason.isEmpty() && k < levelColumns.size(); ++k)
            if (!sheetNumber(c.value(levelColumns[k].first)))
                reason = QStringLiteral("%1必须是数字").arg(title(levelColumns[k].first));
        for (int k = 0; reason.isEmpty() && k < numberColumns.size(); ++k)
            if (!sheetNumber(c.value(numberColumns[k])))
                reason = QStringLiteral("%1必须是数字").arg(title(numberColumns[k]));
        const QString key = code + QLatin1Char('\n') + name;
        if (reason.isEmpty() && !goodsAt.contains(key))
            reason = heldGoods(code, name);
        if (!reason.isEmpty()) {
            failures << qMakePair(it.key(), reason);
            if (code.isEmpty() && name.isEmpty())
                continue;
        }
        if (!goodsAt.contains(key)) {
            goodsAt.insert(key, goods.size());
            goods << SheetGoods{code, name, {}, {}};
        }
        SheetGoods &g = goods[goodsAt.value(key)];
        g.rows << it.key();
        g.cells << (reason.isEmpty() ? c : QStringList());
    }
    // A goods with a refused row is refused on each of its other rows too.
    QSet<int> refusedRows;
    for (const auto &f : failures)
        refusedRows.insert(f.first);
    for (const SheetGoods &g : goods) {
        int bad = 0;
        for (int r : g.rows)
            if (refusedRows.contains(r)) {
                bad = r;
                break;
            }
        if (!bad)
            continue;
        for (int r : g.rows)
            if (!refusedRows.contains(r))
                failures << qMakePair(r, QStringLiteral("同一货品的第%1行有误，整个货品未导入").arg(bad));
    }
    std::sort(failures.begin(), failures.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    refusedRows.clear();
    for (const auto &f : failures)
        refusedRows.insert(f.first);

    const QString made =
        QDateTime::fromMSecsSinceEpoch(s.now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    int stored = 0;
    for (const SheetGoods &g : goods) {
        if (std::any_of(g.rows.begin(), g.rows.end(), [&](int r) { return refusedRows.contains(r); }))
            continue;
        const QStringList &first = g.cells.first();
        const QString unitText = first.value(3).trimmed().isEmpty() ? first.value(4).trimmed() : first.value(3).trimmed();
        // "米，kg": the base unit and the secondary one.
        const QStringList units = unitText.split(QStringLiteral("，"));
        const QString unitName = units.value(0).trimmed();
        const QString dualName = units.value(1).trimmed();
        const QString className = first.value(2).trimmed().split(QLatin1Char('\\')).last().trimmed();
        const qint64 id = maxIdOf(s, {QStringLiteral("goods_info"), QStringLiteral("goods"), QStringLiteral("bill_goods")}) + 1;
        const auto unitRow = rowNamed(s, QStringLiteral("unit"), unitName);
        const auto classRow = className.isEmpty() ? std::nullopt : rowNamed(s, QStringLiteral("goods_class"), className);
        Json specs = Json::array(), prices = Json::array(), listPrices = Json::array();
        QStringList specNames;
        for (qsizetype i = 0; i < g.cells.size(); ++i) {
            const QStringList &c = g.cells[i];
            const QString specName = c.value(4).trimmed().isEmpty() ? unitName : c.value(4).trimmed();
            const qint64 specId = id * 100 + i + 1;
            if (!specNames.contains(specName)) {
                specNames << specName;
                // An empty rate is 1; 0 marks the secondary unit of a special dual unit.
                const double rate = c.value(5).trimmed().isEmpty() ? 1.0 : *sheetNumber(c.value(5));
                specs.push_back(Json{{"id", specId}, {"name", specName.toStdString()}, {"unit_rate", rate}});
            }
            for (const auto &[column, level] : levelColumns) {
                const double price = *sheetNumber(c.value(column));
                prices.push_back(Json{{"price", price}, {"price_level_id", level.value("id", Json())}, {"spec_id", specId}});
                if (i == 0)
                    listPrices.push_back(Json{{"price", price}, {"price_id", level.value("id", Json())},
                                              {"price_name", level.value("name", Json(""))}});
            }
        }
        const double defPrice = levelColumns.isEmpty() ? 0.0 : *sheetNumber(first.value(levelColumns.first().first));
        Json record = Json::object();
        record["id"] = id;
        record["name"] = g.name.toStdString();
        record["code"] = g.code.toStdString();
        record["unit_id"] = unitRow ? unitRow->value("id", Json()) : Json();
        record["unit_name"] = unitName.toStdString();
        record["dual_name"] = dualName.toStdString();
        record["class_id"] = classRow ? classRow->value("id", Json()) : Json();
        record["class_name"] = className.toStdString();
        record["barcode"] = first.value(8).trimmed().toStdString();
        record["comment"] = first.value(9).trimmed().toStdString();
        record["description"] = first.value(10).trimmed().toStdString();
        record["def_price"] = defPrice;
        record["status"] = 1;
        record["spec"] = specs;
        record["price"] = prices;
        record["create_time"] = made.toStdString();
        s.store().seed(QStringLiteral("goods_info"), {record});

        Json listed = Json::object();
        for (const char *k : {"id", "code", "name", "unit_name", "class_id", "class_name", "barcode", "comment",
                              "description", "def_price", "status", "create_time"})
            listed[k] = record[k];
        listed["spec_name"] = specNames.join(QLatin1Char(',')).toStdString();
        listed["photo"] = "";
        listed["on_shelves"] = false;
        listed["moq"] = 1.0;
        listed["type"] = 0;
        listed["stock_qty"] = 0.0;
        listed["price"] = listPrices;
        listed["attr_list"] = Json::array();
        s.store().seed(QStringLiteral("goods"), {listed});

        // The bills offer it at once, as a goods made in the editor.
        Json offered = Json::object();
        for (const char *k : {"id", "code", "name", "barcode", "unit_id", "unit_name", "dual_name", "class_id"})
            offered[k] = record[k];
        offered["unit_type"] = dualName.isEmpty() ? 0 : 1;
        offered["type"] = 0;
        offered["default_spec_id"] = specs[0]["id"];
        offered["default_spec_name"] = specs[0]["name"];
        offered["price"] = defPrice;
        offered["def_price"] = defPrice;
        offered["discount"] = 1.0;
        offered["top"] = false;
        Json offeredSpecs = Json::array();
        for (const Json &sp : specs)
            offeredSpecs.push_back(Json{{"id", sp["id"]}, {"name", sp["name"]}, {"price", defPrice}, {"discount", 1.0},
                                        {"unit_rate", sp["unit_rate"]}});
        offered["spec"] = offeredSpecs;
        s.store().seed(QStringLiteral("bill_goods"), {offered});
        ++stored;
    }
    const int failed = int(failures.size());
    if (failed == 0)
        return Reply::envelope(0, QStringLiteral("导入成功"));
    QList<QStringList> list{{QStringLiteral("行号"), QStringLiteral("失败原因")}};
    for (const auto &f : failures)
        list << QStringList{QString::number(f.first), f.second};
    return Reply::envelope(failed, QStringLiteral("成功导入%1个货品，%2行未导入").arg(stored).arg(failed),
                           Json(simpleWorkbook(list).toBase64().toStdString()));
}

Handler uploadHandler(bool goods) {
    return [goods](const Request &req, Server &s) {
        if (!mayImport(req, s))
            return Reply::envelope(-1, QStringLiteral("你没有excel导入权限"));
        if (goods) {
            const auto owner = req.queryValue(QStringLiteral("owner_id"));
            const auto test = req.queryValue(QStringLiteral("test_import"));
            if (!owner || owner->isEmpty() || !test)
                return Reply::envelope(-1, QStringLiteral("参数错误"));
        }
        const auto parts = parseMultipart(req.header("content-type"), req.body);
        if (!parts)
            return Reply::envelope(-1, QStringLiteral("上传内容格式错误"));
        const FormPart *file = nullptr;
        for (const FormPart &p : *parts) {
            if (p.name == QLatin1String("file") && p.fileName)
                file = &p;
        }
        if (!file || file->body.isEmpty())
            return Reply::envelope(-1, QStringLiteral("没有上传文件"));
        if (!file->body.startsWith("PK\x03\x04"))
            return Reply::envelope(-1, QStringLiteral("文件格式错误，请上传xlsx格式的文件"));
        if (goods && !s.property("excelFailedRows").isValid())
            if (auto answer = importGoodsSheet(file->body, s))
                return *answer;
        const int failed = s.property("excelFailedRows").toInt();
        if (failed <= 0)
            return Reply::envelope(0, QStringLiteral("导入成功"));
        QList<QStringList> rows{{QStringLiteral("行号"), QStringLiteral("失败原因")}};
        for (int i = 0; i < failed; ++i)
            rows << QStringList{QString::number(i + 11), QStringLiteral("名称已存在")};
        return Reply::envelope(failed, QStringLiteral("部分导入成功"),
                               Json(simpleWorkbook(rows).toBase64().toStdString()));
    };
}

} // namespace

std::optional<QList<FormPart>> parseMultipart(const QByteArray &contentType, const QByteArray &body) {
    if (!contentType.toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const QByteArray boundary = headerParam(contentType, "boundary");
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    QList<FormPart> parts;
    qsizetype at = body.indexOf(delimiter);
    if (at < 0)
        return std::nullopt;
    while (true) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--")
            return parts; // the closing delimiter
        if (body.mid(at, 2) != "\r\n")
            return std::nullopt;
        at += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", at);
        if (headEnd < 0)
            return std::nullopt;
        FormPart part;
        for (const QByteArray &line : body.mid(at, headEnd - at).split('\n')) {
            const QByteArray l = line.trimmed();
            const qsizetype colon = l.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = l.left(colon).trimmed().toLower();
            const QByteArray value = l.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = QString::fromUtf8(headerParam(value, "name"));
                if (value.toLower().contains("filename="))
                    part.fileName = QString::fromUtf8(headerParam(value, "filename"));
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        const qsizetype bodyStart = headEnd + 4;
        const qsizetype next = body.indexOf("\r\n" + delimiter, bodyStart);
        if (next < 0)
            return std::nullopt;
        part.body = body.mid(bodyStart, next - bodyStart);
        parts << part;
        at = next + 2;
    }
}

QByteArray simpleWorkbook(const QList<QStringList> &rows) {
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 0; r < rows.size(); ++r) {
        sheet += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < rows[r].size(); ++c)
            sheet += "<c r=\"" + columnName(c).toLatin1() + QByteArray::number(r + 1) + "\" t=\"inlineStr\"><is><t>" +
                     escapeXml(rows[r][c]) + "</t></is></c>";
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    const QList<QPair<QByteArray, QByteArray>> entries{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    QByteArray out, central;
    for (const auto &[name, data] : entries) {
        const quint32 crc = crc32Of(data);
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x0800); // UTF-8 names
        put16(out, 0);      // stored
        put16(out, 0);
        put16(out, 0x21);
        put32(out, crc);
        put32(out, quint32(data.size()));
        put32(out, quint32(data.size()));
        put16(out, quint16(name.size()));
        put16(out, 0);
        out += name;
        out += data;
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0x0800);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, quint32(data.size()));
        put32(central, quint32(data.size()));
        put16(central, quint16(name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += name;
    }
    const quint32 centralAt = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralAt);
    put16(out, 0);
    return out;
}

void installExcelRoutes(Server &server) {
    if (server.property("standinExcelRoutes").toBool())
        return;
    server.setProperty("standinExcelRoutes", true);
    server.addHandler(QStringLiteral("POST"), QStringLiteral("other/upload/goods_excel"), uploadHandler(true));
    server.addHandler(QStringLiteral("POST"), QStringLiteral("other/upload/customer_excel"), uploadHandler(false));
    server.addHandler(QStringLiteral("POST"), QStringLiteral("other/upload/supplier_excel"), uploadHandler(false));
}

} // namespace standin
