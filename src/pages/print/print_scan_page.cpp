#include "pages/print/print_scan_page.h"

#include "model/print/cloud_print_model.h"
#include "pages/print/print_designer_ui.h"
#include "platform/services.h"
#include "util/app_config.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "util/env.h"
#include "util/utils.h"
#include "widgets/image/load_image.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QPushButton *scanPageButton(const QString &text, const QString &name, std::function<void()> onClick) {
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    QObject::connect(b, &QPushButton::clicked, b, std::move(onClick));
    return b;
}

QLabel *scanPageText(const QString &text, double size = 14, QColor color = {}, bool bold = false,
                     const QString &name = {}) {
    QLabel *l = plainLabel(text, textStyle(size, color, bold), name);
    l->setWordWrap(true);
    return l;
}

void scanPageClear(QWidget *w) {
    if (!w || !w->layout())
        return;
    while (QLayoutItem *item = w->layout()->takeAt(0)) {
        if (QWidget *child = item->widget()) {
            child->hide();
            child->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            delete inner;
        }
        delete item;
    }
}
} // namespace

PrintScanPage::PrintScanPage(PrinterTypes role, QWidget *parent) : InfoPageState(parent), m_role(role) {
    setObjectName(QStringLiteral("PrintScanPage"));
    auto &printer = MobilePrinter::inst();
    if (printer.cloudDevice) {
        printer.printerType = PrinterTypes::CLOUD;
        m_cloudList = {*printer.cloudDevice};
        m_startTab = 1;
    }
    subscribe();
}

PrintScanPage::~PrintScanPage() {
    for (const auto &c : m_subscriptions)
        QObject::disconnect(c);
    m_devices.clear();
    if (auto *s = MobilePrinter::service())
        s->stopScan();
}

QString PrintScanPage::noPrinterText() {
    return tt(QStringLiteral("没有找到合适的打印机。请检查：\n\n1、云盒是否配网并连接网络？\n2、云盒是否通过USB连接了打印机？\n3、打印机电源是否打开？\n"));
}

QString PrintScanPage::noCameraText() {
    return tt(QStringLiteral("本机没有可用的摄像头，无法扫描云盒上的二维码，云打印机不能在这里绑定"));
}

bool PrintScanPage::canReadBoxCode() { return scanCode || !ENV::isDesktop || Utils::canScan(); }

void PrintScanPage::subscribe() {
    auto *s = MobilePrinter::service();
    if (!s)
        return;
    m_subscriptions << connect(s, &BluetoothPrinterService::devicesChanged, this,
                               [this](const QList<BluetoothPrinterDevice> &list) {
                                   if (!m_searching || !isVisible())
                                       return;
                                   // The printer link is a classic serial port: a device known
                                   // only by low energy can never connect.
                                   m_devices.clear();
                                   for (const BluetoothPrinterDevice &d : list)
                                       if (d.type == 1 || d.type == 3)
                                           m_devices << d;
                                   fillBluetoothTab();
                               });
    m_subscriptions << connect(s, &BluetoothPrinterService::scanningChanged, this, [this](bool on) { setSearching(on); });
    m_subscriptions << connect(s, &BluetoothPrinterService::connectionChanged, this, [this](bool on) {
        auto &printer = MobilePrinter::inst();
        if (!on) {
            printer.alreadyDisconnected();
            return;
        }
        if (!m_searching)
            return;
        Toast::dismissAll();
        printer.alreadyConnected();
        closeWithPrinter();
    });
}

void PrintScanPage::closeWithPrinter() {
    if (m_closed)
        return;
    m_closed = true;
    printui::closePage(this, true);
}

