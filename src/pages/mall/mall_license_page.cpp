#include "pages/mall/mall_license_page.h"

#include "nav/form_routes.h"
#include "util/app_config.h"
#include "util/language.h"
#include "widgets/button/ex_check_box.h"
#include "pages/mall/mall_icon_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/item_editor.h"
#include "widgets/image/load_image.h"
#include "widgets/media/select_image.h"
#include "widgets/widget_theme.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int kMlpSubmitIcon = 58906;

QWidget *mlpHeading(const QString &text) { return plainLabel(text, textStyle(14, WidgetTheme::grey(), true)); }

QWidget *mlpCard(QList<QWidget *> children) {
    auto *card = new QWidget();
    auto *col = new QVBoxLayout(card);
    for (QWidget *w : children)
        col->addWidget(w);
    return card;
}
} // namespace

MallLicensePage::MallLicensePage(QWidget *parent) : InfoPageState(parent) { setObjectName(QStringLiteral("MallLicensePage")); }

QWidget *MallLicensePage::title() { return plainLabel(tt(QStringLiteral("提交营业资质材料")), textStyle(16, {}, true)); }

QList<QWidget *> MallLicensePage::buildHeaderActions() {
    return {mallTaskButton(kMlpSubmitIcon, tt(QStringLiteral("提交")),
                           [this]() -> QCoro::Task<void> { co_await uploadLicenseInfo(); }, QStringLiteral("licenseSubmit"))};
}

QCoro::Task<void> MallLicensePage::onSaveInfo() { co_await uploadLicenseInfo(); }

