#include "pages/config/bill_config_page.h"

#include "nav/form_routes.h"
#include "model/config/bill_config_model.h"
#include "model/config/firm.h"
#include "pages/base/record_rows.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/f_switch.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/editor/click_item.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// A row led by the bill type's icon.
QHBoxLayout *typeIconRow(QWidget *box, qint64 typeId) {
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    BillTypeIconParams ip;
    ip.typeId = billTypeKept(typeId);
    ip.iconWidth = 20;
    row->addWidget(new BillTypeIcon(ip));
    return row;
}

QWidget *typeTitle(qint64 typeId, const QString &text) {
    auto *box = new QWidget;
    QHBoxLayout *row = typeIconRow(box, typeId);
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("titleText"));
    label->setFont(textStyle(16, {}, true).font());
    row->addWidget(label);
    return box;
}

QWidget *card(QWidget *content) {
    CardContainerParams cp;
    cp.margin = EdgeInsets::only(10, 0, 10, 10);
    cp.crossAxisAlignment = CrossAxisAlignment::stretch;
    return new CardContainer({content}, cp);
}
} // namespace

// ---- the list ----

BillConfigPage::BillConfigPage(QWidget *parent) : InfoPageState(parent) {
    setObjectName(QStringLiteral("BillConfigPage"));
    collect();
}

QWidget *BillConfigPage::title() {
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *label = new QLabel(tt(QStringLiteral("单据列表")));
    label->setFont(textStyle(16, {}, true).font());
    row->addWidget(label);
    row->addWidget(new ModuleVideoIcon(moduleId, std::nullopt, 20));
    row->addSpacing(40);
    return box;
}

void BillConfigPage::collect() {
    m_types.clear();
    for (const auto &[id, type] : Firm::billConfigList)
        if (id != 0)
            m_types << id;
}

QCoro::Task<void> BillConfigPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::load);
    setPartsLoading();
    const ScreenWork::Answer<bool> loaded = co_await self(Firm::loadBillConfig());
    if (!loaded.held())
        co_return;
    collect();
    rebuildBody();
    // The types the session already holds stay listed; the failure is told, with a new try.
    setPartsLoaded(loaded.answer() ? QStringList() : QStringList{tt(QStringLiteral("单据类型"))});
}

QWidget *BillConfigPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body);
    auto *hint = new QLabel(tt(QStringLiteral("用于配置系统各类单据的相关规则")));
    hint->setFont(textStyle(11).font());
    setTextColor(hint, WidgetTheme::grey());
    hint->setContentsMargins(10, 10, 10, 10);
    col->addWidget(hint);
    auto *list = new QWidget;
    auto *rows = RecordRows::column(list);
    for (qint64 id : std::as_const(m_types)) {
        const BillConfigData *type = Firm::billConfigList.find(id);
        auto *row = new QWidget;
        QHBoxLayout *line = typeIconRow(row, id);
        ExIconButtonParams bp;
        bp.text = type ? type->typeName.value_or(QString()) : QString();
        bp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bp.height = 40;
        const ScreenWork::Ticket self = work().alive();
        bp.onPressed = [self, this, id] {
            if (self)
                this->openType(id);
        };
        auto *name = new ExIconButton(bp);
        name->setObjectName(QStringLiteral("typeName"));
        name->setProperty("typeId", id);
        line->addWidget(name, 1);
        rows->addWidget(row);
    }
    col->addWidget(card(list));
    col->addStretch(1);
    return body;
}

QList<ExIconButton *> BillConfigPage::nameButtons() const {
    return bodyWidget() ? bodyWidget()->findChildren<ExIconButton *>(QStringLiteral("typeName")) : QList<ExIconButton *>();
}

QCoro::Task<void> BillConfigPage::openType(qint64 typeId) {
    const BillConfigData *type = Firm::billConfigList.find(typeId);
    if (!type)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    // No reload: the list shows the record as the editor left it.
    if ((co_await self(Routes::inst().to(new BillConfigInfoPage(*type)))).held())
        rebuildBody();
}

// ---- the editor ----

BillConfigInfoPage::BillConfigInfoPage(const BillConfigData &record, QWidget *parent)
    : InfoPageState(parent), m_typeId(billTypeNumber(record.typeId.value_or(BillType::Opening))), m_own(record) {
    setObjectName(QStringLiteral("BillConfigInfoPage"));
    m_multiStock = this->record().multiStock;
}

BillConfigData &BillConfigInfoPage::record() {
    BillConfigData *session = Firm::billConfigList.find(m_typeId);
    return session ? *session : m_own;
}

QCoro::Task<bool> BillConfigInfoPage::openForType(qint64 typeId) {
    if (const ModuleData *m = Firm::moduleList.find(BillConfigPage::moduleId); m && !m->power.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限进入此模块！")));
        co_return false;
    }
    const BillConfigData *type = Firm::billConfigList.find(typeId);
    if (!type)
        co_return false;
    const QVariant result = co_await Routes::inst().to(new BillConfigInfoPage(*type));
    co_return result.toBool();
}

QWidget *BillConfigInfoPage::title() {
    return typeTitle(m_typeId, record().typeName.value_or(QString()) + QLatin1Char(' ') + tt(QStringLiteral("配置")));
}

ExIconButton *configSaveButton(std::function<void()> onPressed) {
    ExIconButtonParams p;
    p.icon = BillConfigInfoPage::kSaveIcon;
    p.iconSize = 24;
    p.text = tt(QStringLiteral("保存"));
    p.tooltip = tt(QStringLiteral("热键【Alt+S】快速保存"));
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("saveButton"));
    return b;
}

