#include "pages/mall/promote/points_info_page.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "pages/mall/mall_page_title.h"
#include "pages/mall/promote/promote_rows.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/dialog/price_level_dialog.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/tovana/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pointsinfopage {
// A number field of the rules card: whole numbers without decimals.
TextEditor *numberField(const QString &value, int decimals, int maxLength, const QString &objectName,
                        std::function<void(const QString &)> onChanged) {
    TextEditorParams p;
    p.iniValue = value;
    p.keyboardType = TextInputType::numberWithOptions(false, decimals > 0);
    p.decimalPlaces = decimals;
    if (decimals <= 0)
        p.inputFormatters = QList<TextInputFormatter>{PromoteRows::wholeDigits};
    p.maxLength = maxLength;
    p.width = 90;
    p.hintText = QString();
    p.borderColor = QColor(0xDD, 0xDD, 0xDD);
    p.onChanged = std::move(onChanged);
    auto *field = new TextEditor(p);
    field->setObjectName(objectName);
    return field;
}

ExCheckBox *tickBox(const QString &text, bool value, const QString &objectName, std::function<void(bool)> onChanged) {
    ExCheckBoxParams p;
    p.text = text;
    p.value = value;
    p.mainAxisAlignment = MainAxisAlignment::start;
    p.onChanged = std::move(onChanged);
    auto *box = new ExCheckBox(p);
    box->setObjectName(objectName);
    return box;
}

QLabel *heading(const QString &text) {
    auto *l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

// Widgets side by side, the rest of the line left empty.
QWidget *line(const QList<QWidget *> &parts) {
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(10, 4, 10, 4);
    for (QWidget *p : parts)
        l->addWidget(p);
    l->addStretch(1);
    return w;
}

QWidget *card(QWidget *content) { return PromoteRows::card(content); }
} // namespace pointsinfopage

PointsInfoPage::PointsInfoPage(QWidget *parent) : PromoteEditorPage(std::nullopt, parent) {
    setObjectName(QStringLiteral("PointsInfoPage"));
}

PointsInfoPage::~PointsInfoPage() = default;

QWidget *PointsInfoPage::title() {
    return mallPageTitle(new QLabel(tt("积分活动")), kModule);
}

QCoro::Task<void> PointsInfoPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::load);
    // A save before the settings and their goods are in would store defaults and an empty list.
    setPartsLoading();
    bool ok = false;
    const auto answer = co_await self(PromoteModel::loadPointsConfig(&ok));
    if (!self)
        co_return;
    const std::optional<PointsInfoData> &record = answer;
    if (!ok) {
        setPartsLoaded({tt(QStringLiteral("积分设置"))});
        co_return;
    }
    QStringList failed;
    if (record) {
        m_edit.load(*record, Firm::priceLevelList);
        if (m_edit.rec.selectGoodsType.value_or(0) != 0) {
            bool listed = false;
            const auto ids = co_await self(PromoteModel::loadIdList(QStringLiteral("points"), std::nullopt, &listed));
            if (!ids)
                co_return;
            if (listed)
                m_edit.goodsIds = *ids;
            else
                failed << tt(QStringLiteral("活动货品"));
        }
    }
    rebuildBody();
    setPartsLoaded(failed);
}

void PointsInfoPage::refreshTicks() {
    if (m_amountBox)
        m_amountBox->setValue(m_edit.amountTicked());
    if (m_orderBox)
        m_orderBox->setValue(m_edit.orderTicked());
    if (m_foreverBox)
        m_foreverBox->setValue(m_edit.foreverTicked());
    if (m_monthsBox)
        m_monthsBox->setValue(m_edit.monthsTicked());
}

QWidget *PointsInfoPage::statusCard() {
    StatusBarParams sp;
    sp.title = new QLabel(tt("活动状态"));
    sp.titleWidth = 90;
    sp.stateTexts = QStringList{tt("停用"), tt("启用")};
    sp.value = m_edit.rec.status == 1;
    sp.onChanged = [this](bool on) { m_edit.rec.status = on ? 1 : 0; };
    auto *bar = new StatusBar(sp);
    bar->setObjectName(QStringLiteral("status"));
    return pointsinfopage::card(bar);
}

