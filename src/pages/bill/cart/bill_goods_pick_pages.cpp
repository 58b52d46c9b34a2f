#include "pages/bill/cart/bill_goods_pick_pages.h"

#include "entity/base/goods_list_entity.h"
#include "entity/bill/bill_type.h"
#include "pages/base/goods/goods_edit_page.h"
#include "entity/report/acnt_total_entity.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_model.h"
#include "model/bill/cart_sheet_model.h"
#include "model/config/firm.h"
#include "pages/bill/cart/bill_goods_pick_widgets.h"
#include "pages/bill/info/bill_info_tap.h"
#include "platform/barcode_scanner_service.h"
#include "platform/platform_services.h"
#include "ui/util/select_on_focus.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace billpickpages {

QPushButton *button(QWidget *owner, const QString &text, const QString &name, std::function<void()> onClick)
{
    auto *b = new QPushButton(text, owner);
    b->setObjectName(name);
    QObject::connect(b, &QPushButton::clicked, owner, [onClick] { onClick(); });
    return b;
}

// A goods photo cropped square, that many pixels wide.
GoodsImageWidget *goodsPhoto(const QString &photo, int size)
{
    GoodsImageParams img;
    img.photo = photo;
    img.size = size;
    img.styleSuffix = CosStyle::crop200;
    return new GoodsImageWidget(img);
}

// "批号" and "生产日" of an imported line, each when it is set.
void batchLines(QVBoxLayout *into, const BillImportDataRowDetail &detail, const QString &prefix)
{
    if (!detail.batchCode.isEmpty())
        into->addWidget(plainLabel(tt("批号") + QStringLiteral("：") + detail.batchCode, textStyle(12), prefix + QStringLiteral("Batch")));
    if (!detail.prodDate.isEmpty())
        into->addWidget(plainLabel(tt("生产日") + QStringLiteral("：") + timeStrToDate(detail.prodDate), textStyle(12),
                                   prefix + QStringLiteral("ProdDate")));
}

// A text whose "┋" spans take the highlight colour.
SuperRichText *highlighted(const QString &text, int size, const QString &name)
{
    auto *label = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(size, WidgetTheme::highlight()))}, text,
                                    SuperRichTextParams{.style = textStyle(size)});
    label->setObjectName(name);
    return label;
}

QString footerOf(double qty, double total, bool masked)
{
    return billpickui::footerQty(qty) + billpickui::footerTotal(total, masked);
}

} // namespace billpickpages

// ---- combos ---------------------------------------------------------------------------

BillSelectComboPage::BillSelectComboPage(bool expand, BM *bill, QWidget *parent) : QWidget(parent), m_model(bill, expand)
{
    setObjectName(QStringLiteral("BillSelectComboPage"));
    auto *col = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout();
    bar->addWidget(plainLabel(Firm::billTypeName(bill->typeId), textStyle(16, {}, true), QStringLiteral("pageTitle")));
    bar->addStretch();
    bar->addWidget(billpickpages::button(this, tt("查找"), QStringLiteral("comboSearch"), [this] { searchDialog(); }));
    bar->addWidget(billpickpages::button(this, tt("新增套件"), QStringLiteral("comboAdd"), [this] {
        [](BillSelectComboPage *self, ScreenWork::Ticket guard) -> QCoro::Task<void> {
            const ScreenWork::Answer<QVariant> saved =
                co_await guard(Routes::inst().to(FormRouteList::buildForm(route::ComboGoodsInfoPage)));
            if (!saved.held() || !saved.answer().isValid() || saved.answer().isNull())
                co_return;
            if (co_await guard(self->m_model.reload()))
                self->refresh();
        }(this, work().alive());
    }));
    col->addLayout(bar);
    auto *scroll = new QScrollArea(this);
    m_list = billpickui::endlessList(
        scroll, [this] { return !m_model.loading && !m_model.noMore; },
        [this] { billpickui::thenIfAlive(m_model.loadMore(), work().alive(), [this] { refresh(); }); });
    col->addWidget(scroll, 1);
    auto *footer = new QHBoxLayout();
    m_footer = billpickui::markedText(QString(), QStringLiteral("comboFooter"), 13);
    footer->addWidget(m_footer, 1);
    footer->addWidget(billpickpages::button(this, tt("保存"), QStringLiteral("saveButton"), [this] { save(); }));
    col->addLayout(footer);
    refresh();
}

void BillSelectComboPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_started) {
        m_started = true;
        start();
    }
}

QCoro::Task<void> BillSelectComboPage::start()
{
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_model.reload()))
        refresh();
}

QCoro::Task<void> BillSelectComboPage::searchDialog()
{
    if (!DialogHooks::showInput)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    InputRequest r;
    r.title = tt("请输入套件编号或名称") + QStringLiteral("\n") + tt("不输入，勾选后，则显示所有套件");
    r.initial = m_model.search;
    r.maxLength = 20;
    r.centredTitle = true;
    const std::optional<QString> word = co_await self(DialogHooks::showInput(r));
    if (!word)
        co_return;
    if (co_await self(m_model.setSearch(*word)))
        refresh();
}

QCoro::Task<void> BillSelectComboPage::save()
{
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> saved = co_await self(m_model.save());
    if (saved.yes())
        Routes::inst().back(QVariant(true));
}

