#include "pages/report/price/price_track_page.h"
#include "pages/report/report_body_parts.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "pages/report/price/price_track_edit_page.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/image/load_image.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/common_widget/tap_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using Json = nlohmann::ordered_json;

namespace {
const QColor kPriceTrackOrange = QColor::fromRgba(0xFFFB7135);

// A tappable area; a press held for 500 ms is a long press instead.
class PriceTrackTapArea : public QWidget {
public:
    PriceTrackTapArea(std::function<void()> onTap, std::function<void()> onLongPress, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap)), m_onLong(std::move(onLongPress)) {
        setCursor(Qt::PointingHandCursor);
        m_timer.setSingleShot(true);
        m_timer.setInterval(500);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longFired = true;
            if (m_onLong)
                m_onLong();
        });
    }

protected:
    void mousePressEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton)
            return;
        m_longFired = false;
        if (m_onLong)
            m_timer.start();
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        m_timer.stop();
        if (e->button() == Qt::LeftButton && !m_longFired && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
        e->accept();
    }

private:
    std::function<void()> m_onTap;
    std::function<void()> m_onLong;
    QTimer m_timer;
    bool m_longFired = false;
};



// The code (or telephone) followed by the name, every occurrence of the search text bold orange.
QWidget *priceTrackPickRow(const QString &head, const QString &name, const QString &search) {
    return reportbody::searchMarked(head + name, search, kPriceTrackOrange);
}

QString priceTrackText(const Json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QCoro::Task<std::optional<Json>> priceTrackPick(SuperSelectorParams p) {
    const QVariant v = co_await Routes::inst().to(new SuperSelector(std::move(p)));
    std::optional<Json> picked = SuperSelector::resultOf(v);
    if (picked && picked->is_array())
        picked = picked->empty() ? std::nullopt : std::optional<Json>(picked->front());
    if (picked && !picked->is_object())
        picked.reset();
    co_return picked;
}
} // namespace

QCoro::Task<std::optional<GoodsInfoData>> priceTrackPickGoods(QString title) {
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/goods/list");
    if (Firm::config && Firm::config->defaultPriceLevelId)
        p.params = Json{{"default_lvl_id", *Firm::config->defaultPriceLevelId}};
    p.pageSize = 20;
    p.recentKey = QStringLiteral("SearchGoods");
    p.recentCount = 9;
    p.subKey = QStringLiteral("code");
    p.title = plainLabel(title, textStyle(16, {}, true));
    p.itemBuilder = [](QWidget *, const Json &row, const QString &search) {
        return priceTrackPickRow(priceTrackText(row, "code"), priceTrackText(row, "name"), search);
    };
    const std::optional<Json> picked = co_await priceTrackPick(std::move(p));
    if (!picked)
        co_return std::nullopt;
    co_return GoodsInfoDataFromJson(*picked);
}

QCoro::Task<std::optional<TpData>> priceTrackPickTp(QString title) {
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/tp/list");
    p.pageSize = 20;
    p.recentKey = QStringLiteral("SearchTp");
    p.recentCount = 9;
    p.subKey = QStringLiteral("tel");
    p.title = plainLabel(title, textStyle(16, {}, true));
    p.itemBuilder = [](QWidget *, const Json &row, const QString &search) {
        return priceTrackPickRow(priceTrackText(row, "tel"), priceTrackText(row, "name"), search);
    };
    const std::optional<Json> picked = co_await priceTrackPick(std::move(p));
    if (!picked)
        co_return std::nullopt;
    co_return TpDataFromJson(*picked);
}

PriceTrackPage::PriceTrackPage(qint64 goodsId, std::optional<qint64> tpId, bool allowOpenBill, QWidget *parent)
    : QWidget(parent), m_goodsId(goodsId), m_tpId(tpId), m_allowOpenBill(allowOpenBill),
      m_state(new pricetrack::PriceTrackPageState(this)) {
    setObjectName(QStringLiteral("PriceTrackPage"));
    setFocusPolicy(Qt::StrongFocus);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    PageAppBarParams ap;
    ap.title = reportbody::moduleTitle(plainLabel(tt(QStringLiteral("价格跟踪")), textStyle(16, {}, true)),
                                       pricetrack::kModuleId, this);
    root->addWidget(new PageAppBar(ap, this));
    m_header = new QWidget(this);
    m_header->setFixedHeight(80);
    new QHBoxLayout(m_header);
    root->addWidget(m_header);

    QVBoxLayout *column = reportbody::scrollColumn(m_scroll, QStringLiteral("priceTrackScroll"), this);
    m_list = new QVBoxLayout;
    column->addLayout(m_list);
    m_footerSlot = reportbody::closeColumn(m_scroll, column);
    root->addWidget(m_scroll, 1);
    reportbody::wirePaging(
        m_scroll, [this] { return m_state->shownPaging().wantsNextPage(); }, [this] { m_state->loadMore(); });
    connect(m_state, &pricetrack::PriceTrackPageState::changed, this, &PriceTrackPage::rebuild);
    rebuild();
    // The first loads start when the page is first shown.
    reportbody::startOnFirstShow(this, [this] { m_state->loadInitData(m_goodsId, m_tpId); });
}

