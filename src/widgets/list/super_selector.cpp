#include "widgets/list/super_selector.h"

#include "model/paged_list_model.h"
#include "util/json_whole.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/row_stack.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/widget_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using selector::clearLayout;
using selector::divider;
using selector::member;

// An id member as an integer: a whole number, or a text of one.
std::optional<qint64> idOf(const Json &record, const QString &key) {
    return jsonWholeOf(member(record, key));
}

} // namespace

SuperSelector::SuperSelector(SuperSelectorParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("superSelector"));
    if (m_p.title)
        m_p.title->setParent(this), m_p.title->hide();

    TextEditorParams ep;
    ep.showClear = true;
    ep.autofocus = true;
    ep.autoSelection = true;
    ep.textAlign = Qt::AlignCenter;
    ep.hintText = m_p.hintText ? *m_p.hintText
                               : ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("编号")), tt(QStringLiteral("名称"))});
    ep.textInputAction = TextInputAction::next;
    ep.onChanged = [this](const QString &text) { textChanged(text); };
    m_search = new TextEditor(ep);
    m_search->setObjectName(QStringLiteral("searchField"));

    ExIconButtonParams sp;
    sp.icon = kScanIcon;
    sp.onPressedTask = [this] { return scan(); };
    sp.tooltip = tt(QStringLiteral("扫描"));
    auto *scanButton = new ExIconButton(sp);
    scanButton->setObjectName(QStringLiteral("scanButton"));

    QList<QWidget *> titleItems{m_search, scanButton};
    if (m_p.multiSelect) {
        ExIconButtonParams cp;
        cp.icon = kCheckIcon;
        cp.style = ButtonInfoStyle::RIT;
        cp.text = ttArgs(QStringLiteral("已选%s个"), {QString::number(selection().size())});
        cp.onPressed = [this] { confirmSelection(); };
        cp.onLongPress = [this] {
            const ScreenWork::Ticket self = work().alive();
            [](ScreenWork::Ticket self, SuperSelector *owner) -> QCoro::Task<void> {
                const ScreenWork::Answer<bool> ok =
                    co_await self(showConfirmDialog(QStringLiteral("确认清空当前所有选择吗?")));
                if (!ok.yes())
                    co_return;
                owner->workingSelection().clear();
                owner->restyleRows(nullptr);
                owner->rebuild();
            }(self, this);
        };
        m_confirm = new ExIconButton(cp);
        m_confirm->setObjectName(QStringLiteral("confirmButton"));
        titleItems << m_confirm;
    }
    FlexParams tp;
    tp.padding = EdgeInsets::symmetric(10, 5);
    tp.flexList = {1, 0, 0};
    auto *titleBar = new FlexList(titleItems, tp);

    m_recentBox = new QWidget;
    auto *recentLayout = new QVBoxLayout(m_recentBox);
    recentLayout->setContentsMargins(0, 0, 0, 0);
    recentLayout->setSpacing(0);

    m_scroll = selector::rowList(m_listBox, m_listLayout, m_rowStack);
    m_scroll->setObjectName(QStringLiteral("selectorList"));
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { listenScroll(); });
    selector::refillWhenGrown(m_scroll, [this] {
        if (!m_rows.isEmpty())
            fillView();
    });

    m_notFound = new QWidget;
    m_notFound->setObjectName(QStringLiteral("notFound"));
    new QVBoxLayout(m_notFound);
    m_notFound->hide();

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(titleBar);
    lay->addWidget(m_recentBox);
    lay->addWidget(divider());
    lay->addWidget(m_scroll, 1);
    lay->addWidget(m_notFound, 1);

    if (!m_p.recentKey.isEmpty()) {
        if (auto list = SpUtil::getObjectList(m_p.recentKey))
            for (const Json &o : *list)
                if (o.is_object())
                    m_recentRecords.append(o);
        const QString words = SpUtil::getString(m_p.recentKey + QStringLiteral("_searchStr")).value_or(QString());
        if (!words.isEmpty())
            m_recentWords = words.split(QLatin1Char(','));
    }
    rebuild();
    if (m_p.autoLoad)
        getList(true);
}