QList<QWidget *> BillConfigInfoPage::buildHeaderActions() { return {configSaveButton([this] { save(); })}; }

QWidget *BillConfigInfoPage::buildBody() {
    BillConfigData &r = record();
    m_rows.clear();
    m_switches.clear();
    auto *body = new QWidget;
    auto *col = RecordRows::column(body);

    col->addWidget(RecordRows::divider(tt(QStringLiteral("单据数据配置"))));
    auto *data = new QWidget;
    auto *dataCol = RecordRows::column(data);
    const QList<std::pair<QString, QString>> labels = {
        {QStringLiteral("类型名称"), r.typeName.value_or(QString())},
        {QStringLiteral("简称"), r.shortName.value_or(QString())},
        {QStringLiteral("流程命名"), r.statusName},
        {QStringLiteral("单据编号前缀"), r.prefix.value_or(QString())},
        {QStringLiteral("编号当前流水号"), QString::number(r.maxNumber.value_or(0))},
    };
    for (int i = 0; i < labels.size(); ++i) {
        ClickItemParams cp;
        cp.label = tt(labels[i].first);
        if (i == 4)
            cp.subLabel = tt(QStringLiteral("流水号将在下一张单据生效"));
        cp.labelWidth = 110;
        cp.value = labels[i].second;
        cp.valueAlign = Qt::AlignRight;
        const ScreenWork::Ticket self = work().alive();
        cp.onTap = [self, this, i] {
            if (self)
                this->editRow(i);
        };
        auto *item = new ClickItem(cp);
        item->setObjectName(QStringLiteral("dataRow%1").arg(i));
        m_rows << item;
        dataCol->addWidget(item);
    }
    auto *previewRow = new QWidget;
    auto *pr = new QHBoxLayout(previewRow);
    pr->setContentsMargins(10, 10, 10, 10);
    pr->addWidget(new QLabel(tt(QStringLiteral("单据编号预览"))));
    pr->addStretch(1);
    m_preview = new QLabel(BillConfigModel::previewNumber(r, today()));
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setFont(textStyle(13).font());
    setTextColor(m_preview, WidgetTheme::grey());
    pr->addWidget(m_preview);
    dataCol->addWidget(previewRow);
    col->addWidget(card(data));

    col->addWidget(RecordRows::divider(tt(QStringLiteral("单据功能配置"))));
    auto *switches = new QWidget;
    auto *swCol = RecordRows::column(switches);
    for (const BillConfigModel::SwitchRow &row : BillConfigModel::switchRows(billTypeKept(m_typeId))) {
        ItemSwitchParams sp;
        sp.label = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(11, WidgetTheme::grey()))}, tt(row.label));
        sp.labelWidth = 260;
        sp.value = r.*row.field;
        sp.padding = EdgeInsets::symmetric(10, 8);
        const ScreenWork::Ticket self = work().alive();
        const auto field = row.field;
        const bool rebuild = row.rebuild;
        sp.onChanged = [self, this, field, rebuild](bool on) {
            if (!self)
                return;
            this->record().*field = on;
            if (rebuild)
                QMetaObject::invokeMethod(this, [self, this] { if (self) this->rebuildBody(); }, Qt::QueuedConnection);
        };
        auto *item = new ItemSwitch(sp);
        m_switches.append({row.label, item});
        swCol->addWidget(item);
    }
    col->addWidget(card(switches));
    col->addStretch(1);
    return body;
}

QCoro::Task<void> BillConfigInfoPage::editRow(int row) {
    BillConfigData &r = record();
    static const char *const titles[] = {"输入类型名称 ", "输入类型简称", "输入状态名称，用英文逗号分割", "编号前缀",
                                         "请输入起始流水号"};
    InputRequest in;
    in.title = tt(QString::fromUtf8(titles[row]));
    switch (row) {
    case 0: in.initial = r.typeName.value_or(QString()); break;
    case 1: in.initial = r.shortName.value_or(QString()); break;
    case 2: in.initial = r.statusName; break;
    case 3: in.initial = r.prefix.value_or(QString()); break;
    default: in.initial = QString::number(r.maxNumber.value_or(0)); break;
    }
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> text = co_await self(DialogHooks::showInput(in));
    if (!text)
        co_return;
    BillConfigData &now = record();
    switch (row) {
    case 0: now.typeName = *text; break;
    case 1: now.shortName = *text; break;
    case 2: now.statusName = BillConfigModel::normaliseStatusName(*text); break;
    case 3: now.prefix = *text; break;
    default: now.maxNumber = strToInt(*text); break;
    }
    rebuildBody();
}

QCoro::Task<void> BillConfigInfoPage::onSaveInfo() {
    const BillConfigData snapshot = record();
    const ScreenWork::Ticket self = work().alive();
    std::optional<QString> refusal = BillConfigModel::check(snapshot);
    if (!co_await RecordRows::confirmSave(self, std::move(refusal)))
        co_return;
    const bool saved = (co_await self(BillConfigModel::saveBillConfig(record()))).yes();
    if (!saved)
        co_return;
    const bool changed = record().multiStock != m_multiStock;
    Firm::loadBillConfig();
    Routes::inst().back(true);
    if (changed)
        Toast::show(tt(QStringLiteral("多仓库出入库需要重新进入单据才能生效")));
}

#include "moc_bill_config_page.cpp"
