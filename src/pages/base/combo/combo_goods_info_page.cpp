#include "pages/base/combo/combo_goods_info_page.h"

#include "nav/form_routes.h"
#include "model/goods/combo_goods_rules.h"
#include "model/goods/goods_info_model.h"
#include "pages/base/combo/combo_goods_select_page.h"
#include "pages/base/goods/goods_field_editor.h"
#include "pages/base/record_rows.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/select_image.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/status_bar.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kCgipDeleteIcon = 0xE700;

ExIconButton *cgipIconButton(const QString &tip, std::function<void()> onPressed, const QString &name) {
    ExIconButtonParams p;
    p.icon = kCgipDeleteIcon;
    p.tooltip = tip;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(name);
    return b;
}

QCoro::Task<bool> cgipAsk(QString text) {
    ConfirmRequest ask;
    ask.content = std::move(text);
    co_return co_await DialogHooks::showConfirm(ask);
}
} // namespace

// ---- member lines -------------------------------------------------------------------------

ComboGoodsDetailWidget::ComboGoodsDetailWidget(QList<ComboGoodsDetailData> *lines, Picker picker, QWidget *parent)
    : QWidget(parent), m_lines(lines), m_picker(std::move(picker)) {
    setObjectName(QStringLiteral("ComboGoodsDetailWidget"));
    m_col = new QVBoxLayout(this);
    m_col->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

QString ComboGoodsDetailWidget::summaryText() const { return combogoods::summaryText(*m_lines); }

void ComboGoodsDetailWidget::rebuild() {
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto *col = new QVBoxLayout(m_body);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new GreyDivider({.text = tt(QStringLiteral("套件明细"))}));
    auto *bar = new QHBoxLayout;
    const ScreenWork::Ticket self = work().alive();
    bar->addWidget(cgipIconButton(tt(QStringLiteral("清空")), [self, this] { if (self) this->clearAll(); },
                                  QStringLiteral("comboClear")));
    auto *summary = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14, QColor(0xFFFFA000), true))},
                                      summaryText(), {.style = textStyle(14)});
    summary->setObjectName(QStringLiteral("comboSummary"));
    bar->addWidget(summary, 1);
    ExButtonParams add;
    add.text = tt(QStringLiteral("添加"));
    add.onPressed = [self, this] { if (self) this->addMembers(); };
    auto *addButton = new ExButton(add);
    addButton->setObjectName(QStringLiteral("comboAddMembers"));
    bar->addWidget(addButton);
    col->addLayout(bar);
    for (int i = 0; i < m_lines->size(); ++i) {
        const ComboGoodsDetailData &line = (*m_lines)[i];
        if (combogoods::startsGoods(*m_lines, i)) {
            auto *head = new QHBoxLayout;
            head->addWidget(cgipIconButton(tt(QStringLiteral("删除")), [self, this, i] { if (self) this->removeGoods(i); },
                                           QStringLiteral("comboGoodsDelete")));
            head->addWidget(plainLabel(line.code + line.name, textStyle(14, {}, true), QStringLiteral("comboGoodsHeading")), 1);
            col->addLayout(head);
        }
        auto *row = new QHBoxLayout;
        row->addWidget(cgipIconButton(tt(QStringLiteral("删除")), [self, this, i] { if (self) this->removeLine(i); },
                                      QStringLiteral("comboLineDelete")));
        row->addWidget(plainLabel(combogoods::skuText(line.specName, line.colorName, line.sizeName, line.unitRate),
                                  textStyle(13), QStringLiteral("comboLineSku")),
                       1);
        QtyEditorParams qp;
        qp.qty = line.qty;
        qp.emptyText = tt(QStringLiteral("数量"));
        qp.onPlus = [self, this, i] { if (self) this->plus(i); };
        qp.onMinus = [self, this, i] { if (self) this->minus(i); };
        qp.onInput = [self, this, i](const QString &typed) { if (self) this->input(i, typed); };
        auto *qty = new QtyEditor(qp);
        qty->setObjectName(QStringLiteral("comboLineQty"));
        row->addWidget(qty);
        col->addLayout(row);
    }
    m_col->addWidget(m_body);
}

void ComboGoodsDetailWidget::plus(int index) {
    if (index < 0 || index >= m_lines->size())
        return;
    (*m_lines)[index].qty += 1;
    rebuild();
}

void ComboGoodsDetailWidget::minus(int index) {
    if (index < 0 || index >= m_lines->size())
        return;
    (*m_lines)[index].qty = combogoods::minusOne((*m_lines)[index].qty);
    rebuild();
}

