#include "pages/mall/view/view_image_select.h"

#include "nav/form_routes.h"
#include "json/json_value.h"
#include "pages/mall/view/button_view_page.h"
#include "pages/mall/view/selection_class_page.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/super_selector.h"
#include "widgets/media/select_image.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

QStringList CategoryType::names() { return {tt("商品分类"), tt("系统分类"), tt("商品属性"), tt("优惠券"), tt("指定商品")}; }

namespace viewimageselect {
std::optional<qint64> intOf(const std::optional<Json> &v) {
    if (!v)
        return std::nullopt;
    if (v->is_number_integer())
        return v->get<qint64>();
    if (v->is_number())
        return qint64(v->get<double>());
    return std::nullopt;
}
} // namespace viewimageselect

ViewImageSelect *ViewImageSelect::tracking(QList<ImgData> *images, QStringList *deleteList, QObject *context,
                                           std::function<void()> redraw) {
    auto *select = new ViewImageSelect(
        images,
        [deleteList, redraw](const ImgData &removed) {
            if (removed.source == ImgSource::net && !removed.fileKey.isEmpty())
                *deleteList << removed.fileKey;
            redraw();
        },
        [redraw](const ImgData &) { redraw(); });
    connect(select, &ViewImageSelect::changed, context, redraw);
    return select;
}

