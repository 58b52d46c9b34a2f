#include "ui/util/icon_provider.h"
#include "pages/base/goods/goods_share_page.h"

#include "nav/form_routes.h"
#include "ui/util/number_field_width.h"
#include "util/num_util.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/image/load_image.h"
#include "widgets/tovana/logo_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString kPhotoStyle = QStringLiteral("?imageMogr2/crop/640x640/gravity/center");

ExIconButton *shareButton(ExIconButtonParams p, const QString &text, const char *name, std::optional<QString> tooltip) {
    p.text = text;
    p.tooltip = std::move(tooltip);
    p.padding = EdgeInsets::all(8);
    auto *b = new ExIconButton(p);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

ExIconButton *button(const QString &text, const char *name, std::function<void()> onPressed,
                     std::optional<QString> tooltip = std::nullopt) {
    ExIconButtonParams p;
    p.onPressed = std::move(onPressed);
    return shareButton(std::move(p), text, name, std::move(tooltip));
}

// A press that runs a task: the button stays disabled until it ends.
ExIconButton *taskButton(const QString &text, const char *name, std::function<QCoro::Task<void>()> onPressed,
                         std::optional<QString> tooltip = std::nullopt) {
    ExIconButtonParams p;
    p.onPressedTask = std::move(onPressed);
    return shareButton(std::move(p), text, name, std::move(tooltip));
}

// The share price, after the default price struck through when that is higher.
QString priceText(const GoodsListPriceData &row) {
    const QString price = roundToPrice(row.price.value_or(0));
    if (row.defPrice.value_or(0) > row.price.value_or(0))
        return QStringLiteral("<s>%1</s> <b>%2</b>").arg(roundToPrice(*row.defPrice), price);
    return QStringLiteral("<b>%1</b>").arg(price);
}

// The multi-spec price dialog: one field per spec and "重置" to the level's prices.
class SpecPriceDialog : public QWidget {
public:
    SpecPriceDialog(const GoodsListPriceData &row, std::function<void(QList<double>)> onConfirm) {
        auto *lay = new QVBoxLayout(this);
        auto *reset = new QPushButton(tt(QStringLiteral("重置")));
        reset->setObjectName(QStringLiteral("specReset"));
        lay->addWidget(reset, 0, Qt::AlignRight);
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto *box = new QWidget;
        auto *form = new QFormLayout(box);
        const int places = firmFormat().decimalPrice.value_or(2);
        const auto specs = row.priceList.value_or(QList<GoodsListPriceDataPriceList>());
        for (const GoodsListPriceDataPriceList &spec : specs) {
            auto *field = new QLineEdit(TypedNumber::editText(spec.price.value_or(0), places));
            field->setValidator(new NumberFieldValidator(field, places, false, 10));
            m_fields << field;
            auto *specName = new QLabel(spec.specName.value_or(QString()));
            specName->setTextFormat(Qt::PlainText); // the service's text
            form->addRow(specName, field);
        }
        scroll->setWidget(box);
        if (const QWidget *host = DialogRoute::defaultHost())
            scroll->setMaximumHeight(host->height() / 2);
        lay->addWidget(scroll);
        connect(reset, &QPushButton::clicked, this, [this, specs, places] {
            for (qsizetype i = 0; i < m_fields.size() && i < specs.size(); ++i)
                m_fields[i]->setText(specs[i].levelPrice ? TypedNumber::editText(*specs[i].levelPrice, places) : QString());
        });
        SaveAndCancelParams sp;
        sp.onCancel = [this] { closeDialog(this); };
        sp.onSave = [this, onConfirm] {
            QList<double> prices;
            for (QLineEdit *f : m_fields) {
                const std::optional<double> price = TypedNumber::read(f->text(), false);
                if (!price) {
                    Toast::show(tt(QStringLiteral("请输入正确的数值")));
                    f->setFocus();
                    return;
                }
                prices << *price;
            }
            onConfirm(prices);
            closeDialog(this, true);
        };
        lay->addWidget(new SaveAndCancel(sp));
    }

private:
    QList<QLineEdit *> m_fields;
};

// The code choice: the web shop's QR code and the mini-program code, each on or off.
class CodeChoiceDialog : public QWidget {
public:
    CodeChoiceDialog(bool inter, bool wechat, std::function<void(bool, bool)> onSave) {
        auto *lay = new QVBoxLayout(this);
        auto *web = new QCheckBox(tt(QStringLiteral("网页商城")) + QLatin1Char('\n') + tt(QStringLiteral("支持手机、电脑，各类社交平台")));
        web->setObjectName(QStringLiteral("codeWebMall"));
        web->setChecked(inter);
        auto *mini = new QCheckBox(tt(QStringLiteral("微信小程序")) + QLatin1Char('\n') + tt(QStringLiteral("仅支持微信小程序使用")));
        mini->setObjectName(QStringLiteral("codeMiniProg"));
        mini->setChecked(wechat);
        lay->addWidget(web);
        lay->addWidget(mini);
        SaveAndCancelParams sp;
        sp.onCancel = [this] { closeDialog(this); };
        sp.onSave = [this, web, mini, onSave] {
            onSave(web->isChecked(), mini->isChecked());
            closeDialog(this, true);
        };
        lay->addWidget(new SaveAndCancel(sp));
    }
};
} // namespace

