#include "pages/base/customer/batch_edit_customer_page.h"

#include "entity/base/owner_entity.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/config/owner_model.h"
#include "pages/base/customer/info_label_page.h"
#include "pages/base/record_rows.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/dialog/price_level_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/item_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

QWidget *partnerBatchStatusRow(int current, std::function<void(int)> onChosen) {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("statusChoices"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(12, 4, 12, 4);
    const QStringList names = {QStringLiteral("不变"), QStringLiteral("启用"), QStringLiteral("停用")};
    for (int i = 0; i < names.size(); ++i) {
        SelectButtonParams p;
        p.caption = tt(names[i]);
        p.selected = current == i;
        p.onPressed = [onChosen, i] { onChosen(i); };
        h->addWidget(selectButton(p));
    }
    h->addStretch(1);
    return row;
}

QWidget *partnerBatchLabelChips(const QList<CustomerLabelData> &labels) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("labelChips"));
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(92, 0, 12, 4);
    for (const CustomerLabelData &l : labels) {
        auto *chip = new QLabel(l.name.value_or(QString()));
        chip->setStyleSheet(QStringLiteral("color: white; background: #EEA300; border-radius: 3px; padding: 2px 6px;"));
        h->addWidget(chip);
    }
    h->addStretch(1);
    return box;
}

QCoro::Task<void> sendPartnerBatch(ScreenWork::Ticket self, QString path, nlohmann::ordered_json body, QString doneText) {
    const ScreenWork::Answer<bool> done = co_await self(PartnerBatch::post(std::move(path), std::move(body)));
    if (!done.yes())
        co_return;
    Toast::show(doneText);
    Routes::inst().back(QVariant(true));
}

QCoro::Task<void> choosePartnerBatchLabels(ScreenWork::Ticket self, QString title, QList<CustomerLabelData> *labels,
                                           std::function<void()> chosen) {
    const ScreenWork::Answer<QVariant> result = co_await self(Routes::inst().to(new InfoLabelPage(title, *labels)));
    if (!result.held() || !result.answer().canConvert<QList<CustomerLabelData>>())
        co_return;
    *labels = result.answer().value<QList<CustomerLabelData>>();
    chosen();
}

BatchEditCustomerPage::BatchEditCustomerPage(QList<qint64> ids, bool editAll, QWidget *parent)
    : InfoPageState(parent), m_ids(std::move(ids)), m_editAll(editAll),
      // The term starts empty: an untouched page changes no customer's term.
      m_discount(new TextEditingController(QString(), this)), m_settle(new TextEditingController(QString(), this)),
      m_comment(new TextEditingController(QString(), this)) {
    setObjectName(QStringLiteral("BatchEditCustomerPage"));
}

BatchEditCustomerPage::~BatchEditCustomerPage() = default;

QWidget *BatchEditCustomerPage::title() { return RecordRows::title(tt(QStringLiteral("批量修改客户资料"))); }

QList<QWidget *> BatchEditCustomerPage::buildHeaderActions() {
    ExIconButtonParams p;
    p.icon = kSaveIcon;
    p.onPressed = [this] { save(); };
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("batchSave"));
    return {b};
}

void BatchEditCustomerPage::setStatus(int status) {
    m_values.status = status;
    rebuildBody();
}

