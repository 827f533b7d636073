/* tests/library/header_c_main.c: the public header compiled as C11: its records and tables
 * have the layouts the plug-in gives them, its IDs are the same in every file that includes
 * it, and a VARIANT's members are reached as in C++. */
#include <stdio.h>
#include <string.h>

#include "pixelfold/pixelfold.h"

const IID* SecondFileNavigatorId(void);

static int failures;

static void Check(int condition, const char* what) {
    if (!condition) {
        printf("FAIL: %s\n", what);
        ++failures;
    }
}

int main(void) {
    ValueRequest request;
    DllGetClassObjectFunction getClassObject = NULL;
    memset(&request, 0, sizeof request);
    request.value.vt = VT_I4;
    request.value.lVal = 16;
    Check(request.value.vt == VT_I4 && request.value.lVal == 16, "VARIANT members");
    request.value.date = 2.5;
    Check((const char*)&request.value.date - (const char*)&request == 24, "VARIANT value at 24");
    Check(sizeof(ValueRequest) == 48 && sizeof(VARIANT) == 24, "record sizes");
    Check(sizeof(FormatRecord) == 28, "FormatRecord size");
    Check(sizeof(IVltFileNavigatorVtbl) == 23 * sizeof(void*), "navigator table");
    Check(memcmp(&IID_IVltFileNavigator, SecondFileNavigatorId(), sizeof(IID)) == 0,
          "the same ID in both files");
    Check(IID_IVltFileNavigator.Data1 == 0xE582AD87u && CLSID_ImageFormat.Data1 == 0xA191D39Bu &&
              IID_IClassFactory.Data1 == 1u && IID_IUnknown.Data4[0] == 0xC0,
          "ID values");
    Check(FILE_E_NOT_FOUND == (HRESULT)0x80040213u && FAILED(FILE_E_BAD_FORMAT) && SUCCEEDED(S_OK),
          "codes");
    (void)getClassObject;
    printf("%s\n",
           failures == 0 ? "the header in C: every check holds" : "the header in C: checks failed");
    return failures == 0 ? 0 : 1;
}
