#pragma once
// The goods import form: download the template, fill it, upload it. The partner import form
// (ExcelTpForm) shares its three step cards and the answer dialog's frame.
#include "model/sheet/excel_model.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>

class QPushButton;

namespace excelimport {
// One step card: a round badge with its number, a text and the card's own widget below.
QWidget *stepCard(int step, const QString &text, QWidget *below);
// A button of a step card, with the download icon.
QWidget *stepButton(const QString &text, std::function<void()> onPressed, const QString &objectName);
// A button whose press runs a task: disabled until the task ends, so a second press sends nothing.
QWidget *stepTaskButton(const QString &text, std::function<QCoro::Task<void>()> onPressed, const QString &objectName);
// The spreadsheet picture of the middle card.
QWidget *sheetPicture();
struct AnswerButton {
    QString text;
    std::function<void()> onPressed; // run when pressed
    bool closes = true;              // false: the dialog stays open
};
// The import's answer: a centred title, its texts as plain text and a row of buttons.
QCoro::Task<void> showAnswer(QString title, QStringList texts, QList<AnswerButton> buttons, bool dismissible);
// The bill-line import's instructions with its sample grid, the template download and the
// upload: the sheet the upload accepted, none when closed without one.
QCoro::Task<std::optional<XlsxSheet>> showBillImportDialog(BM *bill, QPointer<QObject> screen);
// Its upload button's pick and read, with a panel that counts the rows read and can stop it.
QCoro::Task<BillSheetUpload> readBillSheet();
// The sample rows of the instructions' grid, A to T.
QList<QStringList> billSampleRows();
} // namespace excelimport

class ExcelGoodsForm : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 108;
    explicit ExcelGoodsForm(QWidget *parent = nullptr);
    // Runs the upload and shows the service's answer.
    static QCoro::Task<void> upload();
};
