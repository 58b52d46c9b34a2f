#include "pages/base/goods/goods_edit_page.h"

#include "nav/form_routes.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "model/goods/goods_class_model.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/goods_page_rules.h"
#include "pages/base/goods/goods_attr_widget.h"
#include "pages/base/goods/goods_class_widget.h"
#include "pages/base/goods/goods_field_editor.h"
#include "pages/base/goods/goods_mall_widget.h"
#include "pages/base/goods/goods_section_util.h"
#include "pages/base/goods/goods_sheet_parts.h"
#include "pages/base/goods/goods_sku_widget.h"
#include "pages/base/goods/init_goods_stock_page.h"
#include "pages/base/goods/select_unit_widget.h"
#include "pages/base/record_rows.h"
#include "pages/config/goods_field_config_page.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "util/utils.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/item_editor.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/media/select_image.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/tovana/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
QWidget *editPageHeader(const QString &text) { return new GreyDivider({.text = text}); }

// "库存上限\n┋即不能超过的量,0=不限制┋": the marked part small and grey under the label.
QWidget *editPageMarkedLabel(const QString &text) {
    const QStringList parts = text.split(QStringLiteral("┋"));
    auto *w = new QWidget;
    auto *col = RecordRows::column(w);
    col->addWidget(plainLabel(parts.value(0).trimmed(), textStyle(14)));
    if (parts.size() > 1)
        col->addWidget(plainLabel(parts.value(1), textStyle(11, WidgetTheme::grey())));
    return w;
}

std::optional<qint64> editPageInt(const nlohmann::ordered_json &a, const char *key) {
    const auto it = a.find(key);
    return it != a.end() && it->is_number_integer() ? std::optional<qint64>(it->get<qint64>()) : std::nullopt;
}

bool editPageFlag(const nlohmann::ordered_json &a, const char *key) {
    const auto it = a.find(key);
    return it != a.end() && it->is_boolean() && it->get<bool>();
}
} // namespace

GoodsEditPage::GoodsEditPage(GoodsEditParams params, QWidget *parent)
    : InfoPageState(parent), m_params(params), m_goodsId(params.goodsId) {
    setObjectName(QStringLiteral("GoodsEditPage"));
    m_model = goodsModelOf(params.infoModel, m_own);
    const auto bind = [this](QString GoodsInfoModel::*field) { return goodsTextField(this, m_model, field); };
    m_name = bind(&GoodsInfoModel::nameController);
    m_code = bind(&GoodsInfoModel::codeController);
    m_barcode = bind(&GoodsInfoModel::barcodeController);
    m_comment = bind(&GoodsInfoModel::commentController);
    m_description = bind(&GoodsInfoModel::descriptionController);
    m_upper = bind(&GoodsInfoModel::upperLimitController);
    m_lower = bind(&GoodsInfoModel::lowerLimitController);
    m_expDays = bind(&GoodsInfoModel::expDaysController);
    m_warnDays = bind(&GoodsInfoModel::warnDaysController);
}

GoodsEditPage::~GoodsEditPage() = default;

QWidget *GoodsEditPage::fromRoute(const nlohmann::ordered_json &a) {
    GoodsEditParams p;
    if (a.is_object()) {
        p.goodsId = editPageInt(a, "goodsId");
        p.classId = editPageInt(a, "classId");
        if (const auto t = editPageInt(a, "goodsType"))
            p.goodsType = int(*t);
        p.continueAdd = editPageFlag(a, "continueAdd");
        p.isCopy = editPageFlag(a, "isCopy");
    }
    return new GoodsEditPage(p);
}

QWidget *GoodsEditPage::title() {
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    m_title = plainLabel(QString(), textStyle(16, {}, true), QStringLiteral("pageTitle"));
    row->addWidget(m_title);
    row->addWidget(new ModuleVideoIcon(101, 2));
    updateTitle();
    return w;
}

