#include "util/firm_format.h"

FirmFormat &firmFormat() {
    static FirmFormat format;
    return format;
}