void ComboGoodsDetailWidget::input(int index, const QString &typed) {
    if (index < 0 || index >= m_lines->size())
        return;
    const std::optional<double> qty = TypedNumber::read(typed, false);
    if (!qty)
        return;
    (*m_lines)[index].qty = std::max(0.0, roundTo(*qty, 8));
    rebuild();
}

QCoro::Task<void> ComboGoodsDetailWidget::clearAll() {
    const ScreenWork::Ticket self = work().alive();
    const QString question = tt(QStringLiteral("确认清空所有明细吗？"));
    if (!(co_await self(cgipAsk(question))).yes())
        co_return;
    m_lines->clear();
    rebuild();
}

QCoro::Task<void> ComboGoodsDetailWidget::removeGoods(int index) {
    return removeAsked(index, [](const ComboGoodsDetailData &line) {
        return ttArgs(QStringLiteral("确认删除%s吗？"), {line.name});
    });
}

QCoro::Task<void> ComboGoodsDetailWidget::removeLine(int index) {
    return removeAsked(index, [](const ComboGoodsDetailData &line) {
        return ttArgs(QStringLiteral("确认删除【%s】吗？"), {line.specName});
    });
}

QCoro::Task<void> ComboGoodsDetailWidget::removeAsked(int index,
                                                      std::function<QString(const ComboGoodsDetailData &)> question) {
    const ScreenWork::Ticket self = work().alive();
    if (index < 0 || index >= m_lines->size())
        co_return;
    const QString asked = question((*m_lines)[index]);
    // The list may have changed while the question was open.
    if (!(co_await self(cgipAsk(asked))).yes() || index >= m_lines->size())
        co_return;
    m_lines->removeAt(index);
    rebuild();
}

QCoro::Task<void> ComboGoodsDetailWidget::addMembers() {
    const ScreenWork::Ticket self = work().alive();
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    if (!m_picker)
        co_return;
    const std::optional<QList<GoodsListData>> picked = co_await self(m_picker(combogoods::toPickerRows(*m_lines)));
    if (!picked)
        co_return;
    *m_lines = combogoods::mergePicked(*m_lines, *picked);
    rebuild();
}

// ---- the editor ---------------------------------------------------------------------------

ComboGoodsInfoPage::ComboGoodsInfoPage(std::optional<GoodsComboData> combo, QWidget *parent)
    : InfoPageState(parent), m_combo(std::move(combo)) {
    setObjectName(QStringLiteral("ComboGoodsInfoPage"));
    m_code = new TextEditingController(m_combo ? m_combo->code : QString(), this);
    m_name = new TextEditingController(m_combo ? m_combo->name : QString(), this);
    m_comment = new TextEditingController(m_combo ? m_combo->comment : QString(), this);
    m_status = m_combo ? m_combo->status : 1;
    picker = [](QList<GoodsListData> rows) -> QCoro::Task<std::optional<QList<GoodsListData>>> {
        const QVariant result = co_await Routes::inst().to(new ComboGoodsSelectPage(std::move(rows)));
        if (!result.isValid() || !result.canConvert<QList<GoodsListData>>())
            co_return std::nullopt;
        co_return result.value<QList<GoodsListData>>();
    };
}

ComboGoodsInfoPage::~ComboGoodsInfoPage() = default;

QWidget *ComboGoodsInfoPage::title() {
    return plainLabel(tt(QStringLiteral("套件详情")), textStyle(16, {}, true), QStringLiteral("pageTitle"));
}

QCoro::Task<void> ComboGoodsInfoPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::load);
    if (m_combo && m_combo->id) {
        // The save sends the member lines whole: none is sent before they are in.
        setPartsLoading();
        bool answered = false;
        std::optional<QList<ComboGoodsDetailData>> lines = co_await self(GoodsInfoModel::loadComboDetail(*m_combo->id, &answered));
        if (!lines)
            co_return;
        if (!answered) {
            setPartsLoaded({tt(QStringLiteral("套件明细"))});
            co_return;
        }
        m_lines = std::move(*lines);
        if (!m_combo->photo.isEmpty()) {
            m_picture = ImgData{};
            m_picture.source = ImgSource::net;
            m_picture.path = m_combo->photo;
            m_picture.fileKey = m_combo->photo;
        }
    }
    m_loaded = true;
    rebuildBody();
    setPartsLoaded();
}

