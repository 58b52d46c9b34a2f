#include "forms/home/help_widget.h"

#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/image/load_image.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {
const QString kMarker = QStringLiteral("┋");
const QString kHelpDir = QStringLiteral("sys/help/");
} // namespace

QList<HelpDataItems> HelpWidget::desktopItems(const QList<HelpData> &helpList) {
    QList<HelpDataItems> out;
    if (helpList.isEmpty())
        return out;
    // Tested on the service's own title, before any translation.
    for (const HelpDataItems &it : helpList.first().items.value_or(QList<HelpDataItems>()))
        if (it.rawTitle.contains(QStringLiteral("电脑端")))
            out << it;
    return out;
}

QString HelpWidget::itemText(const HelpDataItems &item) {
    const QString key = QStringLiteral("help-") + (item.id ? QString::number(*item.id) : QString());
    return kMarker + Language::trans(item.rawTitle) + kMarker + QLatin1Char('\n') + Language::trans(key);
}

HelpWidget::HelpWidget(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HelpWidget"));
    m_items = desktopItems(Firm::helpList);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(tt(QStringLiteral("帮助中心")), this);
    title->setObjectName(QStringLiteral("helpTitle"));
    title->setFont(textStyle(14, {}, true).font());
    head->addWidget(title);
    head->addStretch(1);
    ExIconButtonParams mp;
    mp.text = tt(QStringLiteral("更多"));
    mp.textStyle = textStyle(12, WidgetTheme::grey());
    mp.icon = 0xE70C;
    mp.iconSize = 16;
    mp.iconColor = WidgetTheme::grey();
    mp.style = ButtonInfoStyle::RTI;
    mp.onPressed = [] { FormRoutes::instance().to(FormRouteList::buildForm(route::HelpCenterPage)); };
    m_more = new ExIconButton(mp, this);
    m_more->setObjectName(QStringLiteral("helpMore"));
    head->addWidget(m_more);
    col->addLayout(head);
    if (m_items.isEmpty())
        return;
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    for (const HelpDataItems &it : m_items) {
        ExIconButtonParams p;
        p.child = itemContent(it);
        p.height = 80;
        p.padding = EdgeInsets::all(6);
        p.borderRadius = BorderRadius::circular(5);
        p.alignment = Qt::Alignment(); // the content fills the item, so its text gets the room
        const QString video = kHelpDir + it.video;
        p.onPressed = [video] { ImageUtils::openHttpUrl(video); };
        auto *b = new ExIconButton(p, this);
        b->setObjectName(QStringLiteral("helpItem"));
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(b, 1);
        m_buttons << b;
    }
    col->addLayout(row);
}

QWidget *HelpWidget::itemContent(const HelpDataItems &item) {
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    LoadImageParams ip;
    ip.path = kHelpDir + item.videoThumbnail;
    ip.height = 40;
    ip.width = 40;
    ip.fit = BoxFit::cover;
    ip.cosStyle = CosStyle::crop200;
    ip.radius = 5;
    auto *thumb = new LoadImage(ip, box);
    thumb->setObjectName(QStringLiteral("helpThumb"));
    // Faded in to 80 % once the picture arrives; a picture that never comes leaves the rest alone.
    auto *fade = new QGraphicsOpacityEffect(thumb);
    fade->setOpacity(0);
    thumb->setGraphicsEffect(fade);
    QObject::connect(thumb, &LoadImage::loaded, fade, [fade] {
        auto *a = new QPropertyAnimation(fade, "opacity", fade);
        a->setDuration(300);
        a->setStartValue(fade->opacity());
        a->setEndValue(0.8);
        a->start(QAbstractAnimation::DeleteWhenStopped);
    });
    row->addWidget(thumb);
    SuperRichTextParams tp;
    tp.style = textStyle(11, WidgetTheme::grey());
    tp.maxLines = 3;
    tp.overflow = TextOverflow::ellipsis;
    auto *text = new SuperRichText({MarkerText(kMarker, textStyle(13, WidgetTheme::text(), true))}, itemText(item), tp, box);
    text->setObjectName(QStringLiteral("helpText"));
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(text, 1);
    auto *badge = new QWidget(box);
    badge->setObjectName(QStringLiteral("helpPlay"));
    badge->setFixedSize(28, 28);
    badge->setStyleSheet(QStringLiteral("#helpPlay{background:rgba(0,0,0,100);border-radius:14px;}"));
    auto *bl = new QHBoxLayout(badge);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(new ExIcon(0xE741, QColor(Qt::white), 20, badge), 0, Qt::AlignCenter);
    row->addWidget(badge);
    return box;
}

#include "moc_help_widget.cpp"
