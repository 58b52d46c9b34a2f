// The stock, customer, money-account, guide, feature, help, often-used and multi-device
// blocks of the dashboard. Their figures and decisions come from the core models; these
// views only draw them and open what a tap leads to.
#include "pages/home/block/home_block_parts.h"

#include "nav/form_routes.h"
#include "forms/report/finance/finance_cash_form.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/statement/statement_detail_form.h"
#include "forms/report/statement/statement_list_form.h"
#include "forms/report/stock/stock_query_form.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "forms/report/stock/stock_warn_list_form.h"
#include "model/partner/cust_info_model.h"
#include "model/config/firm.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/home/home_select_module_page.h"
#include "pages/home/about_page.h"
#include "pages/report/finance/finance_cash_page.h"
#include "pages/report/finance/finance_detail_page.h"
#include "pages/report/statement/statement_detail_page.h"
#include "pages/report/statement/statement_list_page.h"
#include "pages/report/stock/batch_exp_query_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "pages/report/stock/stock_query_page.h"
#include "pages/report/stock/stock_warn_list_page.h"
#include "platform/platform_services.h"
#include "platform/services.h"
#include "util/env.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/image/load_image.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"
#include "widgets/chart/chart_kit.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace homeblock {

namespace {
const QString kMoreMarker = QStringLiteral("┋");
} // namespace

// A small grey "更多" (or other) button with the forward glyph.
QPushButton *moreBlockButton(const QString &text, QWidget *parent, std::function<void()> onClick,
                             const QString &name = QStringLiteral("more")) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setFont(textStyle(12).font());
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, WidgetTheme::grey());
    b->setPalette(p);
    QObject::connect(b, &QPushButton::clicked, b, [onClick](bool) { onClick(); });
    return b;
}

// A flat button holding a row of child widgets that let its clicks through.
QPushButton *blockRowButton(QWidget *parent, const QString &name, QHBoxLayout *&row) {
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setMinimumHeight(44);
    row = new QHBoxLayout(b);
    row->setContentsMargins(4, 2, 4, 2);
    return b;
}

