#include "util/language.h"

#include "util/sp_util.h"
#include "util/toast.h"
#include "util/utils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <nlohmann/json.hpp>
#include <simdjson.h>

using Json = nlohmann::ordered_json;

namespace {
LanguageItem defaultItem() {
    return {QStringLiteral("zh_CN"), QStringLiteral("简体中文"), QStringLiteral("zh_CN"), QStringLiteral("cn")};
}

struct State {
    QList<LanguageItem> lanList;
    LanguageItem currLan = defaultItem();
    TranslationTable dataTable;
    TransMap moduleCustomNameMap;
    // The frame.
    std::optional<FrameLocale> locale;
    QList<TranslationTable::Entry> frameTables;
    // Lookup chain of tt for the frame as it stands, rebuilt whenever the frame changes.
    const TransMap *fullTable = nullptr;
    const TransMap *similarTable = nullptr;
    const TransMap *fallbackFull = nullptr;
    const TransMap *fallbackLanguage = nullptr;
};

// Kept to the end of the process: the tables hold thousands of texts, and freeing them one by
// one was most of what the exit did after the window had gone (the system takes them back).
State &state() {
    static State *const s = new State;
    return *s;
}

const TransMap *frameTable(const QString &key) {
    for (const auto &[code, table] : state().frameTables)
        if (code == key)
            return table.get();
    return nullptr;
}

void rebuildChain() {
    State &s = state();
    s.fullTable = s.similarTable = s.fallbackFull = s.fallbackLanguage = nullptr;
    if (!s.locale)
        return;
    s.fullTable = frameTable(s.locale->language + u'_' + s.locale->country);
    // Tables keyed by their language alone; of two with the same language the later wins.
    for (const auto &[code, table] : s.frameTables)
        if (code.section(u'_', 0, 0) == s.locale->language)
            s.similarTable = table.get();
    const FrameLocale fb = Language::fallbackLocale();
    s.fallbackFull = frameTable(fb.language + u'_' + fb.country);
    s.fallbackLanguage = frameTable(fb.language);
}

std::optional<QString> readAsset(const QString &path) {
    if (Language::assetReader)
        return Language::assetReader(path);
    return Utils::loadBundleJsonString(path);
}

// A table's bytes as stored: the parser reads UTF-8, so the table is not widened to a QString first.
std::optional<QByteArray> readTableAsset(const QString &path) {
    if (Language::assetReader) {
        const auto text = Language::assetReader(path);
        return text ? std::optional<QByteArray>(text->toUtf8()) : std::nullopt;
    }
    return Utils::loadBundleFile(path);
}

// A table asset: a JSON object of texts. Anything else is a failure. The current language's
// table is read before the sign-in window can paint, so it goes through the fast parser; a key
// given twice keeps its last text.
std::optional<TransMap> parseTable(const QByteArray &utf8) {
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    if (parser.parse(utf8.constData(), std::size_t(utf8.size())).get_object().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    TransMap map;
    map.reserve(qsizetype(object.size()));
    for (const auto field : object) {
        std::string_view value;
        if (field.value.get_string().get(value) != simdjson::SUCCESS)
            return std::nullopt;
        map.insert(QString::fromUtf8(field.key.data(), qsizetype(field.key.size())),
                   QString::fromUtf8(value.data(), qsizetype(value.size())));
    }
    return map;
}

std::optional<QList<LanguageItem>> parseList(const QString &text) {
    const Json j = Json::parse(text.toStdString(), nullptr, false);
    if (!j.is_array())
        return std::nullopt;
    QList<LanguageItem> out;
    for (const auto &e : j) {
        if (!e.is_object())
            return std::nullopt;
        QString fields[4];
        const char *keys[4] = {"code", "name", "json", "asset_flag"};
        for (int i = 0; i < 4; ++i) {
            const auto it = e.find(keys[i]);
            if (it == e.end())
                continue;
            if (!it->is_string())
                return std::nullopt;
            fields[i] = QString::fromStdString(it->get<std::string>());
        }
        out.append({fields[0], fields[1], fields[2], fields[3]});
    }
    return out;
}

QString tablePath(const QString &stem) { return QStringLiteral("assets/json/") + stem + QStringLiteral(".json"); }

// The device locale's key: "zh_TW" for Traditional Chinese scripts, "zh_CN" for other Chinese
// scripts, else language [+ "_" + country].
QString deviceKey(const QString &tag, QString *bareLanguage) {
    const QStringList parts = tag.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    QString language = parts.value(0).toLower(), script, country;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &p = parts[i];
        if (p.size() == 4 && script.isEmpty() && country.isEmpty())
            script = p.left(1).toUpper() + p.mid(1).toLower();
        else if ((p.size() == 2 || (p.size() == 3 && p[0].isDigit())) && country.isEmpty())
            country = p.toUpper();
    }
    // The deprecated codes a platform may still report, in their current form.
    if (language == QLatin1String("iw"))
        language = QStringLiteral("he");
    else if (language == QLatin1String("in"))
        language = QStringLiteral("id");
    else if (language == QLatin1String("ji"))
        language = QStringLiteral("yi");
    *bareLanguage = language;
    if (language == QLatin1String("zh") && !script.isEmpty())
        return script == QLatin1String("Hant") ? QStringLiteral("zh_TW") : QStringLiteral("zh_CN");
    return country.isEmpty() ? language : language + u'_' + country;
}

QString systemLocaleTag() {
    const QStringList langs = QLocale::system().uiLanguages();
    return langs.isEmpty() ? QLocale::system().name() : langs.first();
}

const QHash<QString, TransMap> &fixTransTable() {
    static const QHash<QString, TransMap> table = [] {
        // Columns: zh_CN, zh_TW, en, es, pt, ja, id, vi, th; an empty cell has no entry.
        static const char *const codes[] = {"zh_CN", "zh_TW", "en", "es", "pt", "ja", "id", "vi", "th"};
        static const char *const rows[][10] = {
            {"货号", "货号", "貨號", "Code", "Código", "Código", "商品番号", "Kode", "Mã", "รหัส"},
            {"品名", "品名", "品名", "Name", "Nombre", "Nome", "名前", "", "Tên", ""},
            {"编号", "编号", "編號", "Code", "Código", "Código", "シリアルナンバー", "Kode", "Mã", "รหัส"},
            {"名称", "名称", "名稱", "Name", "Nombre", "Nome", "名前", "Nama", "Tên", "ชื่อ"},
            {"货品导入模板", "货品导入模板", "貨品導入模板", "Product import template",
             "Plantilla de importación de mercancías", "Modelo de importação de produto", "商品インポートテンプレート",
             "Template impor produk", "Mẫu nhập sản phẩm", "แบบฟอร์มนำเข้าสินค้า"},
            {"所属分类", "所属分类", "所屬分類", "Category", "Categoría", "Categoria", "カテゴリー", "Kategori", "Loại",
             "หมวดหมู่"},
            {"基本单位", "基本单位", "基本單位", "Basic unit", "Unidad básica", "Unidade básica", "基本単位", "Unit dasar",
             "Đơn vị cơ bản", "หน่วยพื้นฐาน"},
            {"规格", "规格", "規格", "Specs", "Especificación", "Especificações", "仕様", "Spesifikasi",
             "Thông số kỹ thuật", "ข้อมูลจำเพาะ"},
            {"换算比", "换算比", "換算比", "Conversion ratio", "Tasa de conversión", "Taxa de conversão", "転換率",
             "Rasio konversi", "Tỷ lệ chuyển đổi", "อัตราการแปลง"},
            {"名称(必填)", "名称(必填)", "名稱(必填)", "Name (required)", "Nombre (requerido)", "Nome (obrigatório)",
             "お名前 (必須)", "Nama (wajib diisi)", "Tên (bắt buộc)", "ชื่อ (จำเป็น)"},
            {"电话", "电话", "電話", "Telephone", "Teléfono", "Telefone", "電話", "Telepon", "Điện thoại", "โทรศัพท์"},
            {"Quenlo进销存", "Quenlo进销存", "Quenlo進銷存", "Vorlex ERP", "Vorlex ERP", "ERP Vorlex", "Quenlo进销存",
             "Vorlex ERP", "Vorlex ERP", "Vorlex ERP"},
            {"备注", "备注", "備註", "Remarks", "Observaciones", "Observações", "述べる", "Perkataan", "Nhận xét",
             "หมายเหตุ"},
            {"说明", "说明", "說明", "Description", "Descripción", "Descrição", "説明", "Keterangan", "Sự miêu tả",
             "คำอธิบาย"},
            {"本部", "", "", "", "", "Empresa", "", "", "", ""},
            {"管理员", "", "", "", "", "Administrador", "", "", "", ""},
            {"数据未找到！", "", "", "", "", "Dados não encontrados!", "", "", "", ""},
            {"货品", "", "", "", "", "Produto", "", "", "", ""},
        };
        QHash<QString, TransMap> out;
        for (const auto &row : rows) {
            const QString source = QString::fromUtf8(row[0]);
            for (int c = 0; c < 9; ++c)
                if (*row[c + 1])
                    out[QString::fromLatin1(codes[c])].insert(source, QString::fromUtf8(row[c + 1]));
        }
        return out;
    }();
    return table;
}

} // namespace

