#pragma once
// The seam of the Bluetooth printer: the service on Qt Bluetooth lives in the module
// "bluetooth" (platform/qt_bluetooth_printer_service.cpp). The program registers a stand-in
// that loads the module when the printer is first used (see util/loaded_module.h).
class BluetoothPrinterService;

namespace BluetoothModule {
inline constexpr const char *kModule = "bluetooth";
inline constexpr const char *kCreate = "erpCreateBluetoothPrinter";
// The module's printer service, for the caller to own.
using Create = BluetoothPrinterService *(*)();
} // namespace BluetoothModule
