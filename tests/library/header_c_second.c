/* tests/library/header_c_second.c: a second C file that includes the public header, linked
 * into the same program as header_c_main.c: the header's IDs must not clash. */
#include "pixelfold/pixelfold.h"

const IID* SecondFileNavigatorId(void);

const IID* SecondFileNavigatorId(void) {
    return &IID_IVltFileNavigator;
}