// --- TranslationTable ----------------------------------------------------------------------

bool TranslationTable::contains(const QString &code) const { return table(code) != nullptr; }

std::shared_ptr<TransMap> TranslationTable::table(const QString &code) const {
    for (const auto &[c, t] : m_tables)
        if (c == code)
            return t;
    return nullptr;
}

void TranslationTable::add(const QString &code, TransMap map) {
    if (!contains(code))
        m_tables.append({code, std::make_shared<TransMap>(std::move(map))});
}

// --- the frame -----------------------------------------------------------------------------

void TransController::changeLanguage(const QString &languageCode, const QString &countryCode) {
    Language::setFrameLocale(FrameLocale{languageCode, countryCode, {}});
    // Qt's own texts (calendars, standard buttons, file dialogs) follow the frame.
    const QLocale locale(countryCode.isEmpty() ? languageCode : languageCode + u'_' + countryCode);
    QLocale::setDefault(locale);
    static QPointer<QTranslator> toolkit;
    if (toolkit) {
        QCoreApplication::removeTranslator(toolkit);
        delete toolkit;
    }
    if (QCoreApplication *app = QCoreApplication::instance()) {
        auto *t = new QTranslator(app);
        if (t->load(locale, QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(t);
            toolkit = t;
        } else {
            delete t; // English, or no catalogue installed: Qt's own texts
        }
    }
    QTimer::singleShot(0, Language::notifier(), [] { Q_EMIT Language::notifier()->changed(); });
}

std::optional<FrameLocale> Language::frameLocale() { return state().locale; }

FrameLocale Language::fallbackLocale() { return {QStringLiteral("zh"), QStringLiteral("CN"), {}}; }

void Language::setFrameLocale(const std::optional<FrameLocale> &locale) {
    state().locale = locale;
    rebuildChain();
}

void Language::setFrameTables(const QList<TranslationTable::Entry> &tables) {
    state().frameTables = tables;
    rebuildChain();
}

// --- lookups -------------------------------------------------------------------------------

QString tt(const QString &text) {
    const State &s = state();
    if (!s.locale)
        return text;
    for (const TransMap *t : {s.fullTable, s.similarTable, s.fallbackFull, s.fallbackLanguage}) {
        if (!t)
            continue;
        const auto it = t->constFind(text);
        if (it != t->constEnd())
            return it.value();
    }
    return text;
}

QString ttArgs(const QString &text, const QStringList &args) {
    QString out = tt(text);
    for (const QString &a : args) {
        const qsizetype at = out.indexOf(QLatin1String("%s"));
        if (at < 0)
            break;
        out.replace(at, 2, a);
    }
    return out;
}

QString tFix(const QString &text) {
    const State &s = state();
    if (!s.locale)
        return text;
    QString key = s.locale->language;
    if (key == QLatin1String("zh") && !s.locale->script.isEmpty())
        key = s.locale->script == QLatin1String("Hant") ? QStringLiteral("zh_TW") : QStringLiteral("zh_CN");
    if (!s.locale->country.isEmpty())
        key += u'_' + s.locale->country;
    const auto &fixed = fixTransTable();
    const auto map = fixed.constFind(key);
    if (map != fixed.constEnd()) {
        const auto it = map->constFind(text);
        if (it != map->constEnd())
            return it.value();
    }
    return tt(text);
}

QString Language::trans(const std::optional<QString> &text) {
    if (!text || text->trimmed().isEmpty())
        return {};
    const auto table = state().dataTable.table(state().currLan.code);
    if (!table)
        return *text;
    return table->value(*text, *text);
}

// --- Language ------------------------------------------------------------------------------

const QList<LanguageItem> &Language::builtInList() {
    static const QList<LanguageItem> list = {
        {QStringLiteral("zh_CN"), QStringLiteral("简体中文"), QStringLiteral("zh_CN"), QStringLiteral("cn")},
        {QStringLiteral("zh_TW"), QStringLiteral("繁體中文"), QStringLiteral("zh_TW"), QStringLiteral("cn")},
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("en"), QStringLiteral("en")},
        {QStringLiteral("es"), QStringLiteral("Español"), QStringLiteral("es"), QStringLiteral("es")},
        {QStringLiteral("pt"), QStringLiteral("Portugal"), QStringLiteral("pt"), QStringLiteral("pt")},
        {QStringLiteral("ja"), QStringLiteral("日本語"), QStringLiteral("ja"), QStringLiteral("ja")},
        {QStringLiteral("id"), QStringLiteral("Indonesia"), QStringLiteral("id"), QStringLiteral("id")},
        {QStringLiteral("vi"), QStringLiteral("Việt Nam"), QStringLiteral("vi"), QStringLiteral("vi")},
        {QStringLiteral("th"), QStringLiteral("แบบไทย"), QStringLiteral("th"), QStringLiteral("th")},
    };
    return list;
}

