#include "pages/mall/promote/promote_goods_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/mall/mall_model.h"
#include "pages/mall/multi_select_goods_page.h"
#include "pages/mall/promote/promote_rows.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "pages/mall/mall_icon_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kPgpDeleteIcon = 0xE6AB;
constexpr int kPgpAddIcon = 0xE622;

QVariantList pgpToVariant(const QList<qint64> &ids) {
    QVariantList out;
    for (qint64 id : ids)
        out << id;
    return out;
}
} // namespace

PromoteGoodsPage::PromoteGoodsPage(QList<qint64> goodsIds, int kind, QWidget *parent) : ListPageState<RawGoodsData>(parent) {
    setObjectName(QStringLiteral("PromoteGoodsPage"));
    m_list.ids = std::move(goodsIds); // the page's own copy
    m_list.kind = kind;
}

QWidget *PromoteGoodsPage::title() { return plainLabel(m_list.title(), textStyle(16, {}, true), QStringLiteral("promoteTitle")); }

QList<QWidget *> PromoteGoodsPage::buildHeaderActions() {
    ExIconButtonParams p;
    p.icon = kSaveIcon;
    p.text = tt(QStringLiteral("保存"));
    p.onPressed = [this] { save(); };
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("promoteSave"));
    return {b};
}

QCoro::Task<std::optional<QList<RawGoodsData>>> PromoteGoodsPage::loadPageData(int page) {
    const QList<qint64> slice = GoodsIdBatch::pageSlice(m_list.ids, page, pageSize);
    if (slice.isEmpty())
        co_return QList<RawGoodsData>();
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QList<RawGoodsData>> got = co_await self(MallModel::getRowGoodsList(slice));
    if (!got)
        co_return std::nullopt;
    QList<RawGoodsData> rows = GoodsIdBatch::inSliceOrder(slice, *got);
    // Goods no longer served still fill their page: a short page alone does not end the list.
    skippedCount = int(slice.size() - rows.size());
    co_return rows;
}

QWidget *PromoteGoodsPage::buildListHead() {
    auto *head = new QWidget();
    auto *row = new QHBoxLayout(head);
    row->addWidget(plainLabel(m_list.headText(), textStyle(14, {}, true), QStringLiteral("promoteCount")));
    row->addStretch();
    if (!m_list.ids.isEmpty()) {
        row->addWidget(mallTaskButton(kPgpDeleteIcon, tt(QStringLiteral("清空")), [this] { return clearAll(); },
                                      QStringLiteral("promoteClear")));
        ExIconButtonParams more;
        more.icon = kPgpAddIcon;
        more.text = tt(QStringLiteral("添加更多"));
        more.iconColor = WidgetTheme::primary();
        more.textStyle = textStyle(14, WidgetTheme::primary());
        more.onPressedTask = [this] { return addMore(); };
        auto *m = new ExIconButton(more);
        m->setObjectName(QStringLiteral("promoteMore"));
        row->addWidget(m);
    }
    return head;
}

QWidget *PromoteGoodsPage::buildListFirstWidget() {
    if (!m_list.ids.isEmpty())
        return nullptr;
    ExIconButtonParams p;
    p.child = new DottedAddWidget(40);
    p.text = QStringLiteral("   ") + tt(QStringLiteral("添加货品"));
    p.style = ButtonInfoStyle::RIT;
    p.onPressedTask = [this] { return addMore(); };
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("promoteAdd"));
    return b;
}

QWidget *PromoteGoodsPage::buildListItem(int, const RawGoodsData &row) {
    auto *item = new QWidget();
    item->setObjectName(QStringLiteral("promoteRow"));
    auto *line = new QHBoxLayout(item);
    GoodsImageParams img;
    img.photo = row.photo.value_or(QString());
    img.styleSuffix = CosStyle::crop200;
    line->addWidget(new GoodsImageWidget(img));
    auto *text = new QVBoxLayout();
    QLabel *name = plainLabel(row.code.value_or(QString()) + row.name.value_or(QString()), textStyle(14, {}, true),
                              QStringLiteral("promoteName"));
    name->setWordWrap(true);
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    text->addWidget(name);
    text->addWidget(plainLabel(row.price ? QString::number(*row.price) : tt(QStringLiteral("未定价")), textStyle(13)));
    line->addLayout(text, 1);
    ExIconButtonParams del;
    del.icon = kPgpDeleteIcon;
    const qint64 id = row.id.value_or(-1);
    del.onPressed = [this, id] { removeGoods(id); };
    auto *d = new ExIconButton(del);
    d->setObjectName(QStringLiteral("promoteDelete"));
    line->addWidget(d);
    return item;
}

void PromoteGoodsPage::removeGoods(qint64 id) {
    GoodsIdBatch::removeId(m_list.ids, id);
    rows.removeIf([id](const RawGoodsData &r) { return r.id == id; });
    Q_EMIT paging().listChanged(0);
    Q_EMIT paging().exceptChanged();
}

void PromoteGoodsPage::appendGoodsList(const QList<qint64> &ids) {
    m_list.ids = GoodsIdBatch::appendFront(m_list.ids, ids);
    loadListData(true);
}

QCoro::Task<void> PromoteGoodsPage::clearAll() {
    return MultiSelectGoodsPage::confirmClear(work(), [this] {
        m_list.ids.clear();
        rows.clear();
        loadListData(true);
    });
}

QCoro::Task<void> PromoteGoodsPage::addMore() {
    return MultiSelectGoodsPage::pickInto(work(), [this](const QList<qint64> &ids) { appendGoodsList(ids); });
}

void PromoteGoodsPage::save() {
    if (PromoteRows::refused(m_list.saveProblem()))
        return;
    Routes::inst().back(pgpToVariant(m_list.ids));
}

#include "moc_promote_goods_page.cpp"
