#include "pages/home/home_search_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/goods/attr_model.h"
#include "model/partner/cust_info_model.h"
#include "model/home/help_center_model.h"
#include "model/goods/sku_model.h"
#include "model/partner/supplier_list_model.h"
#include "model/goods/unit_model.h"
#include "model/stock/warehouse_model.h"
#include "pages/base/attribute/attr_info_page.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/sku/sku_info_page.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "pages/base/unit/unit_info_page.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "util/env.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

QString searchResultText(const Json &r, const char *key) {
    const auto it = r.is_object() ? r.find(key) : r.end();
    if (!r.is_object() || it == r.end() || it->is_null())
        return {};
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

QLabel *searchHeading(const QString &text, QWidget *clear = nullptr, QHBoxLayout **row = nullptr) {
    auto *label = new QLabel(text);
    label->setFont(textStyle(14.2, {}, true).font());
    label->setObjectName(QStringLiteral("searchHeading"));
    if (row && clear) {
        *row = new QHBoxLayout;
        (*row)->addWidget(label, 1);
        (*row)->addWidget(clear);
    }
    return label;
}

// A flat button whose caption is rich text.
ExIconButton *searchTextButton(const QString &html, std::function<void()> onPressed) {
    auto *label = new QLabel(html);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    ExIconButtonParams p;
    p.child = label;
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    p.padding = EdgeInsets::symmetric(10, 4);
    p.onPressed = std::move(onPressed);
    return new ExIconButton(p);
}

} // namespace

HomeSearchPage::HomeSearchPage(const QString &initialText, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HomeSearchPage"));
    m_model = new HomeSearchModel(initialText, this);
    connect(m_model, &HomeSearchModel::changed, this, &HomeSearchPage::rebuild);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 0);
    root->setSpacing(6);
    auto *head = new QHBoxLayout;
    m_search = new QLineEdit(initialText);
    m_search->setObjectName(QStringLiteral("homeSearchField"));
    m_search->setPlaceholderText(tt("请输入查找内容"));
    m_search->setAlignment(Qt::AlignCenter);
    m_search->setFixedHeight(35);
    m_search->setClearButtonEnabled(true);
    m_search->setFont(textStyle(13).font());
    m_search->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:1px solid %2;border-radius:17px;padding:0 12px;}")
                                .arg(WidgetTheme::canvas().name(), WidgetTheme::outline().name()));
    connect(m_search, &QLineEdit::textChanged, m_model, &HomeSearchModel::textChanged);
    // The clear button empties the field (a change) and searches nothing once more.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.isEmpty())
            m_model->loadData(QString());
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    head->addWidget(m_search, 1);
    head->addSpacing(40);
    root->addLayout(head);
    auto *hint = new QLabel(tt("查找所有档案、单据、模块、操作视频等相关内容"));
    hint->setFont(textStyle(11, WidgetTheme::grey()).font());
    root->addWidget(hint);

    auto *holder = new QWidget;
    m_holder = new QVBoxLayout(holder);
    m_holder->setContentsMargins(0, 0, 0, 100);
    root->addWidget(new MousePanScrollView(holder), 1);
    rebuild();
    m_model->start();
}

void HomeSearchPage::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (m_focused || !m_model->autofocus())
        return;
    m_focused = true;
    QPointer<QLineEdit> field(m_search);
    QTimer::singleShot(0, this, [field] {
        if (field)
            field->setFocus();
    });
}

QString HomeSearchPage::markedText(const QString &text, const QString &term) {
    // The shared marker of the searches, then each marked piece drawn in the term colour.
    const QString marked = HelpCenterModel::mark(text, term);
    const QStringList parts = marked.split(QStringLiteral("┋"));
    QString html;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString piece = parts.at(i).toHtmlEscaped();
        if (i % 2)
            html += QStringLiteral("<b style=\"color:%1\">%2</b>").arg(QColor::fromRgba(kTermColor).name(), piece);
        else
            html += piece;
    }
    return html;
}