const QList<LanguageItem> &Language::lanList() { return state().lanList; }
const LanguageItem &Language::currLan() { return state().currLan; }
TranslationTable &Language::dataTable() { return state().dataTable; }
TransMap &Language::moduleCustomNameMap() { return state().moduleCustomNameMap; }

LanguageNotifier *Language::notifier() {
    static LanguageNotifier *n = new LanguageNotifier; // lives for the process
    return n;
}

QCoro::Task<void> Language::init() {
    State &s = state();
    s.dataTable = TranslationTable();
    s.lanList.clear();
    const auto listText = readAsset(QStringLiteral("assets/json/language.json"));
    const auto list = listText ? parseList(*listText) : std::nullopt;
    s.lanList = list ? *list : builtInList();

    if (const auto stored = SpUtil::getString(QStringLiteral("currLanguage"))) {
        for (const auto &item : s.lanList) {
            if (item.code == *stored) {
                s.currLan = item;
                break;
            }
        }
    } else {
        QString bare;
        const QString key = deviceKey(deviceLocaleTag ? deviceLocaleTag() : systemLocaleTag(), &bare);
        for (const auto &item : s.lanList) {
            if (item.code == key || item.code == bare) {
                s.currLan = item;
                break;
            }
        }
    }

    if (!s.currLan.json.isEmpty()) {
        const auto text = readTableAsset(tablePath(s.currLan.json));
        std::optional<TransMap> table;
        if (text && !s.currLan.code.isEmpty())
            table = parseTable(*text);
        if (table)
            s.dataTable.add(s.currLan.code, std::move(*table));
        else if (!text || !s.currLan.code.isEmpty())
            qDebug().noquote() << s.currLan.json + QStringLiteral("语言翻译文件加载失败");
    }
    co_return;
}