PriceTrackPage::~PriceTrackPage() = default;

void PriceTrackPage::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        back();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void PriceTrackPage::rebuildHeader() {
    QLayout *row = m_header->layout();
    selector::clearLayout(row);
    const pricetrack::Selection &sel = m_state->selection;
    const auto button = [this, row](const QString &name, const QString &picture, const QString &upper,
                                    const QString &lower, const QString &empty, QColor emptyColour,
                                    std::function<void()> tap) {
        auto *b = new PriceTrackTapArea(std::move(tap), nullptr, m_header);
        b->setObjectName(name);
        auto *line = new QHBoxLayout(b);
        if (upper.isEmpty() && lower.isEmpty()) {
            line->addWidget(plainLabel(empty, textStyle(13, emptyColour), QStringLiteral("priceTrackButtonText")));
        } else {
            if (!picture.isEmpty()) {
                LoadImageParams ip;
                ip.path = picture + QString::fromLatin1(pricetrack::kImageSuffix);
                ip.width = 60;
                ip.height = 60;
                auto *img = new LoadImage(ip, b);
                img->setFixedSize(60, 60);
                line->addWidget(img);
            }
            SuperRichTextParams p;
            p.style = textStyle(11, WidgetTheme::grey());
            p.maxLines = 3;
            p.overflow = TextOverflow::ellipsis;
            auto *t = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, {}, true))},
                                        upper + QStringLiteral("\n┋") + lower + QStringLiteral("┋"), p, b);
            t->setObjectName(QStringLiteral("priceTrackButtonText"));
            line->addWidget(t, 1);
        }
        static_cast<QHBoxLayout *>(row)->addWidget(b, 1);
    };
    button(QStringLiteral("priceTrackTpButton"), sel.tp ? sel.tp->img.value_or(QString()) : QString(),
           sel.tp ? sel.tp->tel.value_or(QString()) : QString(), sel.tp ? sel.tp->name.value_or(QString()) : QString(),
           tt(QStringLiteral("按往来单位搜索价格")), WidgetTheme::text(), [this] { goSelectTp(); });
    button(QStringLiteral("priceTrackGoodsButton"), sel.goods ? sel.goods->photo : QString(),
           sel.goods ? sel.goods->code.value_or(QString()) : QString(),
           sel.goods ? sel.goods->name.value_or(QString()) : QString(), tt(QStringLiteral("按货品搜索价格")),
           kPriceTrackOrange, [this] { goSelectGoods(); });
}

