#include "pages/base/goods/select_spec_page.h"

#include "model/goods/goods_info_model.h"
#include "model/goods/select_spec_state.h"
#include "pages/base/goods/goods_section_util.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/pub_item.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

SelectSpecPage::SelectSpecPage(GoodsInfoModel *model, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<SelectSpecState>(*model)), m_model(model),
      m_layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("selectSpecPage"));
    rebuild();
}

SelectSpecPage::~SelectSpecPage() = default;

void SelectSpecPage::rebuild() {
    goodsSectionClear(m_layout);
    const UnitData &unit = m_model->selectUnit;
    auto *heading = plainLabel(tt(QStringLiteral("请点选或增加或取消包含的规格")), textStyle(15, {}, true));
    heading->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(heading);
    auto *info = new QLabel;
    info->setObjectName(QStringLiteral("specInfo"));
    info->setTextFormat(Qt::RichText);
    info->setText(tt(QStringLiteral("单位名称")) + QStringLiteral("：<b>") + unit.name.value_or(QString()).toHtmlEscaped() +
                  QStringLiteral("</b>，&nbsp;&nbsp;&nbsp;&nbsp;") + tt(QStringLiteral("类型")) + QStringLiteral("：<b>") +
                  UnitType::getTypeName(unit.unitType.value_or(0)).toHtmlEscaped() + QStringLiteral("</b><br>") +
                  tt(QStringLiteral("默认规格")) + QStringLiteral("：<b>") + m_state->defaultSpecName.toHtmlEscaped() +
                  QStringLiteral("</b>"));
    m_layout->addWidget(info);
    auto *card = new QWidget;
    auto *grid = new QGridLayout(card);
    constexpr int perRow = 5;
    int at = 0;
    for (int i = 0; i < unit.specList.size(); ++i, ++at) {
        const UnitDataSpecList &s = unit.specList[i];
        GoodsSectionButton chip;
        chip.text = s.unitRate != 1.0 ? s.name + QLatin1Char(':') + numToStr(s.unitRate) : s.name;
        chip.name = QStringLiteral("specChip%1").arg(i);
        chip.height = 35;
        chip.border = s.select ? WidgetTheme::primary() : WidgetTheme::outline();
        if (s.select) {
            QColor tint = WidgetTheme::primary();
            tint.setAlpha(30);
            chip.fill = tint;
        }
        chip.style = textStyle(13, s.select ? WidgetTheme::primary() : WidgetTheme::grey());
        chip.onPressed = [this, i] { tapSpec(i); };
        grid->addWidget(goodsSectionButton(chip), at / perRow, at % perRow);
    }
    GoodsSectionButton add;
    add.text = QStringLiteral("+ ") + tt(QStringLiteral("增加"));
    add.name = QStringLiteral("addSpecChip");
    add.width = 80;
    add.height = 35;
    add.border = QColor(0xFF, 0xC1, 0x07);
    add.style = textStyle(13, QColor(0xFF, 0xC1, 0x07));
    add.onPressed = [this] { addSpec(); };
    grid->addWidget(goodsSectionButton(add), at / perRow, at % perRow);
    m_layout->addWidget(card, 1);
    SaveAndCancelParams buttons;
    buttons.onCancel = [this] { closeDialog(this); };
    buttons.onSave = [this] { save(); };
    m_layout->addWidget(new SaveAndCancel(buttons));
}

QCoro::Task<void> SelectSpecPage::tapSpec(int index) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<SelectSpecState::Tap> tap = co_await self(m_state->tapSpec(index));
    if (!tap)
        co_return;
    if (*tap == SelectSpecState::Tap::Close)
        closeDialog(this, true);
    else if (*tap == SelectSpecState::Tap::Rebuild)
        rebuild();
}

QCoro::Task<void> SelectSpecPage::addSpec() {
    // A second press while a spec is asked for or stored asks nothing.
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return;
    const std::optional<Json> answer =
        co_await busy(showSpecInputDialog(m_state->defaultSpecName, QString(), m_model->selectUnit.unitType.value_or(0), 1));
    if (!busy)
        co_return;
    if ((co_await busy(m_state->addSpec(answer))).yes())
        rebuild();
}

void SelectSpecPage::save() {
    if (m_state->save())
        closeDialog(this, true);
}

#include "moc_select_spec_page.cpp"