QWidget *BatchEditCustomerPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body);
    const auto header = [col](const char *text) {
        col->addWidget(RecordRows::divider(tt(QString::fromUtf8(text))));
    };
    const auto clickRow = [col](const char *label, const QString &value, std::function<void()> onTap, const char *name) {
        ClickItemParams p;
        p.label = tt(QString::fromUtf8(label));
        p.value = value;
        p.onTap = std::move(onTap);
        auto *item = new ClickItem(p);
        item->setObjectName(QString::fromLatin1(name));
        col->addWidget(item);
    };
    const auto field = [col](const char *label, TextEditingController *ctrl, const char *name) {
        ItemEditorParams p;
        p.label = new QLabel(tt(QString::fromUtf8(label)));
        p.controller = ctrl;
        auto *editor = new ItemEditor(p);
        editor->setObjectName(QString::fromLatin1(name));
        col->addWidget(editor);
        return editor;
    };
    header("基本信息");
    clickRow("报价类型", m_values.level ? m_values.level->name.value_or(QString()) : QString(), [this] { chooseLevel(); },
             "levelRow");
    {
        ItemEditorParams p;
        p.label = new QLabel(tt(QStringLiteral("享受折扣")));
        p.controller = m_discount;
        p.hintText = tt(QStringLiteral("例：输入0.85，可享受85折优惠"));
        p.keyboardType = TextInputType::numberWithOptions(false, true);
        p.decimalPlaces = int(Firm::config ? Firm::config->decimalDiscount.value_or(2) : 2);
        auto *editor = new ItemEditor(p);
        editor->setObjectName(QStringLiteral("discount"));
        col->addWidget(editor);
    }
    col->addWidget(new QLabel(tt(QStringLiteral("客户状态"))));
    col->addWidget(partnerBatchStatusRow(m_values.status, [this](int s) { setStatus(s); }));
    header("其他信息");
    clickRow("客户属性", QString(), [this] { chooseLabels(); }, "labelRow");
    col->addWidget(partnerBatchLabelChips(m_values.labels));
    {
        ItemEditorParams p;
        p.label = new QLabel(tt(QStringLiteral("结算期限")));
        p.subLabel = new QLabel(tt(QStringLiteral("多少天内需要结清未付款单据")));
        p.controller = m_settle;
        p.hintText = tt(QStringLiteral("不限期"));
        p.textAlign = Qt::AlignRight;
        p.keyboardType = TextInputType::numberWithOptions(false, true);
        p.decimalPlaces = int(Firm::config ? Firm::config->decimalTotal.value_or(2) : 2);
        p.maxLength = 7;
        p.trailing = new QLabel(tt(QStringLiteral("天")));
        auto *editor = new ItemEditor(p);
        editor->setObjectName(QStringLiteral("settleDays"));
        col->addWidget(editor);
    }
    clickRow("生日", m_values.birthday, [this] { chooseBirthday(); }, "birthdayRow");
    clickRow("业绩归属", m_values.ownerName.value_or(QString()), [this] { chooseOwner(); }, "ownerRow");
    field("备注", m_comment, "comment");
    col->addStretch(1);
    return body;
}

QCoro::Task<void> BatchEditCustomerPage::chooseLevel() {
    const ScreenWork::Ticket self = work().alive();
    SelectPriceLevelOptions o;
    o.multiSelect = false;
    if (m_values.level)
        o.selectLevelList = {*m_values.level};
    const std::optional<QList<PriceLevelData>> levels = co_await self(selectPriceLevel(o));
    if (!levels || levels->isEmpty())
        co_return;
    m_values.level = levels->first();
    rebuildBody();
}

QCoro::Task<void> BatchEditCustomerPage::chooseLabels() {
    return choosePartnerBatchLabels(work().alive(), tt(QStringLiteral("客户属性")), &m_values.labels, [this] { rebuildBody(); });
}

QCoro::Task<void> BatchEditCustomerPage::chooseBirthday() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QDateTime> current = strToDate(m_values.birthday, TimeUtils::monthDayFormat());
    const std::optional<QDate> picked = co_await self(showCalendarDialog(
        current ? current->date() : QDate::currentDate(), QDate(1980, 1, 1), QDate(2100, 12, 31)));
    if (!picked)
        co_return;
    m_values.birthday = birthdayToStr(QDateTime(*picked, QTime(0, 0)));
    rebuildBody();
}

void BatchEditCustomerPage::chooseOwner() {
    const ScreenWork::Ticket self = work().alive();
    std::function<QCoro::Task<QList<OwnerData>>(int, int, QString)> loader = OwnerModel::loadPage;
    std::function<void(const OwnerData &)> picked = [self, this](const OwnerData &o) {
        if (!self)
            return;
        this->m_values.ownerId = o.id;
        this->m_values.ownerName = o.name.value_or(QString());
        this->rebuildBody();
    };
    std::optional<OwnerData> current;
    if (m_values.ownerId) {
        OwnerData o;
        o.id = m_values.ownerId;
        o.name = m_values.ownerName;
        current = o;
    }
    selectBottomList<OwnerData>(loader, picked, current, tt(QStringLiteral("请选择员工")),
                                SelectBottomListOptions{.isAdd = false, .isEdit = false});
}

QCoro::Task<void> BatchEditCustomerPage::formSubmitted() {
    m_values.discount = m_discount->text();
    m_values.comment = m_comment->text();
    m_values.settleDays = m_settle->text();
    return sendPartnerBatch(work().alive(), QStringLiteral("base/customer/batch_edit"),
                            PartnerBatch::customerBody(m_editAll, m_ids, m_values), tt(QStringLiteral("客户资料批量修改成功！")));
}

#include "moc_batch_edit_customer_page.cpp"