void letClicksThrough(QWidget *w) {
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QLabel *styledLabel(const QString &text, const TextStyle &style, QWidget *parent, const QString &name = QString()) {
    QLabel *l = plainLabel(text, style, name);
    if (parent)
        l->setParent(parent);
    return l;
}

QPushButton *phoneButton(const QString &tel, QWidget *parent) {
    auto *b = new QPushButton(parent);
    b->setObjectName(QStringLiteral("phone"));
    b->setFlat(true);
    b->setFixedSize(32, 32);
    auto *l = new QHBoxLayout(b);
    l->setContentsMargins(0, 0, 0, 0);
    auto *icon = new ExIcon(0xE62B, WidgetTheme::primary(), 20, b);
    letClicksThrough(icon);
    l->addWidget(icon, 0, Qt::AlignCenter);
    QObject::connect(b, &QPushButton::clicked, b, [tel](bool) { dialTelephone(tel); });
    return b;
}

// A stored picture of the image host, cropped, rounded.
LoadImage *storedPicture(const std::optional<QString> &path, double width, QWidget *parent) {
    LoadImageParams p;
    p.path = path;
    p.width = width;
    p.height = width;
    p.fit = BoxFit::cover;
    p.cosStyle = CosStyle::crop200;
    p.radius = 5;
    p.showEmpty = true;
    auto *img = new LoadImage(p, parent);
    letClicksThrough(img);
    return img;
}

// Loads the full customer record and opens it; nothing when it does not come back.
QCoro::Task<void> openCustomer(std::optional<qint64> id) {
    if (!id)
        co_return;
    const std::optional<CustomerData> record = co_await CustInfoModel::loadCustomerInfo(*id);
    if (!record)
        co_return;
    CustomerPageArgs args;
    args.record = *record;
    Routes::inst().to(new CustomerInfoPage(args));
}

void showOnDesktopOrPage(QWidget *form, const RouteName &formName, QWidget *page,
                         const std::optional<QString> &title = std::nullopt) {
    if (form)
        FormRoutes::newTab(form, formName, title);
    else
        Routes::inst().to(page);
}

// ---- 204 ----------------------------------------------------------------------------------

class BlockStockRatio : public ModelBlock<dashboard::StockRatioModel> {
public:
    explicit BlockStockRatio(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockStockRatio")) {
        setTitle(tt(QStringLiteral("库存分布")));
        redraw();
    }
    dashboard::StockRatioModel &model() { return *m_model; }

protected:
    void mouseReleaseEvent(QMouseEvent *) override {
        if (ENV::isDesktop)
            FormRoutes::newTab(new StockQueryForm(), route::StockQueryForm);
        else
            Routes::inst().to(new StockQueryPage());
    }

private:
    void regroup(std::optional<QString> total, std::optional<QString> cls) {
        m_model->groupData(std::move(total), std::move(cls));
        redraw();
    }
    QPushButton *switchButton(const QString &text, bool on, std::function<void()> onClick) {
        auto *b = tabButton(text, on, this, std::move(onClick));
        b->setObjectName(on ? QStringLiteral("switchOn") : QStringLiteral("switchOff"));
        QFont f = b->font();
        f.setBold(on);
        b->setFont(f);
        if (on) {
            QPalette p = b->palette();
            p.setColor(QPalette::ButtonText, QColor::fromRgba(0xFF94D2F8));
            b->setPalette(p);
        }
        return b;
    }
    void redraw() override {
        clearBody();
        const dashboard::StockRatioModel &m = *m_model;
        auto *card = new QHBoxLayout;
        auto *legend = new QVBoxLayout;
        for (int i = 0; i < m.groups.size(); ++i) {
            const QColor colour = QColor::fromRgba(dashboard::StockRatioModel::paletteColor(i));
            auto *head = new QHBoxLayout;
            auto *square = new QWidget(this);
            square->setFixedSize(12, 12);
            square->setAutoFillBackground(true);
            QPalette sp = square->palette();
            sp.setColor(QPalette::Window, colour);
            square->setPalette(sp);
            head->addWidget(square);
            auto *name = styledLabel(m.groups[i].name, textStyle(12, colour, true), this, QStringLiteral("legendName"));
            name->setText(name->fontMetrics().elidedText(m.groups[i].name, Qt::ElideRight, 120));
            head->addWidget(name, 1);
            legend->addLayout(head);
            legend->addWidget(styledLabel(m.legendValue(i), textStyle(11), this, QStringLiteral("legendValue")));
        }
        legend->addStretch(1);
        card->addLayout(legend, 1);
        auto *right = new QVBoxLayout;
        auto *classes = new QHBoxLayout;
        classes->addWidget(switchButton(tt(QStringLiteral("大类")), m.classType == QLatin1String("class"),
                                        [this] { regroup(std::nullopt, QStringLiteral("class")); }));
        classes->addWidget(switchButton(tt(QStringLiteral("仓库")), m.classType == QLatin1String("stock"),
                                        [this] { regroup(std::nullopt, QStringLiteral("stock")); }));
        right->addLayout(classes);
        if (m.rows.isEmpty()) {
            auto *space = new QWidget(this);
            space->setObjectName(QStringLiteral("ratioSpace"));
            space->setFixedHeight(160);
            right->addWidget(space);
        } else {
            right->addWidget(chartOrReason(this, [this](ChartKit &k) { return k.stockRatioRing(this, *m_model); }));
        }
        auto *totals = new QHBoxLayout;
        totals->addWidget(switchButton(tt(QStringLiteral("金额")), m.totalType == QLatin1String("total"),
                                       [this] { regroup(QStringLiteral("total"), std::nullopt); }));
        totals->addWidget(switchButton(tt(QStringLiteral("数量")), m.totalType == QLatin1String("qty"),
                                       [this] { regroup(QStringLiteral("qty"), std::nullopt); }));
        right->addLayout(totals);
        card->addLayout(right, 1);
        body()->addLayout(card);
    }
};

// ---- 205 ----------------------------------------------------------------------------------

class BlockGoodsStockWarn : public ModelBlock<dashboard::StockWarnModel> {
public:
    explicit BlockGoodsStockWarn(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockGoodsStockWarn")) {
        setTitle(tt(QStringLiteral("库存预警")));
        redraw();
    }

private:
    void header(int glyph, quint32 colour, const QString &text) {
        auto *box = new QWidget(this);
        box->setObjectName(QStringLiteral("warnHeader"));
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, WidgetTheme::canvas());
        box->setPalette(p);
        auto *l = new QHBoxLayout(box);
        l->setContentsMargins(6, 3, 6, 3);
        l->addWidget(new ExIcon(glyph, QColor::fromRgba(colour), 16, box));
        l->addWidget(styledLabel(QStringLiteral("  ") + text, textStyle(13, QColor::fromRgba(colour)), box,
                                 QStringLiteral("warnHeaderText")),
                     1);
        body()->addWidget(box);
    }
    template <class Row>
    void row(const Row &r, bool upper) {
        QHBoxLayout *l = nullptr;
        QPushButton *b = blockRowButton(this, QStringLiteral("warnRow"), l);
        if (!r.photo.value_or(QString()).isEmpty())
            l->addWidget(storedPicture(r.photo, 40, b));
        else
            l->addSpacing(6);
        auto *names = new QVBoxLayout;
        names->addWidget(styledLabel(r.code.value_or(QString()), textStyle(11, WidgetTheme::grey()), b));
        names->addWidget(styledLabel(r.name.value_or(QString()), textStyle(13), b, QStringLiteral("warnName")));
        l->addLayout(names, 1);
        auto *figures = new QVBoxLayout;
        figures->addWidget(styledLabel(r.whseName.value_or(QString()), textStyle(11), b), 0, Qt::AlignHCenter);
        figures->addWidget(styledLabel(tt(QStringLiteral("库存")) + QStringLiteral(" / ") +
                                           tt(upper ? QStringLiteral("上限") : QStringLiteral("下限")),
                                       textStyle(11, WidgetTheme::grey()), b),
                           0, Qt::AlignHCenter);
        const qint64 limit = upper ? r.upperLimit.value_or(0) : r.lowerLimit.value_or(0);
        auto *qty = new QLabel(b);
        qty->setObjectName(QStringLiteral("warnQty"));
        qty->setTextFormat(Qt::RichText);
        qty->setText(QStringLiteral("<span style='color:#FF3660'>%1</span> / <span style='color:#2C9CFE'>%2</span>")
                         .arg(roundToQty(r.qty.value_or(0)).toHtmlEscaped(), QString::number(limit)));
        figures->addWidget(qty, 0, Qt::AlignHCenter);
        l->addLayout(figures);
        for (QObject *c : b->children())
            if (auto *w = qobject_cast<QWidget *>(c))
                letClicksThrough(w);
        const std::optional<qint64> goodsId = r.id;
        const std::optional<qint64> whseId = r.whseId;
        connect(b, &QPushButton::clicked, this, [goodsId, whseId] {
            if (!goodsId)
                return;
            if (ENV::isDesktop)
                FormRoutes::newTab(new StockQueryInfoForm(*goodsId, 0), route::StockQueryInfoForm);
            else
                Routes::inst().to(new StockQueryInfoPage(*goodsId, whseId));
        });
        body()->addWidget(b);
    }
    void more(const QString &type) {
        body()->addWidget(moreBlockButton(tt(QStringLiteral("更多")), this, [type] {
            if (ENV::isDesktop)
                FormRoutes::newTab(new StockWarnListForm(type), route::StockWarnListForm);
            else
                Routes::inst().to(new StockWarnListPage(type));
        }), 0, Qt::AlignRight);
    }
    void redraw() override {
        clearBody();
        const dashboard::StockWarnModel &m = *m_model;
        if (m.upperList.isEmpty() && m.lowerList.isEmpty()) {
            body()->addWidget(blockLabel(tt(QStringLiteral("无库存预警信息")), this, QStringLiteral("emptyText")));
            return;
        }
        if (!m.upperList.isEmpty())
            header(0xE696, 0xFFEEA300, tt(QStringLiteral("积压")));
        for (const auto &r : m.upperList)
            row(r, true);
        if (dashboard::showsMore(dashboard::MoreList::StockUpper, m.upperList.size()))
            more(QStringLiteral("upper"));
        if (!m.lowerList.isEmpty())
            header(0xE78C, 0xFF2C9CFE, tt(QStringLiteral("缺货")));
        for (const auto &r : m.lowerList)
            row(r, false);
        if (dashboard::showsMore(dashboard::MoreList::StockLower, m.lowerList.size()))
            more(QStringLiteral("lower"));
    }
};