QWidget *ComboGoodsInfoPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body);
    col->addWidget(new GreyDivider({.text = tt(QStringLiteral("套件为多商品的组合，可在下面明细添加多个其他子商品"))}));
    auto *card = new QWidget;
    auto *cc = RecordRows::column(card, {}, -1);
    SelectImageParams ip;
    ip.image = &m_picture;
    ip.label = plainLabel(tt(QStringLiteral("图片")), textStyle(14));
    ip.labelWidth = 80;
    ip.viewName = m_code->text() + m_name->text() + QStringLiteral(".png");
    cc->addWidget(new SelectImage(ip));
    const double available = scrollArea() ? scrollArea()->viewport()->width() : width();
    TextInputType mail;
    mail.kind = TextInputType::emailAddress;
    ItemEditor *code = goodsField({.label = QStringLiteral("编号"), .controller = m_code, .maxLength = 100,
                                   .hint = tt(QStringLiteral("填写编号")), .name = QStringLiteral("comboCode"),
                                   .keyboard = mail});
    cc->addWidget(code);
    const int nameLines = m_name->text().size() * 13.6 + 100 > available ? 2 : 1;
    cc->addWidget(goodsField({.label = QStringLiteral("名称"), .controller = m_name, .maxLength = 200,
                              .hint = tt(QStringLiteral("填写套件名称")), .required = true, .lines = nameLines,
                              .name = QStringLiteral("comboName")}));
    cc->addWidget(goodsField({.label = QStringLiteral("备注"), .controller = m_comment, .maxLength = 500,
                              .name = QStringLiteral("comboComment")}));
    StatusBarParams sp;
    sp.title = plainLabel(tt(QStringLiteral("状态")), textStyle(14));
    sp.description = plainLabel(m_status == 1 ? tt(QStringLiteral("启用")) : tt(QStringLiteral("停用")), textStyle(13),
                                QStringLiteral("comboStatusWord"));
    sp.value = m_status == 1;
    sp.onChanged = [this](bool on) {
        m_status = on ? 1 : 0;
        QMetaObject::invokeMethod(this, [this] { rebuildBody(); }, Qt::QueuedConnection);
    };
    cc->addWidget(new StatusBar(sp));
    if (!m_combo && code->editor() && code->editor()->field())
        QMetaObject::invokeMethod(code->editor()->field(), qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    col->addWidget(new CardContainer({card}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
    m_detail = new ComboGoodsDetailWidget(&m_lines, [this](QList<GoodsListData> rows) { return picker(std::move(rows)); });
    col->addWidget(new CardContainer({m_detail}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
    col->addSpacing(40);
    return body;
}

QCoro::Task<std::optional<GoodsComboData>> ComboGoodsInfoPage::saveCombo() {
    const ScreenWork::Ticket self = work().alive();
    if (const combogoods::SaveGuard guard = combogoods::checkSave(m_lines); guard != combogoods::SaveGuard::ok) {
        TipsRequest tips;
        tips.title = tt(QStringLiteral("提示"));
        tips.content = combogoods::guardText(guard);
        co_await DialogHooks::showTips(tips);
        co_return std::nullopt;
    }
    QStringList deleteList;
    UploadMap uploads;
    const QString key = ImageUtils::getCosData(deleteList, m_picture, QStringLiteral("goods"), uploads);
    const combogoods::Json body = combogoods::saveBody(m_combo ? m_combo->id : std::nullopt, m_name->text(), m_code->text(),
                                                       m_comment->text(), m_status, key, m_lines);
    const QList<ComboGoodsDetailData> lines = m_lines;
    std::optional<GoodsComboData> saved;
    bool tried = false;
    // The new picture is stored first; a failed upload saves nothing, a refused save removes it
    // again, and the old picture goes only once the combo is stored.
    auto saveRecord = [&]() -> QCoro::Task<bool> {
        tried = true;
        saved = co_await combogoods::saveCombo(body, lines);
        co_return saved.has_value();
    };
    const bool stored = co_await ImageUtils::storeAndSave(deleteList, std::move(uploads), saveRecord);
    if (!stored) {
        if (!tried)
            Toast::show(tt(QStringLiteral("图片上传失败！")));
        co_return std::nullopt;
    }
    if (self) {
        m_picture = ImgData{};
        m_picture.source = ImgSource::net;
        m_picture.path = key;
        m_picture.fileKey = key;
    }
    co_return saved;
}

QCoro::Task<void> ComboGoodsInfoPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<GoodsComboData> saved = co_await self(saveCombo());
    if (saved)
        Routes::inst().back(QVariant::fromValue(*saved));
}

#include "moc_combo_goods_info_page.cpp"
