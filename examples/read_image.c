/* examples/read_image.c: the raw host in C11 with nothing but pixelfold/pixelfold.h: load the
 * library, get the format object from DllGetClassObject, open a navigator on the image, ask
 * GetValues for two names, read the VARIANTs, and release everything in reverse order.
 *
 *     read_image_c PLUGIN-LIBRARY IMAGE
 */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "pixelfold/pixelfold.h"

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

/* The library's exports and the string and variant functions a host needs: the system's on
 * Windows, the plug-in library's own on Linux. */
typedef struct Library {
    DllGetClassObjectFunction getClassObject;
    DllCanUnloadNowFunction canUnloadNow;
    SysAllocStringFunction sysAllocString;
    SysFreeStringFunction sysFreeString;
    VariantClearFunction variantClear;
} Library;

#if defined(_WIN32)
static HMODULE module;

/* GetProcAddress gives a generic function pointer; the caller's type is the real one. */
static FARPROC Find(HMODULE from, const char* name) {
    return GetProcAddress(from, name);
}

static int Load(const char* path, Library* out) {
    /* The plug-in's own dependencies from System32 only, for this call alone. With a search
     * flag the library's path must be full: a relative one is refused. */
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path, MAX_PATH, full, NULL);
    if (length == 0 || length >= MAX_PATH) return 0;
    module = LoadLibraryExA(full, NULL, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const HMODULE ole = LoadLibraryExW(L"oleaut32.dll", NULL, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == NULL || ole == NULL) return 0;
    out->getClassObject =
        (DllGetClassObjectFunction)(void (*)(void))Find(module, "DllGetClassObject");
    out->canUnloadNow = (DllCanUnloadNowFunction)(void (*)(void))Find(module, "DllCanUnloadNow");
    out->sysAllocString = (SysAllocStringFunction)(void (*)(void))Find(ole, "SysAllocString");
    out->sysFreeString = (SysFreeStringFunction)(void (*)(void))Find(ole, "SysFreeString");
    out->variantClear = (VariantClearFunction)(void (*)(void))Find(ole, "VariantClear");
    return 1;
}

static void Unload(void) {
    FreeLibrary(module);
}
#else
static void* module;

static int Load(const char* path, Library* out) {
    module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (module == NULL) return 0;
    /* POSIX lets a function pointer be stored through the object pointer dlsym gives. */
    *(void**)&out->getClassObject = dlsym(module, "DllGetClassObject");
    *(void**)&out->canUnloadNow = dlsym(module, "DllCanUnloadNow");
    *(void**)&out->sysAllocString = dlsym(module, "SysAllocString");
    *(void**)&out->sysFreeString = dlsym(module, "SysFreeString");
    *(void**)&out->variantClear = dlsym(module, "VariantClear");
    return 1;
}

static void Unload(void) {
    dlclose(module);
}
#endif

static int DaysIn(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

/* An OLE date (days since 30 December 1899, the fraction the time of day) printed as calendar
 * date and time. Dates before 1900 are left out of this example for brevity. */
static void PrintDate(double date) {
    long days = (long)date;
    long seconds = lround((date - (double)days) * 86400.0);
    int year = 1899, month = 12;
    long day;
    if (seconds == 86400) {
        days += 1;
        seconds = 0;
    }
    day = 30 + days; /* count forward from 30 December 1899 */
    while (day > DaysIn(year, month)) {
        day -= DaysIn(year, month);
        if (++month == 13) {
            month = 1;
            ++year;
        }
    }
    printf("%04d-%02d-%02ld %02ld:%02ld:%02ld\n", year, month, day, seconds / 3600,
           seconds / 60 % 60, seconds % 60);
}

/* An ASCII text as a NUL-terminated UTF-16 string in `out`, which holds `size` characters. */
static void Widen(const char* text, OLECHAR* out, size_t size) {
    size_t i = 0;
    for (; text[i] != '\0' && i + 1 < size; ++i)
        out[i] = (OLECHAR)(unsigned char)text[i];
    out[i] = 0;
}

int main(int argc, char** argv) {
    Library library = {0};
    PixelfoldClassFactory* factory = NULL;
    IVltFileFormat* format = NULL;
    IVltFileNavigator* navigator = NULL;
    OLECHAR path[1024], text[32];
    HRESULT hr;
    int status = 0;
    if (argc != 3) {
        fprintf(stderr, "usage: read_image_c PLUGIN-LIBRARY IMAGE\n");
        return 2;
    }
    if (!Load(argv[1], &library) || library.getClassObject == NULL ||
        library.sysAllocString == NULL) {
        fprintf(stderr, "cannot load the plug-in %s\n", argv[1]);
        return 2;
    }
    /* IDs by address, as C passes them. */
    if (FAILED(library.getClassObject(&CLSID_ImageFormat, &IID_IClassFactory, (void**)&factory))) {
        fprintf(stderr, "the plug-in gave no class object\n");
        return 2;
    }
    hr = factory->lpVtbl->CreateInstance(factory, NULL, &IID_IVltFileFormat, (void**)&format);
    factory->lpVtbl->Release(factory);
    if (FAILED(hr)) {
        fprintf(stderr, "the plug-in did not make its format object\n");
        return 2;
    }

    /* The path as a plain UTF-16 string, not a BSTR; this example takes ASCII paths only. */
    Widen(argv[2], path, sizeof path / sizeof path[0]);
    hr = format->lpVtbl->OpenNavigator(format, path, 0, &navigator);
    if (FAILED(hr)) {
        fprintf(stderr, "cannot open %s: 0x%08X\n", argv[2], (unsigned)hr);
        status = 1;
    } else {
        ValueRequest requests[2];
        int i;
        memset(requests, 0, sizeof requests); /* every value VT_EMPTY, found and attributes 0 */
        Widen("Width", text, 32);
        requests[0].name = library.sysAllocString(text);
        Widen("PropertyTagExifDTOrig", text, 32);
        requests[1].name = library.sysAllocString(text);
        Widen(PIXELFOLD_GROUP_IMAGE, text, 32);
        for (i = 0; i < 2; ++i)
            requests[i].group = library.sysAllocString(text);
        /* Arguments 1 and 3 are not read; 0 for the stop flag asks every request. */
        hr = navigator->lpVtbl->GetValues(navigator, 0, 0, 0, 2, requests);
        if (FAILED(hr)) {
            fprintf(stderr, "GetValues failed: 0x%08X\n", (unsigned)hr);
            status = 1;
        } else {
            printf("Width: %d\n", (int)requests[0].value.lVal);
            printf("PropertyTagExifDTOrig: ");
            if (requests[1].found != 0 && requests[1].value.vt == VT_DATE) {
                PrintDate(requests[1].value.date);
            } else {
                printf("not answered\n");
            }
        }
        for (i = 0; i < 2; ++i) { /* the host owns the strings and the answers */
            library.sysFreeString(requests[i].name);
            library.sysFreeString(requests[i].group);
            library.variantClear(&requests[i].value);
        }
        navigator->lpVtbl->Release(navigator);
    }
    format->lpVtbl->Release(format);
    if (library.canUnloadNow != NULL && library.canUnloadNow() == S_OK) Unload();
    return status;
}
