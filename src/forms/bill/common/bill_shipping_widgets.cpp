#include "forms/bill/common/bill_shipping_widgets.h"

#include "nav/bill_pages.h"
#include "forms/bill/common/bill_footer_widgets.h"
#include "model/bill/bill_form_rules.h"
#include "model/bill/bill_model.h"
#include "model/common_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_theme.h"

#include <QFontMetrics>
#include <algorithm>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kShippingTrackIcon = 59299;
constexpr double kShippingAddressWidth = 365;

QLabel *shippingLabel(const QString &title) { return plainLabel(title + QStringLiteral("："), textStyle(13)); }

// The address text at most four lines and 365 wide, cut with an ellipsis.
QString shippingElided(const QString &text)
{
    const QFontMetrics fm(textStyle(12, {}, true).font());
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines << fm.elidedText(line, Qt::ElideRight, int(kShippingAddressWidth));
    if (lines.size() > 4) {
        lines = lines.mid(0, 4);
        lines.last() += QStringLiteral("…");
    }
    return lines.join(QLatin1Char('\n'));
}

QWidget *shippingAddressRow(const CustomerAddressData &a, bool checked)
{
    return customerAddressRow(a, checked, plainLabel(a.address.value_or(QString()), textStyle(12, WidgetTheme::grey())));
}

// The choices of the invoice dialog; the arrows move among them, Enter or Space ticks one.
class ShippingInvoiceChoice : public QWidget {
public:
    ShippingInvoiceChoice(int current, std::function<void(int)> onPick) : m_current(current), m_onPick(std::move(onPick))
    {
        setFocusPolicy(Qt::StrongFocus);
        auto *row = new QHBoxLayout(this);
        CheckBoxListParams p;
        p.labels = BillFormRules::invoiceChoices();
        p.selectedIndex = current;
        p.onChanged = [this](const QList<int> &selected) { m_onPick(selected.isEmpty() ? m_current : selected.first()); };
        row->addWidget(new CheckBoxList(p));
    }
    int current() const { return m_current; }

protected:
    void showEvent(QShowEvent *e) override
    {
        QWidget::showEvent(e);
        setFocus(Qt::OtherFocusReason);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        switch (e->key()) {
        case Qt::Key_Left: m_current = qMax(0, m_current - 1); break;
        case Qt::Key_Right: m_current = qMin(2, m_current + 1); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: m_onPick(m_current); break;
        default: QWidget::keyPressEvent(e); return;
        }
        e->accept();
    }

private:
    int m_current;
    std::function<void(int)> m_onPick;
};
} // namespace

BillShippingPanel::BillShippingPanel(BM *bill, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
}

void BillShippingPanel::redraw()
{
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_value = nullptr;
    auto *content = new QWidget(this);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_content = content;
    layout()->addWidget(content);
    // Shown again after a redraw that hid it; a panel not yet placed is shown by its row (shown
    // now, it would open as a window of its own and stay hidden once placed).
    if (parentWidget())
        setVisible(true);
    if (m_bill)
        fill(row);
}

bool BillShippingPanel::fillText(QHBoxLayout *row, const QString &label, const QString &value, std::function<void()> run)
{
    const bool mayEdit = m_bill->editBeforeSend();
    if (!BillFormRules::shippingPanelShown(mayEdit, value)) {
        setVisible(false);
        return false;
    }
    row->addWidget(shippingLabel(label));
    m_value = value.isEmpty() ? billFooterAddButton(run, mayEdit) : billFooterButton(value, run, mayEdit);
    row->addWidget(m_value);
    return true;
}

QCoro::Task<bool> BillShippingPanel::editText(QString title, QString BM::*field, std::optional<int> maxLength)
{
    const ScreenWork::Ticket self = work().alive();
    if (!m_bill || !m_bill->editBeforeSend() || !DialogHooks::showInput)
        co_return false;
    InputRequest r;
    r.title = std::move(title);
    r.initial = (*m_bill).*field;
    if (maxLength)
        r.maxLength = *maxLength;
    const auto text = co_await self(DialogHooks::showInput(r));
    if (!text || !m_bill)
        co_return false;
    (*m_bill).*field = text->left(r.maxLength);
    co_return true;
}

// --- delivery address ---

QWidget *customerAddressRow(const CustomerAddressData &a, bool checked, QWidget *where)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    auto *col = new QVBoxLayout;
    col->addWidget(plainLabel(a.linkman.value_or(QString()) + QStringLiteral("\u3000") + a.tel.value_or(QString()),
                              textStyle(13, checked ? WidgetTheme::primary() : QColor(), true)));
    col->addWidget(where);
    row->addLayout(col, 1);
    if (a.defAddress.value_or(false))
        row->addWidget(plainLabel(tt("缺省"), textStyle(12, WidgetTheme::primary())));
    return w;
}

