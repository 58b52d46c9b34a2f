#pragma once
// The partner import form of a kind: "客户" customers, any other title suppliers.
#include <QCoroTask>
#include <QWidget>

class ExcelTpForm : public QWidget {
    Q_OBJECT
public:
    explicit ExcelTpForm(QString title, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    static qint64 moduleId(const QString &title);
    static QCoro::Task<void> upload(QString title);

private:
    QString m_title;
};