QWidget *PointsInfoPage::rulesCard() {
    namespace p = pointsinfopage;
    const int total = PromoteMoney::totalDecimals();
    const QString currency = Firm::config ? Firm::config->currency : QString();
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);

    col->addWidget(p::heading(tt("积分生成规则")));
    const auto typed = [this](const QString &type, QString *field) {
        return [this, type, field](const QString &t) {
            *field = t;
            m_edit.chooseType(type);
            refreshTicks();
        };
    };
    const auto chosen = [this](const QString &type) {
        return [this, type](bool) {
            m_edit.chooseType(type);
            refreshTicks();
        };
    };
    m_amountBox = p::tickBox(tt("　每成交"), m_edit.amountTicked(), QStringLiteral("amountType"),
                             chosen(QStringLiteral("y")));
    col->addWidget(p::line({m_amountBox,
                            p::numberField(m_edit.amountTotal, total, 8, QStringLiteral("amountTotal"),
                                           typed(QStringLiteral("y"), &m_edit.amountTotal)),
                            new QLabel(currency + QStringLiteral("，") + tt("赠送")),
                            p::numberField(m_edit.amountPoints, total, 8, QStringLiteral("amountPoints"),
                                           typed(QStringLiteral("y"), &m_edit.amountPoints)),
                            new QLabel(tt("积分"))}));
    m_orderBox = p::tickBox(tt("　每成交"), m_edit.orderTicked(), QStringLiteral("orderType"),
                            chosen(QStringLiteral("d")));
    col->addWidget(p::line({m_orderBox,
                            p::numberField(m_edit.orderTotal, 0, 8, QStringLiteral("orderTotal"),
                                           typed(QStringLiteral("d"), &m_edit.orderTotal)),
                            new QLabel(tt("单，赠送")),
                            p::numberField(m_edit.orderPoints, 0, 8, QStringLiteral("orderPoints"),
                                           typed(QStringLiteral("d"), &m_edit.orderPoints)),
                            new QLabel(tt("积分"))}));
    col->addWidget(p::line({p::tickBox(tt("    促销货品也要积分"), m_edit.rec.repeatOtherPromote.value_or(false),
                                       QStringLiteral("repeatPromote"),
                                       [this](bool on) { m_edit.rec.repeatOtherPromote = on; })}));

    col->addWidget(p::heading(tt("积分有效期")));
    m_foreverBox = p::tickBox(tt("　永久生效"), m_edit.foreverTicked(), QStringLiteral("forever"), [this](bool) {
        m_edit.tickForever();
        refreshTicks();
    });
    col->addWidget(p::line({m_foreverBox}));
    m_monthsBox = p::tickBox(tt("    每笔生成的积分"), m_edit.monthsTicked(), QStringLiteral("monthsType"), [this](bool) {
        m_edit.tickMonths();
        refreshTicks();
    });
    col->addWidget(p::line({m_monthsBox,
                            p::numberField(m_edit.months, 0, 3, QStringLiteral("months"),
                                           [this](const QString &t) {
                                               m_edit.setMonths(t);
                                               refreshTicks();
                                           }),
                            new QLabel(tt("月后过期"))}));

    col->addWidget(p::heading(tt("积分抵扣规则")));
    auto *unit = new QLabel(PointsEdit::payUnit(Language::currLan().code, currency));
    unit->setObjectName(QStringLiteral("payUnit"));
    col->addWidget(p::line({p::tickBox(QString(), m_edit.rec.payPermit.value_or(true), QStringLiteral("payPermit"),
                                       [this](bool on) { m_edit.rec.payPermit = on; }),
                            new QLabel(tt("　每")),
                            p::numberField(m_edit.payPoints, 0, 10, QStringLiteral("payPoints"),
                                           [this](const QString &t) { m_edit.payPoints = t; }),
                            new QLabel(tt("积分，抵扣")),
                            p::numberField(m_edit.payMoney, total, 10, QStringLiteral("payMoney"),
                                           [this](const QString &t) { m_edit.payMoney = t; }),
                            unit}));
    col->addWidget(p::line({new QLabel(QStringLiteral("  ") + tt("每单抵扣不超金额的")),
                            // A plain decimal field: its four places (the rate keeps six).
                            p::numberField(m_edit.rate, 4, 10, QStringLiteral("payRate"),
                                           [this](const QString &t) { m_edit.rate = t; }),
                            new QLabel(QStringLiteral("%"))}));

    col->addWidget(p::heading(tt("积分提醒规则")));
    col->addWidget(p::line({p::tickBox(QString(), m_edit.rec.remindPermit.value_or(true), QStringLiteral("remindPermit"),
                                       [this](bool on) { m_edit.rec.remindPermit = on; }),
                            new QLabel(tt("积分过期前")),
                            p::numberField(m_edit.remindDays, 0, 5, QStringLiteral("remindDays"),
                                           [this](const QString &t) { m_edit.remindDays = t; }),
                            new QLabel(tt("天提醒客户"))}));
    return p::card(body);
}

QWidget *PointsInfoPage::scopeCard() {
    auto *body = new QWidget;
    QVBoxLayout *col = PromoteRows::column(body, {customersRow(), goodsRow()});
    ItemEditorParams rp;
    rp.label = new QLabel(tt("备注说明"));
    rp.labelWidth = 80;
    rp.iniValue = m_edit.remark;
    rp.height = 200;
    rp.maxLines = 10;
    rp.maxLength = 200;
    rp.onChanged = [this](const QString &t) { m_edit.remark = t; };
    auto *remark = new ItemEditor(rp);
    remark->setObjectName(QStringLiteral("remark"));
    col->addWidget(remark);
    return pointsinfopage::card(body);
}

QWidget *PointsInfoPage::buildBody() {
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(statusCard());
    col->addWidget(rulesCard());
    col->addWidget(scopeCard());
    return body;
}

QCoro::Task<void> PointsInfoPage::onSaveInfo() {
    if (PromoteRows::refused(m_edit.saveProblem()))
        co_return;
    m_edit.readFields();
    // The rules are sent and the window above the tab closes at once; the answer only decides
    // the toast.
    auto sending = PromoteModel::save(QStringLiteral("mall/points/config"), true, m_edit.body());
    Routes::inst().back(true);
    const auto answer = co_await std::move(sending);
    if (answer.accepted)
        Toast::show(tt("保存成功！"));
}

#include "moc_points_info_page.cpp"