void GoodsEditPage::updateTitle() {
    if (m_title)
        m_title->setText(m_goodsId ? tt(QStringLiteral("货品详情")) : tt(QStringLiteral("添加货品")));
}

void GoodsEditPage::rebuildLater() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A switch turned on the page: the page stays where it was, so it is whole at once.
            rebuildBody();
            if (bodyParts())
                bodyParts()->buildAll();
        },
        Qt::QueuedConnection);
}

void GoodsEditPage::syncControllers() {
    const auto sync = [](TextEditingController *c, const QString &v) {
        if (c->text() != v)
            c->setText(v);
    };
    sync(m_name, m_model->nameController);
    sync(m_code, m_model->codeController);
    sync(m_barcode, m_model->barcodeController);
    sync(m_comment, m_model->commentController);
    sync(m_description, m_model->descriptionController);
    sync(m_upper, m_model->upperLimitController);
    sync(m_lower, m_model->lowerLimitController);
    sync(m_expDays, m_model->expDaysController);
    sync(m_warnDays, m_model->warnDaysController);
}

QCoro::Task<void> GoodsEditPage::loadData() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Ticket ticket = work().latest(slot::load);
    if (!m_params.infoModel) {
        // A save before the record is in would write the start values over the stored goods.
        if (m_goodsId)
            setPartsLoading();
        auto read = readStoredGoods(m_model, m_params.goodsType, m_goodsId, ticket,
                                    [this](const QStringList &failed) { setPartsLoaded(failed); });
        if (!co_await std::move(read))
            co_return;
    }
    if (m_params.classId) {
        const std::optional<GoodsClassData> cls = co_await self(GoodsClassModel::getClass(*m_params.classId));
        if (!self)
            co_return;
        if (cls)
            m_model->goodsClass = *cls;
    }
    if (m_params.isCopy) {
        m_goodsId.reset();
        // The copy's media become its own, so neither goods can remove the other's pictures.
        const ScreenWork::Answer<bool> copied = co_await self(m_model->prepareCopy());
        if (!copied.held())
            co_return;
        if (!copied.answer())
            Toast::show(tt(QStringLiteral("部分图片或视频未能复制")));
    }
    m_price.buildPriceData(*m_model);
    m_stock.buildStockData(*m_model);
    m_givenCode = m_model->codeController;
    m_loaded = true;
    updateTitle();
    rebuildBody();
    setPartsLoaded();
}

QWidget *GoodsEditPage::buildBody() {
    syncControllers();
    auto *body = new QWidget;
    auto *col = RecordRows::column(body);
    // The basic fields come with the page (the first field takes the keyboard); each card
    // below them a turn later, so opening the editor never holds the window.
    col->addWidget(buildBasicCard());
    col->addSpacing(200);
    const auto card = [](QWidget *content) {
        return new CardContainer({content}, {.crossAxisAlignment = CrossAxisAlignment::stretch});
    };
    QList<std::function<QList<QWidget *>()>> parts;
    parts << [this, card] {
        return QList<QWidget *>{editPageHeader(tt(QStringLiteral("规格SKU（按货品不同规格和客户报价类型组合定价）"))),
                                card(new SelectUnitWidget(m_model, &m_price))};
    };
    parts << [this, card] {
        QList<QWidget *> out;
        const bool colors = Firm::config && Firm::config->colorTypeOpen;
        const bool sizes = Firm::config && Firm::config->sizeTypeOpen;
        if (colors || sizes)
            out << editPageHeader(tt(QStringLiteral("其它SKU（出入库可选的更细属性），例如颜色，尺寸等，点击可修改。")));
        for (const SkuType &t : m_model->skuTypeList)
            out << card(new GoodsSkuWidget(t.kind, m_model));
        out << editPageHeader(tt(QStringLiteral("期初库存")) + QStringLiteral("（") +
                              tt(QStringLiteral("添加本货品时的库存数")) + QStringLiteral(")\n") +
                              tt(QStringLiteral("注意：若相关仓库已经做了进销存业务，此处修改期初无效，可通过期初调整单处理")));
        out << card(new InitGoodsStockWidget(m_model, &m_stock));
        return out;
    };
    parts << [this, card] {
        return QList<QWidget *>{editPageHeader(tt(QStringLiteral("所属分类"))), card(new GoodsClassWidget(m_model)),
                                editPageHeader(tt(QStringLiteral("辅助属性（查询统计等用）"))),
                                card(new GoodsAttrWidget(m_model))};
    };
    parts << [this] { return QList<QWidget *>{editPageHeader(tt(QStringLiteral("其他"))), buildOtherCard()}; };
    buildLater(body, std::move(parts));
    return body;
}

