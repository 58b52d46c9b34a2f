#pragma once
// Choosing the receipt or label printer of the compact print pages: "蓝牙打印" searches for
// Bluetooth printers and connects one, "远程云打印" binds a printer on a cloud print box read
// from the box's QR code. Closes with true once a printer of the role is current; leaving
// the page gives no answer.
#include "entity/other/cloud_device_entity.h"
#include "model/print/mobile_printer.h"
#include "widgets/state_page/info_page_state.h"

#include <QList>
#include <QPointer>
#include <functional>

class QTabWidget;
class QVBoxLayout;

class PrintScanPage : public InfoPageState {
    Q_OBJECT
public:
    explicit PrintScanPage(PrinterTypes role, QWidget *parent = nullptr);
    ~PrintScanPage() override;

    bool searching() const { return m_searching; }
    int currentTab() const;
    const QList<BluetoothPrinterDevice> &devices() const { return m_devices; }
    const QList<CloudDeviceDataRow> &cloudPrinters() const { return m_cloudList; }

    // The user's actions.
    QCoro::Task<void> scanBluetoothPrintList();
    void connectDevice(int index);
    QCoro::Task<void> refetchCloudPrinters();
    QCoro::Task<void> tapCloudPrinter(int index);
    QCoro::Task<void> readBoxCode();
    void openShop();
    void openTutorial();

    static QString noPrinterText();
    static QString noCameraText();
    // A box code can be read: a camera on the desktop (or a scanner put in scanCode).
    static bool canReadBoxCode();
    // Reads a code with the camera (Utils::scan when unset; tests put a scanner here).
    static inline std::function<QCoro::Task<QString>()> scanCode;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }

private:
    void subscribe();
    void refresh();
    void fillBluetoothTab();
    void fillCloudTab();
    void setSearching(bool on);
    QCoro::Task<void> loadCloudPrinters();
    void closeWithPrinter();

    PrinterTypes m_role;
    bool m_searching = false;
    bool m_closed = false;
    int m_startTab = 0;
    QList<BluetoothPrinterDevice> m_devices;
    QList<CloudDeviceDataRow> m_cloudList;
    QList<QMetaObject::Connection> m_subscriptions;
    QPointer<QTabWidget> m_tabs;
    QPointer<QWidget> m_bluetoothBody;
    QPointer<QWidget> m_cloudBinding;
};