SuperSelector::~SuperSelector() = default;

std::optional<Json> SuperSelector::resultOf(const QVariant &result) {
    if (!result.isValid() || result.metaType() != QMetaType::fromType<Json>())
        return std::nullopt;
    return result.value<Json>();
}

const QList<Json> &SuperSelector::selection() const {
    return m_selectItemList ? *m_selectItemList : (m_p.selectedList ? *m_p.selectedList : m_ownSelection);
}

QList<Json> &SuperSelector::workingSelection() {
    if (!m_selectItemList)
        m_selectItemList = m_p.selectedList ? m_p.selectedList : &m_ownSelection;
    return *m_selectItemList;
}

QCoro::Task<void> SuperSelector::getList(bool reset, std::optional<QString> searchStr) {
    if (searchStr)
        m_searchStr = *searchStr;
    m_asked = true;
    if (reset) {
        // A reset always gets its own request: the one still outstanding is dropped on arrival.
        m_listTicket = m_work.latest(slot::list);
        m_page = 1;
        m_finished = false;
        m_loading = false;
        m_rows.clear();
    }
    if (m_finished || m_loading)
        co_return;
    m_loading = true;
    if (reset)
        rebuild();
    else
        syncList();
    const auto ticket = m_listTicket;
    const std::optional<QList<Json>> received =
        co_await ticket(PagedListModel::loadPage(m_p.apiPath, m_p.params, m_page, m_p.pageSize, m_searchStr));
    if (!received)
        co_return;
    appendPage(*received);
}

void SuperSelector::appendPage(const QList<Json> &received) {
    m_loading = false;
    if (!received.isEmpty()) {
        m_finished = received.size() < m_p.pageSize;
        ++m_page;
        m_rows.append(received);
    } else {
        m_finished = true;
    }
    rebuild();
    fillView();
}

void SuperSelector::fillView() {
    const auto ticket = m_listTicket;
    selector::loadWhileNotFilled(
        this, m_scroll, [this, ticket] { return ticket && !m_finished && !m_loading; },
        [this] { getList(false); });
}

void SuperSelector::listenScroll() {
    if (selector::atEnd(m_scroll) && !m_finished && !m_loading)
        getList(false);
}

void SuperSelector::textChanged(const QString &text) {
    ++m_pending;
    QTimer::singleShot(kDebounceMs, this, [this, text] {
        --m_pending;
        if (m_pending == 0 && !text.isEmpty())
            getList(true, text);
    });
    if (text.isEmpty())
        getList(true, QString());
    else
        rebuildRecent();
}

QCoro::Task<void> SuperSelector::scan() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> code = co_await self(Utils::scan());
    if (!code)
        co_return;
    m_search->controller()->setText(*code);
    if (QWidget *f = focusWidget())
        f->clearFocus();
    getList(true, *code);
}

bool SuperSelector::isSelected(const Json &record) const {
    const Json &id = member(record, m_p.idKey);
    for (const Json &s : selection())
        if (member(s, m_p.idKey) == id)
            return true;
    return false;
}

void SuperSelector::toggle(const Json &record) {
    QList<Json> &sel = workingSelection();
    const Json &id = member(record, m_p.idKey);
    for (qsizetype i = 0; i < sel.size(); ++i) {
        if (member(sel[i], m_p.idKey) == id) {
            sel.removeAt(i);
            return;
        }
    }
    sel.append(record);
}

void SuperSelector::choose(const Json &record) {
    if (m_p.onSelected) {
        saveRecentList(record, m_searchStr);
        const QList<Json> rows = m_rows;
        m_p.onSelected(record, rows);
    } else if (m_p.multiSelect) {
        toggle(record);
        restyleRows(&record);
        rebuildRecent();
        updateConfirm();
    } else {
        saveRecentList(record, m_searchStr);
        close(QVariant::fromValue(record));
    }
}

