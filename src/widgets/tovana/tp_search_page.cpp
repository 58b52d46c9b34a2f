#include "widgets/tovana/tp_search_page.h"

#include "entity/base/customer_entity.h"
#include "model/config/tp_model.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/row_stack.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/wrap_label.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kMarker = QStringLiteral("┋");

QString keyOf(int type) { return type == 1 ? QStringLiteral("SearchCustomer") : QStringLiteral("SearchSupplier"); }

PubItem<Json> itemOf(const TpData &tp) {
    PubItem<Json> item;
    item.id = tp.id.value_or(0);
    item.name = tp.name.value_or(QString());
    item.code = tp.tel.value_or(QString());
    item.photo = QString();
    item.data = TpDataToJson(tp).value_or(Json::object());
    return item;
}

} // namespace

TpSearchPage::TpSearchPage(QString hintText, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tpSearchPage"));

    ExIconButtonParams bp;
    bp.icon = kBackIcon;
    bp.onPressed = [this] { closeDialog(this); };
    auto *back = new ExIconButton(bp);
    back->setObjectName(QStringLiteral("backButton"));

    TextTabBarParams tp;
    // Fixed captions, shown as they stand.
    tp.tabs = {QStringLiteral("客户"), QStringLiteral("供应商")};
    tp.textStyle = textStyle(14, WidgetTheme::primary(), true);
    tp.tabPadding = EdgeInsets::symmetric(12, 0);
    tp.onChanged = [this](int index) { onTabChanged(index); };
    m_tabs = new TextTabBar(tp);
    FlexParams titleParams;
    titleParams.padding = EdgeInsets::symmetric(6, 2);
    titleParams.flexList = {0, 1};
    auto *titleBar = new FlexList({back, m_tabs}, titleParams);

    auto *searchIcon = new ExIcon(kSearchIcon, WidgetTheme::grey(), 20);
    TextEditorParams ep;
    ep.showClear = true;
    ep.autofocus = true;
    ep.autoSelection = true;
    ep.textAlign = Qt::AlignCenter;
    ep.hintText = hintText;
    ep.onChanged = [this](const QString &text) { textChanged(text); };
    m_search = new TextEditor(ep);
    m_search->setObjectName(QStringLiteral("searchField"));
    ExIconButtonParams cp;
    cp.icon = kClearIcon;
    cp.onPressed = [this] {
        m_search->controller()->clear();
        if (QWidget *f = focusWidget())
            f->clearFocus();
        loadData(true, QString());
    };
    auto *clearButton = new ExIconButton(cp);
    clearButton->setObjectName(QStringLiteral("emptyButton"));
    FlexParams sp;
    sp.padding = EdgeInsets::symmetric(10, 4);
    sp.flexList = {0, 1, 0};
    auto *searchRow = new FlexList({searchIcon, m_search, clearButton}, sp);

    m_recentPanel = new QWidget;
    m_recentPanel->setObjectName(QStringLiteral("recentPartners"));
    m_recentLayout = new QVBoxLayout(m_recentPanel);
    m_recentLayout->setContentsMargins(0, 0, 0, 0);

    m_scroll = selector::rowList(m_listBox, m_listLayout, m_rowStack);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { listenScroll(); });
    selector::refillWhenGrown(m_scroll, [this] {
        if (!m_rows.isEmpty())
            fillView();
    });

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(titleBar);
    lay->addWidget(searchRow);
    lay->addWidget(m_recentPanel);
    lay->addWidget(selector::divider());
    lay->addWidget(m_scroll, 1);

    m_recent = readRecent(m_recentKey);
    rebuild();
    initData();
}

TpSearchPage::~TpSearchPage() = default;

std::optional<TpSearchResult> TpSearchPage::resultOf(const QVariant &result) {
    if (!result.isValid() || result.metaType() != QMetaType::fromType<Json>())
        return std::nullopt;
    const Json j = result.value<Json>();
    const Json &type = selector::member(j, QStringLiteral("type"));
    auto item = PubItem<Json>::fromJson(selector::member(j, QStringLiteral("item")));
    if (!type.is_number_integer() || !item)
        return std::nullopt;
    return TpSearchResult{type.get<int>(), *item};
}

QList<PubItem<Json>> TpSearchPage::readRecent(const QString &key) {
    const auto list = SpUtil::getObjectList(key);
    if (!list)
        return {};
    QList<PubItem<Json>> out;
    for (const Json &entry : *list) {
        auto item = PubItem<Json>::fromJson(entry);
        if (!item)
            return {};
        const Json &data = selector::member(entry, QStringLiteral("data"));
        if (!data.is_object()) {
            // A plain partner record: it is the partner the caller needs.
            item->data = entry;
            if (!item->code)
                item->code = selector::textOf(entry, QStringLiteral("tel"));
            if (!item->photo)
                item->photo = QString();
        }
        out.append(*item);
    }
    return out;
}

QCoro::Task<void> TpSearchPage::initData() { co_await loadData(); }