QWidget *GoodsEditPage::buildBasicCard() {
    auto *card = new QWidget;
    auto *cc = RecordRows::column(card, {}, -1);
    cc->addWidget(goodsSectionButton({.text = tt(QStringLiteral("基本信息")),
                                      .tooltip = tt(QStringLiteral("可点击设置基本信息字段内容等")),
                                      .name = QStringLiteral("basicInfo"),
                                      .style = textStyle(14, {}, true),
                                      .onPressed = [this] { openFieldConfig(); }}),
                  0, Qt::AlignLeft);
    BaseField::updateState();
    const bool adding = !m_goodsId;
    const double width = scrollArea() ? scrollArea()->viewport()->width() : this->width();
    for (const BaseFieldConfigData &f : BaseField::goodsFieldList()) {
        if (f.state != 1)
            continue;
        const QString key = f.fieldKey;
        QWidget *row = nullptr;
        ItemEditorParams p;
        p.label = plainLabel(tt(key), textStyle(14));
        if (key == QStringLiteral("主图")) {
            SelectImageParams ip;
            ip.image = &m_model->mainImage;
            ip.label = plainLabel(tt(key), textStyle(14));
            ip.labelWidth = 80;
            ip.width = 70;
            ip.height = 70;
            ip.viewName = m_model->codeController + m_model->nameController + QStringLiteral(".png");
            row = new SelectImage(ip);
        } else if (key == QStringLiteral("货号")) {
            p.controller = m_code;
            p.maxLength = 100;
            p.autofocus = adding && BaseField::codeBeforeName;
        } else if (key == QStringLiteral("品名")) {
            delete p.label;
            p.label = goodsFieldLabel(tt(key), true);
            p.controller = m_name;
            p.maxLength = 200;
            p.maxLines = GoodsPageRules::nameTakesTwoLines(m_model->nameController, width) ? 2 : 1;
            p.autofocus = adding && (m_goOn || !BaseField::codeBeforeName);
        } else if (key == QStringLiteral("条码")) {
            p.controller = m_barcode;
            p.maxLength = 250;
            p.hintText = tt(QStringLiteral("可输入或直接扫码带入"));
            // The desktop has no camera: the scan answers "" and changes nothing.
            p.trailing = goodsSectionButton({.icon = 0xE60E, .name = QStringLiteral("scanBarcode"), .onPressed = [] {
                [] () -> QCoro::Task<void> { co_await Utils::scan(); }();
            }});
        } else if (key == QStringLiteral("备注")) {
            p.controller = m_comment;
            p.maxLength = 500;
        } else if (key == QStringLiteral("说明")) {
            p.controller = m_description;
            p.maxLength = 500;
        } else {
            delete p.label;
            continue;
        }
        if (!row) {
            row = new ItemEditor(p);
        } else {
            delete p.label;
        }
        row->setObjectName(QStringLiteral("field_") + key);
        cc->addWidget(row);
        cc->addWidget(selector::divider());
    }
    return new CardContainer({card}, {.crossAxisAlignment = CrossAxisAlignment::stretch});
}

