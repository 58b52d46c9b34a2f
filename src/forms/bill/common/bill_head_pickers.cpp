#include "forms/bill/common/bill_head_pickers.h"

#include "entity/bill/bt.h"
#include "forms/bill/bill_pages.h"
#include "model/bill_model.h"
#include "model/owner_model.h"
#include "model/shop_model.h"
#include "model/warehouse_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/combo_selector.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {
template <class T> QList<Json> billHeadRows(const QList<T> &records, std::optional<Json> (*toJson)(const T &))
{
    QList<Json> rows;
    for (const T &r : records)
        if (auto j = toJson(r))
            rows.append(*j);
    return rows;
}

QWidget *billHeadSelectorLabel(const QString &text, bool enabled)
{
    return plainLabel(text, textStyle(13, enabled ? QColor() : WidgetTheme::grey()));
}

// The picker fills its holder; the holder is what the head row lays out and focuses.
ComboSelector *billHeadPlace(QWidget *holder, ComboSelectorParams p)
{
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *selector = new ComboSelector(std::move(p), holder);
    row->addWidget(selector);
    holder->setFocusProxy(selector->editor());
    return selector;
}

WhseData billHeadWhse(const Json &row)
{
    if (auto w = WhseDataFromJson(row))
        return *w;
    WhseData w;
    w.id = jsonInt(row, "id");
    if (row.contains("name") && row["name"].is_string())
        w.name = QString::fromStdString(row["name"].get<std::string>());
    return w;
}

QCoro::Task<std::optional<QList<Json>>> billHeadWarehouses(int page, int pageSize, QString q)
{
    WarehouseListQuery query;
    query.page = page;
    query.pageSize = pageSize;
    query.q = q;
    const QList<WhseData> list = co_await WarehouseModel::loadList(query);
    co_return billHeadRows<WhseData>(list, &WhseDataToJson);
}
} // namespace

QString billHeadLabel(const QString &title) { return title + QStringLiteral("："); }

ComboWarehouse::ComboWarehouse(BM *bill, BillHeadProvider *head, std::function<void(const WhseData &)> onSelected,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("comboWarehouse"));
    const bool enabled = bill->status == 0;
    QPointer<BM> bm(bill);
    QPointer<BillHeadProvider> notifier(head);
    ComboSelectorParams p;
    p.label = billHeadSelectorLabel(billHeadLabel(BT::stockTypeName(bill->typeId)), enabled);
    p.text = bill->warehouse.name;
    p.subKey = QStringLiteral("code");
    p.loader = billHeadWarehouses;
    p.onSelected = [onSelected, notifier](const Json &row) {
        if (onSelected)
            onSelected(billHeadWhse(row));
        if (notifier)
            notifier->refresh();
    };
    p.onAdd = [bm, notifier](QString) -> QCoro::Task<void> {
        const auto created = co_await BillPages::factory().openWarehouseInfo();
        if (!created || !bm || created->id == bm->warehouse.id)
            co_return;
        bm->setWarehouse(*created);
        co_await bm->refreshBillGoodsStock(false);
        if (notifier)
            notifier->refresh();
    };
    p.editable = enabled;
    m_selector = billHeadPlace(this, std::move(p));
    setEnabled(enabled); // a placed bill's picker takes no input at all
}

ComboWarehouseEx::ComboWarehouseEx(BM *bill, BillHeadProvider *head, std::function<void(const WhseData &)> onSelected,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("comboWarehouseEx"));
    const bool enabled = bill->status == 0;
    QPointer<BM> bm(bill);
    QPointer<BillHeadProvider> notifier(head);
    ComboSelectorParams p;
    p.label = billHeadSelectorLabel(billHeadLabel(BT::stockTypeName(bill->typeId, true)), enabled);
    p.text = bill->warehouseEx.name;
    p.subKey = QStringLiteral("code");
    p.loader = billHeadWarehouses;
    p.onSelected = [onSelected](const Json &row) {
        if (onSelected)
            onSelected(billHeadWhse(row));
    };
    p.onAdd = [bm, notifier](QString) -> QCoro::Task<void> {
        const auto created = co_await BillPages::factory().openWarehouseInfo();
        if (!created || !bm || created->id == bm->warehouseEx.id)
            co_return;
        bm->setWarehouseEx(*created); // the second side's stock is not reloaded here
        if (notifier)
            notifier->refresh();
    };
    p.editable = enabled;
    m_selector = billHeadPlace(this, std::move(p));
    setEnabled(enabled); // a placed bill's picker takes no input at all
}

