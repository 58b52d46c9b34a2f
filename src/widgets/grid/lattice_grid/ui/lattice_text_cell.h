#pragma once
// The editor of the current cell while the grid is editing: one line of text bound to the
// cell. Every change is written into the cell at once (and reported with the editor's screen
// position); Escape puts the starting value back; the keys that move between cells go to the
// grid's key manager, every other key stays with the text. A number editor refuses a key it
// cannot take with a word, and with it the keys of the same burst (a scanner's code typed into
// it, up to its Enter): the text goes back to what it was before the burst.
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>

class LatticeTextCell : public QLineEdit, public LatticeTextEditingController {
    Q_OBJECT
public:
    // The integer and decimal editors differ only in what they let through.
    enum class Kind { text, integer, decimal };

    LatticeTextCell(LatticeGridStateManager &stateManager, LatticeCell *cell, LatticeColumn *column, LatticeRowPtr row,
                    QWidget *parent = nullptr);
    ~LatticeTextCell() override;

    Kind kind() const { return m_kind; }
    // The editor's bottom-left corner on the screen.
    std::optional<QPointF> offset() const;
    // While the grid keeps the focus, the editor takes it and selects its whole text.
    void applyKeepFocus();

    // LatticeTextEditingController
    QString text() const override { return QLineEdit::text(); }
    void setText(const QString &text) override;
    void restoreText() override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void handleOnChanged(const QString &text);
    QString filtered(const QString &text) const;
    // The firm writes "." between the thousands (and "," as the decimal mark).
    static bool pointGroups();
    bool moveHorizontal(const LatticeKeyManagerEvent &event) const;
    void focusListener();

    LatticeGridStateManager &m_state;
    LatticeCell *m_cell;
    LatticeColumn *m_column;
    LatticeRowPtr m_row;
    QVariant m_initialValue;
    QString m_initialText; // what the editor opened with (a masked cost stays masked)
    QString m_shown;       // the text before the edit being filtered
    bool m_pointMark = false; // its decimal mark was typed as "."
    Kind m_kind = Kind::text;
    bool m_filtering = false;
    // Keys that follow each other closer than this are one burst.
    static constexpr int kBurstGapMs = 250;
    // A printable key into a number editor: the moment, and whether it is the burst's first.
    void startKey();
    // The typed key was refused: the text before the burst comes back, with a word.
    void refuseBurst();
    QElapsedTimer m_keyClock;
    qint64 m_lastKeyAt = -1;
    bool m_inBurst = false;
    bool m_typing = false;   // a key's character is going into the text
    bool m_refused = false;  // and the editor refused it
    bool m_refusing = false; // the rest of a refused burst is not taken
    QString m_burstText;     // the text before the burst's first key
};
