#include "ui/util/icon_provider.h"
#include "pages/report/price/price_track_edit_page.h"

#include "nav/form_routes.h"
#include "pages/report/report_body_parts.h"
#include "ui/util/screen_work_ui.h"
#include "model/config/firm.h"
#include "model/report/price_track_model.h"
#include "util/num_util.h"
#include "util/decimal.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

namespace {
constexpr int kEditIcon = 0xE605;

QLabel *label(const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
              const QString &style = QString()) {
    // Names and codes come from the service and the user: never markup.
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    return l;
}


// The discount rounded to the firm's digits, written so that a whole factor reads 1.0.
QString discountText(const std::optional<double> &discount) {
    if (!discount)
        return QString();
    const std::optional<int> places = firmFormat().decimalDiscount;
    const double v = places ? Decimal::fromDouble(*discount).rounded(*places).toDouble() : *discount;
    return shortestDoubleText(v);
}

QHBoxLayout *threeColumns(QWidget *a, QWidget *b, QWidget *c) {
    auto *row = new QHBoxLayout;
    row->addWidget(a, 1);
    row->addWidget(b, 1);
    row->addWidget(c, 1);
    return row;
}
} // namespace

// ---- price dialog -------------------------------------------------------------------------

PriceTrackPriceDialog::PriceTrackPriceDialog(PriceTrackEditState *state, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("priceTrackPriceDialog"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 12, 16, 16);
    auto *head = new QHBoxLayout;
    head->addWidget(label(tt(QStringLiteral("请输入新的")) + QLatin1Char(' ') +
                          state->record().levelName.value_or(QString())));
    head->addStretch();
    ExIconButtonParams close;
    close.icon = IconCode::close;
    close.onPressed = [this] { closeDialog(this); };
    m_close = new ExIconButton(close);
    m_close->setObjectName(QStringLiteral("closePrices"));
    head->addWidget(m_close);
    lay->addLayout(head);
    const QList<PriceTrackDetailDataDetail> &lines = state->editLines();
    for (int i = 0; i < lines.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->addWidget(label(lines[i].specName.value_or(QString()), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("font-weight: bold;")),
                       1);
        TextEditorParams p;
        p.height = 40;
        p.iniValue = TypedNumber::ungrouped(roundToPrice(lines[i].price));
        p.hintText = tt(QStringLiteral("无"));
        p.keyboardType = TextInputType::numberWithOptions(false, true);
        p.textAlign = Qt::AlignRight | Qt::AlignVCenter;
        p.maxLines = 1;
        p.maxLength = 10;
        p.onChanged = [state, i](const QString &text) { state->setPriceText(i, text); };
        auto *editor = new TextEditor(p);
        editor->setObjectName(QStringLiteral("priceEditor%1").arg(i));
        m_editors.append(editor);
        row->addWidget(editor, 2);
        lay->addLayout(row);
    }
    ExIconButtonParams save;
    save.text = tt(QStringLiteral("保存"));
    save.onPressed = [this] { closeDialog(this, true); };
    save.skipTraversal = false;
    m_save = new ExIconButton(save);
    m_save->setObjectName(QStringLiteral("savePrices"));
    lay->addWidget(m_save);
}

// ---- page ---------------------------------------------------------------------------------

