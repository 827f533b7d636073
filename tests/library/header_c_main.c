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

/* Each ID the header declares, against the registry form of it. */
static void CheckIds(void) {
    static const struct {
        const IID* id;
        const char* text;
    } ids[] = {
        {&IID_IVltFileNavigator, "{E582AD87-DE1A-11D3-90FA-00C04F56B3AF}"},
        {&CLSID_ImageFormat, "{A191D39B-7240-4DD8-809C-0164872003CC}"},
        {&IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
        {&IID_IClassFactory, "{00000001-0000-0000-C000-000000000046}"},
    };
    size_t i;
    for (i = 0; i < sizeof ids / sizeof ids[0]; ++i) {
        const unsigned char* b = ids[i].id->Data4;
        char text[39];
        snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                 (unsigned long)ids[i].id->Data1, (unsigned)ids[i].id->Data2,
                 (unsigned)ids[i].id->Data3, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
        Check(strcmp(text, ids[i].text) == 0, ids[i].text);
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
    CheckIds();
    Check(FILE_E_NOT_FOUND == (HRESULT)0x80040213u && FAILED(FILE_E_BAD_FORMAT) && SUCCEEDED(S_OK),
          "codes");
    (void)getClassObject;
    printf("%s\n",
           failures == 0 ? "the header in C: every check holds" : "the header in C: checks failed");
    return failures == 0 ? 0 : 1;
}