void HomeSearchPage::rebuild() {
    // Rebuilt from a tap on one of its buttons: the old list goes once the tap is handled.
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("searchList"));
    auto *col = new QVBoxLayout(m_list);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const auto clearButton = [](std::function<void()> onPressed) {
        ExIconButtonParams p;
        p.icon = 0xE70A;
        p.iconSize = 20;
        p.onPressed = std::move(onPressed);
        return new ExIconButton(p);
    };
    const auto none = [col] {
        auto *label = new QLabel(tt("无"));
        label->setObjectName(QStringLiteral("searchNone"));
        col->addWidget(label);
    };
    if (m_model->showsRecent()) {
        QHBoxLayout *row = nullptr;
        searchHeading(tt("最近搜索"), clearButton([this] { m_model->clearRecentWords(); }), &row);
        col->addLayout(row);
        if (m_model->recentWords().isEmpty()) {
            none();
        } else {
            auto *words = new QWidget;
            auto *wrap = new WrapLayout(words, 10, 10);
            for (const QString &w : m_model->recentWords()) {
                ExButton *b = selectButton({.caption = w,
                                            .selected = w == m_model->selectedWord(),
                                            .onPressed = [this, w] { m_model->tapWord(w); },
                                            .width = 60});
                b->setObjectName(QStringLiteral("recentWord"));
                wrap->addWidget(b);
            }
            col->addWidget(words);
        }
        if (m_model->selectedWord().isEmpty()) {
            row = nullptr;
            searchHeading(tt("最近访问"), clearButton([this] { m_model->clearRecentVisits(); }), &row);
            col->addLayout(row);
            if (m_model->recentVisits().isEmpty())
                none();
            for (int i = 0; i < m_model->recentVisits().size(); ++i) {
                const Json &v = m_model->recentVisits().at(i);
                const QString html =
                    QStringLiteral("<span style=\"color:%1;font-size:12px\">%2</span><br><b style=\"color:%3\">%4</b>")
                        .arg(WidgetTheme::grey().name(), searchResultText(v, "key").toHtmlEscaped(),
                             WidgetTheme::primary().name(),
                             (searchResultText(v, "code") + searchResultText(v, "name")).toHtmlEscaped());
                ExIconButton *b = searchTextButton(html, [this, i] { openVisit(i); });
                b->setObjectName(QStringLiteral("recentVisit"));
                col->addWidget(b);
            }
        }
    }
    const QString term = m_model->term();
    for (const QString &kind : m_model->kinds()) {
        auto *heading = searchHeading(Language::trans(kind));
        heading->setContentsMargins(0, 10, 0, 10);
        col->addWidget(heading);
        const QList<Json> results = m_model->results(kind);
        for (int i = 0; i < results.size(); ++i) {
            const QString text = searchResultText(results.at(i), "code") + searchResultText(results.at(i), "name");
            ExIconButton *b = searchTextButton(markedText(text, term), [this, kind, i] { openResult(kind, i); });
            b->setObjectName(QStringLiteral("searchResult"));
            b->setProperty("kind", kind);
            b->setProperty("index", i);
            col->addWidget(b);
        }
    }
    col->addStretch(1);
    m_holder->addWidget(m_list);
}

QList<ExIconButton *> HomeSearchPage::resultButtons() const {
    return m_list ? m_list->findChildren<ExIconButton *>(QStringLiteral("searchResult")) : QList<ExIconButton *>();
}

QList<QAbstractButton *> HomeSearchPage::recentWordButtons() const {
    return m_list ? m_list->findChildren<QAbstractButton *>(QStringLiteral("recentWord")) : QList<QAbstractButton *>();
}

QList<ExIconButton *> HomeSearchPage::recentVisitButtons() const {
    return m_list ? m_list->findChildren<ExIconButton *>(QStringLiteral("recentVisit")) : QList<ExIconButton *>();
}