// ---- 206 ----------------------------------------------------------------------------------

class BlockGoodsExpWarn : public ModelBlock<dashboard::ExpWarnModel> {
public:
    explicit BlockGoodsExpWarn(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockGoodsExpWarn")) {
        setTitle(tt(QStringLiteral("保质期预警")));
        redraw();
    }

private:
    void redraw() override {
        clearBody();
        if (m_model->rows.isEmpty()) {
            body()->addWidget(blockLabel(tt(QStringLiteral("无预警数据")), this, QStringLiteral("emptyText")));
            return;
        }
        for (const GoodsExpWarnData &r : std::as_const(m_model->rows)) {
            QHBoxLayout *l = nullptr;
            QPushButton *b = blockRowButton(this, QStringLiteral("expRow"), l);
            auto *goods = new QVBoxLayout;
            goods->addWidget(styledLabel(r.goodsCode.value_or(QString()), textStyle(11, WidgetTheme::grey()), b));
            goods->addWidget(styledLabel(r.goodsName.value_or(QString()), textStyle(12), b));
            l->addLayout(goods, 3);
            auto *batch = new QVBoxLayout;
            batch->addWidget(styledLabel(tt(QStringLiteral("批号")), textStyle(11, WidgetTheme::grey()), b));
            batch->addWidget(styledLabel(r.batchCode.value_or(QString()) + QStringLiteral(" x ") +
                                             roundToQty(r.stockQty.value_or(0)),
                                         textStyle(12), b, QStringLiteral("expBatch")));
            l->addLayout(batch, 2);
            auto *expiry = new QVBoxLayout;
            expiry->addWidget(styledLabel(dashboard::expiryDateText(r) + QLatin1Char(' ') + tt(QStringLiteral("到期")),
                                          textStyle(11), b, QStringLiteral("expDate")),
                              0, Qt::AlignHCenter);
            const dashboard::ExpiryStatus st = dashboard::expiryStatus(r.expireDays);
            expiry->addWidget(styledLabel(st.text, textStyle(12, QColor::fromRgba(st.color), true), b,
                                          QStringLiteral("expStatus")),
                              0, Qt::AlignHCenter);
            l->addLayout(expiry, 2);
            for (QObject *c : b->children())
                if (auto *w = qobject_cast<QWidget *>(c))
                    letClicksThrough(w);
            const std::optional<qint64> goodsId = r.goodsId;
            const std::optional<qint64> whseId = r.whseId;
            connect(b, &QPushButton::clicked, this, [goodsId, whseId] {
                if (goodsId)
                    Routes::inst().to(new StockQueryInfoPage(*goodsId, whseId));
            });
            body()->addWidget(b);
        }
        if (dashboard::showsMore(dashboard::MoreList::Expiry, m_model->rows.size()))
            body()->addWidget(moreBlockButton(tt(QStringLiteral("更多")), this,
                                              [] { Routes::inst().to(new BatchExpQueryPage(1)); }),
                              0, Qt::AlignRight);
    }
};

// ---- 210, 209 -----------------------------------------------------------------------------

// The row of the birthday and lost blocks: picture, name and detail, phone; widths 1 : 4 : 1.
QPushButton *customerBlockRow(QWidget *parent, std::optional<qint64> id, const std::optional<QString> &img,
                              const QString &name, QLabel *detail, const std::optional<QString> &tel) {
    QHBoxLayout *l = nullptr;
    QPushButton *b = blockRowButton(parent, QStringLiteral("customerRow"), l);
    l->addWidget(storedPicture(img, 36, b), 1);
    auto *texts = new QVBoxLayout;
    auto *n = styledLabel(name, textStyle(13, QColor(), true), b, QStringLiteral("customerName"));
    letClicksThrough(n);
    texts->addWidget(n);
    detail->setParent(b);
    letClicksThrough(detail);
    texts->addWidget(detail);
    l->addLayout(texts, 4);
    l->addWidget(phoneButton(tel.value_or(QString()), b), 1, Qt::AlignRight);
    QObject::connect(b, &QPushButton::clicked, b, [id](bool) { openCustomer(id); });
    return b;
}

class BlockCustomerBirthday : public ModelBlock<dashboard::CustBirthdayModel> {
public:
    explicit BlockCustomerBirthday(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockCustomerBirthday")) {
        const qint64 days = Firm::config ? Firm::config->birthdayAhead.value_or(0) : 0;
        setTitle(ttArgs(QStringLiteral("%s日内生日客户"), {QString::number(days)}));
        redraw();
    }

private:
    void redraw() override {
        clearBody();
        if (m_model->rows.isEmpty()) {
            body()->addWidget(blockLabel(tt(QStringLiteral("无客户")), this, QStringLiteral("emptyText")));
            return;
        }
        for (const CustomerBirthdayData &r : std::as_const(m_model->rows)) {
            const std::optional<QDateTime> day = strToDate(r.birthday);
            const QString text = tt(QStringLiteral("生日")) + QStringLiteral("：") +
                                 (day ? formatDate(*day, TimeUtils::monthDayFormat()) : QString());
            auto *detail = styledLabel(text, textStyle(11, QColor::fromRgba(0xFF94D2F8)), nullptr,
                                       QStringLiteral("customerDetail"));
            body()->addWidget(customerBlockRow(this, r.id, r.img, r.name.value_or(QString()), detail, r.tel));
        }
        if (dashboard::showsMore(dashboard::MoreList::Birthday, m_model->rows.size()))
            body()->addWidget(moreBlockButton(tt(QStringLiteral("更多")), this,
                                              [] { open(dashboard::CustBirthdayModel::moreTarget()); }),
                              0, Qt::AlignRight);
    }
};

