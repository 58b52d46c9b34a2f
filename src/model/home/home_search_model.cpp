#include "util/route_names.h"
#include "model/home/home_search_model.h"

#include "json/json_convert.h"
#include "model/config/firm.h"
#include "model/home/help_center_model.h"
#include "model/home/home_model.h"
#include "util/language.h"
#include "util/sp_util.h"

#include <QPointer>

namespace {

// A key of a result as text; empty when missing or null.
QString homeSearchText(const nlohmann::ordered_json &result, const char *key) {
    if (!result.is_object())
        return {};
    auto it = result.find(key);
    if (it == result.end() || it->is_null())
        return {};
    return jsonconv::toText(*it);
}

qint64 homeSearchInt(const nlohmann::ordered_json &result, const char *key) {
    if (!result.is_object())
        return 0;
    auto it = result.find(key);
    if (it == result.end() || it->is_null())
        return 0;
    return jsonconv::toInt(*it).value_or(0);
}

} // namespace

HomeSearchModel::HomeSearchModel(const QString &initialText, QObject *parent)
    : QObject(parent), m_debounce(new SearchDebounce(this, delayMs)), m_text(initialText) {
    searcher = [](QString text) { return HomeModel::homeSearch(std::move(text)); };
    const QStringList stored = SpUtil::getStringList(QStringLiteral("searchHomeName"));
    m_words = stored.mid(0, shownWords);
    m_visits = SpUtil::getObjectList(QStringLiteral("searchHomeItem")).value_or(QList<Json>());
    m_autofocus = initialText.isEmpty();
    connect(m_debounce, &SearchDebounce::search, this, [this] { loadData(m_debounce->text()); });
}

HomeSearchModel::~HomeSearchModel() = default;

void HomeSearchModel::start() {
    if (!m_text.isEmpty())
        loadData(m_text);
}

void HomeSearchModel::textChanged(const QString &text) {
    m_text = text;
    m_debounce->textChanged(text);
    Q_EMIT changed();
}

void HomeSearchModel::clearText() {
    textChanged(QString());
    loadData(QString());
}

QCoro::Task<void> HomeSearchModel::loadData(QString text) {
    // Each search supersedes the earlier ones: an older answer arriving later is dropped.
    const ScreenWork::Ticket self = m_work.latest(slot::search);
    if (text.trimmed().isEmpty()) {
        m_answer = Json::object();
        Q_EMIT changed();
        co_return;
    }
    auto search = searcher;
    const std::optional<Json> answer = co_await self(search(text));
    if (!answer || !answer->is_object())
        co_return;
    m_answer = *answer;
    Q_EMIT changed();
}

void HomeSearchModel::tapWord(const QString &word) {
    if (word == m_selected) {
        m_selected.clear();
        loadData(QString());
    } else {
        m_selected = word;
        loadData(word);
    }
    Q_EMIT changed();
}

void HomeSearchModel::clearRecentWords() {
    m_words.clear();
    m_selected.clear();
    SpUtil::putStringList(QStringLiteral("searchHomeName"), m_words);
    Q_EMIT changed();
}

void HomeSearchModel::clearRecentVisits() {
    m_visits.clear();
    SpUtil::putObjectList(QStringLiteral("searchHomeItem"), m_visits);
    Q_EMIT changed();
}

void HomeSearchModel::saveRecentName(const QString &text) {
    if (text.isEmpty())
        return;
    m_words.removeAll(text);
    m_words.prepend(text);
    while (m_words.size() > storedWords)
        m_words.removeLast();
    SpUtil::putStringList(QStringLiteral("searchHomeName"), m_words);
}

HomeSearchAction HomeSearchModel::openResult(const QString &kind, Json result, bool desktop) {
    saveRecentName(m_text);
    if (!result.is_object())
        result = Json::object();
    result["key"] = kind.toStdString();
    SpUtil::saveRecentMap(result, m_visits);
    Q_EMIT changed();
    return goModule(result, desktop);
}

QStringList HomeSearchModel::kinds() const {
    QStringList out;
    for (auto it = m_answer.begin(); it != m_answer.end(); ++it)
        out.append(QString::fromStdString(it.key()));
    return out;
}

