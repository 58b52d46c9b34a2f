#include "pages/home/about_page.h"

#include "nav/form_routes.h"
#include "model/home/dashboard_blocks.h"
#include "pages/web_page.h"
#include "platform/platform_services.h"
#include "platform/services.h"
#include "util/env.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/image/load_image.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Hands a web address to the URL launcher, else to the system browser.
void aboutLaunchUrl(const QString &address) {
    auto *launcher = platform<UrlLauncherService>();
    if (launcher && launcher->available()) {
        if (!launcher->launch(QUrl(address)))
            Toast::show(ttArgs(QStringLiteral("不能用外部浏览器打开%s"), {address}));
        return;
    }
    WebPage::openInBrowser(address);
}

void aboutOpen(dashboard::AboutEntry entry, const QString &title) {
    const bool desktop = ENV::isDesktop;
    const QString address = dashboard::aboutAddress(dashboard::aboutSettings(), entry, desktop);
    const dashboard::AboutLaunch launch = dashboard::aboutLaunch(entry, desktop);
    // A row with nothing to open says so; a press is never met with silence.
    if (launch == dashboard::AboutLaunch::Nothing || address.isEmpty()) {
        Toast::show(tt(QStringLiteral("功能暂未开放")));
        return;
    }
    switch (launch) {
    case dashboard::AboutLaunch::Browser: aboutLaunchUrl(address); break;
    case dashboard::AboutLaunch::Dial:
        if (!dialTelephone(dashboard::aboutSettings().phone))
            Toast::show(ttArgs(QStringLiteral("不能用外部浏览器打开%s"), {address}));
        break;
    case dashboard::AboutLaunch::InApp: Routes::inst().to(new WebPage(address, title)); break;
    case dashboard::AboutLaunch::Nothing: break;
    }
}

QWidget *aboutScrollColumn(QWidget *page, QVBoxLayout *&col, const QString &title) {
    auto *root = new QVBoxLayout(page);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    PageAppBarParams bar;
    bar.title = plainLabel(title, textStyle(16, {}, true), QStringLiteral("pageTitle"));
    root->addWidget(new PageAppBar(bar, page));
    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget;
    col = new QVBoxLayout(inner);
    col->setContentsMargins(15, 10, 15, 20);
    scroll->setWidget(inner);
    root->addWidget(scroll, 1);
    return inner;
}

} // namespace

QString AboutPage::version() { return ENV::packageInfo ? ENV::packageInfo->version : QString(); }

