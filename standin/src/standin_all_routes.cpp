#include "standin_all_routes.h"

#include "standin_catalogue_routes.h"
#include "standin_cloud_print_routes.h"
#include "standin_customer_routes.h"
#include "standin_cust_report_routes.h"
#include "standin_demo_shop.h"
#include "standin_goods_report_routes.h"
#include "standin_config_routes.h"
#include "standin_excel_routes.h"
#include "standin_print_routes.h"
#include "standin_label_routes.h"
#include "standin_report_routes.h"
#include "standin_goods_list_routes.h"
#include "standin_mail_routes.h"
#include "standin_mall_routes.h"
#include "standin_money_routes.h"
#include "standin_partner_routes.h"
#include "standin_admin_routes.h"
#include "standin_block_routes.h"
#include "standin_finance_routes.h"
#include "standin_goods_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_stock_routes.h"
#include "standin_statement_routes.h"
#include "standin_statement_list_routes.h"
#include "standin_object_store.h"
#include "standin_server.h"
#include "standin_staff_routes.h"
#include "standin_firm_data_routes.h"

void standin::installAllRoutes(Server &server) {
    objectStore(server);
    installMailRoutes(server);
    installPartnerRoutes(server);
    installCatalogueRoutes(server);
    installCustomerRoutes(server);
    installConfigRoutes(server);
    installFirmDataRoutes(server);
    installAdminRoutes(server);
    installExcelRoutes(server);
    installPrintRoutes(server);
    installLabelRoutes(server);
    installReportRoutes(server);
    installGoodsListRoutes(server); // after the report list, whose goods it replaces
    installStaffRoutes(server);
    installMoneyRoutes(server);
    installBlockRoutes(server);
    installFinanceRoutes(server);
    installGoodsRoutes(server);
    installBillGoodsRoutes(server);
    installBillInfoRoutes(server);
    installBillListRoutes(server);
    installStockRoutes(server);
    installStatementRoutes(server);
    installMallRoutes(server);
    installStatementListRoutes(server);
    installCustReportRoutes(server); // after the admin routes, whose customer reports it replaces
    installGoodsReportRoutes(server);
    cloudPrint(server);
    if (server.config().demo)
        installDemoShop(server); // last: its figures come from what the others seeded
}
