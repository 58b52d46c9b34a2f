#pragma once
// The business totals at the top of the home tab (for administrators): purchases, stock,
// sales and money in four cards, each opening its report; a refresh button loads them again.
#include "entity/home/desktop_total_entity.h"
#include "forms/home/home_figures.h"

class ExIconButton;
class QBoxLayout;
class QGridLayout;
class SuperRichText;
class TotalText;

class TopTotalWidget : public HomeFigures {
    Q_OBJECT
public:
    explicit TopTotalWidget(QWidget *parent = nullptr);

    const std::optional<DesktopTotalData> &data() const { return m_data; }
    // The four cards, left to right, and their lines (label, amount).
    QList<ExIconButton *> cards() const { return m_cards; }
    QList<QList<QPair<SuperRichText *, TotalText *>>> lines() const { return m_lines; }
    ExIconButton *refreshButton() const { return m_refresh; }
    QCoro::Task<void> load();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild() override;
    // Label and figure side by side while both fit whole in the card, else the figure under
    // the label: a narrow card never cuts a figure and never leaves a label without room.
    void fitCard(int index);
    // Four cards in a row while each holds its widest figure, else two rows of two.
    void placeCards();
    void resizeEvent(QResizeEvent *event) override;
    std::optional<DesktopTotalData> m_data;
    QGridLayout *m_row = nullptr;
    int m_columns = 4;
    ExIconButton *m_refresh = nullptr;
    QList<ExIconButton *> m_cards;
    QList<QList<QPair<SuperRichText *, TotalText *>>> m_lines;
    QList<QList<QBoxLayout *>> m_lineLayouts;
};