class BlockCustomerLost : public ModelBlock<dashboard::CustLostModel> {
public:
    explicit BlockCustomerLost(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockCustomerLost")) {
        setTitle(tt(QStringLiteral("新增流失客户")));
        redraw();
    }

private:
    void redraw() override {
        clearBody();
        const qint64 days = Firm::config ? Firm::config->lostCustDays.value_or(30) : 30;
        body()->addWidget(styledLabel(ttArgs(QStringLiteral("%s天无交易"), {QString::number(days)}),
                                      textStyle(11, WidgetTheme::grey()), this, QStringLiteral("lostDays")));
        if (m_model->rows.isEmpty()) {
            body()->addWidget(blockLabel(tt(QStringLiteral("无流失客户")), this, QStringLiteral("emptyText")));
            return;
        }
        for (const CustomerLostData &r : std::as_const(m_model->rows)) {
            const std::optional<QDateTime> made = strToDate(r.createTime);
            auto *detail = styledLabel(made ? TimeUtils::pastFormat(*made) : QString(), textStyle(11, WidgetTheme::grey()),
                                       nullptr, QStringLiteral("customerDetail"));
            body()->addWidget(customerBlockRow(this, r.id, r.img, r.name.value_or(QString()), detail, r.tel));
        }
        if (dashboard::showsMore(dashboard::MoreList::Lost, m_model->rows.size()))
            body()->addWidget(moreBlockButton(tt(QStringLiteral("更多")), this,
                                              [] { open(dashboard::CustLostModel::moreTarget(ENV::isDesktop)); }),
                              0, Qt::AlignRight);
    }
};

// ---- 207 ----------------------------------------------------------------------------------

class BlockCustomerDebt : public ModelBlock<dashboard::CustDebtModel> {
public:
    explicit BlockCustomerDebt(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockCustomerDebt")) {
        setTitle(tt(QStringLiteral("客户欠款")));
        redraw();
    }

private:
    static void openStatement(const CustDebtData &r) {
        StatementListData partner;
        partner.id = r.id;
        partner.name = r.name;
        partner.type = 1;
        if (ENV::isDesktop)
            FormRoutes::newTab(new StatementDetailForm(partner), route::StatementDetailForm);
        else
            Routes::inst().to(new StatementDetailPage(partner));
    }
    void redraw() override {
        clearBody();
        for (const CustDebtData &r : std::as_const(m_model->rows)) {
            QHBoxLayout *l = nullptr;
            QPushButton *b = blockRowButton(this, QStringLiteral("debtRow"), l);
            auto *texts = new QVBoxLayout;
            auto *name = styledLabel(r.name.value_or(QString()), textStyle(13), b, QStringLiteral("debtName"));
            letClicksThrough(name);
            texts->addWidget(name);
            auto *debt = new QLabel(b);
            debt->setObjectName(QStringLiteral("debtAmount"));
            debt->setTextFormat(Qt::RichText);
            debt->setText(QStringLiteral("<span style='color:%1;font-size:11px'>%2：</span><b style='color:%3'>%4</b>")
                              .arg(WidgetTheme::grey().name(), tt(QStringLiteral("欠款")).toHtmlEscaped(),
                                   WidgetTheme::primary().name(), roundToTotal(r.debt.value_or(0)).toHtmlEscaped()));
            letClicksThrough(debt);
            texts->addWidget(debt);
            l->addLayout(texts, 5);
            if (!r.tel.value_or(QString()).isEmpty())
                l->addWidget(phoneButton(*r.tel, b), 1, Qt::AlignRight);
            else
                l->addStretch(1);
            connect(b, &QPushButton::clicked, this, [r] { openStatement(r); });
            body()->addWidget(b);
        }
        if (!m_model->rows.isEmpty()) {
            body()->addSpacing(6);
            auto *line = new QFrame(this);
            line->setObjectName(QStringLiteral("debtDivider"));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            body()->addWidget(line);
        }
        auto *more = new QPushButton(tt(QStringLiteral("更多")), this);
        more->setObjectName(QStringLiteral("more"));
        more->setFlat(true);
        QPalette p = more->palette();
        p.setColor(QPalette::ButtonText, WidgetTheme::primary());
        more->setPalette(p);
        connect(more, &QPushButton::clicked, this, [] {
            if (ENV::isDesktop)
                FormRoutes::newTab(new StatementListForm(1), route::StatementListForm);
            else
                Routes::inst().to(new StatementListPage(1));
        });
        body()->addWidget(more);
    }
};

// ---- 208 ----------------------------------------------------------------------------------

class BlockCustomerTrend : public ModelBlock<dashboard::CustTrendModel> {
public:
    explicit BlockCustomerTrend(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockCustomerTrend")) {
        redraw();
    }

protected:
    // The title line is outside the card: only the figures and the chart open the trend.
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (m_head && m_head->geometry().contains(e->pos()))
            return;
        open(dashboard::CustTrendModel::chartTarget(ENV::isDesktop));
    }

