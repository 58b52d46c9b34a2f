#pragma once
// Edits the formula of one grid column (or of a new calculated column): its title, the steps
// (operands from other columns or typed, and the four signs, strictly alternating), the
// total flag, the read-only flag and the decimals. Nothing reaches the column before "保存".
// Closes with 1 (saved; the column was changed in place) or 2 (the calculated column was
// deleted).
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QLineEdit;
class QSlider;
class QVBoxLayout;

class CalculateColumnPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxSteps = 11;
    static inline const QString kInputField = QStringLiteral("custom_input");

    CalculateColumnPage(LatticeColumnPtr column, std::vector<LatticeColumnPtr> operandColumns,
                        QWidget *parent = nullptr);

    // ---- page state ----
    const QList<CalcListItem> &steps() const { return m_steps; }
    QString titleText() const;
    void setTitleText(const QString &text);
    bool showTotal() const { return m_showTotal; }
    void setShowTotal(bool on) { m_showTotal = on; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    int decimalLen() const { return m_decimalLen; }
    void setDecimalLen(int len);
    // The operand columns offered, "输入" last.
    const std::vector<LatticeColumnPtr> &operandColumns() const { return m_operands; }
    // What the page offers now: operands when one is due, signs when one is due (none while
    // the title is empty).
    bool offersOperands() const;
    bool offersSigns() const;

    // ---- actions ----
    // An operand column chosen; "输入" asks for a literal first.
    QCoro::Task<void> chooseOperand(LatticeColumnPtr column);
    void addLiteral(const QString &text);
    // A sign by its index: "+", "-", "*", "/".
    void chooseSign(int index);
    QCoro::Task<void> deleteStep();
    // True when saved (the page then closes with 1).
    bool save();
    // The signs as shown and as stored.
    static const QStringList &shownSigns();
    static const QStringList &storedSigns();

Q_SIGNALS:
    void finished(int result);

private:
    void redraw();
    void finish(int result);
    bool isCalcColumn() const;

    LatticeColumnPtr m_column;
    std::vector<LatticeColumnPtr> m_operands;
    QList<CalcListItem> m_steps;
    bool m_showTotal = false;
    bool m_readOnly = false;
    int m_decimalLen = 0;
    QString m_drawnTitle; // the title at the last redraw
    QLineEdit *m_title = nullptr;
    QLabel *m_formula = nullptr;
    QLabel *m_decimals = nullptr;
    QSlider *m_slider = nullptr;
    QWidget *m_choices = nullptr;
    QVBoxLayout *m_choicesLayout = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