void PriceTrackPage::rebuild() {
    rebuildHeader();
    using View = pricetrack::PriceTrackPageState::View;
    const View view = m_state->view();
    QWidget *content = m_scroll->widget();
    // The editor stays while it shows the same record: rebuilding it would ask its history again.
    QString editorKey;
    if (view == View::editor && !m_state->records.rows.isEmpty()) {
        const PriceTrackDetailData &r = m_state->records.rows.first();
        editorKey = QStringLiteral("%1/%2/%3").arg(r.goodsId.value_or(0)).arg(r.tpId.value_or(0)).arg(r.levelId.value_or(0));
    }
    if (m_editor && editorKey == m_editorKey && !editorKey.isEmpty())
        return;
    m_editor = nullptr;
    m_editorKey = editorKey;
    selector::clearLayout(m_list);
    selector::clearLayout(m_footerSlot);
    m_footer = nullptr;
    const auto centred = [content](const QString &text) {
        auto *l = plainLabel(text, textStyle(13, WidgetTheme::grey()), QStringLiteral("priceTrackEmpty"));
        l->setParent(content);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    if (view == View::editor) {
        if (m_state->records.rows.isEmpty()) {
            // Said once the answer is in, not while a reload runs.
            if (m_state->records.count && !m_state->records.loading)
                m_list->addWidget(centred(tt(QStringLiteral("没有交易记录"))));
            return;
        }
        auto record = std::make_shared<PriceTrackDetailData>(m_state->records.rows.first());
        m_editor = new PriceTrackEditPage(record, *m_state->selection.tp, m_state->selection.goods->id.value_or(0),
                                          m_allowOpenBill, content);
        m_list->addWidget(m_editor);
        return;
    }
    if (view == View::goodsList) {
        const QList<PriceTrackListData> &goods = m_state->goodsList.rows;
        if (goods.isEmpty())
            m_list->addWidget(centred(tt(QStringLiteral("没有价格跟踪数据..."))));
        for (int i = 0; i < int(goods.size()); ++i) {
            const PriceTrackListData &g = goods[i];
            auto *card = new PriceTrackTapArea([this, i] { m_state->tapGoods(i); }, nullptr, content);
            card->setObjectName(QStringLiteral("priceTrackGoodsCard"));
            auto *row = new QHBoxLayout(card);
            const auto pair = [card](const QString &upper, const QString &lower, bool boldUpper) {
                SuperRichTextParams p;
                p.style = textStyle(boldUpper ? 11 : 13);
                auto *t = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(boldUpper ? 13 : 11,
                                                                                       boldUpper ? QColor() : WidgetTheme::grey(), boldUpper))},
                                            QStringLiteral("┋") + upper + QStringLiteral("┋\n") + lower,
                                            p, card);
                t->setObjectName(QStringLiteral("priceTrackCardText"));
                return t;
            };
            row->addWidget(pair(g.goodsCode.value_or(QString()), g.goodsName.value_or(QString()), false), 7);
            row->addWidget(pair(roundToPrice(g.purPrice.value_or(0)), tt(QStringLiteral("最近进价")), true), 3);
            row->addWidget(pair(roundToPrice(g.salePrice.value_or(0)), tt(QStringLiteral("最近售价")), true), 3);
            m_list->addWidget(card);
        }
    } else {
        const bool byGoods = m_state->selection.goods.has_value();
        const QList<PriceTrackDetailData> &records = m_state->records.rows;
        for (int i = 0; i < int(records.size()); ++i) {
            const PriceTrackDetailData &r = records[i];
            auto *card = themeCard(content);
            card->setObjectName(QStringLiteral("priceTrackRecordCard"));
            auto *col = new QVBoxLayout(card);
            auto *head = new PriceTrackTapArea([this, i] { m_state->tapRecord(i); }, nullptr, card);
            head->setObjectName(QStringLiteral("priceTrackRecordHead"));
            auto *headRow = new QHBoxLayout(head);
            headRow->addWidget(plainLabel(byGoods ? r.tpName.value_or(QString()) : r.goodsName.value_or(QString()),
                                          textStyle(13, {}, true), QStringLiteral("priceTrackRecordName")),
                               1);
            const QDateTime updated =
                QDateTime::fromString(r.updateTime.value_or(QString()), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            headRow->addWidget(plainLabel(updated.isValid() ? TimeUtils::pastFormat(updated) : QString(),
                                          textStyle(11, WidgetTheme::grey())));
            headRow->addWidget(plainLabel(QStringLiteral("›"), textStyle(16, WidgetTheme::grey())));
            col->addWidget(head);
            auto *table = new QGridLayout;
            table->addWidget(plainLabel(tt(QStringLiteral("规格")), textStyle(12)), 0, 0, Qt::AlignLeft);
            table->addWidget(plainLabel(tt(QStringLiteral("最近")) + QLatin1Char(' ') + r.levelName.value_or(QString()),
                                        textStyle(12)),
                             0, 1, Qt::AlignCenter);
            table->addWidget(plainLabel(tt(QStringLiteral("最近折扣")), textStyle(12)), 0, 2, Qt::AlignRight);
            col->addLayout(table);
            for (int j = 0; j < int(r.detail.size()); ++j) {
                const PriceTrackDetailDataDetail &d = r.detail[j];
                auto *line = new PriceTrackTapArea({}, [this, i, j] { lineMenu(i, j); }, card);
                line->setObjectName(QStringLiteral("priceTrackSpecLine"));
                auto *lineRow = new QHBoxLayout(line);
                lineRow->setContentsMargins(0, 0, 0, 0);
                lineRow->addWidget(plainLabel(d.specName.value_or(QString()), textStyle(12, WidgetTheme::grey())), 1);
                auto *price = plainLabel(roundToPrice(d.price.value_or(0)), textStyle(12));
                price->setAlignment(Qt::AlignCenter);
                lineRow->addWidget(price, 1);
                auto *discount = plainLabel(roundToPrice(d.discount.value_or(0)), textStyle(12));
                discount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                lineRow->addWidget(discount, 1);
                col->addWidget(line);
            }
            m_list->addWidget(card);
        }
    }
    const ListPaging &paging = m_state->shownPaging();
    ListFooterParams fp;
    fp.finished = paging.finished;
    fp.loading = !paging.finished;
    fp.total = m_state->rowCount();
    fp.height = 40;
    m_footer = new ListFooter(fp, content);
    m_footerSlot->addWidget(m_footer);
}