ViewImageSelect::ViewImageSelect(QList<ImgData> *images, Callback onRemoved, Callback onAdded, QWidget *parent)
    : QWidget(parent), m_images(images), m_onRemoved(std::move(onRemoved)), m_onAdded(std::move(onAdded)) {
    setObjectName(QStringLiteral("ViewImageSelect"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void ViewImageSelect::rebuild() {
    // The old rows go later: this often runs inside one of their own callbacks.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget();
    auto *col = new QVBoxLayout(m_body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    const QStringList kinds = CategoryType::names();
    for (int i = 0; i < m_images->size(); ++i) {
        ImgData &picture = (*m_images)[i];
        auto *card = new MallFillBox();
        card->setObjectName(QStringLiteral("imageRow%1").arg(i));
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(10, 10, 10, 10);
        SelectImageParams sp;
        sp.image = &picture;
        sp.width = 70;
        sp.height = 70;
        sp.showReplace = false;
        sp.onDelete = [this, i] { QTimer::singleShot(0, this, [this, i] { removeRow(i); }); };
        row->addWidget(new SelectImage(sp), 0, Qt::AlignTop);
        auto *fields = new QVBoxLayout();
        ClickSelectItemParams kp;
        kp.label = tt("跳转类型");
        for (const QString &k : kinds)
            kp.options << k;
        if (picture.linkType && *picture.linkType >= 0 && *picture.linkType < kinds.size()) {
            kp.selectedIndex = int(*picture.linkType);
            kp.value = kinds[int(*picture.linkType)];
        }
        kp.onSelected = [this, i](int index) { QTimer::singleShot(0, this, [this, i, index] { setKind(i, index); }); };
        auto *kind = new ClickSelectItem(kp);
        kind->setObjectName(QStringLiteral("linkKind"));
        fields->addWidget(kind);
        ClickItemParams tp;
        tp.label = tt("跳转目标");
        tp.value = picture.linkName;
        tp.onTap = [this, i] { chooseTarget(i); };
        auto *target = new ClickItem(tp);
        target->setObjectName(QStringLiteral("linkTarget"));
        fields->addWidget(target);
        row->addLayout(fields, 1);
        col->addWidget(card);
    }
    m_newPicture = ImgData{};
    SelectImageParams ap;
    ap.image = &m_newPicture;
    ap.width = 70;
    ap.height = 70;
    ap.onSelected = [this](ImgData &picture) {
        const ImgData added = picture;
        QTimer::singleShot(0, this, [this, added] { addPicture(added); });
    };
    auto *add = new SelectImage(ap);
    add->setObjectName(QStringLiteral("addImage"));
    col->addWidget(add, 0, Qt::AlignLeft);
    layout()->addWidget(m_body);
}

void ViewImageSelect::removeRow(int row) {
    if (row < 0 || row >= m_images->size())
        return;
    const ImgData removed = m_images->takeAt(row);
    rebuild();
    if (m_onRemoved)
        m_onRemoved(removed);
    Q_EMIT changed();
}

void ViewImageSelect::addPicture(const ImgData &picture) {
    if (picture.isEmpty())
        return;
    m_images->append(picture);
    rebuild();
    if (m_onAdded)
        m_onAdded(picture);
    Q_EMIT changed();
}

void ViewImageSelect::setKind(int row, int kind) {
    if (row < 0 || row >= m_images->size())
        return;
    (*m_images)[row].linkType = kind;
    rebuild();
    Q_EMIT changed();
}

QCoro::Task<void> ViewImageSelect::chooseTarget(int row) {
    if (row < 0 || row >= m_images->size())
        co_return;
    const std::optional<qint64> kind = (*m_images)[row].linkType;
    if (kind == CategoryType::kGoods) {
        co_await chooseGoods(row);
        co_return;
    }
    if (kind == CategoryType::kCoupon) {
        TipsRequest tips;
        tips.content = tt("暂不支持优惠券的跳转功能");
        if (DialogHooks::showTips)
            co_await DialogHooks::showTips(std::move(tips));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    const ImgData &picture = (*m_images)[row];
    MallSelectionDataL current;
    current.listId = viewimageselect::intOf(picture.linkId);
    current.listName = picture.linkName;
    current.listType = kind;
    const QList<MallSelectionDataL> chosen =
        (co_await self(SelectionClassPage::pickOne(current, int(kind.value_or(0))))).value_or(QList<MallSelectionDataL>());
    if (chosen.isEmpty() || row >= m_images->size())
        co_return;
    ImgData &target = (*m_images)[row];
    target.linkName = chosen.first().listName.value_or(QString());
    target.linkId = chosen.first().listId ? std::optional<Json>(Json(*chosen.first().listId)) : std::nullopt;
    target.linkType = chosen.first().listType;
    rebuild();
    Q_EMIT changed();
}

namespace viewimageselect {
QString marked(QString text, const QString &search) {
    text.remove(QStringLiteral("┋"));
    if (search.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(search, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(search, from, Qt::CaseInsensitive)) {
        out += text.mid(from, at - from) + QStringLiteral("┋") + text.mid(at, search.size()) + QStringLiteral("┋");
        from = at + search.size();
    }
    return out + text.mid(from);
}
} // namespace viewimageselect

QString ViewImageSelect::goodsRowText(const Json &goods, const QString &search) {
    using viewimageselect::marked;
    const QString code = jsonString(goods, "code"), name = jsonString(goods, "name"),
                  barcode = jsonString(goods, "barcode");
    QString text = marked(code, search);
    if (!search.isEmpty() && !code.isEmpty())
        text += QStringLiteral("，");
    text += marked(name, search) + QStringLiteral("，");
    if (!barcode.isEmpty())
        text += tt("条码") + QStringLiteral("：") + marked(barcode, search);
    return text;
}

QCoro::Task<void> ViewImageSelect::chooseGoods(int row) {
    const ScreenWork::Ticket self = work().alive();
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/goods/list");
    Json query = Json::object();
    query["on_shelves"] = 1;
    p.params = query;
    p.pageSize = 50;
    p.recentKey = QStringLiteral("SearchGoods");
    p.idKey = QStringLiteral("id");
    p.nameKey = QStringLiteral("name");
    p.statusKey = QStringLiteral("status");
    p.subKey = QStringLiteral("code");
    p.showRecent = true;
    p.itemBuilder = [](QWidget *, const Json &goods, const QString &search) -> QWidget * {
        SuperRichTextParams sp;
        sp.style = textStyle(13);
        sp.maxLines = 2;
        sp.overflow = TextOverflow::ellipsis;
        return new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, QColor(0xFF, 0x8C, 0x00), true))},
                                 goodsRowText(goods, search), sp);
    };
    m_lastGoodsList = m_lastGoods ? QList<Json>{*m_lastGoods} : QList<Json>{};
    p.selectedList = &m_lastGoodsList;
    // The selector takes the title over and deletes it with itself, opened or refused.
    p.title = plainLabel(tt("货品列表"), textStyle(16, {}, true));
    const auto answer = co_await self(Routes::inst().to(new SuperSelector(std::move(p))));
    if (!answer.held())
        co_return;
    const std::optional<Json> goods = SuperSelector::resultOf(answer.answer());
    if (!goods || !goods->is_object() || row >= m_images->size())
        co_return;
    m_lastGoods = *goods;
    ImgData &target = (*m_images)[row];
    target.linkName = jsonString(*goods, "name");
    target.linkId = goods->contains("id") ? std::optional<Json>((*goods)["id"]) : std::nullopt;
    target.linkType = CategoryType::kGoods;
    rebuild();
    Q_EMIT changed();
}

#include "moc_view_image_select.cpp"
