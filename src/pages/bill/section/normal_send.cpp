#include "pages/bill/section/normal_send.h"

#include "entity/bill/bill_type.h"
#include "nav/bill_pages.h"
#include "forms/bill/common/bill_shipping_widgets.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_section_rules.h"
#include "model/common_model.h"
#include "model/config/firm.h"
#include "pages/bill/section/section_parts.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace normalsend {
constexpr int kTrackIcon = 0xE7A3;
constexpr int kScanIcon = 0xE645;
constexpr int kMaxLength = 50;
const QColor kTrackGreen = QColor::fromRgba(0xFF59B21E);

QLabel *title(const QString &text, int width, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFixedWidth(width);
    return l;
}

// A value that opens its editor on a press.
ExIconButton *valueButton(const QString &name, QWidget *caption, bool withIcon, bool enabled, std::function<void()> run,
                          QWidget *parent)
{
    ExIconButtonParams press;
    press.onPressed = std::move(run);
    return billsection::valueButton(name, caption, withIcon, enabled, std::move(press), parent);
}

QString addressText(const CustomerAddressData &a)
{
    if (!a.linkman && !a.tel && !a.address)
        return QString();
    return QStringLiteral("┋") + a.linkman.value_or(QString()) + QStringLiteral(" ") + a.tel.value_or(QString()) +
           QStringLiteral("┋\n") + a.address.value_or(QString());
}

QWidget *addressSheetRow(const CustomerAddressData &a, bool checked)
{
    // The address stays on one line here: the sheet is narrow.
    return customerAddressRow(a, checked,
                              new SuperRichText({}, a.address.value_or(QString()),
                                                SuperRichTextParams{textStyle(11, WidgetTheme::grey()), Qt::AlignLeft,
                                                                    false, TextOverflow::ellipsis, 1, false}));
}
} // namespace normalsend

CustomerAddressSheet NormalSend::addressSheet =
    [](BM *bill, std::function<QCoro::Task<QList<CustomerAddressData>>()> onAdd,
       std::function<QCoro::Task<CustomerAddressData>(const CustomerAddressData &)> onEdit) {
        return showCustomerAddressSheet(bill, std::move(onAdd), std::move(onEdit), &normalsend::addressSheetRow);
    };

NormalSend::NormalSend(BM *bill, BillHeadProvider *head, BillBodyProvider *body, QWidget *parent)
    : Block(bill, QStringLiteral("NormalSend"), parent)
{
    if (body)
        connect(body, &BillChangeNotifier::changed, this, &NormalSend::rebuild);
    if (head)
        connect(head, &BillChangeNotifier::changed, this, &NormalSend::rebuild);
    rebuild();
}

bool NormalSend::shown(const BM &bill)
{
    if (!billTypeIn(bill.typeId, {BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder, BillType::Sale, BillType::SaleReturn, BillType::SaleOrder}))
        return false;
    const BillConfigData *config = Firm::billConfig(bill.typeId);
    return config && config->showSend;
}


void NormalSend::rebuild()
{
    QWidget *content = freshContent();
    if (!shown(*m_bill)) {
        content->hide();
        return;
    }
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(10, 4, 10, 4);
    const bool mayEdit = editable();
    const TextStyle valueStyle = textStyle(12, WidgetTheme::primary(), true);
    // A titled text of the bill that opens its editor: "<name>Text" in the button "<name>Row".
    const auto textRow = [&](const QString &title, const QString &value, const QString &name, bool withIcon,
                             std::function<void()> run) {
        auto *row = new QHBoxLayout;
        row->addWidget(normalsend::title(title, 120, content));
        auto *text = plainLabel(value, valueStyle);
        text->setObjectName(name + QStringLiteral("Text"));
        row->addWidget(normalsend::valueButton(name + QStringLiteral("Row"), text, withIcon, mayEdit, std::move(run), content),
                       1);
        return row;
    };

    if (isSalesSide(m_bill->typeId)) {
        auto *row = new QHBoxLayout;
        row->addWidget(normalsend::title(tt("客户地址"), 80, content));
        auto *text = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, {}, true))},
                                       normalsend::addressText(m_bill->custAddress),
                                       SuperRichTextParams{textStyle(12), Qt::AlignLeft, true, TextOverflow::ellipsis, 4,
                                                           false});
        text->setObjectName(QStringLiteral("addressText"));
        row->addWidget(normalsend::valueButton(QStringLiteral("addressRow"), text, true, mayEdit,
                                               [this] { tapAddress(); }, content),
                       1);
        col->addLayout(row);
        col->addWidget(billsection::divider(content));
    }

    QHBoxLayout *courier =
        textRow(tt("快递单号"), m_bill->courierNo, QStringLiteral("courier"), false, [this] { editCourier(); });
    if (!m_bill->courierNo.isEmpty()) {
        ExIconButtonParams p;
        p.icon = normalsend::kTrackIcon;
        p.text = tt("跟踪");
        p.textStyle = textStyle(12, Qt::white);
        p.iconColor = Qt::white;
        p.fillColor = normalsend::kTrackGreen;
        p.borderRadius = BorderRadius::circular(4);
        p.skipTraversal = false;
        p.onPressedTask = [this] { return track(); };
        auto *b = new ExIconButton(std::move(p), content);
        b->setObjectName(QStringLiteral("courierTrack"));
        courier->addWidget(b);
    } else if (mayEdit) {
        ExIconButtonParams p;
        p.icon = normalsend::kScanIcon;
        p.iconColor = WidgetTheme::primary();
        p.skipTraversal = false;
        p.tooltip = tt("扫描快递单号");
        p.onPressedTask = [this] { return scanCourier(); };
        auto *b = new ExIconButton(std::move(p), content);
        b->setObjectName(QStringLiteral("courierScan"));
        courier->addWidget(b);
    }
    col->addLayout(courier);
    col->addWidget(billsection::divider(content));

    col->addLayout(textRow(tt("物流公司"), m_bill->deliveryName, QStringLiteral("delivery"), true, [this] { editDelivery(); }));
}

