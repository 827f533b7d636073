#!/usr/bin/env python3
"""The raw host in Python, with the standard library's ctypes alone: load the plug-in library,
get the format object from DllGetClassObject, open a navigator on the image, ask GetValues for
two names, read the VARIANTs, and release everything in reverse order. It prints what the C++
examples print.

    python3 examples/read_image.py PLUGIN-LIBRARY IMAGE

The records and tables below are declared from include/pixelfold/pixelfold.h; the rules a
binding keeps are in docs/host-api.md ("Hosts in other languages").
"""
import ctypes
import datetime
import os
import sys

WINDOWS = sys.platform == "win32"
HRESULT = ctypes.c_int32
BSTR = ctypes.c_void_p  # a pointer to UTF-16 text with its length before it
VT_I4, VT_DATE = 3, 7
S_OK = 0


class GUID(ctypes.Structure):
    _fields_ = [("Data1", ctypes.c_uint32), ("Data2", ctypes.c_uint16),
                ("Data3", ctypes.c_uint16), ("Data4", ctypes.c_uint8 * 8)]

    @classmethod
    def of(cls, data1, data2, data3, *data4):
        return cls(data1, data2, data3, (ctypes.c_uint8 * 8)(*data4))


CLSID_ImageFormat = GUID.of(0xA191D39B, 0x7240, 0x4DD8, 0x80, 0x9C, 0x01, 0x64, 0x87, 0x20, 0x03, 0xCC)
IID_IClassFactory = GUID.of(0x00000001, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46)
IID_IVltFileFormat = GUID.of(0xE582AD85, 0xDE1A, 0x11D3, 0x90, 0xFA, 0x00, 0xC0, 0x4F, 0x56, 0xB3, 0xAF)


class VARIANT(ctypes.Structure):
    """The 64-bit Windows layout: the type, three reserved words, 16 bytes of value."""
    class Value(ctypes.Union):
        _fields_ = [("lVal", ctypes.c_int32), ("dblVal", ctypes.c_double),
                    ("date", ctypes.c_double), ("bstrVal", BSTR), ("bytes", ctypes.c_uint8 * 16)]
    _anonymous_ = ("value",)
    _fields_ = [("vt", ctypes.c_uint16), ("reserved", ctypes.c_uint16 * 3), ("value", Value)]


class ValueRequest(ctypes.Structure):
    _fields_ = [("name", BSTR), ("group", BSTR), ("value", VARIANT), ("found", ctypes.c_int32),
                ("attributes", ctypes.c_int32)]


assert ctypes.sizeof(VARIANT) == 24 and ctypes.sizeof(ValueRequest) == 48


def method(interface, slot, *arguments):
    """Slot `slot` of the table that the object `interface` starts with, as a function of the
    object and `arguments`, all returning an HRESULT (or a count, for AddRef and Release)."""
    table = ctypes.cast(interface, ctypes.POINTER(ctypes.POINTER(ctypes.c_void_p))).contents
    prototype = (ctypes.WINFUNCTYPE if WINDOWS else ctypes.CFUNCTYPE)(HRESULT, ctypes.c_void_p,
                                                                      *arguments)
    function = prototype(table[slot])
    return lambda *values: function(interface, *values)


RELEASE = 2  # IUnknown's third slot, in every table


def utf16(text):
    """Text as a NUL-terminated UTF-16 string. A Linux file name's bytes that are not UTF-8
    travel as the lone surrogates U+DC80 to U+DCFF, which the plug-in turns back into them."""
    return ctypes.create_string_buffer(text.encode("utf-16-le", "surrogatepass") + b"\0\0")