void SuperSelector::tapRow(int index) {
    if (index < 0 || index >= m_rows.size())
        return;
    const Json record = m_rows.at(index);
    choose(record);
}

void SuperSelector::tapRecentWord(int index) {
    if (index < 0 || index >= m_recentWords.size())
        return;
    const QString word = m_recentWords.at(index);
    getList(true, word == m_searchStr ? QString() : word);
}

QCoro::Task<void> SuperSelector::tapRecentRecord(int index) {
    if (index < 0 || index >= m_recentRecords.size())
        co_return;
    const std::optional<qint64> id = idOf(m_recentRecords.at(index), m_p.idKey);
    const ScreenWork::Ticket self = work().alive();
    std::optional<Json> fetched;
    if (id) {
        const std::optional<Json> answer = co_await self(getRecentInfo(*id));
        if (!self)
            co_return;
        fetched = answer;
    }
    if (!fetched) {
        Toast::show(tt(QStringLiteral("所选项已删除或权限限制")));
        co_return;
    }
    const Json &status = member(*fetched, QStringLiteral("status"));
    if (status.is_number() && status.get<double>() == 0) {
        Toast::show(tt(QStringLiteral("所选项已停用")));
        co_return;
    }
    choose(*fetched);
}

QCoro::Task<std::optional<Json>> SuperSelector::getRecentInfo(qint64 id) {
    std::optional<Json> out = co_await PagedListModel::loadOne(m_p.apiPath, m_p.params, m_p.idKey, id);
    co_return out;
}

void SuperSelector::confirmSelection() {
    const QList<Json> chosen = selection();
    for (const Json &record : chosen)
        saveRecentList(record, m_searchStr);
    Json list = Json::array();
    for (const Json &record : chosen)
        list.push_back(record);
    close(QVariant::fromValue(list));
}

void SuperSelector::saveRecentList(const Json &record, const QString &searchText) {
    if (!record.is_object())
        return;
    const bool store = !m_p.recentKey.isEmpty();
    if (!searchText.isEmpty()) {
        m_recentWords.removeAll(searchText);
        m_recentWords.insert(0, searchText);
        if (m_recentWords.size() > m_p.recentCount)
            m_recentWords.removeLast();
        if (store)
            SpUtil::putString(m_p.recentKey + QStringLiteral("_searchStr"), m_recentWords.join(QLatin1Char(',')));
    }
    // Recent records are matched by "id", whatever the id key of the list.
    const Json &id = member(record, QStringLiteral("id"));
    for (qsizetype i = 0; i < m_recentRecords.size(); ++i) {
        if (member(m_recentRecords[i], QStringLiteral("id")) == id) {
            m_recentRecords.removeAt(i);
            break;
        }
    }
    m_recentRecords.insert(0, record);
    while (m_recentRecords.size() > std::max(0, m_p.recentCount))
        m_recentRecords.removeLast();
    if (store)
        SpUtil::putObjectList(m_p.recentKey, m_recentRecords);
}

void SuperSelector::close(const QVariant &value) { closeDialog(this, value); }

void SuperSelector::rebuild() {
    rebuildRecent();
    syncList();
    updateConfirm();
}

void SuperSelector::updateConfirm() {
    if (m_confirm) {
        if (auto *label = m_confirm->findChild<QLabel *>())
            label->setText(ttArgs(QStringLiteral("已选%s个"), {QString::number(selection().size())}));
    }
}

