#include "pages/print/receipt_config_page.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/print/receipt_print_settings.h"
#include "util/language.h"
#include "widgets/button/f_switch.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

ReceiptConfigPage::ReceiptConfigPage(QWidget *parent) : InfoPageState(parent) {
    setObjectName(QStringLiteral("ReceiptConfigPage"));
    // Settings that did not load show as off and 0; a save sends what is shown.
    const ReceiptConfigEntity c = Firm::receiptConfig.value_or(ReceiptConfigEntity{});
    m_cutPaper = c.cutPaper.value_or(false);
    m_openTill = c.openTill.value_or(false);
    m_iniLinesCtrl = new TextEditingController(QString::number(c.iniFeedLines.value_or(0)), this);
    m_endLinesCtrl = new TextEditingController(QString::number(c.endFeedLines.value_or(0)), this);
}

ReceiptConfigPage::~ReceiptConfigPage() = default;

QWidget *ReceiptConfigPage::title() {
    auto *label = new QLabel(tt(QStringLiteral("蓝牙小票打印设置")));
    label->setFont(textStyle(16, {}, true).font());
    return label;
}

void ReceiptConfigPage::setCutPaper(bool on) {
    m_cutPaper = on;
    if (m_cutSwitch)
        m_cutSwitch->fswitch()->setValue(on);
}

void ReceiptConfigPage::setOpenTill(bool on) {
    m_openTill = on;
    if (m_tillSwitch)
        m_tillSwitch->fswitch()->setValue(on);
}

QWidget *ReceiptConfigPage::buildBody() {
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(8);
    const ScreenWork::Ticket self = work().alive();
    const auto switchRow = [&](const QString &text, bool value, std::function<void(bool)> onChanged) {
        ItemSwitchParams p;
        auto *label = new QLabel(text);
        label->setFont(textStyle(14).font());
        p.label = label;
        p.value = value;
        p.padding = EdgeInsets::symmetric(10, 8);
        p.onChanged = std::move(onChanged);
        auto *row = new ItemSwitch(p);
        col->addWidget(row);
        return row;
    };
    m_cutSwitch = switchRow(tt(QStringLiteral("打印完后自动切纸")), m_cutPaper, [self, this](bool on) {
        if (self)
            this->m_cutPaper = on;
    });
    m_cutSwitch->setObjectName(QStringLiteral("cutPaper"));
    m_tillSwitch = switchRow(tt(QStringLiteral("打印完后自动开启钱箱")), m_openTill, [self, this](bool on) {
        if (self)
            this->m_openTill = on;
    });
    m_tillSwitch->setObjectName(QStringLiteral("openTill"));
    const auto lineRow = [&](const QString &text, TextEditingController *ctrl, const QString &name) {
        ItemEditorParams p;
        auto *label = new QLabel(text);
        label->setFont(textStyle(14).font());
        p.label = label;
        p.labelWidth = 200;
        p.controller = ctrl;
        p.keyboardType = TextInputType::numberWithOptions();
        p.textAlign = Qt::AlignRight;
        p.maxLength = 1;
        p.maxLines = 1;
        auto *row = new ItemEditor(p);
        row->setObjectName(name);
        col->addWidget(row);
    };
    lineRow(tt(QStringLiteral("打印时初始走纸行数")), m_iniLinesCtrl, QStringLiteral("iniLines"));
    lineRow(tt(QStringLiteral("打印完后继续走纸行数")), m_endLinesCtrl, QStringLiteral("endLines"));
    col->addStretch(1);
    return body;
}

QCoro::Task<void> ReceiptConfigPage::saveConfig() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> saved =
        co_await self(ReceiptConfigSave::save(m_iniLinesCtrl->text(), m_endLinesCtrl->text(), m_openTill, m_cutPaper));
    if (saved.yes())
        Routes::inst().back(true);
}

// Alt+S saves as the title button does.
QCoro::Task<void> ReceiptConfigPage::onSaveInfo() { co_await saveConfig(); }

#include "moc_receipt_config_page.cpp"
