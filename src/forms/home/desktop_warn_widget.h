#pragma once
// The warning counters of the main form's title strip: goods outside their stock limits,
// batches near or past their expiry, customers with overdue receivables. Loaded once.
#include "entity/report/desktop_warn_entity.h"
#include "forms/home/home_figures.h"

class QHBoxLayout;
class ExIconButton;

class DesktopWarnWidget : public HomeFigures {
    Q_OBJECT
public:
    explicit DesktopWarnWidget(QWidget *parent = nullptr);

    const std::optional<DesktopWarnData> &data() const { return m_data; }
    // The buttons shown now, left to right, and the texts they read.
    QList<ExIconButton *> buttons() const { return m_buttons; }
    QStringList texts() const { return m_texts; }

    // The texts of the stock, shelf-life and overdue buttons for figures ("" where none shows).
    static QString stockText(const DesktopWarnData &d);
    static QString expiryText(const DesktopWarnData &d);
    static QString arrearsText(const DesktopWarnData &d);

private:
    QCoro::Task<void> load();
    void rebuild() override;
    std::optional<DesktopWarnData> m_data;
    QHBoxLayout *m_row = nullptr;
    QList<ExIconButton *> m_buttons;
    QStringList m_texts;
};