void BillSelectComboPage::refresh()
{
    billpickui::clearLayout(m_list);
    if (m_model.rows.isEmpty() && !m_model.loading)
        m_list->addWidget(plainLabel(tt("没有数据"), textStyle(13, WidgetTheme::grey()), QStringLiteral("emptyText")));
    for (int i = 0; i < m_model.rows.size(); ++i) {
        const GoodsComboData row = m_model.rows.at(i);
        auto *w = new QWidget();
        w->setObjectName(QStringLiteral("comboRow_%1").arg(i));
        auto *lay = new QHBoxLayout(w);
        if (!row.photo.isEmpty()) {
            lay->addWidget(billpickpages::goodsPhoto(row.photo, 60));
        }
        auto *texts = new QVBoxLayout();
        QLabel *title = plainLabel(row.code + row.name, textStyle(14, {}, true), QStringLiteral("rowTitle"));
        title->setWordWrap(true);
        texts->addWidget(title);
        QLabel *names = plainLabel(row.comboNames, textStyle(12, QColor::fromRgba(0xFFE91E63)), QStringLiteral("rowNames"));
        names->setWordWrap(true);
        texts->addWidget(names);
        texts->addWidget(plainLabel(ttArgs(QStringLiteral("共 %s 款，合计数量：%s"),
                                           {QString::number(row.comboCount), roundToQty(row.qty, {.def = QStringLiteral("0")})}),
                                    textStyle(12, WidgetTheme::grey()), QStringLiteral("rowCount")));
        lay->addLayout(texts, 1);
        QtyEditorParams q;
        q.qty = m_model.inputQty(row.id.value_or(0));
        q.emptyText = tt("输入");
        q.onPlus = [this, row] {
            m_model.addInputQty(row, 1);
            refresh();
        };
        q.onMinus = [this, row] {
            m_model.addInputQty(row, -1);
            refresh();
        };
        q.onInput = [this, row](const QString &t) {
            const std::optional<double> qty = TypedNumber::read(t, false);
            if (!qty)
                return;
            m_model.setInputQty(row, *qty);
            refresh();
        };
        auto *editor = new QtyEditor(q);
        editor->setObjectName(QStringLiteral("rowQty"));
        lay->addWidget(editor);
        m_list->addWidget(w);
    }
    auto cell = [](const QString &label, double figure) {
        return QStringLiteral("　") + tt(label) + QStringLiteral("：┋") + roundToQty(figure, {.def = QStringLiteral("0")}) +
               QStringLiteral("┋");
    };
    const QString text = cell(QStringLiteral("套件款数"), m_model.comboCount()) +
                         cell(QStringLiteral("货品款数"), m_model.goodsCount()) +
                         cell(QStringLiteral("货品数量"), m_model.goodsQty());
    m_footer->setText(text.split(QStringLiteral("┋")).join(QString()));
}

// ---- scanner --------------------------------------------------------------------------

