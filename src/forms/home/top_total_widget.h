#pragma once
// The business totals at the top of the home tab (for administrators): purchases, stock,
// sales and money in four cards, each opening its report; a refresh button loads them again.
#include "entity/home/desktop_total_entity.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class ExIconButton;
class QHBoxLayout;
class SuperRichText;
class TotalText;

class TopTotalWidget : public QWidget {
    Q_OBJECT
public:
    explicit TopTotalWidget(QWidget *parent = nullptr);
    ~TopTotalWidget() override;

    const std::optional<DesktopTotalData> &data() const { return m_data; }
    // The four cards, left to right, and their lines (label, amount).
    QList<ExIconButton *> cards() const { return m_cards; }
    QList<QList<QPair<SuperRichText *, TotalText *>>> lines() const { return m_lines; }
    ExIconButton *refreshButton() const { return m_refresh; }
    QCoro::Task<void> load();

Q_SIGNALS:
    void loaded();

private:
    void rebuild();
    std::optional<DesktopTotalData> m_data;
    QHBoxLayout *m_row = nullptr;
    ExIconButton *m_refresh = nullptr;
    QList<ExIconButton *> m_cards;
    QList<QList<QPair<SuperRichText *, TotalText *>>> m_lines;
};
