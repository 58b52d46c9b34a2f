#pragma once
// The cloud printing client, in the form the start-up needs: the bound cloud box read back
// from the preferences. The print jobs come with the print engine.
#include <QString>

class CloudPrintModel {
public:
    // Reads "cloudDeviceIdKey" ("<box id>:<key>") into the box id and key; both empty when none.
    static void init();
    static inline QString deviceId;
    static inline QString deviceKey;
};