QList<HomeSearchModel::Json> HomeSearchModel::results(const QString &kind) const {
    QList<Json> out;
    auto it = m_answer.find(kind.toStdString());
    if (it == m_answer.end() || !it->is_array())
        return out;
    for (const Json &r : *it)
        out.append(r);
    return out;
}

HomeSearchAction HomeSearchModel::goModule(const Json &result, bool desktop) {
    using K = HomeSearchAction::Kind;
    HomeSearchAction a;
    a.closeFirst = desktop;
    const QString key = homeSearchText(result, "key");
    const qint64 id = homeSearchInt(result, "id");
    auto route = [&a](const QString &name, Json args = Json::object()) {
        a.kind = K::Route;
        a.route = name;
        a.arguments = args.is_object() ? std::move(args) : Json::object();
    };
    auto lookUp = [&a, id](K kind) {
        a.kind = kind;
        a.id = id;
    };
    if (key == QStringLiteral("单据")) {
        a.kind = K::Bill;
        a.id = id;
        a.typeId = homeSearchInt(result, "type_id");
        if (!desktop) {
            a.route = route::BillInfoPage.text();
            a.arguments = Json{{"typeId", a.typeId}, {"billId", a.id}};
        }
    } else if (key == QStringLiteral("功能模块")) {
        const QString names = homeSearchText(result, desktop ? "form_names" : "page_names");
        const QString first = names.section(QLatin1Char(','), 0, 0).trimmed();
        if (!first.isEmpty())
            route(first, result.contains("arguments") ? result["arguments"] : Json::object());
    } else if (key == QStringLiteral("帮助视频")) {
        const QString video = homeSearchText(result, "video");
        if (!video.isEmpty()) {
            a.kind = K::Browser;
            a.text = QStringLiteral("sys/help/") + video;
        }
    } else if (key == QStringLiteral("库存")) {
        lookUp(K::StockInfo);
    } else if (key == QStringLiteral("货品")) {
        lookUp(K::GoodsInfo);
    } else if (key == QStringLiteral("货品分类")) {
        route(desktop ? route::GoodsClassListForm.text() : route::GoodsClassListPage.text());
    } else if (key == QStringLiteral("往来单位")) {
        const std::optional<qint64> type = result.contains("type") ? jsonconv::toInt(result["type"]) : std::nullopt;
        if (type == 0)
            lookUp(K::Supplier);
        else if (type == 1)
            lookUp(K::Customer);
    } else if (key == QStringLiteral("客户地址")) {
        lookUp(K::Customer);
        a.notFound = tt("没有找到");
    } else if (key == QStringLiteral("仓库")) {
        lookUp(K::Warehouse);
        a.notFound = tt("没有找到");
    } else if (key == QStringLiteral("单位规格")) {
        lookUp(K::Unit);
    } else if (key == QStringLiteral("辅助属性")) {
        lookUp(K::Attr);
    } else if (key == QStringLiteral("颜色") || key == QStringLiteral("尺码")) {
        const bool colour = key == QStringLiteral("颜色");
        lookUp(K::Sku);
        a.typeId = colour ? 2 : 1;
        if (Firm::config)
            a.text = (colour ? Firm::config->colorTypeName : Firm::config->sizeTypeName).value_or(QString());
    } else if (key == QStringLiteral("科目")) {
        // A code of fewer than two characters has no parent: it is an internal account.
        const QString code = homeSearchText(result, "code");
        const QString parent = code.size() >= 2 ? code.left(code.size() - 2) : QString();
        QString title;
        if (parent.startsWith(QStringLiteral("60")))
            title = QStringLiteral("收入科目");
        else if (parent.startsWith(QStringLiteral("64")))
            title = QStringLiteral("费用科目");
        else if (parent.startsWith(QStringLiteral("10")))
            title = QStringLiteral("结算账户");
        if (title.isEmpty()) {
            a.kind = K::Toast;
            a.text = tt("内部科目不能打开");
        } else {
            route(desktop ? route::SubjectListForm.text() : route::SubjectListPage.text(),
                  Json{{"title", title.toStdString()}, {"parCode", parent.toStdString()}});
        }
    } else if (key == QStringLiteral("机构")) {
        route(desktop ? route::ShopListForm.text() : route::ShopListPage.text());
    }
    return a;
}

#include "moc_home_search_model.cpp"
