#include "pages/base/attribute/attr_info_page.h"

#include "nav/form_routes.h"
#include "pages/base/record_rows.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/f_switch.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/list/item_action_sheet.h"
#include "widgets/widget_theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kAttrAddIcon = 0xE6E0; // the add mark of the tool rows

QLabel *attrPageGreyLine(const QString &text) {
    auto *label = new QLabel(text);
    label->setFont(textStyle(13, WidgetTheme::grey()).font());
    return label;
}
} // namespace

AttrInfoPage::AttrInfoPage(InfoAction action, AttrTypeData type, QWidget *parent)
    : InfoPageState(parent), m_state(action, std::move(type)) {
    setObjectName(QStringLiteral("AttrInfoPage"));
}

AttrInfoPage::~AttrInfoPage() { disconnect(m_scrollWatch); }

QWidget *AttrInfoPage::fromRoute(const Json &arguments) {
    if (arguments.is_null())
        return new AttrInfoPage(InfoAction::ADD, AttrTypeData{});
    if (!arguments.is_object())
        return nullptr;
    // Without a mode the page adds a type.
    const std::optional<InfoAction> mode = RecordRows::routeAction(arguments);
    if (!mode)
        return nullptr;
    std::optional<AttrTypeData> type;
    if (!RecordRows::routeRecord(arguments, "type", AttrTypeDataFromJson, type))
        return nullptr;
    if (*mode == InfoAction::EDIT && (!type || !type->id))
        return nullptr;
    return new AttrInfoPage(*mode, type.value_or(AttrTypeData{}));
}

QWidget *AttrInfoPage::title() { return RecordRows::title(tt(QStringLiteral("属性明细管理"))); }

QList<QWidget *> AttrInfoPage::buildHeaderActions() {
    ExIconButtonParams ap;
    ap.icon = kAttrAddIcon;
    ap.iconSize = 22;
    ap.text = tt(QStringLiteral("新增"));
    ap.tooltip = tt(QStringLiteral("新增"));
    ap.onPressedTask = [this] { return addDetails(); };
    m_headerAdd = new ExIconButton(ap);
    m_headerAdd->setObjectName(QStringLiteral("attrHeaderAdd"));
    m_headerAdd->setVisible(m_state.showHeaderAdd());
    addWriteControl(m_headerAdd);
    // Everything is stored already: "保存" only closes.
    return {m_headerAdd, buildSaveButton([] { Routes::inst().back(QVariant(true)); })};
}

QCoro::Task<void> AttrInfoPage::loadData() {
    const ScreenWork::Ticket self = work().alive();
    if (QScrollArea *area = scrollArea())
        m_scrollWatch = connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (QScrollArea *a = scrollArea())
                scrolledTo(value, a->verticalScrollBar()->maximum());
        });
    if (m_state.type().id && !co_await self(loadDetails(true)))
        co_return;
    if (m_state.action() == InfoAction::ADD)
        QTimer::singleShot(0, this, [this] { renameType(); });
}

QCoro::Task<void> AttrInfoPage::loadDetails(bool reset) {
    const ScreenWork::Ticket self = work().alive();
    // Adding, deleting and moving details act on the loaded list: held until it is in.
    if (reset)
        setPartsLoading();
    bool failed = false;
    const ScreenWork::Answer<bool> loaded = co_await self(m_state.load(reset, &failed));
    if (!loaded.held())
        co_return;
    if (reset)
        setPartsLoaded(failed ? QStringList{tt(QStringLiteral("属性明细"))} : QStringList());
    if (loaded.answer())
        rebuildLater();
}

QCoro::Task<void> AttrInfoPage::reloadParts() { co_await loadDetails(true); }

void AttrInfoPage::scrolledTo(int value, int maximum) {
    if (value >= maximum && !m_state.loading() && !m_state.allLoaded())
        loadDetails(false);
}

void AttrInfoPage::rebuildLater() {
    const ScreenWork::Ticket self = work().alive();
    // A button of the old body may still be in its click handler.
    QMetaObject::invokeMethod(
        this,
        [self, this] {
            if (!self)
                return;
            this->rebuildBody();
            if (this->m_headerAdd)
                this->m_headerAdd->setVisible(this->m_state.showHeaderAdd());
        },
        Qt::QueuedConnection);
}