QCoro::Task<void> Language::changeLan(std::optional<LanguageItem> item) {
    State &s = state();
    const LanguageItem lan = item ? *item : s.currLan;
    const QString code = lan.code;

    if (!s.dataTable.contains(code)) {
        Toast::show(tt(QStringLiteral("正在加载语言...")));
        const auto text = readTableAsset(tablePath(lan.json));
        std::optional<TransMap> table;
        bool ok = text.has_value();
        if (ok && !code.isEmpty()) {
            table = parseTable(*text);
            ok = table.has_value();
        }
        Toast::dismissAll();
        if (!ok) {
            Toast::show(ttArgs(QStringLiteral("%s语言翻译文件加载失败"), {lan.json}));
            co_return;
        }
        if (table)
            s.dataTable.add(code, std::move(*table));
    }

    s.moduleCustomNameMap.clear();
    if (const auto names = SpUtil::getObject(QStringLiteral("moduleNameTrans")); names && names->is_object()) {
        for (auto it = names->begin(); it != names->end(); ++it)
            if (it.value().is_string())
                s.moduleCustomNameMap.insert(QString::fromStdString(it.key()),
                                             QString::fromStdString(it.value().get<std::string>()));
    }
    if (!s.moduleCustomNameMap.isEmpty()) {
        if (const auto table = s.dataTable.table(code))
            table->insert(s.moduleCustomNameMap);
    }

    setFrameTables(s.dataTable.tables());
    // Unchanged on most starts: a write there would sync the preferences file before the first frame.
    if (SpUtil::getString(QStringLiteral("currLanguage")).value_or(QString()) != code)
        SpUtil::putString(QStringLiteral("currLanguage"), code);

    const QStringList parts = code.split(u'_');
    TransController::changeLanguage(parts.first(), parts.size() >= 2 ? parts.last() : QString());
    s.currLan = lan;

    if (retranslateFirm)
        retranslateFirm();
    co_return;
}

void Language::reset() {
    State &s = state();
    s = State();
}

#include "moc_language.cpp"