QWidget *GoodsEditPage::buildOtherCard() {
    auto *card = new QWidget;
    auto *cc = RecordRows::column(card, {}, -1);
    const auto bar = [this](const QString &name, const QString &title, QWidget *description, bool value,
                            std::function<void(bool)> onChanged, QWidget *extra = nullptr) {
        StatusBarParams sp;
        sp.title = plainLabel(tt(title), textStyle(14));
        sp.description = description;
        sp.value = value;
        sp.onChanged = std::move(onChanged);
        sp.extra = extra;
        auto *b = new StatusBar(sp);
        b->setObjectName(name);
        return b;
    };
    const auto note = [](const QString &text) {
        auto *l = plainLabel(tt(text), textStyle(12, WidgetTheme::grey()));
        l->setWordWrap(true);
        return l;
    };
    const auto field = [](TextEditingController *c, const QString &label, bool decimal, int maxLength) {
        ItemEditorParams p;
        p.label = editPageMarkedLabel(tt(label));
        p.controller = c;
        p.hintText = tt(QStringLiteral("请输入"));
        p.textAlign = Qt::AlignRight;
        p.keyboardType = TextInputType::numberWithOptions(false, decimal);
        p.maxLength = maxLength;
        return new ItemEditor(p);
    };

    auto *state = new QWidget;
    auto *sc = RecordRows::column(state, {}, -1);
    const bool on = m_model->status == 1;
    auto *word = plainLabel(GoodsPageRules::stateText(m_model->status),
                            on ? textStyle(13, WidgetTheme::primary(), true) : textStyle(13), QStringLiteral("stateWord"));
    sc->addWidget(word);
    sc->addWidget(note(QStringLiteral("停用后，商品还在，但开单看不到")));
    cc->addWidget(bar(QStringLiteral("statusBar"), QStringLiteral("货品状态"), state, on, [this](bool v) {
        m_model->status = v ? 1 : 0;
        rebuildLater();
    }));
    cc->addWidget(selector::divider());

    QWidget *limits = nullptr;
    if (m_model->stockWarn) {
        limits = new QWidget;
        auto *lc = new QVBoxLayout(limits);
        lc->setContentsMargins(0, 0, 0, 0);
        lc->addWidget(field(m_upper, QStringLiteral("库存上限\n┋即不能超过的量,0=不限制┋"), true, 10));
        lc->addWidget(field(m_lower, QStringLiteral("库存下限\n┋即不能低于的量,0=不限制┋"), true, 10));
    }
    cc->addWidget(bar(QStringLiteral("stockWarnBar"), QStringLiteral("库存预警"),
                      note(QStringLiteral("开启库存超过上限和低于下限的预警，促进更积极的补货和调度")), m_model->stockWarn,
                      [this](bool v) {
                          m_model->stockWarn = v;
                          rebuildLater();
                      },
                      limits));
    cc->addWidget(selector::divider());
    cc->addWidget(bar(QStringLiteral("batchBar"), QStringLiteral("批次"),
                      note(QStringLiteral("开启食品、医药、化工等行业批次、批号管理")), m_model->batchState, [this](bool v) {
                          m_model->batchState = v;
                          rebuildLater();
                      }));
    cc->addWidget(selector::divider());
    QWidget *days = nullptr;
    if (m_model->expState) {
        days = new QWidget;
        auto *dc = new QVBoxLayout(days);
        dc->setContentsMargins(0, 0, 0, 0);
        dc->addWidget(field(m_expDays, QStringLiteral("保质期天数\n┋必填┋"), false, 4));
        dc->addWidget(field(m_warnDays, QStringLiteral("提前预警天数\n┋0=不提前预警┋"), false, 4));
    }
    cc->addWidget(bar(QStringLiteral("expBar"), QStringLiteral("保质期"), note(QStringLiteral("管理货品保质期，货品到期预警等")),
                      m_model->expState,
                      [this](bool v) {
                          m_model->expState = v;
                          rebuildLater();
                      },
                      days));
    cc->addWidget(selector::divider());
    cc->addWidget(bar(QStringLiteral("snBar"), QStringLiteral("序列号"), note(QStringLiteral("开启货品序列号跟踪管理")),
                      m_model->snState, [this](bool v) { m_model->snState = v; }));
    cc->addWidget(selector::divider());
    cc->addWidget(new GoodsMallWidget(m_model));
    return new CardContainer({card}, {.crossAxisAlignment = CrossAxisAlignment::stretch});
}