void SuperSelector::rebuildRecent() {
    clearLayout(m_recentBox->layout());
    m_wordChips.clear();
    m_recordChips.clear();
    m_wordsPanel = nullptr;
    m_recordsPanel = nullptr;
    const bool fieldEmpty = m_search->text().isEmpty();
    auto *box = static_cast<QVBoxLayout *>(m_recentBox->layout());

    if (fieldEmpty && !m_recentWords.isEmpty()) {
        m_wordsPanel = new QWidget;
        m_wordsPanel->setObjectName(QStringLiteral("recentWords"));
        auto *col = new QVBoxLayout(m_wordsPanel);
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(selector::panelHeader(QStringLiteral("最近搜索"), [this] {
            SpUtil::putString(m_p.recentKey + QStringLiteral("_searchStr"), QString());
            m_recentWords.clear();
            QTimer::singleShot(0, this, [this] { rebuild(); });
        }));
        auto *rowBox = new QWidget;
        auto *rowLayout = new QHBoxLayout(rowBox);
        rowLayout->setContentsMargins(10, 0, 10, 4);
        for (int i = 0; i < m_recentWords.size(); ++i) {
            auto *c = selector::chip(m_recentWords.at(i), m_recentWords.at(i) == m_searchStr, [this, i] { tapRecentWord(i); });
            m_wordChips.append(c);
            rowLayout->addWidget(c);
        }
        rowLayout->addStretch();
        auto *rowScroll = new QScrollArea;
        rowScroll->setFrameShape(QFrame::NoFrame);
        rowScroll->setWidgetResizable(true);
        rowScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rowScroll->setWidget(rowBox);
        rowScroll->setFixedHeight(rowBox->sizeHint().height() + 6);
        col->addWidget(rowScroll);
        box->addWidget(m_wordsPanel);
    }

    if (fieldEmpty && m_p.showRecent && m_searchStr.isEmpty() && !m_recentRecords.isEmpty()) {
        m_recordsPanel = new QWidget;
        m_recordsPanel->setObjectName(QStringLiteral("recentRecords"));
        auto *col = new QVBoxLayout(m_recordsPanel);
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(selector::panelHeader(QStringLiteral("最近访问"), [this] {
            SpUtil::putObjectList(m_p.recentKey, {});
            m_recentRecords.clear();
            QTimer::singleShot(0, this, [this] { rebuild(); });
        }));
        auto *wrapBox = new QWidget;
        auto *wrap = new WrapLayout(wrapBox);
        wrap->setContentsMargins(10, 0, 10, 6);
        for (int i = 0; i < m_recentRecords.size(); ++i) {
            const Json &r = m_recentRecords.at(i);
            const bool sel = isSelected(r);
            QString text = selector::textOf(r, m_p.nameKey);
            if (sel)
                text += QStringLiteral(" √");
            auto *c = selector::chip(text, false, [this, i] { tapRecentRecord(i); });
            if (sel) {
                if (auto *label = c->findChild<QLabel *>()) {
                    label->setFont(textStyle(13, {}, true).font());
                    setTextColor(label, WidgetTheme::primary());
                }
            }
            m_recordChips.append(c);
            wrap->addWidget(c);
        }
        col->addWidget(wrapBox);
        box->addWidget(m_recordsPanel);
    }
    m_recentBox->setVisible(m_wordsPanel || m_recordsPanel);
}

QWidget *SuperSelector::buildRow(int i) {
    const Json &record = m_rows.at(i);
    const bool sel = isSelected(record);
    QWidget *content = nullptr;
    if (m_p.itemBuilder) {
        content = m_p.itemBuilder(this, record, m_searchStr);
    } else {
        auto *label = new QLabel(selector::textOf(record, m_p.nameKey));
        label->setTextFormat(Qt::PlainText);
        content = label;
    }
    QWidget *rowWidget = content;
    if (m_p.itemFrame) {
        if (content) {
            setTextColor(content, sel ? WidgetTheme::primary() : WidgetTheme::text());
            for (QLabel *l : content->findChildren<QLabel *>())
                setTextColor(l, sel ? WidgetTheme::primary() : WidgetTheme::text());
            QFont f = content->font();
            f.setBold(sel);
            content->setFont(f);
        }
        ExIconButtonParams rp;
        rp.child = content;
        if (m_p.multiSelect && sel) {
            rp.icon = kCheckIcon;
            rp.style = ButtonInfoStyle::RIT;
            rp.color = WidgetTheme::primary();
        }
        rp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        rp.padding = EdgeInsets::symmetric(10, 8);
        rp.borderRadius = BorderRadius{};
        rp.onPressed = [this, i] { tapRow(i); };
        if (m_p.onLongPress)
            rp.onLongPress = [this, i] {
                if (i < m_rows.size())
                    m_p.onLongPress(m_rows.at(i));
            };
        rowWidget = new ExIconButton(rp);
    }
    if (!rowWidget)
        rowWidget = new QWidget;
    rowWidget->setProperty("selected", sel);
    rowWidget->setObjectName(QStringLiteral("selectorRow"));
    return rowWidget;
}