private:
    void switchTo(const QString &type) {
        m_model->dateType = type;
        loadData();
        redraw();
    }
    QLabel *figure(const QString &caption, double value, quint32 colour) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("trendFigure"));
        l->setTextFormat(Qt::RichText);
        const QColor c = colour ? QColor::fromRgba(colour) : WidgetTheme::primary();
        QString text = ttArgs(caption, {numToStr(value)}).toHtmlEscaped();
        const int a = text.indexOf(kMoreMarker);
        const int b = text.lastIndexOf(kMoreMarker);
        if (a >= 0 && b > a)
            text = text.left(a) + QStringLiteral("<b style='color:%1'>").arg(c.name()) + text.mid(a + 1, b - a - 1) +
                   QStringLiteral("</b>") + text.mid(b + 1);
        l->setText(QStringLiteral("<span style='color:%1'>%2</span>").arg(WidgetTheme::grey().name(), text));
        return l;
    }
    void redraw() override {
        clearBody();
        const dashboard::CustTrendModel &m = *m_model;
        const CustomerTrendData sel = m.last.value_or(CustomerTrendData());
        m_head = new QWidget(this);
        m_head->setObjectName(QStringLiteral("trendHead"));
        auto *hl = new QHBoxLayout(m_head);
        hl->setContentsMargins(0, 0, 0, 0);
        const QString title = ttArgs(QStringLiteral("客户趋势\n┋(共%s家)┋"), {numToStr(sel.allCount)});
        SuperRichTextParams tp;
        tp.style = textStyle(14, QColor(), true);
        auto *t = new SuperRichText({MarkerText(kMoreMarker, textStyle(13))}, title, tp, m_head);
        t->setObjectName(QStringLiteral("trendTitle"));
        hl->addWidget(t, 1);
        const bool month = m.dateType == QLatin1String("month");
        hl->addWidget(tabButton(tt(QStringLiteral("月")), month, m_head, [this] { switchTo(QStringLiteral("month")); }));
        hl->addWidget(tabButton(tt(QStringLiteral("季")), !month, m_head, [this] { switchTo(QStringLiteral("quarter")); }));
        body()->addWidget(m_head);
        auto *figures = new QHBoxLayout;
        figures->addWidget(styledLabel(sel.date, textStyle(13, QColor(), true), this, QStringLiteral("trendDate")));
        auto *grid = new QGridLayout;
        grid->addWidget(figure(QStringLiteral("新客数：┋%s┋"), sel.newCount, 0xFF3BD26B), 0, 0);
        grid->addWidget(figure(QStringLiteral("活跃新客数：┋%s┋"), sel.newTradeCount, 0xFFEEA300), 0, 1);
        grid->addWidget(figure(QStringLiteral("活跃老客数：┋%s┋"), dashboard::activeOldCount(sel), 0xFFFB7135), 1, 0);
        grid->addWidget(figure(QStringLiteral("沉寂客户数：┋%s┋"), sel.lazyCount, 0), 1, 1);
        figures->addLayout(grid, 1);
        body()->addLayout(figures);
        if (m.rows.isEmpty()) {
            auto *space = new QWidget(this);
            space->setObjectName(QStringLiteral("trendSpace"));
            space->setFixedHeight(200);
            body()->addWidget(space);
        } else {
            body()->addWidget(chartOrReason(this, [this](ChartKit &k) { return k.customerTrendBars(this, *m_model); }));
        }
    }
    QWidget *m_head = nullptr;
};

// ---- 211 ----------------------------------------------------------------------------------

// A money account card: its gradient, the name and today's two amounts, the glyph faint in
// the corner.
class MoneyAccountCard : public QPushButton {
public:
    MoneyAccountCard(const MoneyAccountData &row, QWidget *parent) : QPushButton(parent), m_look(dashboard::subjectLook(row.subjectCode)) {
        setObjectName(QStringLiteral("moneyCard"));
        setFlat(true);
        setFixedHeight(150);
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(10, 8, 10, 8);
        l->setSpacing(2);
        const QColor white(Qt::white);
        QColor faint(Qt::white);
        faint.setAlphaF(0.7);
        QColor dim(Qt::white);
        dim.setAlphaF(0.6);
        auto *name = styledLabel(row.subjectName.value_or(QString()), textStyle(13, white), this, QStringLiteral("cardName"));
        name->setWordWrap(true);
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
        l->addWidget(name);
        const double receipt = row.receiptTotal.value_or(0);
        const double pay = dashboard::shownPay(row);
        l->addWidget(styledLabel(tt(QStringLiteral("收")), textStyle(11, faint), this));
        l->addWidget(styledLabel(roundToTotal(receipt), textStyle(14, receipt == 0 ? dim : white, true), this,
                                 QStringLiteral("cardReceipt")));
        l->addWidget(styledLabel(tt(QStringLiteral("支")), textStyle(11, faint), this));
        l->addWidget(styledLabel(roundToTotal(pay), textStyle(14, pay == 0 ? dim : white, true), this,
                                 QStringLiteral("cardPay")));
        l->addStretch(1);
        auto *glyph = new ExIcon(m_look.glyph, white, 50, this);
        glyph->setObjectName(QStringLiteral("cardGlyph"));
        auto *fade = new QGraphicsOpacityEffect(glyph);
        fade->setOpacity(0.2);
        glyph->setGraphicsEffect(fade);
        m_glyph = glyph;
        for (QObject *c : children())
            if (auto *w = qobject_cast<QWidget *>(c))
                letClicksThrough(w);
    }

protected:
    void resizeEvent(QResizeEvent *e) override {
        QPushButton::resizeEvent(e);
        m_glyph->adjustSize();
        m_glyph->move(width() - m_glyph->width() - 4, height() - m_glyph->height() - 4);
    }
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor::fromRgba(m_look.from));
        g.setColorAt(1, QColor::fromRgba(m_look.to));
        p.setPen(Qt::NoPen);
        p.setBrush(WidgetTheme::shadow());
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 3, 0, 0), 8, 8);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, -2, -3), 8, 8);
    }

private:
    dashboard::SubjectLook m_look;
    QWidget *m_glyph = nullptr;
};

