#pragma once
// What the money, expense and account bill forms share: their grid columns (amounts, texts,
// the check icon), the money lines as grid rows, the bottom buttons, the account picked as a
// line, the send of a checked bill and the roll-back to draft.
#include "entity/bill/bill_type.h"
#include "util/screen_work.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

class BillFormState;
class BM;
class FormGridController;
struct FormGridParams;
struct LatticeKeyManagerEvent;
class BillSubject;
struct SubjectItem;
class QPushButton;
class QWidget;
struct BillConfigData;

namespace moneyform {

using Json = nlohmann::ordered_json;

inline constexpr quint32 kCheckGrey = 0xFFA5A5A5;

LatticeColumnPtr textColumn(const QString &field, const QString &title, double width, bool readOnly, bool hide = false);
// An amount with the firm's total digits, empty when zero, summed in the sum row.
LatticeColumnPtr amountColumn(const QString &field, const QString &title, double width, bool editable,
                              bool negatives = false);
// The check icon: 0xE61A in the primary colour when the value is true, 0xE638 in grey else.
LatticeColumnPtr checkColumn(const QString &field, const QString &title, double width);
QWidget *checkIcon(bool on, double size = 22);
// "money_picture": the account's icon chosen by the row's "code".
LatticeColumnPtr pictureColumn();

// A grid of a money bill's body: the columns over controller's lines in pages of pageSize, the
// number column and the sum row, in 13 px text, its layout kept under configKey.
FormGridParams bodyGrid(FormGridController *controller, std::vector<LatticeColumnPtr> columns, const QString &configKey,
                        int pageSize);
// The n-th page (from 1) of a list of maps.
QList<Json> pageOf(const QList<Json> &maps, int page, int pageSize);
// The lines of a money group as grid rows.
QList<Json> subjectRows(const BillSubject &group);

// The grid's key callback: Space on a cell of `field` does what a tap does (and the grid does
// nothing more); any other key is the grid's.
std::function<QCoro::Task<bool>(const LatticeKeyManagerEvent &)> spaceTaps(FormGridController *ctrl, QString field,
                                                                          std::function<void(LatticeCell *)> tap);

// A bottom button of 120 × 33.
QPushButton *bottomButton(const QString &text, const QString &name, std::function<void()> onClick);
// The footer switch of the type's settings; a type without settings shows nothing.
std::optional<BillConfigData> billConfig(BillType typeId);

// Which money form a footer is for: each shows its own parts between the attachments and the
// other information.
enum class Footer { account, expense, money };
// The footer parts the type's settings switch on; a type without settings shows nothing.
QList<QWidget *> billFooter(BM *bm, BillType typeId, Footer form);

// The account picked in the subject editor as a new line; none when it closed without one or
// the form went meanwhile.
QCoro::Task<std::shared_ptr<SubjectItem>> pickAccountLine(ScreenWork::Ticket form);
// Sends a checked bill under busy (state 1 posts it under the type's action name), lets busy go
// and follows a stored bill up; true when stored and followed up with the form still there.
QCoro::Task<bool> sendBill(BillFormState *form, BillType typeId, ScreenWork::Busy busy, int state);
// "改为草稿": the question, the roll-back and the follow-up of a saved bill.
QCoro::Task<void> rollbackToDraft(BillFormState *form);
// The draft and save buttons held disabled while a save runs, roll-back and delete while
// their request runs.
void bindActionButtons(BillFormState *form, const QList<QWidget *> &buttons);
// "打印": the print form over the whole area.
QCoro::Task<void> printBill(BillFormState *form);
// The bottom buttons of a bill form without a delete: "打印", then "改为草稿" for a bill past
// draft, or the type's draft and post actions (save(0), save(1)); each acts while the form is
// there, and is bound to its running request.
QList<QWidget *> printAndSaveButtons(BillFormState *form, BillType typeId, std::function<void(int state)> save);

} // namespace moneyform