BarcodeScannerWidget::BarcodeScannerWidget(BarcodeScannerService *scanner, QWidget *parent)
    : QWidget(parent), m_scanner(scanner && scanner->available() ? scanner : nullptr),
      m_wasRunning(m_scanner && m_scanner->running()), m_wasPaused(m_scanner && m_scanner->paused())
{
    setObjectName(QStringLiteral("BarcodeScannerWidget"));
    setFixedHeight(260);
    auto *lay = new QVBoxLayout(this);
    setStyleSheet(QStringLiteral("#BarcodeScannerWidget { background: #202020; border-radius: 10px; }"));
    if (!m_scanner) {
        // No camera here: the field above takes a scanner gun's or typed codes.
        QLabel *text = plainLabel(tt("未检测到摄像头，请用扫码枪扫码或输入条码"), textStyle(14, Qt::white),
                                  QStringLiteral("scannerNoCamera"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        lay->addWidget(text);
        return;
    }
    m_view = plainLabel(QString(), textStyle(14, Qt::white), QStringLiteral("scannerView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setWordWrap(true);
    lay->addWidget(m_view);
    connect(m_scanner, &BarcodeScannerService::previewFrame, this, [this](const QImage &frame) {
        m_view->setPixmap(QPixmap::fromImage(frame.scaled(m_view->size(), Qt::KeepAspectRatio)));
    });
    connect(m_scanner, &BarcodeScannerService::cameraError, this, [this](const QString &message) {
        m_view->setPixmap(QPixmap());
        m_view->setText(message);
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &BarcodeScannerWidget::appStateChanged);
}

BarcodeScannerWidget::~BarcodeScannerWidget()
{
    if (!m_scanner)
        return;
    if (!m_wasRunning)
        m_scanner->stop();
    else if (m_wasPaused)
        m_scanner->pause();
    else
        m_scanner->resume();
}

void BarcodeScannerWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The view is there: the camera starts (again after a stop; a running one goes on).
    if (m_scanner)
        m_scanner->start();
}

void BarcodeScannerWidget::appStateChanged(Qt::ApplicationState state)
{
    if (!m_scanner)
        return;
    if (state == Qt::ApplicationActive)
        m_scanner->start();
    else if (state == Qt::ApplicationSuspended)
        m_scanner->stop();
}

CameraCodePage::CameraCodePage(BarcodeScannerService *scanner, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CameraCodePage"));
    setMinimumWidth(420);
    auto *col = new QVBoxLayout(this);
    col->addWidget(new BarcodeScannerWidget(scanner, this));
    auto *bar = new QHBoxLayout();
    bar->addStretch();
    bar->addWidget(billpickpages::button(this, tt("放弃"), QStringLiteral("scanCancel"), [this] {
        if (DialogRoute *route = DialogRoute::of(this))
            route->pop();
    }));
    col->addLayout(bar);
    if (scanner)
        connect(scanner, &BarcodeScannerService::codeRead, this, [this](const QString &code) {
            // Only the first code closes the view; what comes after finds it closed.
            if (DialogRoute *route = DialogRoute::of(this))
                route->pop(code);
        });
}

QCoro::Task<QString> scanOneCode()
{
    BarcodeScannerService *scanner = platform<BarcodeScannerService>();
    if (!scanner || !scanner->available())
        co_return QString();
    // Started before the await: g++ 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<QVariant> shown = showScaffoldDialog(new CameraCodePage(scanner), ScaffoldDialogOptions{.title = tt("扫码")});
    const QVariant code = co_await std::move(shown);
    co_return code.toString();
}

BillScannerPage::BillScannerPage(BM *bill, bool expand, QWidget *parent)
    : QWidget(parent), m_scanner(platform<BarcodeScannerService>()), m_model(bill, expand, m_scanner.data())
{
    setObjectName(QStringLiteral("BillScannerPage"));
    const bool camera = m_scanner && m_scanner->available();
    auto *col = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout();
    bar->addStretch();
    bar->addWidget(plainLabel(tt("扫码录入"), textStyle(16, {}, true), QStringLiteral("pageTitle")));
    bar->addStretch();
    // Starts the camera again after it was stopped.
    QPushButton *restart = billpickpages::button(this, tt("重新扫描"), QStringLiteral("scannerRestart"), [this] {
        if (m_scanner)
            m_scanner->start();
    });
    restart->setEnabled(camera);
    bar->addWidget(restart);
    col->addLayout(bar);
    // A scanner gun types its code and Enter; a code typed by hand goes the same way.
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("scannerField"));
    m_field->setPlaceholderText(tt("扫码枪扫码或输入条码，回车添加"));
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        const QString code = m_field->text().trimmed();
        m_field->clear();
        if (!code.isEmpty())
            onScanResult(code, false);
    });
    col->addWidget(m_field);
    col->addWidget(new BarcodeScannerWidget(m_scanner.data(), this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget();
    m_list = new QVBoxLayout(content);
    m_list->setAlignment(Qt::AlignTop);
    scroll->setWidget(content);
    col->addWidget(scroll, 1);
    auto *footer = new QHBoxLayout();
    m_footer = plainLabel(QString(), textStyle(13), QStringLiteral("scannerFooter"));
    footer->addWidget(m_footer, 1);
    footer->addWidget(billpickpages::button(this, tt("保存"), QStringLiteral("saveButton"), [this] { save(); }));
    col->addLayout(footer);
    if (camera)
        connect(m_scanner, &BarcodeScannerService::codeRead, this, [this](const QString &code) {
            // A view over the page (a sheet, a serial box's own camera view) keeps the codes it reads.
            if (uncovered())
                onScanResult(code);
        });
    connect(m_model.cart.get(), &CartModel::changed, this, [this] { refresh(); });
    refresh();
}

BillScannerPage::~BillScannerPage()
{
    m_model.shown = false;
    if (m_scanner)
        m_scanner->stop();
}

void BillScannerPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    focusField();
}

bool BillScannerPage::uncovered() const
{
    const QList<DialogRoute *> routes = DialogRoute::stack();
    const qsizetype own = routes.indexOf(DialogRoute::of(this));
    for (qsizetype i = own + 1; i < routes.size(); ++i)
        if (!routes.at(i)->isClosed())
            return false;
    return true;
}

void BillScannerPage::focusField()
{
    // Only while nothing lies over the page: a dialog keeps its own keys.
    if (uncovered())
        m_field->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> BillScannerPage::onScanResult(QString code, bool fromCamera)
{
    const ScreenWork::Ticket self = work().alive();
    if (!co_await self(m_model.onScanResult(std::move(code), fromCamera)))
        co_return;
    refresh();
    focusField();
}

QCoro::Task<void> BillScannerPage::save()
{
    const ScreenWork::Ticket self = work().alive();
    m_model.shown = false;
    if (co_await self(m_model.save()))
        Routes::inst().back(QVariant(true));
}

void BillScannerPage::refresh()
{
    const BillType type = m_model.bill->typeId;
    billpickui::clearLayout(m_list);
    const auto lines = m_model.lines();
    int index = 0;
    for (const QPointer<CartGoods> &line : lines) {
        if (!line)
            continue;
        CartGoods *l = line.data();
        QWidget *card = billpickui::newPickRow([this, line] {
            if (line)
                m_model.choose(line.data());
        });
        card->setObjectName(QStringLiteral("scanRow_%1").arg(index++));
        auto *lay = new QHBoxLayout(card);
        if (!l->photo.isEmpty()) {
            lay->addWidget(billpickpages::goodsPhoto(l->photo, 55));
        }
        auto *texts = new QVBoxLayout();
        auto *titleLine = new QHBoxLayout();
        if (QWidget *label = goodsTypeLabel(l->type))
            titleLine->addWidget(label);
        QLabel *title = plainLabel(billpickui::goodsTitle(l->code, l->name), textStyle(14, {}, true), QStringLiteral("rowTitle"));
        title->setWordWrap(true);
        titleLine->addWidget(title, 1);
        texts->addLayout(titleLine);
        texts->addWidget(plainLabel(l->price(), textStyle(13, WidgetTheme::primary()), QStringLiteral("rowPrice")));
        texts->addWidget(billpickui::markedText(billpickui::sideWarehouse(*m_model.bill, m_model.expand) + QStringLiteral("\n┋") +
                                                    roundToQty(l->stockQty, {.def = QStringLiteral("0")}) + l->unitName +
                                                    QStringLiteral("┋"),
                                                QStringLiteral("rowStock"), 12));
        lay->addLayout(texts, 1);
        QtyEditorParams q;
        q.qty = m_model.cart->getCartQty(l->id);
        q.specMode = l->needSelectSku(type, m_model.expand);
        if ((l->batchState || l->expState) && l->isMultiSpec())
            q.emptyText = tt("选批次");
        else if (!l->snState || type == BillType::CostAdjust)
            q.emptyText = tt("输入");
        else
            q.emptyText = tt("序列号");
        q.signed_ = type == BillType::OtherStockIn;
        q.onSpec = [this, line] {
            if (line)
                m_model.choose(line.data());
        };
        q.onPlus = [this, line] {
            if (line)
                m_model.plus(line.data(), 1);
        };
        q.onMinus = [this, line] {
            if (line)
                m_model.plus(line.data(), -1);
        };
        q.onInput = [this, line](const QString &t) {
            if (line)
                m_model.typeQty(line.data(), t);
            refresh();
        };
        auto *editor = new QtyEditor(q);
        editor->setObjectName(QStringLiteral("rowQty"));
        lay->addWidget(editor);
        m_list->addWidget(card);
    }
    m_footer->setText(billpickpages::footerOf(m_model.cart->sumQty, m_model.cart->cartTotal, CartSheet::maskPrice(type))
                          .remove(QStringLiteral("┋")));
}

// ---- goods search ---------------------------------------------------------------------

BillSearchGoodsPage::BillSearchGoodsPage(BM *bill, bool expand, QWidget *parent) : QWidget(parent), m_model(bill, expand)
{
    setObjectName(QStringLiteral("BillSearchGoodsPage"));
    auto *col = new QVBoxLayout(this);
    auto *top = new QHBoxLayout();
    top->addWidget(billpickpages::button(this, tt("返回"), QStringLiteral("backButton"), [this] { back(); }));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setClearButtonEnabled(true);
    m_field->setPlaceholderText(ttArgs(QStringLiteral("输入%s%s等找"), {tt("货号"), tt("品名")}));
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &t) { m_model.onTextChanged(t); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { m_model.submit(); });
    m_field->installEventFilter(this);
    top->addWidget(m_field, 1);
    top->addWidget(billpickpages::button(this, tt("新增"), QStringLiteral("addGoods"), [this] { addGoods(); }));
    col->addLayout(top);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget();
    m_body = new QVBoxLayout(content);
    m_body->setAlignment(Qt::AlignTop);
    scroll->setWidget(content);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, scroll](int v) {
        if (v >= scroll->verticalScrollBar()->maximum() && !m_model.loading && !m_model.noMore && !m_model.query.isEmpty())
            m_model.loadMore();
    });
    col->addWidget(scroll, 1);
    auto *footer = new QHBoxLayout();
    m_footer = plainLabel(QString(), textStyle(13), QStringLiteral("searchFooter"));
    footer->addWidget(m_footer, 1);
    footer->addWidget(billpickpages::button(this, tt("保存"), QStringLiteral("saveButton"), [this] { save(); }));
    col->addLayout(footer);
    m_model.onChanged = [this] { refresh(); };
    connect(m_model.cart.get(), &CartModel::changed, this, [this] { refresh(); });
    refresh();
}