class BlockMoneyAccount : public ModelBlock<dashboard::MoneyAccountModel> {
public:
    explicit BlockMoneyAccount(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockMoneyAccount")) {
        auto *head = new QHBoxLayout;
        head->addWidget(styledLabel(tt(QStringLiteral("今日收支")), textStyle(14, QColor(), true), this,
                                    QStringLiteral("moneyTitle")),
                        1);
        head->addWidget(moreBlockButton(tt(QStringLiteral("更多")), this, [] {
            if (ENV::isDesktop)
                FormRoutes::newTab(new FinanceCashForm(), route::FinanceCashForm);
            else
                Routes::inst().to(new FinanceCashPage());
        }));
        body()->addLayout(head);
        m_strip = new QScrollArea(this);
        m_strip->setObjectName(QStringLiteral("moneyStrip"));
        m_strip->setFixedHeight(160);
        m_strip->setFrameShape(QFrame::NoFrame);
        m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_strip->setWidgetResizable(false);
        body()->addWidget(m_strip);
        redraw();
    }
    void loadData() override {
        loadWith([](dashboard::MoneyAccountModel &m) { return m.loadAccounts(); });
    }

protected:
    void resizeEvent(QResizeEvent *e) override {
        HomeBlockState::resizeEvent(e);
        layoutCards();
    }

private:
    int cardWidth() const { return std::max(60, m_strip->viewport()->width() / 3 - 5); }
    void layoutCards() {
        if (!m_row)
            return;
        const int w = cardWidth();
        int x = 0;
        for (QWidget *card : std::as_const(m_cards)) {
            card->setFixedWidth(w);
            card->move(x, 0);
            x += w + 5;
        }
        m_row->setFixedSize(std::max(0, x - 5), 155);
    }
    void redraw() override {
        m_cards.clear();
        m_row = new QWidget;
        m_row->setObjectName(QStringLiteral("moneyCards"));
        for (const MoneyAccountData &r : std::as_const(m_model->rows)) {
            auto *card = new MoneyAccountCard(r, m_row);
            std::shared_ptr<dashboard::MoneyAccountModel> model = m_model;
            connect(card, &QPushButton::clicked, this, [r, model] {
                const std::optional<dashboard::MoneyLedger> ledger = dashboard::moneyLedger(r, model->start, model->end);
                if (!ledger)
                    return;
                financerules::LedgerRequest req{ledger->subject, ledger->start, ledger->end, ledger->shopId, ledger->title};
                if (ENV::isDesktop)
                    FormRoutes::newTab(new FinanceDetailForm(req), route::FinanceDetailForm, ledger->title);
                else
                    Routes::inst().to(new FinanceDetailPage(req));
            });
            m_cards << card;
        }
        m_strip->setWidget(m_row);
        layoutCards();
    }
    QScrollArea *m_strip = nullptr;
    QWidget *m_row = nullptr;
    QList<QWidget *> m_cards;
};

// ---- 105 ----------------------------------------------------------------------------------

class BlockStart : public HomeBlockState {
public:
    explicit BlockStart(QWidget *parent) : HomeBlockState(parent) {
        setObjectName(QStringLiteral("BlockStart"));
        setTitle(tt(QStringLiteral("怎么开始业务")));
        m_picture = new QPushButton(this);
        m_picture->setObjectName(QStringLiteral("howStart"));
        m_picture->setFlat(true);
        m_picture->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
        QPixmap pic(QStringLiteral(":/") + ImageUtils::getImgPath(QStringLiteral("other/how_start"), QStringLiteral("webp")));
        if (!pic.isNull())
            pic = pic.scaledToHeight(70, Qt::SmoothTransformation);
        m_picture->setIcon(QIcon(pic));
        m_picture->setIconSize(pic.isNull() ? QSize(70, 70) : pic.size());
        m_picture->setFixedSize(m_picture->iconSize());
        if (ENV::isDarkMode) {
            auto *fade = new QGraphicsOpacityEffect(m_picture);
            fade->setOpacity(0.7);
            m_picture->setGraphicsEffect(fade);
        }
        connect(m_picture, &QPushButton::clicked, this, [this] {
            m_expanded = !m_expanded;
            redraw();
        });
        redraw();
    }
    void loadData() override { ++m_loads; }
    bool expanded() const { return m_expanded; }

protected:
    void resizeEvent(QResizeEvent *e) override {
        HomeBlockState::resizeEvent(e);
        m_picture->move(width() - m_picture->width() - 10, 0);
        m_picture->raise();
    }

private:
    void step(const QString &key, bool heading) {
        body()->addWidget(styledLabel(QStringLiteral("    ") + tt(key), heading ? textStyle(13, QColor(), true) : textStyle(11),
                                      this, heading ? QStringLiteral("stepHeading") : QStringLiteral("stepText")));
    }
    void tiles(std::initializer_list<qint64> ids) {
        auto *row = new QHBoxLayout;
        for (qint64 id : ids) {
            ModuleIconParams p;
            p.moduleId = id;
            row->addWidget(new ModuleIcon(p, this));
        }
        row->addStretch(1);
        body()->addLayout(row);
    }
    void redraw() {
        clearBody();
        body()->addSpacing(30);
        const QString s1 = QStringLiteral("第1步：建立货品资料");
        step(s1, true);
        step(s1 + QStringLiteral("-1"), false);
        if (!m_expanded) {
            body()->addWidget(moreBlockButton(tt(QStringLiteral("更多")), this, [this] {
                m_expanded = true;
                redraw();
            }), 0, Qt::AlignRight);
            return;
        }
        tiles({101});
        const QString s2 = QStringLiteral("第2步：盘点期初库存");
        step(s2, true);
        step(s2 + QStringLiteral("-1"), false);
        tiles({111});
        const QString s3 = QStringLiteral("第3步：建立往来单位");
        step(s3, true);
        step(s3 + QStringLiteral("-1"), false);
        tiles({201});
        step(s3 + QStringLiteral("-2"), false);
        tiles({301});
        const QString s4 = QStringLiteral("第4步：开展日常业务");
        step(s4, true);
        step(s4 + QStringLiteral("-1"), false);
        tiles({303});
        step(s4 + QStringLiteral("-2"), false);
        tiles({505});
        const QString s5 = QStringLiteral("第5步：查询统计");
        step(s5, true);
        step(s5 + QStringLiteral("-1"), false);
        tiles({402, 306});
    }
    bool m_expanded = false;
    QPushButton *m_picture = nullptr;
};

// ---- 103 ----------------------------------------------------------------------------------

