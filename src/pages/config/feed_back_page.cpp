#include "pages/config/feed_back_page.h"

#include "nav/form_routes.h"
#include "model/home/feedback_model.h"
#include "pages/base/record_rows.h"
#include "platform/platform_services.h"
#include "platform/services.h"
#include "util/app_config.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/item_editor.h"
#include "widgets/media/select_image.h"
#include "widgets/widget_theme.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

FeedBackPage::FeedBackPage(QWidget *parent) : InfoPageState(parent) {
    setObjectName(QStringLiteral("FeedBackPage"));
    m_content = new TextEditingController(QString(), this);
    m_contact = new TextEditingController(QString(), this);
}

FeedBackPage::~FeedBackPage() = default;

QString FeedBackPage::supportTel() { return AppConfig::string("supportTel").trimmed(); }

QWidget *FeedBackPage::title() { return RecordRows::title(tt(QStringLiteral("意见反馈"))); }

QWidget *FeedBackPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body, {0, 10, 0, 0});

    auto *fields = new QWidget;
    auto *fc = RecordRows::column(fields, {}, 10);
    ItemEditorParams cp;
    cp.label = new QLabel(tt(QStringLiteral("反馈内容")));
    cp.labelWidth = 65;
    cp.controller = m_content;
    cp.height = 200;
    cp.maxLength = FeedbackModel::maxContent;
    cp.maxLines = 10;
    cp.autofocus = true;
    cp.textInputAction = TextInputAction::newline;
    auto *content = new ItemEditor(cp);
    content->setObjectName(QStringLiteral("contentEditor"));
    fc->addWidget(content);

    SelectImageParams ip;
    ip.image = &m_picture;
    ip.label = new QLabel(tt(QStringLiteral("上传图片")));
    ip.labelWidth = 65;
    ip.width = 100;
    ip.height = 100;
    auto *picture = new SelectImage(ip);
    picture->setObjectName(QStringLiteral("pictureChooser"));
    fc->addWidget(picture);

    ItemEditorParams lp;
    lp.label = new QLabel(tt(QStringLiteral("联系方式")));
    lp.labelWidth = 70;
    lp.controller = m_contact;
    lp.maxLength = FeedbackModel::maxContact;
    lp.maxLines = 1;
    lp.hintText = tt(QStringLiteral("最好是微信对应手机号（选填）"));
    auto *contact = new ItemEditor(lp);
    contact->setObjectName(QStringLiteral("contactEditor"));
    fc->addWidget(contact);

    ExIconButtonParams sp;
    sp.text = tt(QStringLiteral("提交"));
    sp.textStyle = textStyle(14, QColor(Qt::white));
    sp.fillColor = WidgetTheme::primary();
    sp.height = 40;
    sp.borderRadius = BorderRadius::circular(5);
    const ScreenWork::Ticket self = work().alive();
    sp.onPressed = [self, this] {
        if (self)
            this->submit();
    };
    m_submit = new ExIconButton(sp);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    fc->addWidget(m_submit);

    col->addWidget(RecordRows::card(fields));

    const QString tel = supportTel();
    m_tel = new QLabel(tt(QStringLiteral("你还可以打电话和我们直接联系：")) + tel);
    m_tel->setObjectName(QStringLiteral("telLine"));
    m_tel->setFont(textStyle(12).font());
    setTextColor(m_tel, WidgetTheme::grey());
    m_tel->setContentsMargins(10, 10, 10, 10);
    m_tel->setVisible(!tel.isEmpty());
    m_tel->setCursor(Qt::PointingHandCursor);
    m_tel->installEventFilter(this);
    col->addWidget(m_tel);
    col->addStretch(1);
    return body;
}

bool FeedBackPage::eventFilter(QObject *o, QEvent *e) {
    if (o == m_tel && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        callSupport();
        return true;
    }
    return InfoPageState::eventFilter(o, e);
}

void FeedBackPage::callSupport() { dialTelephone(supportTel()); }

QCoro::Task<void> FeedBackPage::submit() {
    const ScreenWork::Busy busy = work().once(slot::send);
    if (!busy)
        co_return;
    if (!(co_await busy(FeedbackModel::submit(m_content->text(), m_picture, m_contact->text()))).yes())
        co_return;
    Routes::inst().back(true);
    Toast::show(tt(QStringLiteral("提交成功！谢谢你的反馈！")));
}

#include "moc_feed_back_page.cpp"