BillSearchGoodsPage::~BillSearchGoodsPage()
{
    m_model.onChanged = nullptr;
    m_model.shown = false;
}

void BillSearchGoodsPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    m_field->setFocus(Qt::OtherFocusReason);
    if (!m_started) {
        m_started = true;
        start();
    }
}

bool BillSearchGoodsPage::eventFilter(QObject *watched, QEvent *event)
{
    // The field's text is chosen whole when it takes the focus: the next search replaces it.
    if (watched == m_field && event->type() == QEvent::FocusIn)
        selectAllNextTurn(m_field);
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<void> BillSearchGoodsPage::addGoods()
{
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> saved =
        co_await self(Routes::inst().to(FormRouteList::buildForm(route::GoodsEditPage)));
    if (!saved.held() || !saved.answer().canConvert<GoodsListData>())
        co_return;
    const qint64 goodsId = saved.answer().value<GoodsListData>().id.value_or(0);
    if (!goodsId)
        co_return;
    // The new goods is found on page 1 and goes into the cart through its sheet.
    if (!co_await self(m_model.reload()))
        co_return;
    co_await m_model.pickTile(goodsId);
}

QCoro::Task<void> BillSearchGoodsPage::clearRecent()
{
    if (m_model.recent.isEmpty() || !DialogHooks::showConfirm)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认清空此前搜索记录?"));
    const ScreenWork::Answer<bool> yes = co_await self(DialogHooks::showConfirm(ask));
    if (!yes.yes())
        co_return;
    SpUtil::clearRecentObject(QStringLiteral("SearchGoods"));
    m_model.recent.clear();
    refresh();
}

QCoro::Task<void> BillSearchGoodsPage::start()
{
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_model.initialData()))
        refresh();
}

QCoro::Task<void> BillSearchGoodsPage::back()
{
    const ScreenWork::Ticket self = work().alive();
    m_field->clearFocus();
    const ScreenWork::Answer<bool> leave = co_await self(m_model.back());
    if (leave.yes())
        Routes::inst().back();
}

QCoro::Task<void> BillSearchGoodsPage::tradeTileSheet(qint64 id, QString name)
{
    const ScreenWork::Ticket self = work().alive();
    ListSheetOptions o;
    o.borderRadius = BorderRadius{5, 5, 0, 0};
    o.titleWidget = plainLabel(tt("你选择了：") + name, textStyle(13, WidgetTheme::grey()), QStringLiteral("tileSheetTitle"));
    const QStringList actions = {tt("置顶"), tt("删除")};
    o.itemCount = int(actions.size());
    o.builder = [actions](QWidget *, int index) -> QWidget * {
        return plainLabel(actions.value(index), textStyle(14), QStringLiteral("tileAction"));
    };
    const std::optional<int> chosen =
        co_await self(showListSheet(SheetPosition::bottom, std::move(o), this));
    if (!chosen)
        co_return;
    if (*chosen == 0)
        m_model.pinTpGoods(id);
    else if (*chosen == 1)
        m_model.removeTpGoods(id);
}