QWidget *PrintScanPage::title() {
    QLabel *l = plainLabel(tt(QStringLiteral("选择打印机")), textStyle(16, QColor(), true), QStringLiteral("pageTitle"));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

int PrintScanPage::currentTab() const { return m_tabs ? m_tabs->currentIndex() : m_startTab; }

QWidget *PrintScanPage::buildBody() {
    const int tab = m_tabs ? m_tabs->currentIndex() : m_startTab;
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(body);
    m_tabs->setObjectName(QStringLiteral("printerTabs"));

    auto *bluetooth = new QWidget;
    auto *bcol = new QVBoxLayout(bluetooth);
    bcol->setContentsMargins(10, 20, 10, 10);
    m_bluetoothBody = new QWidget;
    m_bluetoothBody->setObjectName(QStringLiteral("bluetoothBody"));
    new QVBoxLayout(m_bluetoothBody);
    bcol->addWidget(m_bluetoothBody, 1);
    m_tabs->addTab(bluetooth, tt(QStringLiteral("蓝牙打印")));

    auto *cloud = new QWidget;
    auto *ccol = new QVBoxLayout(cloud);
    ccol->setContentsMargins(10, 10, 10, 10);
    auto *guide = new QWidget;
    auto *gcol = new QVBoxLayout(guide);
    gcol->addWidget(scanPageText(tt(QStringLiteral("使用指引")), 15, QColor(), true));
    gcol->addWidget(scanPageText(tt(QStringLiteral("1、微信扫描或点击下图二维码购买打印云盒。如已通过其他渠道购买的同品牌云盒，需联系客服专门处理。"))));
    LoadImageParams picture;
    picture.path = ImageUtils::imageUrl(QStringLiteral("sys/download/cloud_print_buy.png"), QStringLiteral("?imageMogr2/format/webp"));
    picture.width = 115;
    picture.height = 115;
    picture.fit = BoxFit::contain;
    // The purchase code is the button: a click (or Space on it) opens the shop.
    auto *shop = scanPageButton(QString(), QStringLiteral("openShop"), [this] { openShop(); });
    shop->setFlat(true);
    shop->setFixedSize(121, 121);
    auto *shopLayout = new QVBoxLayout(shop);
    shopLayout->setContentsMargins(3, 3, 3, 3);
    auto *shopPicture = new LoadImage(picture);
    shopPicture->setObjectName(QStringLiteral("shopPicture"));
    shopPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    shopLayout->addWidget(shopPicture);
    gcol->addWidget(shop, 0, Qt::AlignLeft);
    gcol->addWidget(scanPageText(tt(QStringLiteral("2、购买后，将打印云盒放置到打印机附近，打印机USB连接线插到云盒USB接口，打开云盒和打印机电源。"))));
    gcol->addWidget(scanPageText(tt(QStringLiteral("3、打印云盒联网，下列方式二选一，具体可咨询你购买的硬件厂商。"))));
    gcol->addWidget(scanPageText(tt(QStringLiteral("a、有wifi的话，可通过微信扫描云盒上和绑定相关二维码实现云盒与wifi连接，或通过网页热点配网。具体配网教程可取各大视频网站搜索 打印云盒配网 相关视频。")),
                                 12, WidgetTheme::grey()));
    auto *tutorial = scanPageButton(tt(QStringLiteral("查看链科配网相关教程")), QStringLiteral("openTutorial"), [this] { openTutorial(); });
    tutorial->setFlat(true);
    tutorial->setStyleSheet(QStringLiteral("color: #1E88E5; text-align: left;"));
    gcol->addWidget(tutorial, 0, Qt::AlignLeft);
    gcol->addWidget(scanPageText(tt(QStringLiteral("b、云盒有网线插口的可直接将网线插入云盒网口接入网络")), 12, WidgetTheme::grey()));
    gcol->addWidget(scanPageText(tt(QStringLiteral("4、云盒配网成功后，点击下边扫码图标扫码云盒上用于绑定的二维码，扫码后选择打印机并绑定，以后打印就都将输出到你云盒打印机了"))));
    gcol->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(guide);
    ccol->addWidget(scroll, 1);
    m_cloudBinding = new QWidget;
    m_cloudBinding->setObjectName(QStringLiteral("cloudBinding"));
    new QVBoxLayout(m_cloudBinding);
    ccol->addWidget(m_cloudBinding);
    m_tabs->addTab(cloud, tt(QStringLiteral("远程云打印")));

    m_tabs->setCurrentIndex(tab);
    col->addWidget(m_tabs, 1);
    fillBluetoothTab();
    fillCloudTab();
    return body;
}

void PrintScanPage::fillBluetoothTab() {
    if (!m_bluetoothBody)
        return;
    scanPageClear(m_bluetoothBody);
    auto *col = static_cast<QVBoxLayout *>(m_bluetoothBody->layout());
    if (m_devices.isEmpty()) {
        QLabel *empty = scanPageText(m_searching ? tt(QStringLiteral("正在搜索打印机..."))
                                                 : tt(QStringLiteral("请打开手机蓝牙和打印机电源\n然后搜索打印机")),
                                     14, WidgetTheme::grey(), false, QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        col->addWidget(empty, 1);
    } else {
        for (int i = 0; i < m_devices.size(); ++i) {
            const auto &d = m_devices.at(i);
            auto *rowWidget = new QWidget;
            rowWidget->setObjectName(QStringLiteral("deviceRow"));
            auto *row = new QHBoxLayout(rowWidget);
            QLabel *icon = new QLabel(QString(QChar(d.type == 3 ? 58996 : 59358)));
            icon->setObjectName(QStringLiteral("deviceIcon"));
            row->addWidget(icon);
            auto *texts = new QVBoxLayout;
            texts->addWidget(scanPageText(d.name, 14, QColor(), true, QStringLiteral("deviceName")));
            QLabel *address = plainLabel(d.address, textStyle(12, WidgetTheme::grey()), QStringLiteral("deviceAddress"));
            address->setMinimumWidth(1);
            texts->addWidget(address);
            row->addLayout(texts, 1);
            row->addWidget(scanPageButton(tt(QStringLiteral("连接")), QStringLiteral("connectDevice"), [this, i] { connectDevice(i); }));
            col->addWidget(rowWidget);
        }
        col->addStretch(1);
    }
    QPushButton *search = scanPageButton(m_searching ? tt(QStringLiteral("正在搜索打印机..."))
                                                     : tt(QStringLiteral("搜索蓝牙打印机")),
                                         QStringLiteral("searchBluetooth"), [this] { scanBluetoothPrintList(); });
    const QString colour = m_searching ? WidgetTheme::grey().name() : WidgetTheme::primary().name();
    search->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 4px; padding: 8px; font-weight: %2; }")
                              .arg(colour, m_searching ? QStringLiteral("normal") : QStringLiteral("bold")));
    col->addWidget(search);
}