GoodsSharePage::GoodsSharePage(GoodsShareParams params, QWidget *parent)
    : QWidget(parent), m_state(new GoodsShareState(std::move(params), this)) {
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    ExIconButtonParams cp;
    cp.icon = IconCode::close;
    cp.onPressed = [] { Routes::inst().back(); };
    auto *close = new ExIconButton(cp);
    close->setObjectName(QStringLiteral("shareClose"));
    bar->addWidget(close);
    auto *title = new QLabel(tt(QStringLiteral("货品分享")));
    title->setAlignment(Qt::AlignCenter);
    bar->addWidget(title, 1);
    m_save = taskButton(tt(QStringLiteral("保存")), "shareSave", [this] { return save(); });
    bar->addWidget(m_save);
    lay->addLayout(bar);

    auto *tools = new QHBoxLayout;
    tools->addWidget(button(tt(QStringLiteral("二维码")), "shareCodes", [this] { chooseCodes(); }));
    tools->addWidget(button(tt(QStringLiteral("提示语")), "shareTips", [this] { editTips(); }));
    m_levels = new QComboBox;
    m_levels->setObjectName(QStringLiteral("shareLevels"));
    for (const PriceLevelData &l : m_state->levelList)
        m_levels->addItem(l.name.value_or(QString()));
    connect(m_levels, &QComboBox::activated, this, [this](int index) { m_state->chooseLevel(index); });
    tools->addStretch();
    tools->addWidget(m_levels);
    lay->addLayout(tools);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    m_poster = new QWidget;
    m_poster->setObjectName(QStringLiteral("sharePoster"));
    m_poster->setAutoFillBackground(true);
    m_posterLayout = new QVBoxLayout(m_poster);
    scroll->setWidget(m_poster);
    lay->addWidget(scroll, 1);

    auto *bottom = new QHBoxLayout;
    const auto share = [this](GoodsShareState::ShareKind kind) { return [this, kind] { return shareTo(kind); }; };
    m_shareButtons << taskButton(tt(QStringLiteral("下载海报")), "shareImage", share(GoodsShareState::ShareKind::image),
                             tt(QStringLiteral("将选择商品图片拼接成一张大图，并底部添加进入商城的二维码")))
                   << taskButton(tt(QStringLiteral("网页商城")), "shareWebMall", share(GoodsShareState::ShareKind::webMall),
                             tt(QStringLiteral("将选择商品分享到其他社交软件，对方点击链接打开商城商品")))
                   << taskButton(tt(QStringLiteral("微信小程序")), "shareMiniProg", share(GoodsShareState::ShareKind::miniProg),
                             tt(QStringLiteral("将选择的商品分享到对方微信，对方以小程序方式打开商城")));
    for (ExIconButton *b : m_shareButtons)
        bottom->addWidget(b, 1);
    lay->addLayout(bottom);

    connect(m_state, &GoodsShareState::changed, this, &GoodsSharePage::redraw);
    redraw();
    m_state->loadData();
}