ComboOwner::ComboOwner(BM *bill, BillHeadProvider *head, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("comboOwner"));
    const bool enabled = bill->status == 0;
    QPointer<BM> bm(bill);
    QPointer<BillHeadProvider> notifier(head);
    ComboSelectorParams p;
    p.label = billHeadSelectorLabel(billHeadLabel(tt("业务员")), enabled);
    p.text = bill->owner.name.value_or(QString());
    p.subKey = QStringLiteral("code");
    p.loader = [](int page, int pageSize, QString q) -> QCoro::Task<std::optional<QList<Json>>> {
        OwnerListQuery query;
        query.page = page;
        query.pageSize = pageSize;
        query.q = q;
        const QList<OwnerData> list = co_await OwnerModel::loadList(query);
        co_return billHeadRows<OwnerData>(list, &OwnerDataToJson);
    };
    p.onSelected = [bm](const Json &row) {
        if (!bm)
            return;
        if (auto owner = OwnerDataFromJson(row)) {
            bm->owner = *owner;
            return;
        }
        OwnerData owner;
        owner.id = jsonInt(row, "id");
        if (row.contains("name") && row["name"].is_string())
            owner.name = QString::fromStdString(row["name"].get<std::string>());
        bm->owner = owner;
    };
    p.onAdd = [bm, notifier](QString) -> QCoro::Task<void> {
        const auto created = co_await BillPages::factory().openOwnerInfo();
        if (!created || !bm || created->id == bm->owner.id)
            co_return;
        bm->owner = *created;
        if (notifier)
            notifier->refresh();
    };
    p.editable = enabled;
    m_selector = billHeadPlace(this, std::move(p));
    setEnabled(enabled); // a placed bill's picker takes no input at all
}

ComboShop::ComboShop(BM *bill, BillHeadProvider *head, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("comboShop"));
    const bool enabled = bill->status == 0;
    QPointer<BM> bm(bill);
    QPointer<BillHeadProvider> notifier(head);
    ComboSelectorParams p;
    p.label = billHeadSelectorLabel(billHeadLabel(tt("机\u3000构")), enabled);
    p.text = bill->shopName;
    p.subKey = QStringLiteral("code");
    p.loader = [](int page, int pageSize, QString q) -> QCoro::Task<std::optional<QList<Json>>> {
        ShopListQuery query;
        query.page = page;
        query.pageSize = pageSize;
        query.q = q;
        const QList<ShopListData> list = co_await ShopModel::loadList(query);
        co_return billHeadRows<ShopListData>(list, &ShopListDataToJson);
    };
    p.onSelected = [bm](const Json &row) {
        if (!bm)
            return;
        bm->shopId = jsonInt(row, "id");
        bm->shopName = row.contains("name") && row["name"].is_string()
                           ? QString::fromStdString(row["name"].get<std::string>())
                           : QString();
    };
    p.onAdd = [bm, notifier](QString) -> QCoro::Task<void> {
        if (!DialogHooks::showInput)
            co_return;
        InputRequest r;
        r.title = tt("请输入机构名称");
        r.maxLength = kShopNameMax;
        const std::optional<QString> name = co_await DialogHooks::showInput(r);
        if (!name || !bm)
            co_return;
        // The dialog stops at the limit; a longer text from elsewhere is not sent.
        if (name->size() > kShopNameMax)
            co_return;
        const auto shop = co_await ShopModel::saveInfo(*name);
        if (!shop || !bm)
            co_return;
        bm->shopName = shop->name;
        bm->shopId = shop->id;
        if (notifier)
            notifier->refresh();
    };
    p.editable = enabled;
    m_selector = billHeadPlace(this, std::move(p));
    setEnabled(enabled); // a placed bill's picker takes no input at all
}

BillCommentEditor::BillCommentEditor(BM *bill, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billCommentEditor"));
    const bool editable = bill->editBeforeSend();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(plainLabel(billHeadLabel(tt("备\u3000注")), textStyle(13)));
    m_text = new TextEditingController(bill->commentCtrl->text(), this);
    QPointer<TextController> target(bill->commentCtrl);
    TextEditorParams p;
    p.controller = m_text;
    p.readOnly = !editable;
    p.width = 220;
    p.style = editable ? textStyle(13.6, WidgetTheme::primary()) : textStyle(13.6);
    p.textInputAction = TextInputAction::next;
    p.onChanged = [target](const QString &text) {
        if (target)
            target->setText(text);
    };
    m_editor = new TextEditor(p, this);
    row->addWidget(m_editor);
    setFocusProxy(m_editor->field());
}

bool BillCommentEditor::readOnly() const { return m_editor->params().readOnly; }