void PrintScanPage::fillCloudTab() {
    if (!m_cloudBinding)
        return;
    scanPageClear(m_cloudBinding);
    auto *col = static_cast<QVBoxLayout *>(m_cloudBinding->layout());
    if (m_searching) {
        col->addWidget(scanPageText(tt(QStringLiteral("正在获取打印列表...")), 14, WidgetTheme::grey(), false,
                                    QStringLiteral("cloudLoading")));
        return;
    }
    if (m_cloudList.isEmpty()) {
        QPushButton *read = scanPageButton(tt(QStringLiteral("扫描云盒上的二维码进行连接")), QStringLiteral("readBoxCode"),
                                           [this] { readBoxCode(); });
        col->addWidget(read);
        // Without a camera the box code cannot be read: said here rather than after a press.
        if (!canReadBoxCode()) {
            read->setEnabled(false);
            col->addWidget(scanPageText(noCameraText(), 13, WidgetTheme::grey(), false, QStringLiteral("noCamera")));
        }
        return;
    }
    col->addWidget(scanPageText(tt(QStringLiteral("系统检测到云盒已连接了下列打印机，选择一个绑定连接。")), 12, WidgetTheme::grey()));
    const auto &bound = MobilePrinter::inst().cloudDevice;
    for (int i = 0; i < m_cloudList.size(); ++i) {
        const auto &p = m_cloudList.at(i);
        const bool isBound = bound && bound->printerName == p.printerName;
        auto *rowButton = new QPushButton;
        rowButton->setObjectName(QStringLiteral("cloudPrinterRow"));
        rowButton->setFlat(true);
        auto *row = new QHBoxLayout(rowButton);
        auto *texts = new QVBoxLayout;
        texts->addWidget(scanPageText(p.printerName, 14, QColor(), true, QStringLiteral("cloudPrinterName")));
        texts->addWidget(scanPageText(p.driverName, 12, WidgetTheme::grey()));
        texts->addWidget(scanPageText(ttArgs(QStringLiteral("类型：%s  适配：%s  状态：%s"),
                                             {CloudPrintModel::getSpecs(p.species), CloudPrintModel::getDriverType(p.driverType),
                                              CloudPrintModel::getStateStr(p.printerState)}),
                                      12, QColor(), false, QStringLiteral("cloudPrinterStatus")));
        row->addLayout(texts, 1);
        row->addWidget(isBound ? scanPageText(QStringLiteral("✓"), 18, WidgetTheme::primary(), true, QStringLiteral("boundMark"))
                               : scanPageText(tt(QStringLiteral("点击绑定")), 13, WidgetTheme::grey(), false, QStringLiteral("bindHint")));
        rowButton->setMinimumHeight(row->sizeHint().height());
        connect(rowButton, &QPushButton::clicked, this, [this, i] { tapCloudPrinter(i); });
        col->addWidget(rowButton);
    }
    col->addWidget(scanPageButton(tt(QStringLiteral("重新获取打印机")), QStringLiteral("refetchCloud"),
                                  [this] { refetchCloudPrinters(); }));
}

