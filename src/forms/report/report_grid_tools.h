#pragma once
// The pieces of a form's toolbar: its search box, and the export and print buttons of its grid
// side by side under one title (the sheet's and the printout's); the report grid's setup.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <nlohmann/json_fwd.hpp>

class FormGridController;
class LatticeColumnType;
class LatticeRow;
class QBoxLayout;
class QHBoxLayout;
class QWidget;
class SearchEditor;
struct FormGridParams;
struct LatticeTextStyle;

// The toolbar's search box, 32 high (no hint: the editor's own).
SearchEditor *addToolSearch(QBoxLayout *bar, int width, std::optional<QString> hint,
                            std::function<void(const QString &)> onSearch, QWidget *parent = nullptr);
// "输入<first><second>等找", in the user's language.
QString findHint(const char *first, const char *second);
// A top bar: the module's title bar first, with `stretch` (the room the tools leave).
QHBoxLayout *moduleTitleRow(qint64 moduleId, QWidget *parent, int stretch = 1);

// `gap`: space between the two buttons; the buttons added, to name.
struct ExportPrintButtons {
    QWidget *exportButton;
    QWidget *print;
};
ExportPrintButtons addExportAndPrint(QBoxLayout *bar, FormGridController *controller, const QString &title, int gap = 0);
// Print first, then `between` (the list's import button), then export, under one title.
void addPrintAndExport(QBoxLayout *bar, FormGridController *controller, const QString &title, QWidget *between);

// A report grid: pages of pageSize rows under the number column, a row picked by a click, its
// look kept under layoutKey; sums: the sum row below.
FormGridParams numberedGrid(FormGridController *controller, const QString &layoutKey, int pageSize, bool sums = true);
// A number column: `decimals` places (2 when unset), negatives shown, empty for zero unless
// told, with its sign when asked.
std::shared_ptr<LatticeColumnType> reportNumberType(std::optional<int> decimals, bool emptyZero = true,
                                                    bool showSign = false);
// The number under `key` of a row as a whole number (a fraction cut); none when it is absent or
// no number.
std::optional<qint64> rowWholeNumber(const nlohmann::ordered_json &row, const char *key);
// The bills of the grid's rows, to step through from one: {id, typeId} of each row with a
// number under idKey, the type 0 when it has none; none without a grid.
nlohmann::ordered_json gridBillList(const FormGridController *grid, const char *idKey, const char *typeKey);
// The bill form on the row's bill (type 0 when the row has none) with the grid's bills to step
// through; false when the row names no bill.
bool openGridBill(const FormGridController *grid, const nlohmann::ordered_json &row, const char *idKey,
                  const char *typeKey);
// Text of 13 px in every cell.
LatticeTextStyle cellText13();
// A step back up a class tree: the grid's rows again, then after `delay` (through delayHook when
// one is set) the cursor on the "name" cell of the first row isLeft picks; nothing once the
// form has gone.
QCoro::Task<void> focusAfterLevelUp(ScreenWork::Ticket self, FormGridController *controller,
                                    std::function<QCoro::Task<void>(std::chrono::milliseconds)> delayHook,
                                    std::chrono::milliseconds delay, std::function<bool(const LatticeRow &)> isLeft);
// A double click on a row opens the row's map.
void openRowsOnDoubleTap(FormGridParams &gp, std::function<void(const nlohmann::ordered_json &)> open);
