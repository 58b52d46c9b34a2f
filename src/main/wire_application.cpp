#include "main/wire_application.h"

#include "nav/form_routes.h"
#include "forms/base/excel_goods_form.h"
#include "nav/form_routes_list.h"
#include "forms/home/main_form.h"
#include "forms/bill/info/multi_select_goods_form.h"
#include "forms/home/right_block_widget.h"
#include "forms/login/login_form.h"
#include "model/core_wiring.h"
#include "pages/login/login_page.h"
#include "pages/bill/cart/bill_goods_pick_pages.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/base/goods/goods_edit_page.h"
#include "network/dio_utils.h"
#include "network/session_hooks.h"
#include "pages/print/print_report_form.h"
#include "pages/config/email_config_page.h"
#include "ui/util/font_util.h"
#include "ui/util/theme_provider.h"
#include "ui/util/toast_widget.h"
#include "util/env.h"
#include "util/sp_util.h"
#include "util/startup_hooks.h"
#include "util/sys_email.h"
#include "util/utils.h"
#include "widgets/dialog/business_dialogs.h"
#include "widgets/dialog/catalogue_dialogs.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/exec_bill_dialog.h"
#include "widgets/dialog/send_email_dialog.h"
#include "widgets/dialog/share_mall_dialog.h"
#include "widgets/dialog/goods_delete_dialogs.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid_filter_popup_header.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/print/print_font_wiring.h"
#include "ui/util/wheel_guard.h"
#include "model/config/firm.h"
#include "widgets/button/menu_button.h"

#include <QCoreApplication>

void wireApplication() {
    wireCore();

    // What the core asks of the user.
    ToastWidget::install();
    installWheelGuard();
    // The warehouse menus of the stock screens list the session's warehouses.
    SelectStockMenu::sessionWarehouses = [] { return Firm::warehouseList; };
    installDialogHooks();
    installShareDialogs();
    installGoodsDeleteDialogs();
    installCatalogueDialogs();
    installPrintFontSource();
    PrintReport::buildForm = [](const PrintReportRequest &r) -> QWidget * { return new PrintReportForm(r); };
    installExecBillDialog();
    ExcelModel::billImportDialog = excelimport::showBillImportDialog;
    // The compact cart's SKU sheet; what follows its closing is the cart line's own step.
    GoodsPick::wireBarcodeDialog();
    // A single code read with the camera, where the desktop has one.
    Utils::cameraScan = scanOneCode;
    CartGoods::cartSheet = [](bool expand, CartGoods *line, BM *bill) -> QCoro::Task<void> {
        co_await showBottomWidget(new CartSheetPage(expand, line, bill));
    };
    // The bill's goods window adds and edits goods in the goods editor; the record saved comes back.
    MultiSelectGoodsForm::openGoodsEditor = [](std::optional<qint64> goodsId,
                                               qint64 classId) -> QCoro::Task<std::optional<nlohmann::ordered_json>> {
        GoodsEditParams p;
        p.goodsId = goodsId;
        if (classId > 0)
            p.classId = classId;
        const QVariant saved = co_await Routes::inst().to(new GoodsEditPage(p));
        if (!saved.isValid() || !saved.canConvert<GoodsListData>())
            co_return std::nullopt;
        // The window reads the goods's id and name; the record's other fields come with it when
        // they convert.
        const GoodsListData goods = saved.value<GoodsListData>();
        nlohmann::ordered_json record = GoodsListDataToJson(goods).value_or(nlohmann::ordered_json::object());
        if (goods.id)
            record["id"] = *goods.id;
        record["name"] = goods.name.toStdString();
        co_return record;
    };
    RightBlockWidget::showTopBlockDialog = [](QWidget *) { return showTopBlockDialog(); };
    DioUtils::outcomeHook = [](const RequestOutcome &o) { ToastWidget::show(o.message, o.durationMs); };
    SysEmail::showRefusal = showEmailRefusal;
    SysEmail::openEmailConfigPage = [] { Routes::inst().to(new EmailConfigPage); };

    // Start-up steps of the screen side; both font steps run in the background of the start-up.
    StartupHooks &startup = startupHooks();
    startup.loadSystemFont = [] { FontUtil::setSystemHarmonyOSFont(); };
    startup.initPrintFonts = [] { FontUtil::initDesktopPrintFont(); };
    startup.applyTheme = [](QWidget *frame) { ThemeProvider::applyTheme(frame); };
    startup.installRoutes = [] { Routes::routesList = FormRouteList::pageRoutes(); };
    startup.firstScreen = [](QWidget *parent) -> QWidget * {
        if (ENV::isDesktop)
            return new LoginForm(parent);
        return new LoginPage(parent);
    };

    // A finished sign-in elsewhere (a code or registration dialog) opens the main form as
    // well; the stack is replaced, so the form that asked is gone afterwards.
    // The compact layout signs in again on its own page.
    sessionHooks().backToLogin = [] {
        if (ENV::isDesktop)
            Routes::inst().removeUntil(new LoginForm);
        else
            Routes::inst().removeUntil(new LoginPage);
    };
    MainForm::wireModuleServices();
    installFilterPopupOpener();

    // Whatever ends the event loop, preferences written just before are kept.
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { SpUtil::flush(); });
}
