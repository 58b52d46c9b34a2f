#include "pages/base/customer/info_address_page.h"

#include "nav/form_routes.h"
#include "model/partner/cust_address_model.h"
#include "model/config/firm.h"
#include "pages/base/record_rows.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/item_editor.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/tovana/status_bar.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kInfoAddressMaxAddress = 250;

// The idle text of the recognition box: the part between the marks in bold.
QString infoAddressIdleHtml() {
    const QString text = tt(QStringLiteral("┋长按智能识别┋\n\n可先在微信长按复制客户地址，后在此识别"));
    const QStringList parts = text.split(QChar(u'┋'));
    QString html;
    for (int i = 0; i < parts.size(); ++i) {
        const QString piece = parts[i].toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        html += i % 2 == 1 ? QStringLiteral("<b>") + piece + QStringLiteral("</b>") : piece;
    }
    return html;
}

bool infoAddressDiffers(const std::optional<QString> &value, const QString &field) {
    return !value || *value != field;
}
} // namespace

InfoAddressPage::InfoAddressPage(CustomerAddressData record, std::optional<qint64> customerId, QWidget *parent)
    : InfoPageState(parent), m_record(std::move(record)), m_customerId(customerId) {
    setObjectName(QStringLiteral("InfoAddressPage"));
    m_linkman = new TextEditingController(m_record.linkman.value_or(QString()), this);
    m_tel = new TextEditingController(m_record.tel.value_or(QString()), this);
    m_address = new TextEditingController(m_record.address.value_or(QString()), this);
    m_default = m_record.defAddress.value_or(true);
}

InfoAddressPage::~InfoAddressPage() = default;

void InfoAddressPage::setDefaultFlag(bool on) { m_default = on; }

QWidget *InfoAddressPage::title() { return RecordRows::title(tt(QStringLiteral("客户收货地址"))); }

QWidget *InfoAddressPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body, {10, 10, 10, 10});
    auto *fields = new QWidget;
    auto *fc = RecordRows::column(fields, {}, -1);
    ItemEditorParams tel;
    tel.keyboardType = TextInputType{TextInputType::phone};
    ItemEditorParams address;
    address.maxLength = kInfoAddressMaxAddress;
    address.maxLines = 5;
    fc->addWidget(RecordRows::editor(tt(QStringLiteral("收货人")), m_linkman, QStringLiteral("linkman")));
    fc->addWidget(RecordRows::editor(tt(QStringLiteral("电话")), m_tel, QStringLiteral("tel"), tel));
    fc->addWidget(RecordRows::editor(tt(QStringLiteral("详细地址")), m_address, QStringLiteral("address"), address));

    // The recognition box: a long press reads the clipboard, a tap does nothing.
    auto *box = new QWidget;
    auto *bc = RecordRows::column(box, {10, 10, 10, 10}, -1);
    auto *boxText = new QLabel;
    boxText->setObjectName(QStringLiteral("recognitionText"));
    boxText->setWordWrap(true);
    boxText->setAlignment(Qt::AlignCenter);
    if (m_recognising.isEmpty()) {
        boxText->setTextFormat(Qt::RichText);
        boxText->setText(infoAddressIdleHtml());
    } else {
        boxText->setTextFormat(Qt::PlainText);
        const QStringList lines = m_recognising.split(QLatin1Char('\n'));
        QString shown = lines.mid(0, 2).join(QLatin1Char('\n'));
        if (lines.size() > 2)
            shown += QStringLiteral("…");
        boxText->setText(shown + QStringLiteral("\n") + tt(QStringLiteral("正在识别...")));
    }
    bc->addWidget(boxText);
    box->setStyleSheet(QStringLiteral("QWidget#recognitionBox{border:1px solid #59B21E;border-radius:6px;}"));
    box->setObjectName(QStringLiteral("recognitionBox"));
    const ScreenWork::Ticket self = work().alive();
    auto *press = new ListRowArea(box, WidgetTheme::buttonOverlay(), nullptr, [self, this] {
        if (self)
            this->recognise();
    });
    press->setObjectName(QStringLiteral("recognitionArea"));
    fc->addSpacing(10);
    fc->addWidget(press);
    fc->addSpacing(10);

    fc->addWidget(RecordRows::statusRow(m_default, [this](bool on) { m_default = on; }, QStringLiteral("defaultAddress"),
                                        tt(QStringLiteral("默认地址")),
                                        QStringList{tt(QStringLiteral("否")), tt(QStringLiteral("是"))}));
    col->addWidget(RecordRows::card(fields));
    col->addStretch(1);
    return body;
}

QCoro::Task<void> InfoAddressPage::recognise() {
    const std::optional<QString> copied = RecordRows::copiedAddress();
    if (!copied)
        co_return;
    const QString clip = *copied;
    const ScreenWork::Ticket self = work().alive();
    m_recognising = clip;
    rebuildBody();
    const std::optional<AnalysisAddressData> recognised = co_await self(CustAddressModel::analysisAddress(clip));
    if (!self)
        co_return;
    const std::optional<AnalysisAddressData> &answer = recognised;
    const auto idle = [self, this] {
        this->m_recognising.clear();
        this->rebuildBody();
    };
    if (!answer) {
        Toast::show(tt(QStringLiteral("地址识别失败！")));
        idle();
        co_return;
    }
    if (!m_linkman->text().isEmpty() || !m_tel->text().isEmpty() || !m_address->text().isEmpty()) {
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("确认覆盖原有地址？"));
        const ScreenWork::Answer<bool> yes = co_await self(DialogHooks::showConfirm(ask));
        if (!yes.held())
            co_return;
        if (!yes.answer()) {
            idle();
            co_return;
        }
    }
    const CustAddressModel::Filled f = CustAddressModel::recognised(*answer);
    m_linkman->setText(f.linkman);
    m_tel->setText(f.tel);
    m_address->setText(f.address);
    idle();
}

bool InfoAddressPage::edited() const {
    return infoAddressDiffers(m_record.linkman, m_linkman->text()) || infoAddressDiffers(m_record.tel, m_tel->text()) ||
           infoAddressDiffers(m_record.address, m_address->text()) || !m_record.defAddress ||
           *m_record.defAddress != m_default;
}

QCoro::Task<void> InfoAddressPage::onSaveInfo() {
    const QString refusal = CustAddressModel::checkAddress(Firm::data.modifyTp.value_or(false), m_linkman->text(),
                                                           m_tel->text(), m_address->text());
    if (!refusal.isEmpty()) {
        Toast::show(refusal);
        co_return;
    }
    CustomerAddressData changed = m_record;
    changed.linkman = m_linkman->text();
    changed.tel = m_tel->text();
    changed.address = m_address->text();
    changed.defAddress = m_default;
    InfoAddressResult result{std::nullopt, changed};
    if (m_customerId) {
        const ScreenWork::Ticket self = work().alive();
        const std::optional<qint64> posted = co_await self(CustAddressModel::postAddress(changed));
        // Refused: the page stays with its input and the caller's record is untouched.
        if (!posted)
            co_return;
        const std::optional<qint64> &id = posted;
        result.id = id;
        result.address.id = id;
    }
    m_record = result.address;
    Routes::inst().back(QVariant::fromValue(result));
}

void InfoAddressPage::onCancelInfo() { leave(); }

QCoro::Task<void> InfoAddressPage::leave() {
    const ScreenWork::Busy asking = work().once(slot::cancel);
    if (!asking)
        co_return;
    if (edited() && !(co_await asking(RecordRows::confirmDiscard())).yes())
        co_return;
    Routes::inst().back();
}

#include "moc_info_address_page.cpp"
