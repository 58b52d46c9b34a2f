#pragma once
// What the goods, service goods and combo editors build alike: the model they work on, the
// controllers over its texts and a labelled field with its required mark.
#include "util/screen_work.h"
#include "widgets/editor/text_editor.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class GoodsInfoModel;
class ItemEditor;
class QObject;
class QWidget;

// The caller's model when one is handed in, else a new one kept in own.
GoodsInfoModel *goodsModelOf(GoodsInfoModel *handed, std::unique_ptr<GoodsInfoModel> &own);
// A controller over one text of the model; the model follows every change.
TextEditingController *goodsTextField(QObject *owner, GoodsInfoModel *model, QString GoodsInfoModel::*field);
// Reads the goods an editor opens into the model: the start values of its type, then, with an
// id, the stored record and its other parts. False when the editor stops there: a part that
// did not come was handed to failed (the goods itself as "货品资料"), or a newer load took over.
QCoro::Task<bool> readStoredGoods(GoodsInfoModel *model, std::optional<int> goodsType, std::optional<qint64> id,
                                  ScreenWork::Ticket ticket, std::function<void(const QStringList &)> failed);
// A field's label in 14 px, a red " *" after it when the field must be filled.
QWidget *goodsFieldLabel(const QString &text, bool required);

struct GoodsFieldParams {
    QString label; // translated on use
    TextEditingController *controller = nullptr;
    int maxLength = 0;
    std::optional<QString> hint;
    bool required = false;
    int lines = 1;
    QString name;
    double labelWidth = 80;
    bool marked = false; // bold in the primary colour (code and name)
    std::optional<TextInputType> keyboard;
};
ItemEditor *goodsField(const GoodsFieldParams &f);

// An editor's body held disabled while it saves: nothing opens over the page, which closes
// itself when the save answers. The body comes back when the hold goes, if the page is there.
[[nodiscard]] inline auto goodsSaveHold(InfoPageState *page) {
    if (QWidget *body = page->bodyWidget())
        body->setEnabled(false);
    return qScopeGuard([page = QPointer<InfoPageState>(page)] {
        if (page && page->bodyWidget())
            page->bodyWidget()->setEnabled(true);
    });
}