def ole_date(date):
    """An OLE date (days since 30 December 1899; before it the fraction still counts forward
    from the day's start) as "YYYY-MM-DD hh:mm:ss"."""
    days = int(date)
    seconds = round(abs(date - days) * 86400)
    moment = datetime.datetime(1899, 12, 30) + datetime.timedelta(days=days, seconds=seconds)
    return moment.strftime("%Y-%m-%d %H:%M:%S")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: read_image.py PLUGIN-LIBRARY IMAGE")
    library_path, image = sys.argv[1], sys.argv[2]
    # The string and variant functions come from the plug-in on Linux, from OLE on Windows:
    # what the plug-in allocates is freed by the same allocator.
    if WINDOWS:
        plugin = ctypes.WinDLL(os.path.abspath(library_path), winmode=0x800)  # System32 only
        runtime = ctypes.WinDLL("oleaut32")
    else:
        plugin = ctypes.CDLL(os.path.abspath(library_path), mode=os.RTLD_NOW | os.RTLD_LOCAL)
        runtime = plugin
    runtime.SysAllocString.restype = BSTR
    runtime.SysAllocString.argtypes = [ctypes.c_void_p]
    runtime.SysFreeString.argtypes = [BSTR]
    runtime.SysFreeString.restype = None
    runtime.VariantClear.argtypes = [ctypes.POINTER(VARIANT)]
    plugin.DllGetClassObject.restype = HRESULT
    plugin.DllGetClassObject.argtypes = [ctypes.POINTER(GUID), ctypes.POINTER(GUID),
                                         ctypes.POINTER(ctypes.c_void_p)]
    plugin.DllCanUnloadNow.restype = HRESULT

    factory = ctypes.c_void_p()
    if plugin.DllGetClassObject(CLSID_ImageFormat, IID_IClassFactory, ctypes.byref(factory)) < 0:
        sys.exit("the plug-in gave no class object")
    format_object = ctypes.c_void_p()
    # IClassFactory::CreateInstance is slot 3.
    created = method(factory, 3, ctypes.c_void_p, ctypes.POINTER(GUID), ctypes.c_void_p)(
        None, ctypes.byref(IID_IVltFileFormat), ctypes.byref(format_object))
    method(factory, RELEASE)()
    if created < 0:
        sys.exit("the plug-in did not make its format object")

    status = 0
    navigator = ctypes.c_void_p()
    # IVltFileFormat::OpenNavigator is slot 5: a plain UTF-16 path, an unread argument, the
    # navigator out.
    path = utf16(os.fsencode(image).decode("utf-8", "surrogateescape") if not WINDOWS else image)
    opened = method(format_object, 5, ctypes.c_void_p, ctypes.c_ssize_t, ctypes.c_void_p)(
        path, 0, ctypes.byref(navigator))
    if opened < 0:
        print(f"cannot open {image}: 0x{opened & 0xFFFFFFFF:08X}", file=sys.stderr)
        status = 1
    else:
        requests = (ValueRequest * 2)()
        for request, name in zip(requests, ("Width", "PropertyTagDateTime")):
            request.name = runtime.SysAllocString(utf16(name))
            request.group = runtime.SysAllocString(utf16("Image"))
        # IVltFileNavigator::GetValues is slot 10: (unread, stop, unread, count, requests).
        asked = method(navigator, 10, ctypes.c_ssize_t, ctypes.c_int32, ctypes.c_ssize_t,
                       ctypes.c_int32, ctypes.POINTER(ValueRequest))(0, 0, 0, 2, requests)
        if asked < 0:
            print(f"GetValues failed: 0x{asked & 0xFFFFFFFF:08X}", file=sys.stderr)
            status = 1
        else:
            print(f"Width: {requests[0].value.lVal}")
            date = requests[1].value
            answered = requests[1].found != 0 and date.vt == VT_DATE
            print(f"PropertyTagDateTime: {ole_date(date.date) if answered else 'not answered'}")
        for request in requests:  # the host owns the strings and the answers
            runtime.SysFreeString(request.name)
            runtime.SysFreeString(request.group)
            runtime.VariantClear(ctypes.byref(request.value))
        method(navigator, RELEASE)()
    method(format_object, RELEASE)()
    # The library may be unloaded only when nothing of it is in use.
    if plugin.DllCanUnloadNow() == S_OK and not WINDOWS:
        import _ctypes
        _ctypes.dlclose(plugin._handle)
    return status


if __name__ == "__main__":
    sys.exit(main())