void PrintScanPage::refresh() {
    fillBluetoothTab();
    fillCloudTab();
}

void PrintScanPage::setSearching(bool on) {
    if (m_searching == on)
        return;
    m_searching = on;
    refresh();
}

QCoro::Task<void> PrintScanPage::scanBluetoothPrintList() {
    if (m_searching)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    auto *s = MobilePrinter::service();
    if (!s || !s->adapterOn()) {
        Toast::show(tt(QStringLiteral("蓝牙没有打开")), 4000, ToastPosition::Center);
        co_return;
    }
    if (!(co_await self(Utils::requestPermission(PermissionType::bluetooth, tt(QStringLiteral("为了找到你附近的打印机"))))).yes())
        co_return;
    setSearching(true);
    if (!(co_await self(MobilePrinter::inst().disconnectBlueDevice())).held())
        co_return;
    if (auto *now = MobilePrinter::service())
        now->startScan();
}

void PrintScanPage::connectDevice(int index) {
    if (index < 0 || index >= m_devices.size())
        return;
    const BluetoothPrinterDevice device = m_devices.at(index);
    Toast::show(tt(QStringLiteral("正在连接")) + u' ' + device.name, 10000, ToastPosition::Center);
    MobilePrinter::inst().connectBlueDevice(device, m_role);
}

QCoro::Task<void> PrintScanPage::loadCloudPrinters() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<CloudPrintAnswer> answer = co_await self(CloudPrintModel::printerList());
    if (!answer)
        co_return;
    m_cloudList = answer->rows;
    if (m_cloudList.isEmpty()) {
        if (!answer->error.isEmpty())
            Toast::show(answer->error);
        if (DialogHooks::showTips) {
            TipsRequest tips;
            tips.content = noPrinterText();
            if (!co_await self(DialogHooks::showTips(tips)))
                co_return;
        }
    }
    m_searching = false;
    refresh();
}

QCoro::Task<void> PrintScanPage::refetchCloudPrinters() {
    if (m_searching)
        co_return;
    setSearching(true);
    co_await loadCloudPrinters();
}

QCoro::Task<void> PrintScanPage::tapCloudPrinter(int index) {
    if (index < 0 || index >= m_cloudList.size())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const CloudDeviceDataRow row = m_cloudList.at(index);
    const auto &bound = MobilePrinter::inst().cloudDevice;
    if (!bound || bound->printerName != row.printerName) {
        if (!(co_await self(printui::askConfirm(tt(QStringLiteral("确认绑定此打印机进行后续打印吗？"))))).yes())
            co_return;
    }
    if (co_await self(MobilePrinter::inst().connectCloudDevice(row, m_role)))
        closeWithPrinter();
}

QCoro::Task<void> PrintScanPage::readBoxCode() {
    if (m_searching)
        co_return;
    if (!canReadBoxCode()) {
        Toast::show(noCameraText(), 4000, ToastPosition::Center);
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    // Two awaits, not one over a conditional: GCC destroyed the chosen task's frame twice.
    std::optional<QString> scanned;
    if (scanCode)
        scanned = co_await self(scanCode());
    else
        scanned = co_await self(Utils::scan());
    if (!scanned)
        co_return;
    const std::optional<QString> box = CloudPrintModel::boxTextOfCode(*scanned);
    if (!box) {
        Toast::show(tt(QStringLiteral("获取云打印信息失败，请换一个二维码试试")), 4000, ToastPosition::Center);
        co_return;
    }
    setSearching(true);
    CloudPrintModel::bindBox(*box);
    co_await loadCloudPrinters();
}

void PrintScanPage::openShop() {
    const QString url = AppConfig::string("cloudPrint.shopUrl");
    if (auto *launcher = platform<UrlLauncherService>(); launcher && !url.isEmpty())
        launcher->launch(QUrl(url));
}

void PrintScanPage::openTutorial() {
    const QUrl url(AppConfig::string("cloudPrint.tutorialUrl"));
    if (auto *launcher = platform<UrlLauncherService>(); launcher && url.isValid() && launcher->canLaunch(url))
        launcher->launch(url);
}

#include "moc_print_scan_page.cpp"