void HomeSearchPage::openResult(const QString &kind, int index) {
    const QList<Json> results = m_model->results(kind);
    if (index < 0 || index >= results.size())
        return;
    if (QWidget *f = focusWidget())
        f->clearFocus();
    const HomeSearchAction action = m_model->openResult(kind, results.at(index), ENV::isDesktop);
    if (action.closeFirst)
        Routes::inst().back();
    open(action);
}

void HomeSearchPage::openVisit(int index) {
    if (index < 0 || index >= m_model->recentVisits().size())
        return;
    const HomeSearchAction action = HomeSearchModel::goModule(m_model->recentVisits().at(index), ENV::isDesktop);
    if (action.closeFirst)
        Routes::inst().back();
    open(action);
}

QCoro::Task<void> HomeSearchPage::open(HomeSearchAction a) {
    using K = HomeSearchAction::Kind;
    const auto notFound = [&a] {
        if (!a.notFound.isEmpty())
            Toast::show(a.notFound);
    };
    const auto show = [](QWidget *page) {
        if (page)
            Routes::inst().to(page);
    };
    switch (a.kind) {
    case K::None:
        break;
    case K::Toast:
        Toast::show(a.text);
        break;
    case K::Bill:
        showLoadingBill();
        if (a.route.isEmpty())
            FormRoutes::goBillForm(billTypeKept(a.typeId), BillFormOptions{.billId = a.id});
        else
            Routes::inst().openNamed(a.route, a.arguments);
        break;
    case K::Route:
        Routes::inst().openNamed(a.route, a.arguments);
        break;
    case K::Browser:
        co_await ImageUtils::openHttpUrl(a.text);
        break;
    case K::StockInfo:
        if (ENV::isDesktop)
            FormRoutes::newTab(new StockQueryInfoForm(a.id, 0), route::StockQueryInfoForm);
        else
            show(new StockQueryInfoPage(a.id, 0));
        break;
    case K::GoodsInfo:
        show(FormRouteList::buildForm(route::GoodsInfoPage, Json{{"goodsId", a.id}}));
        break;
    case K::Supplier: {
        SupplierListModel model;
        SupplierListModel::LoadArgs args;
        args.id = a.id;
        const QList<SupplierData> found = co_await model.loadList(1, args);
        if (!found.isEmpty())
            show(new SupplierInfoPage(SupplierPageArgs{.record = found.first()}));
        break;
    }
    case K::Customer: {
        const std::optional<CustomerData> found = co_await CustInfoModel::loadCustomerInfo(a.id);
        if (found)
            show(new CustomerInfoPage(CustomerPageArgs{.record = found}));
        else
            notFound();
        break;
    }
    case K::Warehouse: {
        WarehouseListQuery query;
        query.id = a.id;
        const QList<WhseData> found = co_await WarehouseModel::loadList(query);
        if (!found.isEmpty())
            show(new WarehouseInfoPage(found.first()));
        else
            notFound();
        break;
    }
    case K::Unit: {
        UnitListQuery query;
        query.unitId = a.id;
        const QList<UnitData> found = co_await UnitModel::loadList(1, query);
        if (!found.isEmpty())
            show(new UnitInfoPage(InfoAction::EDIT, found.first()));
        break;
    }
    case K::Attr: {
        const QList<AttrTypeData> found = co_await AttrModel::loadAttrType(1, 1, a.id);
        if (!found.isEmpty())
            show(new AttrInfoPage(InfoAction::EDIT, found.first()));
        break;
    }
    case K::Sku: {
        const QList<SkuGroupData> found = co_await SkuModel::loadGroupList(1, 1, a.typeId, a.id);
        if (!found.isEmpty())
            show(new SkuInfoPage(found.first(), InfoAction::EDIT, a.typeId, a.text));
        break;
    }
    }
}

#include "moc_home_search_page.cpp"
