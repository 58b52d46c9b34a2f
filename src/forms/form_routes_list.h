#pragma once
// The desktop's named routes: "/" + form class name -> a new form.
#include "forms/form_routes.h"

#include <QWidget>

// What a bill form is built with (by goBillForm, or by its route without callback and list).
struct BillFormArgs {
    qint64 typeId = 0;
    std::optional<qint64> billId;
    std::optional<qint64> tpId;
    std::function<void(std::optional<qint64>)> onSavedBill;
    std::optional<nlohmann::ordered_json> nextBillList;
};

// Stands for a form whose screen is not part of the application yet; says so ("功能暂未开放")
// and keeps its name and what it was built with.
class PlaceholderForm : public QWidget {
    Q_OBJECT
public:
    PlaceholderForm(const QString &formName, RouteArgs arguments, QWidget *parent = nullptr);
    QString formName() const { return m_formName; }
    // The arguments the form got (null for a form without arguments).
    const RouteArgs &arguments() const { return m_arguments; }
    // Bill forms only.
    std::function<void(std::optional<qint64>)> onSavedBill;
    std::optional<nlohmann::ordered_json> nextBillList;

private:
    QString m_formName;
    RouteArgs m_arguments;
};

class FormRouteList {
public:
    // The named routes, built at first use.
    static const RouteTable &pageRoutes();
    // A new form of the named route, or a placeholder keeping the name and arguments when the
    // route is unknown or builds nothing.
    static QWidget *buildForm(const QString &name, const RouteArgs &arguments = RouteArgs());
    // The bill form of a form name ("GoodsBillForm", "MoneyBillForm", "ExpenseBillForm",
    // "AccountBillForm"); nullptr for another name.
    static QWidget *billForm(const QString &formName, const BillFormArgs &args);
};