PriceTrackEditPage::PriceTrackEditPage(std::shared_ptr<PriceTrackDetailData> trackData, TpData tpData, qint64 goodsId,
                                       bool allowOpenBill, QWidget *parent)
    : QWidget(parent), m_state(new PriceTrackEditState(std::move(trackData), std::move(tpData), goodsId, this)),
      m_allowOpenBill(allowOpenBill) {
    setObjectName(QStringLiteral("priceTrackEditPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *lay = new QVBoxLayout(body);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->setSpacing(10);

    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("priceCard"));
    m_card = new QVBoxLayout(card);
    lay->addWidget(card);

    auto *heading = new QHBoxLayout;
    heading->addWidget(label(tt(QStringLiteral("最近价格历史")), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("color: grey;")));
    heading->addStretch();
    MenuButtonParams menu;
    menu.texts = {tt(QStringLiteral("按日期排序")), tt(QStringLiteral("按价格排序"))};
    menu.selectedIndex = 0;
    menu.onSelected = [this](int index) { chooseSort(index); };
    m_sortMenu = new MenuButton(menu);
    m_sortMenu->setObjectName(QStringLiteral("sortMenu"));
    heading->addWidget(m_sortMenu);
    lay->addLayout(heading);

    auto *history = new QWidget;
    history->setObjectName(QStringLiteral("priceHistory"));
    m_history = new QVBoxLayout(history);
    m_history->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(history);
    lay->addStretch();
    scroll->setWidget(body);
    outer->addWidget(scroll);

    connect(m_state, &PriceTrackEditState::recordChanged, this, &PriceTrackEditPage::rebuildCard);
    connect(m_state, &PriceTrackEditState::billListChanged, this, &PriceTrackEditPage::rebuildHistory);
    rebuildCard();
    rebuildHistory();
    m_state->loadBillList();
}

void PriceTrackEditPage::rebuildCard() {
    reportbody::clearLayout(m_card);
    m_priceButtons.clear();
    const PriceTrackDetailData &record = m_state->record();
    m_card->addLayout(threeColumns(
        label(tt(QStringLiteral("规格"))),
        label(tt(QStringLiteral("最近")) + QLatin1Char(' ') + record.levelName.value_or(QString()), Qt::AlignCenter),
        label(tt(QStringLiteral("最近折扣")), Qt::AlignRight | Qt::AlignVCenter)));
    for (const PriceTrackDetailDataDetail &line : record.detail) {
        ExIconButtonParams p;
        p.icon = kEditIcon;
        p.text = numToStr(line.price);
        p.style = ButtonInfoStyle::RTI;
        p.skipTraversal = false;
        p.onPressedTask = [this] { return editPrices(); };
        auto *price = new ExIconButton(p);
        price->setObjectName(QStringLiteral("priceButton"));
        bindBusy(m_state->work(), slot::save, price);
        m_priceButtons.append(price);
        auto *centre = new QWidget;
        auto *centreLay = new QHBoxLayout(centre);
        centreLay->setContentsMargins(0, 0, 0, 0);
        centreLay->addWidget(price, 0, Qt::AlignCenter);
        auto *discount = label(discountText(line.discount), Qt::AlignRight | Qt::AlignVCenter);
        discount->setObjectName(QStringLiteral("discountText"));
        m_card->addLayout(threeColumns(label(line.specName.value_or(QString()), Qt::AlignLeft | Qt::AlignVCenter,
                                             QStringLiteral("color: grey;")),
                                       centre, discount));
    }
}

QList<QWidget *> PriceTrackEditPage::historyCards() const {
    QList<QWidget *> out;
    for (int i = 0; i < m_history->count(); ++i)
        if (QWidget *w = m_history->itemAt(i)->widget())
            out.append(w);
    return out;
}

void PriceTrackEditPage::rebuildHistory() {
    reportbody::clearLayout(m_history);
    const QList<PriceTrackBillData> &bills = m_state->billList();
    for (int i = 0; i < bills.size(); ++i) {
        const PriceTrackBillData &bill = bills[i];
        ExIconButtonParams p;
        p.onPressed = [this, i] { openBill(i); };
        p.skipTraversal = false;
        auto *content = new QWidget;
        auto *lay = new QVBoxLayout(content);
        auto *head = new QHBoxLayout;
        auto *names = new QVBoxLayout;
        const QString typeName = bill.typeId ? Firm::billTypeName(*bill.typeId) : QString();
        names->addWidget(label(typeName.isEmpty() ? tt(QStringLiteral("未知单据")) : typeName));
        names->addWidget(label(bill.code.value_or(QString()), Qt::AlignLeft | Qt::AlignVCenter,
                               QStringLiteral("color: grey; font-size: 11px;")));
        head->addLayout(names, 1);
        head->addWidget(label(timeStrToDateTime(bill.accountTime), Qt::AlignRight | Qt::AlignVCenter,
                              QStringLiteral("font-weight: bold;")));
        lay->addLayout(head);
        auto *table = new QWidget;
        table->setObjectName(QStringLiteral("specPriceTable"));
        table->setStyleSheet(QStringLiteral("#specPriceTable { border: 1px solid #DDDDDD; }"));
        auto *grid = new QGridLayout(table);
        int row = 0;
        for (const PriceTrackBillDataSpecPrice &spec : bill.specPrice.value_or(QList<PriceTrackBillDataSpecPrice>())) {
            grid->addWidget(label(spec.name.value_or(QString())), row, 0);
            grid->addWidget(label(roundToPrice(spec.price), Qt::AlignCenter), row, 1);
            grid->addWidget(label(roundToPrice(spec.discount), Qt::AlignRight | Qt::AlignVCenter), row, 2);
            ++row;
        }
        lay->addWidget(table);
        p.child = content;
        auto *card = new ExIconButton(p);
        card->setObjectName(QStringLiteral("historyCard"));
        m_history->addWidget(card);
    }
}

QCoro::Task<void> PriceTrackEditPage::editPrices() {
    const ScreenWork::Ticket self = work().alive();
    if (m_state->record().detail.isEmpty() || m_state->saving())
        co_return;
    m_state->beginEdit();
    ScaffoldDialogOptions options;
    const ScreenWork::Answer<QVariant> result =
        co_await self(showScaffoldDialog(new PriceTrackPriceDialog(m_state), options));
    if (!result.held() || result.answer().toBool() != true)
        co_return; // closed: nothing is sent and the record keeps its prices
    const bool saved = (co_await self(m_state->save())).yes();
    if (saved) {
        Toast::show(tt(QStringLiteral("修改成功！")));
        rebuildCard();
    }
}

void PriceTrackEditPage::chooseSort(int index) {
    m_state->chooseSort(index);
    m_state->loadBillList();
}

void PriceTrackEditPage::openBill(int index) {
    const QList<PriceTrackBillData> &bills = m_state->billList();
    if (index < 0 || index >= bills.size())
        return;
    const PriceTrackBillData bill = bills[index];
    nlohmann::ordered_json next = nlohmann::ordered_json::array();
    for (const PriceTrackBillData &b : bills)
        next.push_back({{"id", b.id ? nlohmann::ordered_json(*b.id) : nlohmann::ordered_json(nullptr)},
                        {"typeId", billTypeNumber(b.typeId.value_or(BillType::Opening))}});
    // The compact layout opens a bill only with allowOpenBill.
    if (!ENV::isDesktop)
        return;
    closeDialog(this);
    BillFormOptions options;
    options.billId = bill.id;
    options.nextBillList = next;
    FormRoutes::goBillForm(bill.typeId.value_or(BillType::Opening), options);
}

QCoro::Task<void> PriceTrackEditPage::showForBillLine(qint64 goodsId, std::optional<TpData> partner) {
    if (!partner || !partner->id) {
        Toast::show(tt(QStringLiteral("没有选择客户或供应商，无法查看跟踪价")));
        co_return;
    }
    const QList<PriceTrackDetailData> records = co_await PriceTrackModel::loadDetailData(goodsId, 1, 1, partner);
    if (records.isEmpty()) {
        if (DialogHooks::showTips) {
            TipsRequest tips{ttArgs(QStringLiteral("此商品没有销售给%s的历史价格数据！"), {partner->name.value_or(QString())})};
            co_await DialogHooks::showTips(std::move(tips));
        }
        co_return;
    }
    ScaffoldDialogOptions options;
    options.title = tt(QStringLiteral("价格跟踪"));
    options.width = 700;
    auto *page = new PriceTrackEditPage(std::make_shared<PriceTrackDetailData>(records.first()), *partner, goodsId, true);
    co_await showScaffoldDialog(page, options);
}

#include "moc_price_track_edit_page.cpp"
