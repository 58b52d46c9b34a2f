#pragma once
// The desktop's named routes: "/" + form class name -> a new form.
#include "entity/bill/bill_type.h"
#include "nav/form_routes.h"

#include <QWidget>

// What a bill form is built with (by goBillForm, or by its route without callback and list).
struct BillFormArgs {
    BillType typeId = BillType::Opening;
    std::optional<qint64> billId;
    std::optional<qint64> tpId;
    std::function<void(std::optional<qint64>)> onSavedBill;
    std::optional<nlohmann::ordered_json> nextBillList;
};

// Stands for a form that cannot be shown: a name no route has ("模块没有找到或不支持在此处使用") or
// arguments its route cannot read ("功能暂未开放"); keeps its name and what it was built with.
class PlaceholderForm : public QWidget {
    Q_OBJECT
public:
    PlaceholderForm(const QString &formName, RouteArgs arguments, QWidget *parent = nullptr);
    PlaceholderForm(const QString &formName, RouteArgs arguments, const QString &text, QWidget *parent = nullptr);
    // What the user reads.
    QString text() const;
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
    // A new form of the route, or a placeholder keeping the name and arguments when the
    // arguments make no form.
    static QWidget *buildForm(const RouteName &route, const RouteArgs &arguments = RouteArgs());
    // The same for a name known only at run time; a name without a route gives the placeholder
    // that says the module is not found.
    static QWidget *buildNamed(const QString &name, const RouteArgs &arguments = RouteArgs());
    // The bill form of a form name ("GoodsBillForm", "MoneyBillForm", "ExpenseBillForm",
    // "AccountBillForm"); nullptr for another name.
    static QWidget *billForm(const QString &formName, const BillFormArgs &args);
};