QCoro::Task<void> GoodsEditPage::openFieldConfig() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> answer = co_await self(Routes::inst().to(new GoodsFieldConfigPage));
    if (answer.held() && answer.answer().toBool())
        rebuildLater();
}

QCoro::Task<void> GoodsEditPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    const auto hold = goodsSaveHold(this);
    const GridTable priceMap = m_price.bodyData();
    std::optional<GridTable> stock;
    if (m_stock.changed)
        stock = m_stock.bodyData();
    std::optional<GoodsListData> answer = co_await self(m_model->saveGoodsInfo(m_goodsId, priceMap, stock));
    if (!answer)
        co_return;
    std::optional<GoodsListData> &saved = answer;
    GoodsPageRules::completeSavedRow(*saved, priceMap, m_model->selectUnit.defaultSpecId,
                                     m_model->goodsClass.name,
                                     m_model->selectUnit.name.value_or(QString()));
    m_lastSaved = saved;
    Toast::show(saved->name + tt(QStringLiteral("保存成功")) + QStringLiteral("!"), 1000);
    if (!m_goodsId && m_params.continueAdd) {
        if (!m_goOn) {
            ConfirmRequest ask;
            ask.content = tt(QStringLiteral("货品保存成功！是否继续添加新的货品？"));
            ask.confirm = tt(QStringLiteral("继续"));
            ask.cancel = tt(QStringLiteral("完成"));
            const ScreenWork::Answer<bool> goOn = co_await self(DialogHooks::showConfirm(ask));
            if (!goOn.held())
                co_return;
            m_goOn = goOn.answer();
        }
        if (m_goOn) {
            m_model->clearNewGoodsInfo();
            // The next goods keeps the further pictures, video and SKU pictures as objects of
            // its own: the saved goods's stay its alone.
            const ScreenWork::Answer<bool> copied = co_await self(m_model->copyMediaAsOwn());
            if (!copied.held())
                co_return;
            if (!copied.answer())
                Toast::show(tt(QStringLiteral("部分图片或视频未能复制")));
            // The next goods starts with no prices, also after a copy's template.
            m_model->goodsInfo.price.clear();
            m_price.clear();
            m_price.buildPriceData(*m_model);
            if (QScrollArea *s = scrollArea())
                s->verticalScrollBar()->setValue(0);
            rebuildBody();
            if (m_name)
                QMetaObject::invokeMethod(this, [this] {
                    if (auto *row = findChild<ItemEditor *>(QStringLiteral("field_品名")))
                        if (row->editor() && row->editor()->field())
                            row->editor()->field()->setFocus();
                }, Qt::QueuedConnection);
            co_return;
        }
    }
    closeOwnRoute(QVariant::fromValue(*saved));
}

void GoodsEditPage::onCancelInfo() { askCancel(); }

QCoro::Task<void> GoodsEditPage::askCancel() {
    const ScreenWork::Ticket self = work().alive();
    if (m_lastSaved) {
        Routes::inst().back(QVariant::fromValue(*m_lastSaved));
        co_return;
    }
    // The code the new goods was given is no input of the user's.
    const QString code = m_model->codeController == m_givenCode ? QString() : m_model->codeController;
    if (GoodsPageRules::cancelAsks(m_params.goodsId.has_value(), false, code, m_model->nameController)) {
        if (!(co_await self(RecordRows::confirmDiscard())).yes())
            co_return;
    }
    Routes::inst().back();
}

#include "moc_goods_edit_page.cpp"