QCoro::Task<void> BillSearchGoodsPage::save()
{
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_model.save()))
        Routes::inst().back(QVariant(true));
}

void BillSearchGoodsPage::refresh()
{
    const BillType type = m_model.bill->typeId;
    billpickui::clearLayout(m_body);
    auto tiles = [this](const QString &name, const QList<std::tuple<qint64, QString>> &items, bool trades) {
        auto *box = new QWidget();
        box->setObjectName(name);
        auto *grid = new QGridLayout(box);
        if (items.isEmpty())
            grid->addWidget(plainLabel(tt("无"), textStyle(12, WidgetTheme::grey())), 0, 0);
        for (int i = 0; i < items.size(); ++i) {
            const auto [id, text] = items.at(i);
            const double qty = m_model.cart->getCartQty(id);
            auto *tile = new billinfo::Tappable<QPushButton>(
                text + (qty != 0 ? QStringLiteral(" [") + roundToQty(qty) + QStringLiteral("]") : QString()));
            tile->setObjectName(QStringLiteral("tile_%1").arg(id));
            const ScreenWork::Ticket self = work().alive();
            const auto pick = [self, this, id = id] {
                if (self)
                    m_model.pickTile(id);
            };
            connect(tile, &QPushButton::clicked, this, pick); // the keyboard's press
            tile->onTap = pick;
            // A long press (or right click) offers "置顶" and "删除", as the hint says.
            if (trades)
                tile->onLongPress = [self, this, id = id, text = text] {
                    if (self)
                        this->tradeTileSheet(id, text);
                };
            grid->addWidget(tile, i / 3, i % 3);
        }
        return box;
    };
    if (m_model.fieldText.isEmpty() && m_model.rows.isEmpty()) {
        auto *recentHead = new QHBoxLayout();
        recentHead->addWidget(plainLabel(tt("最近搜索"), textStyle(14, {}, true)), 1);
        recentHead->addWidget(billpickpages::button(this, tt("清空"), QStringLiteral("recentClear"), [this] { clearRecent(); }));
        m_body->addLayout(recentHead);
        QList<std::tuple<qint64, QString>> recent;
        for (const auto &g : std::as_const(m_model.recent))
            recent.append({g.id.value_or(0), g.code + g.name + QStringLiteral("(") + g.unitName.value_or(QString()) + QStringLiteral(")")});
        m_body->addWidget(tiles(QStringLiteral("recentTiles"), recent, false));
        if (m_model.salesSide()) {
            auto *tpHead = new QHBoxLayout();
            tpHead->addWidget(plainLabel(tt("最近交易") + QStringLiteral("（") + m_model.bill->tp.name.value_or(QString()) + QStringLiteral("）"),
                                         textStyle(14, {}, true), QStringLiteral("tpTitle")), 1);
            QPushButton *sortButton = billpickpages::button(this, tt("排序"), QStringLiteral("tpSort"), [this] { m_model.sortTpByCode(); });
            sortButton->setToolTip(tt("按货号排，注意字符串排序规则：7>11，07<11"));
            // In the primary colour while the trades are sorted by code.
            if (m_model.sort.index == 1)
                sortButton->setStyleSheet(QStringLiteral("color:%1;").arg(WidgetTheme::primary().name()));
            tpHead->addWidget(sortButton);
            tpHead->addWidget(billpickpages::button(this, tt("还原"), QStringLiteral("tpRestore"), [this] { m_model.restoreTpDefaults(); }));
            m_body->addLayout(tpHead);
            m_body->addWidget(plainLabel(tt("货品长按可置顶或删除"), textStyle(11, WidgetTheme::grey())));
            QList<std::tuple<qint64, QString>> trades;
            for (const auto &g : std::as_const(m_model.tpRecent))
                trades.append({g.id.value_or(0), g.code + g.name + QStringLiteral("(") + g.unitName + QStringLiteral(")")});
            m_body->addWidget(tiles(QStringLiteral("tpTiles"), trades, true));
        }
    }
    for (int i = 0; i < m_model.rows.size(); ++i) {
        const BillGoodsData g = m_model.rows.at(i);
        const qint64 id = g.id.value_or(0);
        QWidget *row = billpickui::newPickRow([this, g] { m_model.pickRow(g); });
        row->setObjectName(QStringLiteral("resultRow_%1").arg(i));
        // Pinned on the server from the row's menu.
        row->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *pinTop = new QAction(tt("置顶"), row);
        pinTop->setObjectName(QStringLiteral("pinTop"));
        connect(pinTop, &QAction::triggered, this, [id, name = g.name] { BillSearchGoodsModel::pinOnServer(id, name); });
        row->addAction(pinTop);
        auto *lay = new QHBoxLayout(row);
        if (!g.photo.isEmpty()) {
            GoodsImageWidget *photo = billpickpages::goodsPhoto(g.photo, 45);
            photo->setObjectName(QStringLiteral("rowPhoto"));
            lay->addWidget(photo, 0, Qt::AlignTop);
        }
        auto *texts = new QVBoxLayout();
        QString title = g.code + g.name;
        if (!m_model.fieldText.isEmpty())
            title.replace(m_model.fieldText, QStringLiteral("┋") + m_model.fieldText + QStringLiteral("┋"));
        auto *titleLine = new QHBoxLayout();
        if (QWidget *label = goodsTypeLabel(g.type))
            titleLine->addWidget(label);
        titleLine->addWidget(billpickui::markedText(title, QStringLiteral("rowTitle"), 14), 1);
        texts->addLayout(titleLine);
        texts->addWidget(plainLabel(tt("单价") + QStringLiteral("：") + m_model.rowPrice(g), textStyle(12), QStringLiteral("rowPrice")));
        texts->addWidget(plainLabel(billpickui::sideWarehouse(*m_model.bill, m_model.expand) + QStringLiteral("：") +
                                        roundToQty(g.stockQty, {.def = QStringLiteral("0")}),
                                    textStyle(12, g.stockQty < 0 ? QColor(Qt::red) : QColor()), QStringLiteral("rowStock")));
        const double inBill = m_model.bill->getGoodsSumCartQty(id);
        if (inBill != 0)
            texts->addWidget(plainLabel(tt("本单已选") + QStringLiteral("：") + roundToQty(inBill) + g.unitName.value_or(QString()),
                                        textStyle(12, WidgetTheme::highlight()), QStringLiteral("rowInBill")));
        lay->addLayout(texts, 1);
        QtyEditorParams q;
        q.qty = m_model.cart->getCartQty(id);
        q.specMode = g.needSelectSku(type, m_model.expand);
        q.emptyText = tt("输入");
        q.onSpec = [this, g] { m_model.pickRow(g); };
        q.onPlus = [this, i] {
            if (i < m_model.rows.size())
                m_model.plus(m_model.rows[i], 1);
        };
        q.onMinus = [this, i] {
            if (i < m_model.rows.size())
                m_model.plus(m_model.rows[i], -1);
        };
        q.onInput = [this, g](const QString &t) {
            m_model.typeQty(g, t);
            refresh();
        };
        auto *editor = new QtyEditor(q);
        editor->setObjectName(QStringLiteral("rowQty"));
        lay->addWidget(editor);
        m_body->addWidget(row);
    }
    if (!m_model.fieldText.isEmpty())
        m_body->addWidget(plainLabel(m_model.rows.isEmpty()
                                         ? tt("没找到输入相关的货品")
                                         : ttArgs(QStringLiteral("找到相关共%s款货品"), {QString::number(m_model.rows.size())}),
                                     textStyle(12, WidgetTheme::grey()), QStringLiteral("resultCount")));
    const bool masked = CartSheet::maskPrice(type);
    m_footer->setText(tt("数量") + QStringLiteral("：") + roundToQty(m_model.cart->sumQty, {.def = QStringLiteral("0")}) +
                      QStringLiteral("  ") + tt("金额") + QStringLiteral("：") +
                      (masked ? QStringLiteral("***") : roundToTotal(m_model.cart->cartTotal, {.def = QStringLiteral("0")})));
}