QString PriceTrackPage::tpButtonText() const {
    auto *b = m_header->findChild<QWidget *>(QStringLiteral("priceTrackTpButton"));
    auto *t = b ? b->findChild<QLabel *>(QStringLiteral("priceTrackButtonText")) : nullptr;
    if (auto *rich = qobject_cast<SuperRichText *>(t))
        return rich->plainText();
    return t ? t->text() : QString();
}

QString PriceTrackPage::goodsButtonText() const {
    auto *b = m_header->findChild<QWidget *>(QStringLiteral("priceTrackGoodsButton"));
    auto *t = b ? b->findChild<QLabel *>(QStringLiteral("priceTrackButtonText")) : nullptr;
    if (auto *rich = qobject_cast<SuperRichText *>(t))
        return rich->plainText();
    return t ? t->text() : QString();
}

QStringList PriceTrackPage::listTexts() const {
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i) {
        QWidget *w = m_list->itemAt(i)->widget();
        if (!w || w->isHidden())
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            out << l->text();
            continue;
        }
        if (w == m_editor) {
            out << QStringLiteral("<editor>");
            continue;
        }
        QStringList parts;
        for (QLabel *l : w->findChildren<QLabel *>())
            parts << (qobject_cast<SuperRichText *>(l) ? static_cast<SuperRichText *>(l)->plainText() : l->text());
        out << parts.join(QLatin1Char('|'));
    }
    return out;
}

QCoro::Task<void> PriceTrackPage::goSelectGoods() {
    const ScreenWork::Ticket self = work().alive();
    std::optional<GoodsInfoData> goods =
        co_await self(priceTrackPickGoods(tt(QStringLiteral("商品列表"))));
    if (goods)
        co_await m_state->chooseGoods(std::move(*goods));
}

QCoro::Task<void> PriceTrackPage::goSelectTp() {
    const ScreenWork::Ticket self = work().alive();
    std::optional<TpData> tp = co_await self(priceTrackPickTp(tt(QStringLiteral("客户/供应商"))));
    if (tp)
        co_await m_state->chooseTp(std::move(*tp));
}

QCoro::Task<void> PriceTrackPage::back() {
    const ScreenWork::Ticket self = work().alive();
    const bool close = (co_await self(m_state->back())).yes();
    if (close)
        Routes::inst().back();
}

QCoro::Task<void> PriceTrackPage::lineMenu(int record, int line) {
    if (record < 0 || record >= m_state->records.rows.size())
        co_return;
    // A second press while a delete is asked for or sent opens nothing.
    const ScreenWork::Busy busy = work().once(slot::remove);
    if (!busy)
        co_return;
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->addWidget(plainLabel(tt(QStringLiteral("你选择了")) + QStringLiteral("：") +
                                  m_state->records.rows[record].goodsName.value_or(QString()),
                              textStyle(13, WidgetTheme::grey())));
    auto *remove = new QPushButton(tt(QStringLiteral("删除价格跟踪")), content);
    remove->setObjectName(QStringLiteral("priceTrackDeleteEntry"));
    QFont f = remove->font();
    f.setBold(true);
    remove->setFont(f);
    remove->setFlat(true);
    QObject::connect(remove, &QPushButton::clicked, remove, [remove] { closeDialog(remove, 1); });
    col->addWidget(remove);
    const ScreenWork::Answer<QVariant> chosen = co_await busy(showBottomScrollSheet(content));
    if (!chosen.held() || chosen.answer().toInt() != 1)
        co_return;
    co_await m_state->deleteLine(record, line);
}

#include "moc_price_track_page.cpp"