QWidget *AttrInfoPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body, {15, 10, 15, 10}, -1);
    col->addWidget(attrPageGreyLine(tt(QStringLiteral("输入类型名（类似品牌、产地）："))));
    ExButtonParams np;
    np.text = typeName();
    np.textStyle = textStyle(15, {}, true);
    np.borderColor = WidgetTheme::grey();
    np.height = 40;
    np.onPressed = [this] { renameType(); };
    auto *nameButton = new ExButton(np);
    nameButton->setObjectName(QStringLiteral("attrTypeName"));
    col->addWidget(nameButton);
    if (m_state.hasName()) {
        auto *label = new QWidget;
        auto *lc = RecordRows::column(label);
        lc->addWidget(new QLabel(tt(QStringLiteral("支持多选"))));
        auto *second = new QLabel(tt(QStringLiteral("一个货品可选择多个属性")));
        second->setFont(textStyle(11, WidgetTheme::grey()).font());
        lc->addWidget(second);
        ItemSwitchParams sp;
        sp.label = label;
        sp.value = m_state.type().multi;
        sp.onChanged = [this](bool on) { switchMulti(on); };
        auto *multi = new ItemSwitch(sp);
        multi->setObjectName(QStringLiteral("attrMulti"));
        col->addWidget(multi);
        col->addWidget(attrPageGreyLine(tt(QStringLiteral("属性明细：点击修改，长按删除"))));
        auto *tiles = new QWidget;
        tiles->setObjectName(QStringLiteral("attrDetails"));
        auto *grid = new QGridLayout(tiles);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(10);
        const QList<AttrData> &details = m_state.details();
        for (int i = 0; i < details.size(); ++i) {
            ExButtonParams dp;
            dp.text = details[i].name.value_or(QString());
            dp.borderColor = WidgetTheme::grey();
            dp.height = 36;
            dp.onPressed = [this, i] { renameDetail(i); };
            dp.onLongPress = [this, i] { detailMenu(i); };
            auto *b = new ExButton(dp);
            b->setObjectName(QStringLiteral("attrDetail"));
            grid->addWidget(b, i / 2, i % 2);
        }
        DashedButtonParams add;
        add.height = 36;
        add.onPressed = [this] { addDetails(); };
        auto *plus = new DashedButton(add);
        plus->setObjectName(QStringLiteral("attrAddDetail"));
        addWriteControl(plus);
        grid->addWidget(plus, int(details.size()) / 2, int(details.size()) % 2);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        col->addWidget(tiles);
    }
    col->addStretch(1);
    return body;
}

QCoro::Task<void> AttrInfoPage::renameType() {
    // One name asked and written at a time: a second press while it runs does nothing.
    const ScreenWork::Busy busy = work().once(slot::write);
    if (!busy)
        co_return;
    InputRequest ask;
    ask.title = tt(QStringLiteral("请输入类型名称"));
    ask.initial = typeName();
    ask.maxLength = 50;
    const std::optional<QString> name = co_await busy(DialogHooks::showInput(ask));
    if (!name || name->isEmpty())
        co_return;
    if ((co_await busy(m_state.rename(*name))).yes())
        rebuildLater();
}

QCoro::Task<void> AttrInfoPage::switchMulti(bool multi) {
    const ScreenWork::Ticket self = work().alive();
    // The switch shows what the service holds: the new value, or the old one on a refusal.
    if ((co_await self(m_state.setMulti(multi))).held())
        rebuildLater();
}

QCoro::Task<void> AttrInfoPage::addDetails() {
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return;
    if (!m_state.type().id)
        co_return;
    // The dialog comes back after every name until it is closed.
    for (;;) {
        InputRequest ask;
        ask.title = ttArgs(QStringLiteral("请输入%s名称"), {typeName()});
        ask.maxLength = 48;
        const std::optional<QString> name = co_await busy(DialogHooks::showInput(ask));
        if (!name)
            co_return;
        if (name->isEmpty())
            continue;
        const ScreenWork::Answer<bool> added = co_await busy(m_state.addDetail(*name));
        if (!added.held())
            co_return;
        if (added.answer())
            rebuildLater();
    }
}

QCoro::Task<void> AttrInfoPage::renameDetail(int index) {
    const ScreenWork::Busy busy = work().once(slot::write);
    if (!busy)
        co_return;
    if (index < 0 || index >= m_state.details().size())
        co_return;
    InputRequest ask;
    ask.title = ttArgs(QStringLiteral("请输入%s名称"), {typeName()});
    ask.initial = m_state.details()[index].name.value_or(QString());
    ask.maxLength = 50;
    const std::optional<QString> name = co_await busy(DialogHooks::showInput(ask));
    if (!name || name->isEmpty())
        co_return;
    if (co_await busy(m_state.renameDetail(index, *name)))
        rebuildLater();
}

QCoro::Task<void> AttrInfoPage::detailMenu(int index) {
    const ScreenWork::Busy busy = work().once(slot::status);
    if (!busy)
        co_return;
    if (index < 0 || index >= m_state.details().size())
        co_return;
    const std::optional<qint64> id = m_state.details()[index].id;
    const QStringList entries = {tt(QStringLiteral("删除")), tt(QStringLiteral("置顶")), tt(QStringLiteral("返回"))};
    const std::optional<int> choice =
        co_await busy(ItemActionSheet::show(m_state.details()[index].name.value_or(QString()), entries));
    if (!choice || index >= m_state.details().size() || m_state.details()[index].id != id)
        co_return;
    ScreenWork::Answer<bool> changed;
    if (*choice == 0)
        changed = co_await busy(m_state.deleteDetail(index));
    else if (*choice == 1)
        changed = co_await busy(m_state.topDetail(index));
    if (changed.yes())
        rebuildLater();
}

#include "moc_attr_info_page.cpp"