// ---- bill import ----------------------------------------------------------------------

ImportBillPage::ImportBillPage(BM *bill, bool generate, QWidget *parent) : QWidget(parent), m_model(bill, generate)
{
    setObjectName(QStringLiteral("ImportBillPage"));
    auto *col = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout();
    const bool sales = m_model.sales;
    if (generate) {
        auto *titles = new QVBoxLayout();
        titles->addWidget(plainLabel(sales ? tt("生成销售单") : tt("生成进货单"), textStyle(16, {}, true), QStringLiteral("pageTitle")));
        QLabel *hint = plainLabel(tt("请先在下面点选到货数量，再生成"), textStyle(11, WidgetTheme::grey()));
        hint->setWordWrap(true);
        titles->addWidget(hint);
        bar->addLayout(titles);
    } else {
        const QStringList names = sales ? QStringList{tt("销售订单"), tt("销售单")} : QStringList{tt("进货订单"), tt("进货单")};
        for (int i = 0; i < 2; ++i) {
            QPushButton *tab = billpickpages::button(this, names.at(i), QStringLiteral("tab_%1").arg(i), [this, i] { selectTab(i); });
            tab->setCheckable(true);
            m_tabs << tab;
            bar->addWidget(tab);
        }
    }
    bar->addStretch();
    bar->addWidget(billpickpages::button(this, generate ? tt("生成") : tt("保存"), QStringLiteral("saveButton"), [this] { save(); }));
    col->addLayout(bar);
    auto *head = new QHBoxLayout();
    auto *partnerTexts = new QVBoxLayout();
    m_partnerName = plainLabel(QString(), textStyle(13, {}, true), QStringLiteral("partnerName"));
    m_partner = billpickpages::highlighted(QString(), 12, QStringLiteral("partnerTotals"));
    partnerTexts->addWidget(m_partnerName);
    partnerTexts->addWidget(m_partner);
    head->addLayout(partnerTexts, 1);
    // A new text searches once typing pauses, or at once on Enter; the same text again sends nothing.
    const auto searchFor = [this](const QString &text) {
        if (text == m_model.search)
            return;
        [](ImportBillPage *self, ScreenWork::Ticket guard, QString text) -> QCoro::Task<void> {
            self->refresh();
            if (co_await guard(self->m_model.setSearch(text)))
                self->refresh();
        }(this, work().alive(), text);
    };
    SearchEditorParams sp;
    sp.hint = tt("输入货品找");
    sp.width = 200;
    sp.onSearch = searchFor;
    auto *search = new SearchEditor(sp, this);
    search->setObjectName(QStringLiteral("importSearch"));
    QLineEdit *searchLine = search->editor()->lineEdit();
    connect(searchLine, &QLineEdit::returnPressed, this, [searchFor, searchLine] { searchFor(searchLine->text()); });
    head->addWidget(search);
    head->addWidget(billpickpages::button(this, tt("排序"), QStringLiteral("orderButton"), [this] {
        billpickui::thenIfAlive(m_model.flipOrder(), work().alive(), [this] { refresh(); });
    }));
    col->addLayout(head);
    m_scroll = new QScrollArea(this);
    m_list = billpickui::endlessList(
        m_scroll, [this] { return !m_model.loading && !m_model.noMore; },
        [this] { billpickui::thenIfAlive(m_model.loadBillData(false), work().alive(), [this] { refresh(); }); });
    col->addWidget(m_scroll, 1);
    refresh();
}