QCoro::Task<void> TpSearchPage::loadData(bool reset, std::optional<QString> str, std::optional<int> tpType) {
    if (reset) {
        // A reset gets its own request; the one still outstanding is dropped on arrival.
        m_listTicket = m_work.latest(slot::list);
        m_page = 1;
        m_finished = false;
        m_loading = false;
        m_rows.clear();
    }
    if (str)
        m_searchStr = *str;
    if (tpType)
        m_type = *tpType;
    if (m_finished || m_loading) {
        if (reset)
            rebuild();
        co_return;
    }
    m_loading = true;
    rebuild();
    const auto ticket = m_listTicket;
    // No rows answered is a failed page, shown below.
    const std::optional<QList<TpData>> received =
        co_await ticket(TpModel::searchList(m_page, kPageSize, m_searchStr, m_type));
    if (!ticket)
        co_return;
    m_loading = false;
    if (received) {
        m_finished = received->size() < kPageSize;
        for (const TpData &tp : *received)
            m_rows.append(itemOf(tp));
        ++m_page;
    }
    rebuild();
    if (received)
        fillView();
}

void TpSearchPage::fillView() {
    const auto ticket = m_listTicket;
    selector::loadWhileNotFilled(
        this, m_scroll, [this, ticket] { return ticket && !m_finished && !m_loading; },
        [this] { loadData(false); });
}

void TpSearchPage::selectTab(int index) { m_tabs->select(index); }

void TpSearchPage::onTabChanged(int index) {
    const int type = index == 0 ? 1 : 0;
    m_recentKey = keyOf(type);
    m_recent = readRecent(m_recentKey);
    loadData(true, std::nullopt, type);
}

void TpSearchPage::textChanged(const QString &text) {
    // Only the newest text is searched, after a pause in typing.
    const ScreenWork::Ticket self = m_work.latest(slot::typed);
    QTimer::singleShot(kDebounceMs, this, [this, text, self] {
        if (self && !text.isEmpty())
            loadData(true, text);
    });
    if (text.isEmpty())
        loadData(true, QString());
    else
        rebuildRecent();
}

void TpSearchPage::listenScroll() {
    if (selector::atEnd(m_scroll) && !m_finished && !m_loading)
        loadData(false);
}

void TpSearchPage::choose(const PubItem<Json> &item) {
    QList<Json> list;
    for (const auto &r : m_recent)
        list.append(r.toJson());
    SpUtil::saveRecentObject(item.toJson(), list, m_recentKey);
    const Json result{{"type", m_type}, {"item", item.toJson()}};
    closeDialog(this, QVariant::fromValue(result));
}

void TpSearchPage::tapRow(int index) {
    if (index < 0 || index >= m_rows.size())
        return;
    const PubItem<Json> item = m_rows.at(index);
    choose(item);
}

void TpSearchPage::tapRecent(int index) {
    if (index < 0 || index >= m_recent.size())
        return;
    const PubItem<Json> item = m_recent.at(index);
    choose(item);
}

void TpSearchPage::rebuild() {
    rebuildRecent();
    rebuildList();
}

void TpSearchPage::rebuildRecent() {
    selector::clearLayout(m_recentLayout);
    m_chips.clear();
    const bool show = m_search->text().isEmpty() && !m_recent.isEmpty();
    m_recentPanel->setVisible(show);
    if (!show)
        return;
    m_recentLayout->addWidget(selector::panelHeader(QStringLiteral("最近搜索"), {}));
    auto *wrapBox = new QWidget;
    auto *wrap = new WrapLayout(wrapBox);
    wrap->setContentsMargins(10, 0, 10, 6);
    for (int i = 0; i < m_recent.size(); ++i) {
        const QString name = m_recent.at(i).name.value_or(QString());
        auto *c = selector::chip(name, false, [this, i] { tapRecent(i); });
        c->setMaximumWidth(80 + 20);
        if (auto *label = c->findChild<QLabel *>()) {
            label->setToolTip(plainToolTip(name));
            label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, 80));
        }
        m_chips.append(c);
        wrap->addWidget(c);
    }
    m_recentLayout->addWidget(wrapBox);
}

void TpSearchPage::rebuildList() {
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int keep = m_rows.isEmpty() ? 0 : bar->value();
    const QSignalBlocker block(bar);
    // Rows already built stay (the marks follow the search, which resets the rows); the
    // footer and the stretch after it are replaced.
    if (m_rowWidgets.size() > m_rows.size() || m_builtFor != m_search->text()) {
        m_rowStack->clear();
        m_rowWidgets.clear();
    }
    if (m_footer) {
        selector::dropTail(m_listLayout, 2);
        m_footer = nullptr;
    }
    const QString search = m_search->text();
    m_builtFor = search;
    for (int i = int(m_rowWidgets.size()); i < m_rows.size(); ++i) {
        const PubItem<Json> &item = m_rows.at(i);
        const QString code = item.code.value_or(QString());
        const QString name = item.name.value_or(QString());
        const QString text = code.isEmpty() ? name : code + QLatin1Char('\n') + name;
        SuperRichTextParams rp;
        rp.maxLines = 2;
        rp.overflow = TextOverflow::ellipsis;
        auto *label = new SuperRichText({MarkerText(kMarker, textStyle(14, WidgetTheme::highlight(), true))},
                                        selector::markMatches(text, search, kMarker), rp);
        ExIconButtonParams bp;
        bp.child = label;
        bp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bp.padding = EdgeInsets::symmetric(10, 8);
        bp.borderRadius = BorderRadius{};
        bp.onPressed = [this, i] { tapRow(i); };
        auto *row = new ExIconButton(bp);
        row->setObjectName(QStringLiteral("partnerRow"));
        m_rowWidgets.append(row);
        m_rowStack->append(row);
    }
    m_footer = selector::appendFooter(m_listLayout, m_finished, m_rows.size());
    m_listBox->adjustSize();
    bar->setValue(keep);
}

#include "moc_tp_search_page.cpp"
