#include "forms/base/goods/goods_shelves_form.h"

#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "ui/util/screen_work_ui.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/price_level_dialog.h"
#include "widgets/editor/item_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GoodsShelvesForm::GoodsShelvesForm(QList<GoodsListData> goods, GoodsListModel *model, QWidget *parent)
    : QWidget(parent), m_goods(std::move(goods)), m_model(model) {
    setObjectName(QStringLiteral("GoodsShelvesForm"));
    auto *v = new QVBoxLayout(this);
    auto *ask = new QLabel(ttArgs(QStringLiteral("确认【%s】等%s个商品进行上架吗？"),
                                  {m_goods.isEmpty() ? QString() : m_goods.first().name, QString::number(count())}),
                           this);
    ask->setTextFormat(Qt::PlainText);
    ask->setObjectName(QStringLiteral("shelvesQuestion"));
    ask->setWordWrap(true);
    v->addWidget(ask);
    auto *levelRow = new QPushButton(this);
    levelRow->setObjectName(QStringLiteral("shelvesLevels"));
    levelRow->setFlat(true);
    auto *h = new QHBoxLayout(levelRow);
    h->addWidget(new QLabel(tt(QStringLiteral("限定客户")) + tt(QStringLiteral("："))));
    m_levelValue = new QLabel;
    h->addWidget(m_levelValue, 1);
    levelRow->setMinimumHeight(40);
    connect(levelRow, &QPushButton::clicked, this, [this] {
        const ScreenWork::Ticket self = work().alive();
        [](ScreenWork::Ticket alive, GoodsShelvesForm *form) -> QCoro::Task<void> {
            ChoiceRequest r;
            r.buttons = {tt(QStringLiteral("全部客户(不限制)")), tt(QStringLiteral("按报价类型选择"))};
            r.dismissible = true;
            const std::optional<int> c = co_await alive(DialogHooks::showChoice(r));
            if (c)
                co_await form->chooseLevels(*c);
        }(self, this);
    });
    v->addWidget(levelRow);
    ItemEditorParams p;
    p.label = new QLabel(tt(QStringLiteral("起订量")) + tt(QStringLiteral("：")));
    p.hintText = tt(QStringLiteral("不输入代表不限制"));
    p.keyboardType = TextInputType::numberWithOptions(false, true);
    p.decimalPlaces = int(Firm::config ? Firm::config->decimalQty.value_or(0) : 0);
    p.maxLength = 10;
    p.onChanged = [this](const QString &t) { m_moq = t; };
    auto *moq = new ItemEditor(p, this);
    moq->setObjectName(QStringLiteral("shelvesMoq"));
    v->addWidget(moq);
    auto *buttons = new QHBoxLayout;
    auto *no = new QPushButton(tt(QStringLiteral("放弃")), this);
    no->setObjectName(QStringLiteral("shelvesGiveUp"));
    auto *yes = new QPushButton(tt(QStringLiteral("确认上架")), this);
    yes->setObjectName(QStringLiteral("shelvesConfirm"));
    connect(no, &QPushButton::clicked, this, [this] { giveUp(); });
    connect(yes, &QPushButton::clicked, this, [this] { confirm(); });
    bindBusy(m_work, slot::confirm, yes);
    buttons->addWidget(no);
    buttons->addWidget(yes);
    v->addLayout(buttons);
    refreshLevels();
}

void GoodsShelvesForm::setMoq(const QString &text) { m_moq = text; }

QString GoodsShelvesForm::levelText() const {
    if (m_levels.isEmpty())
        return tt(QStringLiteral("全部客户(不限制)"));
    QStringList names;
    for (const PriceLevelData &l : m_levels)
        names << l.name.value_or(QString());
    return names.join(QLatin1Char(','));
}

void GoodsShelvesForm::refreshLevels() {
    if (m_levelValue)
        m_levelValue->setText(levelText());
}

QCoro::Task<void> GoodsShelvesForm::chooseLevels(int choice) {
    const ScreenWork::Ticket self = work().alive();
    if (choice == 0) {
        m_levels.clear();
    } else {
        SelectPriceLevelOptions o;
        o.multiSelect = true;
        o.selectLevelList = m_levels;
        std::optional<QList<PriceLevelData>> chosen = co_await self(selectPriceLevel(o));
        if (!chosen)
            co_return;
        m_levels = std::move(*chosen); // a picker closed without a choice empties them too
    }
    refreshLevels();
}

qint64 GoodsShelvesForm::count() const {
    // Under select-all the service shelves the whole query, not only the loaded rows.
    if (m_model && m_model->editAll)
        return m_model->selectCount;
    return m_goods.size();
}

QCoro::Task<void> GoodsShelvesForm::confirm() {
    const ScreenWork::Ticket self = work().alive();
    ScreenWork::Busy busy = m_work.once(slot::confirm);
    if (!busy)
        co_return; // a second press while the first runs
    if (count() > kMaxGoods) {
        Toast::show(tt(QStringLiteral("每次上架货品不能超过5000个")));
        co_return;
    }
    if (m_goods.isEmpty()) {
        Toast::show(tt(QStringLiteral("没有添加任何货品，不能上架")));
        co_return;
    }
    const std::optional<double> moq = TypedNumber::read(m_moq, false);
    if (!moq) {
        Toast::show(tt(QStringLiteral("请输入正确的数值")));
        co_return;
    }
    if (!m_model)
        co_return;
    QStringList ids;
    for (const PriceLevelData &l : m_levels)
        if (l.id)
            ids << QString::number(*l.id);
    // Both always go out: 0 is no minimum, "" all customers.
    if (const ScreenWork::Answer<bool> done = co_await self(m_model->batchEditShelves(true, ids.join(QLatin1Char(',')), *moq)); done.held())
        closeDialog(this, QVariant(done.answer()));
}

void GoodsShelvesForm::giveUp() { closeDialog(this); }

#include "moc_goods_shelves_form.cpp"