QCoro::Task<std::optional<QList<CustomerAddressData>>>
showCustomerAddressSheet(BM *bill, std::function<QCoro::Task<QList<CustomerAddressData>>()> onAdd,
                         std::function<QCoro::Task<CustomerAddressData>(const CustomerAddressData &)> onEdit,
                         std::function<QWidget *(const CustomerAddressData &, bool)> row)
{
    SheetStyle style;
    style.title = tt("客户地址选择");
    style.isAdd = true;
    style.isEdit = true;
    DataListSheetOptions<CustomerAddressData> o;
    o.dataList = bill->custAddressList;
    o.onAddPressed = std::move(onAdd);
    o.onEditPressed = std::move(onEdit);
    std::optional<QList<CustomerAddressData>> selected;
    if (bill->custAddress.id)
        selected = QList<CustomerAddressData>{bill->custAddress};
    // Named, not temporaries of the co_await (the compiler destroys such captures twice).
    const std::function<int(const QList<CustomerAddressData> &, const CustomerAddressData &)> indexOf =
        [](const QList<CustomerAddressData> &list, const CustomerAddressData &a) -> int {
        for (int i = 0; i < list.size(); ++i)
            if (list[i].id == a.id)
                return i;
        return -1;
    };
    const std::function<QWidget *(const CustomerAddressData &, int, bool, std::function<void()>)> line =
        [row](const CustomerAddressData &a, int, bool checked, std::function<void()>) -> QWidget * {
        return row(a, checked);
    };
    co_return co_await showDataListSheet<CustomerAddressData>(indexOf, selected, line, style, o);
}

CustomerAddressSheet CustomerAddressWidget::sheet =
    [](BM *bill, std::function<QCoro::Task<QList<CustomerAddressData>>()> onAdd,
       std::function<QCoro::Task<CustomerAddressData>(const CustomerAddressData &)> onEdit) {
        return showCustomerAddressSheet(bill, std::move(onAdd), std::move(onEdit), &shippingAddressRow);
    };

CustomerAddressWidget::CustomerAddressWidget(BM *bill, QWidget *parent) : BillShippingPanel(bill, parent)
{
    setObjectName(QStringLiteral("customerAddressWidget"));
    redraw();
}

void CustomerAddressWidget::fill(QHBoxLayout *row)
{
    const bool takesInput = BillFormRules::addressPanelTakesInput(m_bill->status);
    row->addWidget(shippingLabel(tt("收货地址")));
    const QString text = BillFormRules::addressText(m_bill->custAddress);
    auto run = [this] { press(); };
    if (!text.isEmpty()) {
        m_value = billFooterButton(shippingElided(text), run, takesInput);
        m_value->setMaximumWidth(int(kShippingAddressWidth) + 10);
    } else if (m_bill->status <= 1) {
        m_value = billFooterAddButton(run, takesInput);
    }
    if (m_value)
        row->addWidget(m_value);
}

QCoro::Task<void> CustomerAddressWidget::press()
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bm = m_bill;
    if (!bm || !BillFormRules::addressPanelTakesInput(bm->status))
        co_return;
    if (!bm->tp.id) {
        Toast::show(tt("请先选择客户"));
        co_return;
    }
    const auto sendChoice = [bm] {
        if (bm && bm->status > 0 && bm->id != 0)
            BM::modifyTpAddress(bm->id, bm->custAddress.id.value_or(0)); // not awaited
    };
    if (bm->custAddressList.isEmpty()) {
        bool add = false;
        if (DialogHooks::showConfirm) {
            ConfirmRequest r;
            r.content = bm->tp.name.value_or(QString()) + tt("没有地址，是否立即添加一个") + QStringLiteral("？");
            add = co_await DialogHooks::showConfirm(r);
        }
        if (!add || !bm)
            co_return;
        const auto created = co_await BillPages::openAddress(bm->tp.id, true);
        if (!created || !bm)
            co_return;
        co_await bm->refreshCustAddress();
        if (!bm)
            co_return;
        sendChoice();
        if (self)
            redraw();
        co_return;
    }
    auto onAdd = [bm, self, this, sendChoice]() -> QCoro::Task<QList<CustomerAddressData>> {
        if (!bm)
            co_return {};
        const auto created = co_await BillPages::openAddress(bm->tp.id, true);
        if (!created || !bm)
            co_return {};
        co_await bm->refreshCustAddress();
        if (!bm)
            co_return {};
        sendChoice();
        if (self)
            this->redraw();
        co_return QList<CustomerAddressData>{bm->custAddress};
    };
    auto onEdit = [bm, self, this](const CustomerAddressData &row) -> QCoro::Task<CustomerAddressData> {
        if (!bm)
            co_return row;
        const auto edited = co_await BillPages::openAddress(bm->tp.id, false, row);
        if (!edited || !bm)
            co_return row;
        if (co_await self(bm->refreshCustAddress()))
            this->redraw();
        co_return edited->address;
    };
    const auto chosen = co_await sheet(bm, onAdd, onEdit);
    if (!chosen || !bm)
        co_return;
    bm->custAddress = chosen->size() == 1 ? chosen->first() : CustomerAddressData{};
    sendChoice();
    if (self)
        redraw();
}