AboutPage::AboutPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AboutPage"));
    QVBoxLayout *col = nullptr;
    QWidget *inner = aboutScrollColumn(this, col, tt(QStringLiteral("关于我们")));
    const dashboard::AboutSettings s = dashboard::aboutSettings();
    auto *logoBox = new QWidget(inner);
    logoBox->setFixedHeight(150);
    auto *ll = new QVBoxLayout(logoBox);
    auto *logo = new LoadAssetImage(QStringLiteral("other/icon"), 68, 68, BoxFit::contain, QStringLiteral("png"), logoBox);
    logo->setObjectName(QStringLiteral("aboutLogo"));
    ll->addWidget(logo, 0, Qt::AlignCenter);
    col->addWidget(logoBox);
    const QString ver = version();
    auto *name = plainLabel(dashboard::aboutVersionLine(ver.isEmpty() ? std::nullopt : std::optional<QString>(ver)),
                            textStyle(15, {}, true), QStringLiteral("aboutVersion"));
    name->setAlignment(Qt::AlignCenter);
    col->addWidget(name);
    auto *card = new QWidget(inner);
    card->setObjectName(QStringLiteral("aboutCard"));
    auto *cl = new QVBoxLayout(card);
    const TextStyle value = textStyle(13, WidgetTheme::primary(), true);
    const auto entry = [&](const QString &label, const QString &right, bool forward, dashboard::AboutEntry e,
                           const QString &objectName) {
        // A row that opens nothing (the e-mail address) is shown, not offered as a button.
        const bool opens = dashboard::aboutLaunch(e, ENV::isDesktop) != dashboard::AboutLaunch::Nothing;
        QWidget *b = opens ? new QPushButton(card) : new QWidget(card);
        b->setObjectName(objectName);
        if (auto *button = qobject_cast<QPushButton *>(b))
            button->setFlat(true);
        b->setMinimumHeight(44);
        auto *rl = new QHBoxLayout(b);
        rl->setContentsMargins(6, 2, 6, 2);
        QLabel *l = plainLabel(tt(label), textStyle(13));
        QLabel *v = plainLabel(right, value, QStringLiteral("entryValue"));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->setAttribute(Qt::WA_TransparentForMouseEvents);
        rl->addWidget(l, 1);
        rl->addWidget(v);
        if (forward) {
            auto *icon = new ExIcon(59148, WidgetTheme::grey(), 14, b);
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            rl->addWidget(icon);
        }
        const QString title = tt(label);
        if (auto *button = qobject_cast<QPushButton *>(b))
            connect(button, &QPushButton::clicked, button, [e, title] { aboutOpen(e, title); });
        cl->addWidget(b);
    };
    entry(QStringLiteral("官方网站"), s.homeUrl, false, dashboard::AboutEntry::HomePage, QStringLiteral("homeEntry"));
    entry(QStringLiteral("服务热线"), s.phone, false, dashboard::AboutEntry::Phone, QStringLiteral("phoneEntry"));
    entry(QStringLiteral("公司邮箱"), s.email, false, dashboard::AboutEntry::Email, QStringLiteral("emailEntry"));
    entry(QStringLiteral("版本更新历史"), tt(QStringLiteral("当前版本")) + QStringLiteral("：") + ver, true,
          dashboard::AboutEntry::VersionHistory, QStringLiteral("versionEntry"));
    entry(QStringLiteral("用户协议"), QString(), true, dashboard::AboutEntry::Agreement, QStringLiteral("agreementEntry"));
    entry(QStringLiteral("隐私政策"), QString(), true, dashboard::AboutEntry::Privacy, QStringLiteral("privacyEntry"));
    col->addWidget(card);
    auto *notice = plainLabel(s.legalNotice, textStyle(11, WidgetTheme::grey()), QStringLiteral("legalNotice"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    col->addWidget(notice);
    auto *filing = new QPushButton(s.filingNumber, inner);
    filing->setObjectName(QStringLiteral("filingEntry"));
    filing->setFlat(true);
    filing->setFont(textStyle(11).font());
    connect(filing, &QPushButton::clicked, filing, [] { aboutOpen(dashboard::AboutEntry::Filing, QString()); });
    col->addWidget(filing, 0, Qt::AlignHCenter);
    col->addStretch(1);
}

MultiDeviceDetailPage::MultiDeviceDetailPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MultiDeviceDetailPage"));
    QVBoxLayout *col = nullptr;
    QWidget *inner = aboutScrollColumn(this, col, tt(QStringLiteral("多终端适配")));
    const QString marker = QStringLiteral("┋");
    const auto text = [&](const QString &t) {
        SuperRichTextParams p;
        p.style = textStyle(13);
        auto *l = new SuperRichText({MarkerText(marker, textStyle(13, {}, true))}, t, p, inner);
        l->setObjectName(QStringLiteral("deviceText"));
        l->setWordWrap(true);
        col->addWidget(l);
    };
    const auto picture = [&](const QString &path) {
        LoadImageParams p;
        p.path = path;
        p.fit = BoxFit::fitWidth;
        p.cosStyle = CosStyle::webp;
        p.height = 200;
        auto *img = new LoadImage(p, inner);
        img->setObjectName(QStringLiteral("devicePicture"));
        col->addWidget(img);
    };
    const auto section = [&](const QString &head, const QString &body, const QString &path) {
        text(marker + tt(head) + marker + QStringLiteral("\n\n    ") + tt(body) + QStringLiteral("。"));
        picture(path);
    };
    text(QStringLiteral("    ") +
         tt(QStringLiteral("Quenlo进销存除了可以在手机上使用外，升级到3.0版本以后，也可以在┋电脑端，网页端，苹果电脑，各类pad平板电脑┋上使用")) +
         QStringLiteral("。"));
    picture(QStringLiteral("sys/news/multi_device.jpg"));
    section(QStringLiteral("1、电脑端配合键盘，更适合做一些数据录入工作"),
            QStringLiteral("例如根据货号快速录入单据，甚至无需提前创建货品资料，就直接在单据中输入货号名称数量单价就可以完成做单操作"),
            QStringLiteral("sys/news/desktop_input.jpg"));
    section(QStringLiteral("2、电脑端打印适配更广泛"),
            QStringLiteral("利用操作系统自带的驱动，电脑端除了能够适配USB连接的小票、条码打印机外，还可以支持各类针式打印机，喷墨或激光打印机等。打印纸张也可以更多的选择，例如A4，多联单纸张等。打印模板样式也更丰富"),
            QStringLiteral("sys/news/desktop_print.jpg"));
    section(QStringLiteral("3、电脑端统计报表更强大"),
            QStringLiteral("电脑端的展示区域更宽大，可以网格的方式展示更多的数据统计报表，方便浏览和打印。也支持数据的导入导出等复杂业务操作"),
            QStringLiteral("sys/news/desktop_report.jpg"));
    section(QStringLiteral("4、免费使用，数据共享"),
            QStringLiteral("在手机端注册的用户，均可免费登录电脑电脑端进行使用，不占新的用户数，同一个用户既可以在手机端使用，也可以同时在电脑端使用。账号和业务数据实时联网共享"),
            QStringLiteral("sys/news/desktop_main.jpg"));
    text(marker + tt(QStringLiteral("5、下载安装")) + marker);
    text(marker + tt(QStringLiteral("1、用电脑的浏览器输入下面的网址")) + marker);
    const QString home = dashboard::aboutSettings().homeUrl;
    auto *copy = new QPushButton(inner);
    copy->setObjectName(QStringLiteral("copyAddress"));
    copy->setFlat(true);
    auto *cl = new QHBoxLayout(copy);
    QLabel *addr = plainLabel(home, textStyle(13, QColor(0xE9, 0x1E, 0x63), true), QStringLiteral("address"));
    QLabel *hint = plainLabel(QStringLiteral("（") + tt(QStringLiteral("点击复制")) + QStringLiteral("）"),
                              textStyle(12, WidgetTheme::grey()));
    for (QLabel *l : {addr, hint}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        cl->addWidget(l);
    }
    cl->addStretch(1);
    connect(copy, &QPushButton::clicked, copy, [home] {
        QGuiApplication::clipboard()->setText(home);
        Toast::show(tt(QStringLiteral("已复制到粘贴板")));
    });
    col->addWidget(copy);
    text(tt(QStringLiteral("2、在网站顶部点击【下载】，下移到下载区域，下载当前操作系统的安装包，安装运行")));
    text(tt(QStringLiteral("3、安装成功后，用您的注册账号登录即可")));
    col->addStretch(1);
}

#include "moc_about_page.cpp"