QWidget *MallLicensePage::buildBody() {
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    // While empty a slot shows its sample picture: the licence one 110 high, the card sides at the card's shape.
    const auto slot = [](ImgData *image, const QString &label, const char *sample, const char *name) {
        SelectImageParams p;
        p.image = image;
        QLabel *l = plainLabel(label, textStyle(13));
        l->setFixedWidth(100);
        p.label = l;
        p.width = 100;
        p.height = 100;
        p.styleSuffix = QStringLiteral("?imageMogr2/format/webp");
        const QString sampleName = QString::fromLatin1(sample);
        const bool licence = sampleName == QLatin1String("other/yyzz");
        p.placeholder = [sampleName, licence]() -> QWidget * {
            auto *w = new LoadAssetImage(sampleName, 100, licence ? 110 : 63, BoxFit::contain,
                                         licence ? QStringLiteral("webp") : QStringLiteral("png"));
            w->setObjectName(QStringLiteral("licenseSample"));
            return w;
        };
        auto *w = new SelectImage(p);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    CheckBoxListParams type;
    type.labels = {tt(QStringLiteral("公司")), tt(QStringLiteral("其他"))};
    type.selectedIndex = int(m_form.type);
    type.leading = plainLabel(tt(QStringLiteral("主体类型")), textStyle(13, WidgetTheme::grey()));
    type.leadingWidth = 90;
    type.onChanged = [this](const QList<int> &chosen) {
        if (chosen.isEmpty())
            return;
        m_form.type = chosen.first();
        rebuildBody();
    };
    auto *typeList = new CheckBoxList(type);
    typeList->setObjectName(QStringLiteral("licenseType"));
    col->addWidget(mlpHeading(tt(QStringLiteral("执照信息"))));
    col->addWidget(mlpCard({typeList,
                            slot(&m_form.licenseImage, tt(QStringLiteral("营业执照\n原件彩色照片")), "other/yyzz", "licenseImage"),
                            plainLabel(tt(QStringLiteral("其他:(例如食品行业需提供卫生许可证等)")), textStyle(11)),
                            slot(&m_form.otherImage, QString(), "other/yyzz", "otherImage")}));
    col->addWidget(mlpHeading(tt(QStringLiteral("经营者法人身份证信息"))));
    col->addWidget(mlpCard({slot(&m_form.cardImage1, tt(QStringLiteral("身份证\n头像面")), "other/sfz1", "cardImage1"),
                            slot(&m_form.cardImage2, tt(QStringLiteral("身份证\n国徽面")), "other/sfz2", "cardImage2")}));

    const auto field = [](QString *target, const QString &label, const QString &hint, const char *name) {
        ItemEditorParams p;
        QLabel *l = plainLabel(label, textStyle(13));
        p.label = l;
        p.labelWidth = 100;
        p.hintText = hint;
        p.iniValue = *target;
        p.textInputAction = TextInputAction::next;
        p.onChanged = [target](const QString &text) { *target = text; };
        auto *e = new ItemEditor(p);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    col->addWidget(mlpHeading(tt(QStringLiteral("支付相关重要信息"))));
    col->addWidget(mlpCard({field(&m_form.bankCode, m_form.accountLabel(), tt(QStringLiteral("支付金额提现的目标账户，户主必须是法人")), "bankCode"),
                            field(&m_form.bankName, tt(QStringLiteral("开户行")), tt(QStringLiteral("xx省xx市xx银行")), "bankName"),
                            field(&m_form.simpleName, tt(QStringLiteral("商户简称")), tt(QStringLiteral("用于支付时向买家展示")), "simpleName"),
                            field(&m_form.serviceNumber, tt(QStringLiteral("客服电话")), tt(QStringLiteral("提供给买家咨询服务")), "serviceNumber")}));
    col->addWidget(mlpHeading(tt(QStringLiteral("联系人信息"))));
    const QString must = tt(QStringLiteral("必填"));
    col->addWidget(mlpCard({field(&m_form.linkName, tt(QStringLiteral("姓名")), must, "linkName"),
                            field(&m_form.linkTel, tt(QStringLiteral("手机号")), must, "linkTel"),
                            field(&m_form.linkEmail, tt(QStringLiteral("邮箱地址")), must, "linkEmail")}));

    const QString support = AppConfig::string("supportTel");
    const QString notes = tt(QStringLiteral("提交审核，待腾讯官方审核通过后进行就可签约开通支付")) + QStringLiteral("。\n") +
                          tt(QStringLiteral("1、资料提交后需等待10-30个工作日，请保持联系人手机畅通。")) + QLatin1Char('\n') +
                          tt(QStringLiteral("2、当您的资料完成审核后，需要您在电子邮箱中查收邮件，并按照邮件中的说明完成账户验证签约并完成入驻")) +
                          QLatin1Char('\n') + tt(QStringLiteral("3、当您完成账户验证后，即可使用微信支付进行收款")) + QLatin1Char('\n') +
                          tt(QStringLiteral("4、如果您在操作中遇到问题，可致电服务电话")) + QStringLiteral("：") + support;
    ExIconButtonParams n;
    QLabel *noteLabel = plainLabel(notes, textStyle(11, WidgetTheme::grey()), QStringLiteral("licenseNotes"));
    noteLabel->setWordWrap(true);
    n.child = noteLabel;
    n.alignment = Qt::AlignLeft;
    n.onPressed = [support] {
        if (!support.isEmpty())
            QDesktopServices::openUrl(QUrl(QStringLiteral("tel:") + support));
    };
    col->addWidget(new ExIconButton(n));

    ExIconButtonParams wide;
    wide.text = tt(QStringLiteral("提交开通在线支付"));
    wide.textStyle = textStyle(15, QColor(Qt::white));
    wide.color = WidgetTheme::primary();
    wide.height = 44;
    wide.onPressedTask = [this]() -> QCoro::Task<void> { co_await uploadLicenseInfo(); };
    auto *submit = new ExIconButton(wide);
    submit->setObjectName(QStringLiteral("licenseSubmitWide"));
    col->addWidget(submit);
    return body;
}

QCoro::Task<bool> MallLicensePage::uploadLicenseInfo() {
    const ScreenWork::Busy busy = work().once(slot::upload);
    if (!busy)
        co_return false;
    const MallLicenseForm form = m_form;
    const ScreenWork::Answer<bool> done = co_await busy(form.submit());
    if (done.yes())
        Routes::inst().back(true);
    co_return done.yes();
}

#include "moc_mall_license_page.cpp"
