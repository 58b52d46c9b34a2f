#include "pages/config/help_center_page.h"

#include "model/config/firm.h"
#include "model/home/help_center_model.h"
#include "pages/base/record_rows.h"
#include "util/env.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/image/load_image.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QColor kOrange = QColor::fromRgba(0xFFFF8C00);
const QString kMark = QStringLiteral("┋");

QWidget *itemContent(const HelpDataItems &it) {
    auto *box = new QWidget;
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(10);
    LoadImageParams ip;
    ip.path = QStringLiteral("sys/help/") + it.videoThumbnail;
    ip.width = 36;
    ip.height = 36;
    ip.radius = 5;
    ip.cosStyle = CosStyle::crop200;
    auto *thumb = new LoadImage(ip);
    auto *fade = new QGraphicsOpacityEffect(thumb);
    fade->setOpacity(0.8);
    thumb->setGraphicsEffect(fade);
    row->addWidget(thumb);
    auto *texts = new QWidget;
    auto *col = RecordRows::column(texts, {}, 2);
    auto *title = new SuperRichText({MarkerText(kMark, textStyle(14, kOrange, true))}, it.title,
                                    SuperRichTextParams{textStyle(14), Qt::AlignLeft, true, TextOverflow::ellipsis, 1});
    title->setObjectName(QStringLiteral("itemTitle"));
    col->addWidget(title);
    auto *desc = new SuperRichText({MarkerText(kMark, textStyle(11, kOrange))}, it.content,
                                   SuperRichTextParams{textStyle(11, WidgetTheme::grey()), Qt::AlignLeft, true,
                                                       TextOverflow::ellipsis, 2});
    desc->setObjectName(QStringLiteral("itemDescription"));
    col->addWidget(desc);
    row->addWidget(texts, 1);
    ExIconButtonParams pp;
    pp.icon = HelpCenterPage::kPlayIcon;
    pp.iconSize = 16;
    pp.iconColor = QColor(Qt::white);
    pp.fillColor = QColor::fromRgba(0x99000000);
    pp.borderRadius = BorderRadius::circular(14);
    pp.width = 28;
    pp.height = 28;
    row->addWidget(new ExIconButton(pp));
    return box;
}
} // namespace

HelpCenterPage::HelpCenterPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HelpCenterPage"));
    m_ordered = HelpCenterModel::orderGroups(Firm::helpList, ENV::isDesktop);
    HelpCenterModel::translate(m_ordered);
    m_debounce = new SearchDebounce(this);
    connect(m_debounce, &SearchDebounce::search, this, &HelpCenterPage::rebuild);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *title = new QLabel(tt(QStringLiteral("帮助中心")));
    title->setFont(textStyle(16, {}, true).font());
    PageAppBarParams ap;
    ap.title = new MouseMovedTitle(title, Qt::AlignCenter, EdgeInsets{});
    root->addWidget(new PageAppBar(ap));

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("helpSearch"));
    m_search->setPlaceholderText(tt(QStringLiteral("请输入查询内容")));
    m_search->setAlignment(Qt::AlignCenter);
    m_search->setFixedHeight(35);
    m_search->setFont(textStyle(14, {}, true).font());
    m_search->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid %1;border-radius:17px;padding:0 12px;color:%2;}")
                                .arg(WidgetTheme::outline().name(), kOrange.name()));
    connect(m_search, &QLineEdit::textChanged, m_debounce, &SearchDebounce::textChanged);
    auto *searchBox = new QWidget;
    auto *sb = new QHBoxLayout(searchBox);
    sb->setContentsMargins(10, 6, 10, 6);
    sb->addWidget(m_search);
    root->addWidget(searchBox);

    m_listHolder = new QWidget;
    auto *holder = new QVBoxLayout(m_listHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    MousePanScrollViewParams sp;
    auto *scroll = new MousePanScrollView(m_listHolder, sp);
    root->addWidget(scroll, 1);
    rebuild();
}

void HelpCenterPage::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (!m_focused) {
        m_focused = true;
        QPointer<QLineEdit> field(m_search);
        QTimer::singleShot(0, this, [field] {
            if (field)
                field->setFocus();
        });
    }
}

void HelpCenterPage::rebuild() {
    ++m_builds;
    m_shown = HelpCenterModel::shownGroups(m_ordered, m_search->text());
    delete m_list;
    m_list = new QWidget;
    auto *col = new QVBoxLayout(m_list);
    col->setContentsMargins(0, 0, 0, 10);
    col->setSpacing(0);
    for (const HelpData &g : std::as_const(m_shown)) {
        auto *heading = new QLabel(g.typeName.value_or(QString()) + QLatin1Char(' ') + tt(QStringLiteral("视频")));
        heading->setTextFormat(Qt::PlainText);
        heading->setObjectName(QStringLiteral("groupHeading"));
        heading->setFont(textStyle(14, {}, true).font());
        heading->setContentsMargins(10, 10, 10, 6);
        col->addWidget(heading);
        QList<QWidget *> rows;
        for (const HelpDataItems &it : g.items.value_or(QList<HelpDataItems>())) {
            ExIconButtonParams bp;
            bp.child = itemContent(it);
            bp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            bp.padding = EdgeInsets{};
            const HelpDataItems item = it;
            bp.onPressed = [item] { openVideo(item); };
            auto *row = new ExIconButton(bp);
            row->setObjectName(QStringLiteral("helpItem"));
            rows << row;
        }
        CardContainerParams cp;
        cp.padding = EdgeInsets::all(0);
        cp.crossAxisAlignment = CrossAxisAlignment::stretch;
        col->addWidget(new CardContainer(rows, cp));
    }
    col->addStretch(1);
    m_listHolder->layout()->addWidget(m_list);
    m_list->show();
}

QList<ExIconButton *> HelpCenterPage::itemRows() const {
    return m_list ? m_list->findChildren<ExIconButton *>(QStringLiteral("helpItem")) : QList<ExIconButton *>();
}

void HelpCenterPage::openVideo(const HelpDataItems &item) {
    ImageUtils::openHttpUrl(QStringLiteral("sys/help/") + item.video);
}

#include "moc_help_center_page.cpp"