class BlockFeature : public HomeBlockState {
public:
    explicit BlockFeature(QWidget *parent) : HomeBlockState(parent) {
        setObjectName(QStringLiteral("BlockFeature"));
        setTitle(tt(QStringLiteral("软件特色")));
        redraw();
    }
    ~BlockFeature() override { StateNotify::inst().cancel(QStringLiteral("refreshHomePage"), this); }
    void loadData() override {
        ++m_loads;
        StateNotify::inst().listen(QStringLiteral("refreshHomePage"), this, [this](const QVariant &) { redraw(); });
    }

private:
    void redraw() {
        clearBody();
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("featureVideo"));
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
        const QString name = ENV::isDarkMode ? QStringLiteral("qnjxc_dark") : QStringLiteral("qnjxc");
        m_pictureName = name;
        QPixmap pic(QStringLiteral(":/") + ImageUtils::getImgPath(name, QStringLiteral("webp")));
        const int w = std::max(100, width() - 20);
        const int h = w * 1080 / 1920;
        b->setFixedHeight(h);
        b->setIcon(QIcon(pic));
        b->setIconSize(QSize(w, h));
        m_video = b;
        auto *l = new QHBoxLayout(b);
        l->setContentsMargins(0, 0, 8, 8);
        l->addStretch(1);
        auto *play = new QWidget(b);
        play->setObjectName(QStringLiteral("featurePlay"));
        play->setFixedSize(32, 32);
        play->setStyleSheet(QStringLiteral("#featurePlay{background:rgba(255,255,255,90);border-radius:16px;}"));
        auto *pl = new QHBoxLayout(play);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(new ExIcon(0xE741, QColor(Qt::white), 22, play), 0, Qt::AlignCenter);
        letClicksThrough(play);
        l->addWidget(play, 0, Qt::AlignBottom);
        connect(b, &QPushButton::clicked, this, [] { ImageUtils::openHttpUrl(QStringLiteral("sys/help/qnjxc.mp4")); });
        body()->addWidget(b);
    }

protected:
    // The picture keeps 16 : 9 at the block's width less 20.
    void resizeEvent(QResizeEvent *e) override {
        HomeBlockState::resizeEvent(e);
        if (!m_video)
            return;
        const int w = std::max(100, width() - 20);
        m_video->setFixedHeight(w * 1080 / 1920);
        m_video->setIconSize(QSize(w, w * 1080 / 1920));
    }

public:
    QString pictureName() const { return m_pictureName; }

private:
    QString m_pictureName;
    QPointer<QPushButton> m_video;
};

// ---- 104 ----------------------------------------------------------------------------------

class BlockHelp : public ModelBlock<dashboard::HelpBlockModel> {
public:
    explicit BlockHelp(QWidget *parent) : ModelBlock(parent, QStringLiteral("BlockHelp")) {
        setTitle(tt(QStringLiteral("学习视频")));
        redraw();
    }

private:
    void redraw() override {
        clearBody();
        for (const HelpDataItems &it : std::as_const(m_model->items)) {
            if (it.rawTitle.isEmpty() && it.title.isEmpty()) {
                body()->addWidget(moreBlockButton(tt(QStringLiteral("更多")), this,
                                                  [] { Routes::inst().toNamed(route::HelpCenterPage); }),
                                  0, Qt::AlignRight);
                continue;
            }
            QHBoxLayout *l = nullptr;
            QPushButton *b = blockRowButton(this, QStringLiteral("helpRow"), l);
            b->setMinimumHeight(60);
            LoadImageParams ip;
            ip.path = QStringLiteral("/sys/help/") + it.videoThumbnail;
            ip.width = 70;
            ip.height = 50;
            ip.fit = BoxFit::cover;
            ip.cosStyle = CosStyle::crop200;
            ip.radius = 5;
            auto *thumb = new LoadImage(ip, b);
            l->addWidget(thumb);
            auto *texts = new QVBoxLayout;
            texts->addWidget(styledLabel(Language::trans(it.rawTitle.isEmpty() ? it.title : it.rawTitle),
                                         textStyle(13, QColor(), true), b, QStringLiteral("helpTitle")));
            const QString key = QStringLiteral("help-") + (it.id ? QString::number(*it.id) : QString());
            texts->addWidget(styledLabel(Language::trans(key), textStyle(11, WidgetTheme::grey()), b));
            l->addLayout(texts, 1);
            auto *badge = new QWidget(b);
            badge->setObjectName(QStringLiteral("helpPlay"));
            badge->setFixedSize(28, 28);
            badge->setStyleSheet(QStringLiteral("#helpPlay{background:rgba(0,0,0,100);border-radius:14px;}"));
            auto *bl = new QHBoxLayout(badge);
            bl->setContentsMargins(0, 0, 0, 0);
            bl->addWidget(new ExIcon(0xE741, QColor(Qt::white), 18, badge), 0, Qt::AlignCenter);
            l->addWidget(badge);
            for (QObject *c : b->children())
                if (auto *w = qobject_cast<QWidget *>(c))
                    letClicksThrough(w);
            const QString video = it.video;
            connect(b, &QPushButton::clicked, this, [video] { ImageUtils::openHttpUrl(video); });
            body()->addWidget(b);
        }
    }
};

// ---- 102 (compact) ------------------------------------------------------------------------

class BlockOften : public HomeBlockState {
public:
    explicit BlockOften(QWidget *parent) : HomeBlockState(parent) {
        setObjectName(QStringLiteral("BlockOften"));
        redraw();
    }
    ~BlockOften() override { StateNotify::inst().cancel(QStringLiteral("refreshOftenModule"), this); }
    void loadData() override {
        ++m_loads;
        const ScreenWork::Ticket self = work().alive();
        StateNotify::inst().listen(QStringLiteral("refreshOftenModule"), this, [self, this](const QVariant &) {
            reloadModules(self, this);
        });
        m_model.loadData();
        redraw();
    }

private:
    static QCoro::Task<void> reloadModules(ScreenWork::Ticket self, BlockOften *block) {
        const bool loaded = co_await self(Firm::loadModuleList());
        if (loaded)
            block->loadData();
    }
    static QCoro::Task<void> customise(ScreenWork::Ticket self, BlockOften *block, QList<ModuleData> current) {
        const auto result = co_await self(Routes::inst().to(new HomeSelectModulePage(current)));
        if (result.held() && result.answer().toBool())
            block->loadData();
    }
    void redraw() {
        clearBody();
        auto *head = new QHBoxLayout;
        head->addWidget(styledLabel(tt(QStringLiteral("常用功能")), textStyle(14, QColor(), true), this), 1);
        const ScreenWork::Ticket self = work().alive();
        head->addWidget(moreBlockButton(tt(QStringLiteral("定制")), this,
                                        [self, this] {
                                            if (self)
                                                customise(self, this, this->m_model.modules);
                                        },
                                        QStringLiteral("customise")));
        body()->addLayout(head);
        auto *grid = new QGridLayout;
        for (int i = 0; i < m_model.modules.size(); ++i) {
            ModuleIconParams p;
            p.moduleId = m_model.modules[i].id.value_or(0);
            grid->addWidget(new ModuleIcon(p, this), i / 4, i % 4);
        }
        for (int c = 0; c < 4; ++c)
            grid->setColumnStretch(c, 1);
        body()->addLayout(grid);
    }
    dashboard::OftenBlockModel m_model;
};