// --- tracking number ---

BillCourierWidget::BillCourierWidget(BM *bill, QWidget *parent) : BillShippingPanel(bill, parent)
{
    setObjectName(QStringLiteral("billCourierWidget"));
    redraw();
}

void BillCourierWidget::fill(QHBoxLayout *row)
{
    m_track = nullptr;
    if (!fillText(row, tt("快递单号"), m_bill->courierNo, [this] { press(); }) || m_bill->courierNo.isEmpty())
        return;
    ExIconButtonParams p;
    p.icon = kShippingTrackIcon;
    p.text = tt("物流") + QStringLiteral("\n") + tt("跟踪");
    p.textStyle = textStyle(10, QColor::fromRgba(0xFF59B21E));
    p.iconColor = QColor::fromRgba(0xFF59B21E);
    p.skipTraversal = false;
    p.onPressedTask = [this] { return track(); };
    m_track = new ExIconButton(std::move(p));
    m_track->setObjectName(QStringLiteral("courierTrackButton"));
    row->addWidget(m_track);
}

QCoro::Task<void> BillCourierWidget::press()
{
    const ScreenWork::Ticket self = work().alive();
    // Named, not temporaries of the co_await.
    QCoro::Task<bool> asking = editText(tt("输入快递单号"), &BM::courierNo, kMaxLength);
    if ((co_await self(std::move(asking))).yes())
        redraw();
}

QCoro::Task<void> BillCourierWidget::track()
{
    const ScreenWork::Ticket self = work().alive();
    if (!m_bill || m_bill->courierNo.isEmpty())
        co_return;
    const auto record = co_await self(CommonModel::loadLogistics(m_bill->courierNo));
    if (!record || !m_bill)
        co_return;
    m_bill->deliveryName = record->expName.value_or(QString());
    redraw();
    BillPages::factory().openCourierInfo(*record); // not awaited
}

// --- delivery company ---

BillDeliveryWidget::BillDeliveryWidget(BM *bill, QWidget *parent) : BillShippingPanel(bill, parent)
{
    setObjectName(QStringLiteral("billDeliveryWidget"));
    redraw();
}

void BillDeliveryWidget::fill(QHBoxLayout *row) { fillText(row, tt("物流公司"), m_bill->deliveryName, [this] { press(); }); }

QCoro::Task<void> BillDeliveryWidget::press()
{
    const ScreenWork::Ticket self = work().alive();
    QCoro::Task<bool> asking = editText(tt("输入物流公司名称"), &BM::deliveryName);
    if (!(co_await self(std::move(asking))).yes())
        co_return;
    SpUtil::putString(QStringLiteral("deliveryName"), m_bill->deliveryName);
    redraw();
}

// --- invoice state ---

BillInvoiceWidget::BillInvoiceWidget(BM *bill, QWidget *parent) : BillShippingPanel(bill, parent)
{
    setObjectName(QStringLiteral("billInvoiceWidget"));
    redraw();
}

void BillInvoiceWidget::fill(QHBoxLayout *row)
{
    row->addWidget(shippingLabel(tt("开票状态")));
    auto run = [this] { press(); };
    const QString text = BillFormRules::invoiceText(m_bill->invoice());
    m_value = text.isEmpty() ? billFooterAddButton(run) : billFooterButton(text, run);
    row->addWidget(m_value);
}

// A state the service refuses goes back in the bill, and the panel shows it again.
static QCoro::Task<void> billInvoiceSend(QPointer<BM> bm, ScreenWork::Ticket alive, BillInvoiceWidget *panel, int value)
{
    const ScreenWork::Answer<bool> ok = co_await alive(bm->setInvoice(value));
    if (ok.held() && !ok.answer())
        panel->redraw();
}

QCoro::Task<void> BillInvoiceWidget::press()
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bm = m_bill;
    if (!bm)
        co_return;
    ShippingInvoiceChoice *content = nullptr;
    content = new ShippingInvoiceChoice(int(std::clamp<qint64>(bm->invoice().value_or(0), 0, 2)), [bm, self, this, &content](int i) {
        if (bm)
            billInvoiceSend(bm, self, this, i); // a saved bill sends a changed state at once
        if (content)
            closeDialog(content, true);
    });
    ScaffoldDialogOptions o;
    o.title = tt("开票状态");
    o.height = 120;
    const ScreenWork::Answer<QVariant> result = co_await self(showScaffoldDialog(content, o));
    if (result.held() && result.answer().typeId() == QMetaType::Bool && result.answer().toBool())
        redraw();
}

#include "moc_bill_shipping_widgets.cpp"