QList<QWidget *> GoodsSharePage::posterRows() const {
    QList<QWidget *> out;
    for (QWidget *w : m_poster->findChildren<QWidget *>(QStringLiteral("posterRow"), Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            out << w;
    return out;
}

void GoodsSharePage::redraw() {
    while (QLayoutItem *item = m_posterLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_webCode = nullptr;
    if (!m_state->tipsText.isEmpty()) {
        // The tips may take several lines; each stays a line of its own on the poster.
        QString html = m_state->tipsText.toHtmlEscaped();
        html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        auto *tips = new QLabel(QStringLiteral("<b>%1</b>").arg(html));
        tips->setObjectName(QStringLiteral("posterTips"));
        tips->setWordWrap(true);
        m_posterLayout->addWidget(tips);
    }
    const QList<GoodsListPriceData> rows = m_state->posterRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const GoodsListPriceData &row = rows[i];
        auto *card = new QWidget(m_poster);
        card->setObjectName(QStringLiteral("posterRow"));
        auto *v = new QVBoxLayout(card);
        LoadImageParams ip;
        ip.path = row.photo.value_or(QString());
        ip.cosStyle = kPhotoStyle;
        ip.showEmpty = true;
        ip.height = 240;
        auto *picture = new LoadImage(ip);
        picture->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(picture, &QWidget::customContextMenuRequested, this,
                [this, i, picture](const QPoint &p) { showRowMenu(i, picture->mapToGlobal(p)); });
        v->addWidget(picture);
        auto *name = new QLabel(row.name.value_or(QString()));
        name->setTextFormat(Qt::PlainText); // a goods name is the service's text
        name->setObjectName(QStringLiteral("posterGoodsName"));
        v->addWidget(name);
        auto *price = new QPushButton;
        price->setObjectName(QStringLiteral("posterPrice"));
        price->setFlat(true);
        auto *priceLabel = new QLabel(priceText(row), price);
        priceLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        price->setMinimumHeight(priceLabel->sizeHint().height() + 6);
        connect(price, &QPushButton::clicked, this, [this, i] { editPrice(i); });
        v->addWidget(price);
        m_posterLayout->addWidget(card);
    }
    if (m_state->shareToInter || m_state->shareToWechat) {
        auto *codes = new QWidget;
        auto *h = new QHBoxLayout(codes);
        if (m_state->shareToInter && !m_state->webMallCode.isNull()) {
            m_webCode = new QLabel;
            m_webCode->setObjectName(QStringLiteral("posterWebCode"));
            m_webCode->setPixmap(QPixmap::fromImage(m_state->webMallCode).scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            h->addWidget(m_webCode);
        }
        if (m_state->shareToWechat && m_state->codeBytes) {
            auto *mini = new QLabel;
            mini->setObjectName(QStringLiteral("posterMiniCode"));
            mini->setFixedSize(100, 100);
            QPixmap pm;
            pm.loadFromData(*m_state->codeBytes);
            mini->setPixmap(pm.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            auto *logo = new LogoButton(45, 45, false, mini);
            logo->setGeometry(27, 27, 45, 45);
            h->addWidget(mini);
        }
        m_posterLayout->addWidget(codes);
        auto *caption = new QLabel(tt(QStringLiteral("长按识图扫码查看详情")));
        caption->setAlignment(Qt::AlignCenter);
        m_posterLayout->addWidget(caption);
    }
    m_posterLayout->addStretch();
    if (m_levels && m_levels->currentIndex() != m_state->levelIndex)
        m_levels->setCurrentIndex(int(m_state->levelIndex));
}

QCoro::Task<void> GoodsSharePage::save() {
    const ScreenWork::Ticket self = m_work.alive();
    // One save or share at a time, and none before the chosen level's rows are in.
    ScreenWork::Busy busy = m_work.once(slot::share);
    if (!busy || m_state->levelLoading())
        co_return;
    if (!(co_await self(m_state->saveSharePrice())).yes())
        co_return;
    Toast::show(tt(QStringLiteral("分享已成功保存到分享管理中")));
    if (m_state->openedFromHistory())
        Routes::inst().back(true);
}

QCoro::Task<void> GoodsSharePage::editPrice(qsizetype row) {
    const ScreenWork::Ticket self = m_work.alive();
    if (row < 0 || row >= m_state->rows.size())
        co_return;
    const GoodsListPriceData goods = m_state->rows[row];
    const QString title = tt(QStringLiteral("请输入新的")) + QLatin1Char(' ') +
                          m_state->currentLevel().value_or(PriceLevelData{}).name.value_or(QString());
    if (goods.priceList.value_or(QList<GoodsListPriceDataPriceList>()).size() <= 1) {
        InputRequest ask;
        ask.title = title;
        ask.initial = TypedNumber::ungrouped(roundToPrice(goods.price.value_or(0)));
        ask.decimalPlaces = firmFormat().decimalPrice.value_or(2);
        ask.maxLength = 10;
        ask.accept = [](const QString &t) { return TypedNumber::readable(t, false); };
        const auto text = co_await self(DialogHooks::showInput(ask));
        if (text)
            m_state->setRowPrice(row, TypedNumber::read(*text, false).value_or(0.0)); // accepted: readable
        co_return;
    }
    ScaffoldDialogOptions options;
    options.title = title;
    options.width = 360;
    // Named, not temporaries of the co_await (the compiler destroys such captures twice).
    const auto setPrices = [self, this, row](QList<double> prices) {
        if (self)
            this->m_state->setSpecPrices(row, prices);
    };
    co_await showScaffoldDialog(new SpecPriceDialog(goods, setPrices), options);
}

QCoro::Task<void> GoodsSharePage::editTips() {
    const ScreenWork::Ticket self = m_work.alive();
    auto *heading = new QLabel(tt(QStringLiteral("请输入分享提示语")));
    heading->setTextFormat(Qt::PlainText);
    InputDialogOptions ask;
    ask.iniValue = m_state->tipsText;
    ask.maxLength = 200;
    ask.maxLines = 3;
    ask.textAlign = Qt::AlignLeft;
    const auto text = co_await self(showInputDialog(heading, ask));
    // A cancel keeps the tips; a confirmed empty text clears them.
    if (!text)
        co_return;
    m_state->tipsText = *text;
    redraw();
}

QCoro::Task<void> GoodsSharePage::chooseCodes() {
    const ScreenWork::Ticket self = m_work.alive();
    ScaffoldDialogOptions options;
    options.title = tt(QStringLiteral("请选择货品分享海报生成的二维码"));
    options.width = 300;
    const auto choose = [self, this](bool inter, bool wechat) {
        if (!self)
            return;
        this->m_state->shareToInter = inter;
        this->m_state->shareToWechat = wechat;
    };
    const ScreenWork::Answer<QVariant> saved =
        co_await self(showScaffoldDialog(new CodeChoiceDialog(m_state->shareToInter, m_state->shareToWechat, choose), options));
    if (!saved.held() || saved.answer().toBool() != true)
        co_return;
    co_await m_state->buildQrCode();
}

void GoodsSharePage::showRowMenu(qsizetype row, const QPoint &globalPos) {
    if (row < 0 || row >= m_state->rows.size())
        return;
    QMenu menu(this);
    // A popup shows no title: the heading is its first, disabled line.
    QAction *heading = menu.addAction(tt(QStringLiteral("你选择了")) + QStringLiteral("：") +
                                      m_state->rows[row].name.value_or(QString()) + QStringLiteral("..."));
    heading->setEnabled(false);
    QAction *top = menu.addAction(tt(QStringLiteral("置顶")));
    QAction *end = menu.addAction(tt(QStringLiteral("置尾")));
    QAction *remove = menu.addAction(tt(QStringLiteral("删除")));
    QAction *chosen = menu.exec(globalPos);
    if (chosen == top)
        m_state->moveToTop(row);
    else if (chosen == end)
        m_state->moveToEnd(row);
    else if (chosen == remove)
        m_state->removeRow(row);
}

QCoro::Task<void> GoodsSharePage::shareTo(GoodsShareState::ShareKind kind) {
    const ScreenWork::Ticket self = m_work.alive();
    ScreenWork::Busy busy = m_work.once(slot::share);
    if (!busy || m_state->levelLoading())
        co_return;
    switch (kind) {
    case GoodsShareState::ShareKind::webMall:
        co_await m_state->shareWebMall();
        break;
    case GoodsShareState::ShareKind::miniProg:
        co_await m_state->shareMiniProgram();
        break;
    case GoodsShareState::ShareKind::image: {
        // Named: the picture is taken while the share waits, so the lambda outlives the call.
        const auto picture = [self, this]() -> QCoro::Task<QByteArray> {
            if (!self)
                co_return QByteArray();
            co_return co_await ImageUtils::captureImageBytes(this->m_poster);
        };
        co_await m_state->shareImage(picture);
        break;
    }
    }
}

QCoro::Task<void> showGoodsSharePage(GoodsShareParams params) {
    ToOptions options;
    options.width = 480;
    options.maxWindow = false;
    co_await Routes::inst().to(new GoodsSharePage(std::move(params)), options);
}

#include "moc_goods_share_page.cpp"