// ---- 106 ----------------------------------------------------------------------------------

class BlockMultiDevice : public HomeBlockState {
public:
    explicit BlockMultiDevice(QWidget *parent) : HomeBlockState(parent) {
        setObjectName(QStringLiteral("BlockMultiDevice"));
        const bool desktop = ENV::isDesktop;
        setTitle(tt(desktop ? QStringLiteral("安装手机版") : QStringLiteral("多终端使用")));
        body()->addSpacing(desktop ? 25 : 20);
        auto *text = styledLabel(tt(desktop ? QStringLiteral("Quenlo进销存支持安卓、苹果手机，和windows、mac电脑及ipad等一起使用")
                                            : QStringLiteral("本软件支持windows、mac电脑及ipad等平板，和手机共享使用。")),
                                 textStyle(12), this, QStringLiteral("deviceText"));
        text->setWordWrap(true);
        text->setContentsMargins(0, 0, desktop ? 80 : 140, 0);
        body()->addWidget(text);
        ExIconButtonParams p;
        p.text = tt(QStringLiteral("查看详情"));
        p.textStyle = textStyle(12, QColor::fromRgba(0xFFEEA300));
        p.icon = 59148;
        p.iconSize = 14;
        p.iconColor = QColor::fromRgba(0xFFEEA300);
        p.style = ButtonInfoStyle::RTI;
        p.onPressed = [this] { tap(); };
        auto *detail = new ExIconButton(p, this);
        detail->setObjectName(QStringLiteral("deviceDetail"));
        body()->addWidget(detail, 0, Qt::AlignRight);
        m_picture = new LoadAssetImage(desktop ? QStringLiteral("other/mobile") : QStringLiteral("other/desktop"),
                                       desktop ? 95 : 140, std::nullopt, BoxFit::contain,
                                       desktop ? QStringLiteral("webp") : QStringLiteral("png"), this);
        m_picture->setObjectName(QStringLiteral("devicePicture"));
        const QPixmap &pm = m_picture->pixmap();
        const double w = desktop ? 95 : 140;
        m_picture->setFixedSize(int(w), pm.isNull() ? int(w) : int(w * pm.height() / std::max(1, pm.width())));
        letClicksThrough(m_picture);
        if (!desktop && ENV::isDarkMode) {
            auto *fade = new QGraphicsOpacityEffect(m_picture);
            fade->setOpacity(0.7);
            m_picture->setGraphicsEffect(fade);
        }
    }
    void loadData() override { ++m_loads; }

    // The download dialog of the phone versions.
    static void showDialog() {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("deviceDialog"));
        auto *row = new QHBoxLayout(box);
        const auto column = [box](const QString &name, const QString &picture) {
            auto *col = new QVBoxLayout;
            auto *title = new QLabel(name, box);
            QFont f = title->font();
            f.setBold(true);
            title->setFont(f);
            col->addWidget(title, 0, Qt::AlignHCenter);
            LoadImageParams ip;
            ip.path = picture;
            ip.width = 140;
            ip.height = 140;
            ip.fit = BoxFit::contain;
            ip.cosStyle = CosStyle::webp;
            col->addWidget(new LoadImage(ip, box), 0, Qt::AlignHCenter);
            col->addWidget(styledLabel(QStringLiteral("手机扫码安装"), textStyle(12, WidgetTheme::grey()), box), 0,
                           Qt::AlignHCenter);
            return col;
        };
        row->addLayout(column(QStringLiteral("安卓版"), QStringLiteral("sys/download/android_app.png")));
        row->addLayout(column(QStringLiteral("苹果版"), QStringLiteral("sys/download/apple_app.png")));
        ScaffoldDialogOptions o;
        o.title = tt(QStringLiteral("安装移动端"));
        o.width = 660;
        o.height = 300;
        showScaffoldDialog(box, o);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *) override { tap(); }
    void resizeEvent(QResizeEvent *e) override {
        HomeBlockState::resizeEvent(e);
        m_picture->move(width() - m_picture->width() - (ENV::isDesktop ? 15 : 10), 10);
        m_picture->raise();
    }

private:
    static void tap() {
        if (ENV::isDesktop)
            showDialog();
        else
            Routes::inst().to(new MultiDeviceDetailPage());
    }
    LoadAssetImage *m_picture = nullptr;
};

HomeBlockState *buildMoreBlock(const QString &kind, QWidget *parent) {
    if (kind == QLatin1String("BlockStockRatio"))
        return new BlockStockRatio(parent);
    if (kind == QLatin1String("BlockGoodsStockWarn"))
        return new BlockGoodsStockWarn(parent);
    if (kind == QLatin1String("BlockGoodsExpWarn"))
        return new BlockGoodsExpWarn(parent);
    if (kind == QLatin1String("BlockCustomerBirthday"))
        return new BlockCustomerBirthday(parent);
    if (kind == QLatin1String("BlockCustomerLost"))
        return new BlockCustomerLost(parent);
    if (kind == QLatin1String("BlockCustomerDebt"))
        return new BlockCustomerDebt(parent);
    if (kind == QLatin1String("BlockCustomerTrend"))
        return new BlockCustomerTrend(parent);
    if (kind == QLatin1String("BlockMoneyAccount"))
        return new BlockMoneyAccount(parent);
    if (kind == QLatin1String("BlockStart"))
        return new BlockStart(parent);
    if (kind == QLatin1String("BlockFeature"))
        return new BlockFeature(parent);
    if (kind == QLatin1String("BlockHelp"))
        return new BlockHelp(parent);
    if (kind == QLatin1String("BlockOften"))
        return new BlockOften(parent);
    if (kind == QLatin1String("BlockMultiDevice"))
        return new BlockMultiDevice(parent);
    return nullptr;
}

} // namespace homeblock
