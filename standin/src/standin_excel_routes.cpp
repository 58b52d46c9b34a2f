#include "standin_excel_routes.h"

#include "standin_server.h"
#include "standin_sheet_reader.h"

#include <QSet>
#include <QtEndian>

#include <algorithm>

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

// The goods template as the service reads it: from the row under the header ("编号", "品名", …)
// each row is a goods line; a row without code and name, or without unit and spec, is not
// imported, nor one whose code and name the firm already holds. Good rows become goods (their
// further rows add specs). None when the file holds no goods template.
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
    Collection &goods = s.store().collection(QStringLiteral("goods"));
    const auto held = [&goods](const QString &code, const QString &name) -> Json * {
        for (Json &g : goods.rows)
            if (Store::text(g.value("code", Json(""))) == code && Store::text(g.value("name", Json(""))) == name)
                return &g;
        return nullptr;
    };
    QList<QStringList> failures{{QStringLiteral("行号"), QStringLiteral("失败原因")}};
    QSet<QString> added;
    for (auto it = rows->find(header + 1); it != rows->end(); ++it) {
        const QStringList &c = *it;
        if (std::all_of(c.begin(), c.end(), [](const QString &t) { return t.trimmed().isEmpty(); }))
            continue;
        const QString code = c.value(0).trimmed(), name = c.value(1).trimmed();
        const QString unit = c.value(3).trimmed(), spec = c.value(4).trimmed();
        const QString key = code + QLatin1Char('\n') + name;
        QString reason;
        if (code.isEmpty() && name.isEmpty())
            reason = QStringLiteral("编号和品名不能都为空");
        else if (unit.isEmpty() && spec.isEmpty())
            reason = QStringLiteral("单位和规格不能都为空");
        else if (!added.contains(key) && held(code, name))
            reason = QStringLiteral("货品已存在");
        if (!reason.isEmpty()) {
            failures << QStringList{QString::number(it.key()), reason};
            continue;
        }
        const QString specName = spec.isEmpty() ? unit : spec;
        if (Json *known = added.contains(key) ? held(code, name) : nullptr) {
            (*known)["spec_name"] = Store::text((*known)["spec_name"]).toStdString() + "," + specName.toStdString();
            continue;
        }
        added.insert(key);
        Json record = Json::object();
        record["code"] = code.toStdString();
        record["name"] = name.toStdString();
        record["class_name"] = c.value(2).trimmed().toStdString();
        record["unit_name"] = (unit.isEmpty() ? spec : unit).toStdString();
        record["spec_name"] = specName.toStdString();
        record["barcode"] = c.value(8).trimmed().toStdString();
        record["status"] = 1;
        s.store().create(QStringLiteral("goods"), record);
    }
    const int failed = int(failures.size()) - 1;
    if (failed == 0)
        return Reply::envelope(0, QStringLiteral("导入成功"));
    return Reply::envelope(failed, QStringLiteral("部分导入成功"), Json(simpleWorkbook(failures).toBase64().toStdString()));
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
