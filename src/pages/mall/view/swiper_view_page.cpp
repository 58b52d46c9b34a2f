#include "pages/mall/view/swiper_view_page.h"

#include "nav/form_routes.h"
#include "model/mall/mall_element_edit.h"
#include "pages/mall/view/view_image_select.h"
#include "pages/mall/widgets/mall_swiper_widget.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// ---- SwiperViewPage

SwiperViewPage::SwiperViewPage(MallSwiperEntity *record, std::optional<MallHomeData> home, QWidget *parent)
    : MallImageElementPage(record, std::move(home), MallElementEdit::swiperImages(*record), parent) {
    setObjectName(QStringLiteral("SwiperViewPage"));
}

QWidget *SwiperViewPage::title() { return mallEditorTitle(tt("轮播图设置")); }

void SwiperViewPage::redrawPreview() {
    mallReplacePreview(m_previewHolder, new MallSwiperWidget(*m_record, m_images));
}

void SwiperViewPage::setRatioIndex(int index) {
    m_record->ratio = MallElementEdit::ratioOfIndex(index);
    redrawPreview();
}

QWidget *SwiperViewPage::buildBody() {
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    col->addWidget(plainLabel(tt("效果预览"), textStyle(11, WidgetTheme::grey())));
    m_previewHolder = mallPreviewHolder();
    col->addWidget(m_previewHolder);
    redrawPreview();
    col->addWidget(mallStyleButtons(int(m_record->style.value_or(0)), [this](int s) { setStyle(s); }));
    CheckBoxListParams rp;
    rp.labels = MallElementEdit::ratioLabels();
    rp.selectedIndex = MallElementEdit::ratioIndex(m_record->ratio);
    rp.leading = new QLabel(tt("高宽比"));
    rp.onChanged = [this](const QList<int> &chosen) {
        if (!chosen.isEmpty())
            setRatioIndex(chosen.first());
    };
    auto *ratios = new CheckBoxList(rp);
    ratios->setObjectName(QStringLiteral("ratioBoxes"));
    col->addWidget(ratios);
    SuperRichTextParams np;
    np.style = textStyle(12, WidgetTheme::grey());
    col->addWidget(new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(12, WidgetTheme::grey(), true))},
                                     tt("┋包含图片┋（1~6张）"), np));
    col->addWidget(ViewImageSelect::tracking(&m_images, &m_deleteList, this, [this] { redrawPreview(); }));
    if (m_home) {
        auto *whole = new QPushButton(tt("删除整个轮播图"));
        whole->setObjectName(QStringLiteral("deleteWhole"));
        connect(whole, &QPushButton::clicked, this, [this] { deleteWhole(); });
        col->addWidget(whole);
    }
    col->addStretch(1);
    return body;
}

QCoro::Task<void> SwiperViewPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    if (const QString problem = MallElementEdit::swiperCountProblem(int(m_images.size())); !problem.isEmpty()) {
        Toast::show(problem);
        co_return;
    }
    // The save works on copies: the window may be closed before it ends.
    auto saved = co_await self(MallElementEdit::sendSwiper(*m_record, m_images, m_deleteList, m_home));
    if (saved)
        takeSaved(std::move(*saved));
}

QCoro::Task<void> SwiperViewPage::deleteWhole() {
    const ScreenWork::Ticket self = work().alive();
    if (!m_home)
        co_return;
    const ScreenWork::Busy busy = work().once(slot::remove);
    if (!busy)
        co_return;
    ConfirmRequest ask;
    ask.content = tt("确认删除当前轮播图？");
    if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(std::move(ask)))).yes())
        co_return;
    const bool deleted = (co_await self(MallElementEdit::deleteSwiper(*m_record, *m_home))).yes();
    if (!deleted)
        co_return;
    Routes::inst().back(true);
}

#include "moc_swiper_view_page.cpp"