ImportBillPage::~ImportBillPage() = default;

void ImportBillPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_started) {
        m_started = true;
        start();
    }
}

QCoro::Task<void> ImportBillPage::start()
{
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_model.start()))
        refresh();
}

QCoro::Task<void> ImportBillPage::selectTab(int index)
{
    const ScreenWork::Ticket self = work().alive();
    if (QWidget *f = focusWidget())
        f->clearFocus();
    const bool changes = index != m_model.tab;
    auto task = m_model.selectTab(index);
    if (changes)
        refresh(); // the list is emptied at once
    if (co_await self(std::move(task)))
        refresh();
}

void ImportBillPage::save()
{
    if (QWidget *f = focusWidget())
        f->clearFocus();
    if (const auto list = m_model.save())
        Routes::inst().back(QVariant::fromValue(*list));
}

QWidget *ImportBillPage::buildCard(int index)
{
    BillImportData &bill = m_model.list[index];
    ImportRules::refreshSums(bill);
    const bool order = isOrderBill(m_model.typeId);
    auto *card = new QWidget();
    card->setObjectName(QStringLiteral("billCard_%1").arg(index));
    auto *col = new QVBoxLayout(card);
    auto *top = new QHBoxLayout();
    auto *texts = new QVBoxLayout();
    // The bill type's tile, then the code in the type's colour.
    auto *codeLine = new QHBoxLayout();
    if (bill.typeId)
        codeLine->addWidget(new BillTypeCard(*bill.typeId));
    codeLine->addWidget(plainLabel(bill.code, textStyle(14, RGB::typeColors(bill.typeId.value_or(BillType::Opening)), true),
                                   QStringLiteral("billCode")),
                        1);
    texts->addLayout(codeLine);
    texts->addWidget(plainLabel((order ? tt("交货日期") : tt("业务日期")) + QStringLiteral("：") + bill.date, textStyle(12)));
    texts->addWidget(plainLabel(tt("仓库") + QStringLiteral("：") + bill.whseName + QStringLiteral("     ") + tt("金额") +
                                    QStringLiteral("：") + roundToTotal(bill.cartTotal),
                                textStyle(12)));
    texts->addWidget(plainLabel(tt("已付款") + QStringLiteral("：") + roundToTotal(bill.cashMoney), textStyle(12, WidgetTheme::highlight())));
    if (order) {
        QString line = tt("订货") + QStringLiteral(" ") + roundToQty(bill.qty) + QStringLiteral(" - ┋") + tt("已到货") + QStringLiteral(" ") +
                       roundToQty(bill.arriveQty + bill.orderQty, {.def = QStringLiteral("0")}) + QStringLiteral("┋ = ") + tt("未到货") +
                       QStringLiteral("：") + roundToQty(bill.qty - bill.arriveQty - bill.orderQty, {.def = QStringLiteral("0")});
        if (ImportRules::checkMark(bill))
            line += QStringLiteral(" ✓");
        texts->addWidget(billpickpages::highlighted(line, 12, QStringLiteral("billArrive")));
    } else {
        texts->addWidget(billpickpages::highlighted(tt("本单数量") + QStringLiteral("：┋") + roundToQty(bill.qty) + QStringLiteral("┋"), 12,
                                                    QStringLiteral("billQty")));
    }
    top->addLayout(texts, 1);
    auto *right = new QVBoxLayout();
    QPushButton *toggle = billpickpages::button(card, bill.fillAll ? QStringLiteral("☑") : QStringLiteral("☐"),
                                                QStringLiteral("billToggle"), [this, index] {
                                                    if (QWidget *f = focusWidget())
                                                        f->clearFocus();
                                                    ImportRules::toggleBill(m_model.list[index]);
                                                    refresh();
                                                });
    toggle->setToolTip(tt("按未到货数量批量填充"));
    right->addWidget(toggle);
    right->addWidget(plainLabel(tt("合计") + QStringLiteral("：") + roundToQty(bill.orderQty, {.def = QStringLiteral("0")}),
                                textStyle(12), QStringLiteral("billChosen")));
    top->addLayout(right);
    col->addLayout(top);
    for (int r = 0; r < bill.row.size(); ++r) {
        BillImportDataRow &row = bill.row[r];
        auto *rowBox = new QWidget();
        rowBox->setObjectName(QStringLiteral("goodsRow_%1").arg(r));
        auto *rowCol = new QVBoxLayout(rowBox);
        auto *rowTop = new QHBoxLayout();
        if (!row.photo.isEmpty()) {
            GoodsImageWidget *photo = billpickpages::goodsPhoto(row.photo, 60);
            photo->setObjectName(QStringLiteral("rowPhoto"));
            rowTop->addWidget(photo, 0, Qt::AlignTop);
        }
        auto *rowTexts = new QVBoxLayout();
        QLabel *name = plainLabel(row.code + row.goodsName, textStyle(13, {}, true), QStringLiteral("rowTitle"));
        name->setWordWrap(true);
        rowTexts->addWidget(name);
        const bool single = row.detail.size() == 1;
        if (single)
            rowTexts->addWidget(plainLabel(tt("规格") + QStringLiteral("：") + row.detail.first().specName, textStyle(12),
                                           QStringLiteral("rowSpec")));
        rowTexts->addWidget(plainLabel(tt("单价") + QStringLiteral("：") + roundToPrice(row.price), textStyle(12)));
        if (single)
            billpickpages::batchLines(rowTexts, row.detail.first(), QStringLiteral("row"));
        if (order) {
            const double taken = row.arriveQty + row.orderQty;
            QString line = roundToQty(row.qty) + QStringLiteral(" - ┋") + roundToQty(taken, {.def = QStringLiteral("0")}) +
                           QStringLiteral("┋ = ") + roundToQty(row.qty - taken, {.def = QStringLiteral("0")}) +
                           QStringLiteral("  ") + row.unitName;
            if (row.qty == taken)
                line += QStringLiteral(" ✓");
            rowTexts->addWidget(billpickpages::highlighted(line, 12, QStringLiteral("rowArrive")));
        } else {
            rowTexts->addWidget(billpickpages::highlighted(tt("数量") + QStringLiteral("：┋") + roundToQty(row.qty) + QStringLiteral("┋"), 12,
                                                           QStringLiteral("rowQty")));
        }
        rowTop->addLayout(rowTexts, 1);
        auto editorFor = [this, index, r](int d) {
            const BillImportDataRowDetail &detail = m_model.list[index].row[r].detail[d];
            QtyEditorParams q;
            q.qty = detail.orderQty;
            q.emptyText = tt("数量");
            q.onPlus = [this, index, r, d] {
                m_model.list[index].row[r].detail[d].orderQty += 1;
                refresh();
            };
            q.onMinus = [this, index, r, d] {
                m_model.list[index].row[r].detail[d].orderQty -= 1;
                refresh();
            };
            q.onInput = [this, index, r, d](const QString &t) {
                const std::optional<double> qty = TypedNumber::read(t, false);
                if (!qty)
                    return;
                m_model.list[index].row[r].detail[d].orderQty = *qty;
                refresh();
            };
            auto *editor = new QtyEditor(q);
            editor->setObjectName(QStringLiteral("detailQty_%1").arg(d));
            return editor;
        };
        if (single) {
            rowTop->addWidget(editorFor(0));
        } else if (!row.detail.isEmpty()) {
            QPushButton *rowToggle = billpickpages::button(rowBox, row.fillAll ? QStringLiteral("☑") : QStringLiteral("☐"),
                                                           QStringLiteral("rowToggle"), [this, index, r] {
                                                               if (QWidget *f = focusWidget())
                                                                   f->clearFocus();
                                                               ImportRules::toggleRow(m_model.list[index].row[r]);
                                                               refresh();
                                                           });
            rowToggle->setToolTip(tt("按未到货数量批量填充"));
            auto *rowRight = new QVBoxLayout();
            rowRight->addWidget(rowToggle);
            rowRight->addWidget(plainLabel(tt("数量") + QStringLiteral("：") + roundToQty(row.orderQty, {.def = QStringLiteral("0")}),
                                           textStyle(12), QStringLiteral("rowChosen")));
            rowTop->addLayout(rowRight);
        }
        rowCol->addLayout(rowTop);
        if (!single) {
            for (int d = 0; d < row.detail.size(); ++d) {
                const BillImportDataRowDetail &detail = row.detail.at(d);
                auto *line = new QHBoxLayout();
                QStringList parts{detail.specName};
                if (!detail.colorName.isEmpty())
                    parts << detail.colorName;
                if (!detail.sizeName.isEmpty())
                    parts << detail.sizeName;
                auto *detailTexts = new QVBoxLayout();
                detailTexts->addWidget(plainLabel(parts.join(QStringLiteral("/")), textStyle(12)));
                if (order) {
                    const double taken = (detail.unitRate != 0 ? detail.arriveQty / detail.unitRate : 0) + detail.orderQty;
                    detailTexts->addWidget(billpickpages::highlighted(roundToQty(detail.qty) + QStringLiteral(" - ┋") +
                                                                          roundToQty(taken, {.def = QStringLiteral("0")}) +
                                                                          QStringLiteral("┋ = ") +
                                                                          roundToQty(detail.qty - taken, {.def = QStringLiteral("0")}),
                                                                      12, QStringLiteral("detailArrive_%1").arg(d)));
                } else {
                    detailTexts->addWidget(plainLabel(tt("数量") + QStringLiteral("：") + roundToQty(detail.qty) +
                                                          QStringLiteral("  ") + tt("单价") + QStringLiteral("：") +
                                                          roundToPrice(detail.price),
                                                      textStyle(12), QStringLiteral("detailQty_%1_text").arg(d)));
                }
                billpickpages::batchLines(detailTexts, detail, QStringLiteral("detail%1").arg(d));
                line->addLayout(detailTexts, 1);
                line->addWidget(editorFor(d));
                rowCol->addLayout(line);
            }
        }
        col->addWidget(rowBox);
    }
    return card;
}