QCoro::Task<void> NormalSend::tapAddress()
{
    if (!editable())
        co_return;
    if (!m_bill->tp.id || *m_bill->tp.id == 0) {
        Toast::show(tt("请先选择客户"));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bm(m_bill);
    if (!co_await self(bm->refreshCustAddress()) || !bm)
        co_return;
    const qint64 tpId = *bm->tp.id;
    if (bm->custAddressList.isEmpty()) {
        rebuild();
        ConfirmRequest ask;
        ask.content = bm->tp.name.value_or(QString()) + QStringLiteral(" ") + tt("没有收货地址，是否立即添加一个？");
        ask.defOk = true;
        if (const auto go = co_await self(DialogHooks::showConfirm(ask)); !go.yes() || !bm)
            co_return;
        const auto created = co_await self(BillPages::openAddress(tpId, true));
        if (!created || !created->id || !bm)
            co_return;
        if (co_await self(bm->refreshCustAddress()) && bm)
            rebuild();
        co_return;
    }
    // The sheet's callbacks copy what they hold into their own frames before they wait.
    auto onAdd = [self, this, bm, tpId]() -> QCoro::Task<QList<CustomerAddressData>> {
        const ScreenWork::Ticket block = self;
        NormalSend *const page = this;
        const QPointer<BM> held = bm;
        const qint64 customer = tpId;
        const auto created = co_await BillPages::openAddress(customer, true);
        if (!created || !created->id || !held)
            co_return {};
        co_await held->refreshCustAddress();
        if (!held)
            co_return {};
        if (block)
            page->rebuild();
        co_return QList<CustomerAddressData>{held->custAddress};
    };
    auto onEdit = [self, this, bm, tpId](CustomerAddressData row) -> QCoro::Task<CustomerAddressData> {
        const ScreenWork::Ticket block = self;
        NormalSend *const page = this;
        const QPointer<BM> held = bm;
        const qint64 customer = tpId;
        const auto edited = co_await BillPages::openAddress(customer, false, row);
        if (!edited || !edited->id || !held)
            co_return row;
        co_await held->refreshCustAddress();
        if (!held)
            co_return row;
        if (block)
            page->rebuild();
        co_return held->custAddress;
    };
    const auto chosen = co_await addressSheet(bm, onAdd, onEdit);
    if (!bm)
        co_return;
    if (chosen)
        bm->custAddress = chosen->isEmpty() ? CustomerAddressData{} : chosen->first();
    if (self)
        rebuild();
}

QCoro::Task<void> NormalSend::editText(QString title, QString BM::*field)
{
    if (!editable())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    InputRequest r;
    r.title = std::move(title);
    r.initial = m_bill->*field;
    r.maxLength = normalsend::kMaxLength;
    const std::optional<QString> text = co_await self(DialogHooks::showInput(r));
    if (!text)
        co_return;
    m_bill->*field = text->left(normalsend::kMaxLength);
    rebuild();
}

QCoro::Task<void> NormalSend::editCourier() { return editText(tt("输入快递单号"), &BM::courierNo); }

QCoro::Task<void> NormalSend::track()
{
    // Tracking only reads the parcel, so a bill past its editing still may.
    if (m_bill->courierNo.isEmpty())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bm(m_bill);
    const std::optional<LogisticsData> record = co_await CommonModel::loadLogistics(m_bill->courierNo);
    if (!record || !bm)
        co_return;
    bm->deliveryName = record->expName.value_or(QString());
    if (self)
        rebuild();
    BillPages::factory().openCourierInfo(*record); // not awaited: the block stays usable
}

QCoro::Task<void> NormalSend::scanCourier()
{
    if (!editable())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> code = co_await self(Utils::scan());
    if (!code || code->isEmpty())
        co_return;
    m_bill->courierNo = code->left(normalsend::kMaxLength);
    rebuild();
}

QCoro::Task<void> NormalSend::editDelivery() { return editText(tt("输入物流公司名称"), &BM::deliveryName); }

#include "moc_normal_send.cpp"