void SuperSelector::restyleRows(const Json *changed) {
    // Only the rows whose selected state changed are built again.
    const std::string key = m_p.idKey.toStdString();
    const auto idIn = [&key](const Json &r) -> const Json * {
        if (!r.is_object())
            return nullptr;
        const auto it = r.find(key);
        return it == r.end() ? nullptr : &*it;
    };
    const Json *changedId = changed ? idIn(*changed) : nullptr;
    for (int i = 0; i < m_rowWidgets.size() && i < m_rows.size(); ++i) {
        if (changed) {
            const Json *id = idIn(m_rows.at(i));
            if (!(id == changedId || (id && changedId && *id == *changedId)))
                continue;
        }
        QWidget *old = m_rowWidgets.at(i);
        if (old->property("selected").toBool() == isSelected(m_rows.at(i)))
            continue;
        QWidget *row = buildRow(i);
        m_rowStack->replace(i, row);
        m_rowWidgets[i] = row;
    }
}

void SuperSelector::syncList() {
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int keep = m_rows.isEmpty() ? 0 : bar->value();
    const QSignalBlocker block(bar); // a rebuild is no scroll by the user
    m_add = nullptr;

    const bool showNotFound = m_rows.isEmpty() && !m_loading && m_p.onAdd;
    // Rows already built stay; a reset (fewer rows) or the not-found panel starts afresh.
    if (showNotFound || m_rowWidgets.size() > m_rows.size()) {
        m_rowStack->clear();
        m_rowWidgets.clear();
    }
    // The not-found panel carries the add button with the typed text.
    clearLayout(m_notFound->layout());
    if (showNotFound) {
        auto *nf = static_cast<QVBoxLayout *>(m_notFound->layout());
        auto *nfText = new QLabel(tt(QStringLiteral("没有找到")));
        nfText->setAlignment(Qt::AlignCenter);
        ExIconButtonParams ap;
        ap.text = tt(QStringLiteral("新增")) + QStringLiteral("：") + m_search->text();
        ap.textStyle = textStyle(14, WidgetTheme::primary());
        ap.onPressed = [this] {
            if (m_p.onAdd)
                m_p.onAdd(m_search->text());
        };
        m_add = new ExIconButton(ap);
        m_add->setObjectName(QStringLiteral("addButton"));
        nf->addStretch();
        nf->addWidget(nfText);
        nf->addWidget(m_add, 0, Qt::AlignHCenter);
        nf->addStretch();
    }
    m_notFound->setVisible(showNotFound);
    m_scroll->setVisible(!showNotFound);
    if (showNotFound)
        return;

    // The footer and the stretch under it follow the rows; they are made again.
    if (m_footer) {
        selector::dropTail(m_listLayout, 2);
        m_footer = nullptr;
    }
    for (int i = int(m_rowWidgets.size()); i < m_rows.size(); ++i) {
        QWidget *rowWidget = buildRow(i);
        m_rowWidgets.append(rowWidget);
        m_rowStack->append(rowWidget);
    }
    if (m_asked || m_p.autoLoad)
        m_footer = selector::appendFooter(m_listLayout, m_finished, m_rows.size());
    m_listBox->adjustSize();
    bar->setValue(keep);
}

#include "moc_super_selector.cpp"