void ImportBillPage::refresh()
{
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setChecked(i == m_model.tab);
    const qint64 count = m_model.total ? m_model.total->billCount : 0;
    const double amount = m_model.total ? m_model.total->billTotal : 0;
    m_partnerName->setText(m_model.bill->tp.name.value_or(QString()));
    m_partner->setMarkedText(tt("历史交易") + QStringLiteral("┋") + QString::number(count) + QStringLiteral("┋") + tt("笔") +
                             QStringLiteral("┋") + roundToCurrency(amount, {.def = QStringLiteral("0")}) + QStringLiteral("┋"));
    const int scrolled = m_scroll->verticalScrollBar()->value();
    billpickui::clearLayout(m_list);
    if (m_model.list.isEmpty() && !m_model.loading && m_model.noMore)
        m_list->addWidget(plainLabel(tt("没有符合条件的单据"), textStyle(13, WidgetTheme::grey()), QStringLiteral("emptyText")));
    for (int i = 0; i < m_model.list.size(); ++i)
        m_list->addWidget(buildCard(i));
    if (!m_model.noMore)
        m_list->addWidget(plainLabel(tt("加载中..."), textStyle(12, WidgetTheme::grey()), QStringLiteral("listFooter")));
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

#include "moc_bill_goods_pick_pages.cpp"
