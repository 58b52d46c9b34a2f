#pragma once
// The printer in use, in the form the start-up needs: the warm-up that looks again for the
// remembered Bluetooth printer. Connecting and printing come with the print engine.
#include <functional>

class MobilePrinter {
public:
    static MobilePrinter &inst();
    // One Bluetooth scan when "LabelPrinter", or else "receiptPrinter", holds a Bluetooth
    // device (an object without "MDL"); nothing otherwise.
    void initDevice();
    // Starts a scan of the Bluetooth printer service; unset where there is none.
    std::function<void()> startScan;
    int scansStarted = 0;

private:
    MobilePrinter() = default;
};
