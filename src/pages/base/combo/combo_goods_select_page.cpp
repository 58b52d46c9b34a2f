#include "pages/base/combo/combo_goods_select_page.h"

#include "nav/form_routes.h"
#include "model/goods/goods_list_model.h"
#include "pages/base/record_rows.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/image/load_image.h"
#include "widgets/text/super_rich_text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The search text marked in a heading.
QString cgspMarked(const QString &text, const QString &search) {
    if (search.isEmpty())
        return text;
    QString out = text;
    out.replace(search, QStringLiteral("┋") + search + QStringLiteral("┋"));
    return out;
}
} // namespace

ComboGoodsSelectPage::ComboGoodsSelectPage(QList<GoodsListData> selection, combogoods::SearchPause::Scheduler scheduler,
                                           QWidget *parent)
    : ListPageState<GoodsListData>(parent), m_selection(std::move(selection)), m_model(std::make_unique<GoodsListModel>()) {
    setObjectName(QStringLiteral("ComboGoodsSelectPage"));
    pageSize = combogoods::kPickerPageSize;
    m_pause = new combogoods::SearchPause([this](const QString &) { loadListData(true); }, std::move(scheduler), this);
    m_search = new TextEditingController(QString(), this);
}

ComboGoodsSelectPage::~ComboGoodsSelectPage() = default;

QWidget *ComboGoodsSelectPage::title() {
    TextEditorParams p;
    p.controller = m_search;
    p.showClear = true;
    p.textAlign = Qt::AlignCenter;
    p.textInputAction = TextInputAction::go;
    p.hintText = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("名称"))});
    p.onChanged = [this](const QString &text) { searchChanged(text); };
    p.onClear = [this] { clearSearch(); };
    auto *field = new TextEditor(p);
    field->setObjectName(QStringLiteral("comboSelectSearch"));
    return field;
}

QList<QWidget *> ComboGoodsSelectPage::buildHeaderActions() {
    ExButtonParams p;
    p.text = tt(QStringLiteral("保存"));
    p.onPressed = [this] { save(); };
    auto *button = new ExButton(p);
    button->setObjectName(QStringLiteral("comboSelectSave"));
    return {button};
}

QCoro::Task<std::optional<QList<GoodsListData>>> ComboGoodsSelectPage::loadPageData(int page) {
    GoodsListModel *model = m_model.get();
    model->searchText = m_pause->query();
    GoodsPageOptions o;
    o.expandSku = true;
    co_return co_await model->loadPageData(page, combogoods::kPickerPageSize, o);
}

QWidget *ComboGoodsSelectPage::buildListItem(int index, const GoodsListData &row) {
    auto *item = new QWidget;
    auto *col = RecordRows::column(item, {10, 4, 10, 4}, -1);
    if (index == 0 || rows[index - 1].id != row.id) {
        auto *head = new QHBoxLayout;
        if (!row.photo.isEmpty()) {
            LoadImageParams ip;
            ip.path = row.photo;
            ip.cosStyle = CosStyle::crop200;
            ip.width = 45;
            ip.height = 45;
            ip.radius = 5;
            head->addWidget(new LoadImage(ip));
        }
        SuperRichTextParams tp;
        tp.style = textStyle(14, {}, true);
        tp.maxLines = 2;
        tp.overflow = TextOverflow::ellipsis;
        auto *name = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14, QColor(0xFFFF8C00), true))},
                                       cgspMarked(row.code + row.name, m_search->text()), tp);
        name->setObjectName(QStringLiteral("comboSelectHeading"));
        head->addWidget(name, 1);
        PriceTextParams pp;
        pp.price = row.defPrice;
        head->addWidget(new PriceText(pp));
        col->addLayout(head);
    }
    auto *line = new QHBoxLayout;
    auto *sku = plainLabel(combogoods::skuText(row.specName, row.colorName, row.sizeName, row.unitRate), textStyle(13),
                           QStringLiteral("comboSelectSku"));
    line->addWidget(sku, 1);
    QtyEditorParams qp;
    qp.qty = combogoods::shownQty(m_selection, row);
    qp.emptyText = tt(QStringLiteral("输入"));
    qp.onPlus = [this, index] { plus(index); };
    qp.onMinus = [this, index] { minus(index); };
    qp.onInput = [this, index](const QString &typed) { input(index, typed); };
    auto *qty = new QtyEditor(qp);
    qty->setObjectName(QStringLiteral("comboSelectQty"));
    line->addWidget(qty);
    col->addLayout(line);
    return item;
}

QWidget *ComboGoodsSelectPage::buildListLastWidget() {
    auto *space = new QWidget;
    space->setFixedHeight(20);
    return space;
}

void ComboGoodsSelectPage::searchChanged(const QString &text) { m_pause->textChanged(text); }

void ComboGoodsSelectPage::clearSearch() {
    m_search->clear();
    m_pause->clear();
}

void ComboGoodsSelectPage::changed() { m_listPaging.notifyList(); }

void ComboGoodsSelectPage::plus(int index) {
    if (index < 0 || index >= rows.size())
        return;
    combogoods::changeQty(m_selection, rows[index], std::nullopt, +1);
    changed();
}

void ComboGoodsSelectPage::minus(int index) {
    if (index < 0 || index >= rows.size())
        return;
    combogoods::changeQty(m_selection, rows[index], std::nullopt, -1);
    changed();
}

void ComboGoodsSelectPage::input(int index, const QString &typed) {
    if (index < 0 || index >= rows.size())
        return;
    const std::optional<double> qty = TypedNumber::read(typed, false);
    if (!qty)
        return;
    combogoods::changeQty(m_selection, rows[index], roundTo(*qty, 8), 0);
    changed();
}

void ComboGoodsSelectPage::save() {
    if (m_selection.isEmpty()) {
        Toast::show(tt(QStringLiteral("没有选择任何货品")));
        return;
    }
    Routes::inst().back(QVariant::fromValue(m_selection));
}

#include "moc_combo_goods_select_page.cpp"
