#!/usr/bin/env python3
"""Writes the single-byte code pages' tables (platform/src/text/code_page_data.inc) from glibc's
iconv, so that no program builds them at run time: for each code page the UTF-16 unit of every
byte, 0xFFFF for a byte without a character. A byte iconv cannot convert alone that lies in
0x80-0x9F stands for the C1 control of the same number, as in the platform's tables.
    python3 scripts/make_code_page_tables.py           # writes the file
    python3 scripts/make_code_page_tables.py --check   # fails when the file differs
"""
import ctypes
import ctypes.util
import sys

OUTPUT = 'platform/src/text/code_page_data.inc'
NO_CHARACTER = 0xFFFF

# The ANSI and OEM code pages and every printer code page the driver maps to, with iconv's names.
SOURCES = [
    (437, 'IBM437'), (737, 'CP737'), (775, 'CP775'), (850, 'IBM850'), (852, 'IBM852'),
    (855, 'IBM855'), (857, 'IBM857'), (858, 'IBM858'), (860, 'IBM860'), (861, 'IBM861'),
    (862, 'IBM862'), (863, 'IBM863'), (864, 'IBM864'), (865, 'IBM865'), (866, 'IBM866'),
    (869, 'IBM869'), (874, 'CP874'), (1250, 'CP1250'), (1251, 'CP1251'), (1252, 'CP1252'),
    (1253, 'CP1253'), (1254, 'CP1254'), (1255, 'CP1255'), (1256, 'CP1256'), (1257, 'CP1257'),
    (1258, 'CP1258'),
]

libc = ctypes.CDLL(ctypes.util.find_library('c'), use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                       ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                       ctypes.POINTER(ctypes.c_size_t)]
libc.iconv_close.argtypes = [ctypes.c_void_p]
FAILED = ctypes.c_size_t(-1).value


def decode_one_byte(cd, byte):
    """The UTF-16 unit of one byte, or None. The state is reset and flushed around the byte, as
    some converters hold a character back to combine it with the next."""
    libc.iconv(cd, None, None, None, None)
    source = ctypes.create_string_buffer(bytes([byte]), 1)
    target = ctypes.create_string_buffer(8)
    in_ptr = ctypes.c_char_p(ctypes.addressof(source))
    in_left = ctypes.c_size_t(1)
    out_ptr = ctypes.c_char_p(ctypes.addressof(target))
    out_left = ctypes.c_size_t(8)
    if libc.iconv(cd, ctypes.byref(in_ptr), ctypes.byref(in_left), ctypes.byref(out_ptr),
                  ctypes.byref(out_left)) == FAILED:
        return None
    if libc.iconv(cd, None, None, ctypes.byref(out_ptr), ctypes.byref(out_left)) == FAILED:
        return None
    if 8 - out_left.value != 2:
        return None
    return target.raw[0] | (target.raw[1] << 8)


def table(name):
    cd = libc.iconv_open(b'UTF-16LE', name.encode())
    if cd is None or cd == ctypes.c_void_p(-1).value:
        sys.exit(f'iconv has no {name}')
    units = []
    for byte in range(256):
        unit = decode_one_byte(cd, byte)
        if unit is None:
            unit = byte if 0x80 <= byte <= 0x9F else NO_CHARACTER
        units.append(unit)
    libc.iconv_close(cd)
    return units


def text():
    lines = ['// The single-byte code pages: the UTF-16 unit of each byte, 0xFFFF for a byte without a',
             '// character. Written by scripts/make_code_page_tables.py from glibc\'s iconv; do not edit.']
    for code_page, name in SOURCES:
        units = table(name)
        lines.append(f'{{{code_page}, {{')
        for row in range(0, 256, 8):
            lines.append('    ' + ', '.join(f'0x{u:04X}' for u in units[row:row + 8]) + ',')
        lines.append('}},')
    return '\n'.join(lines) + '\n'


if __name__ == '__main__':
    wanted = text()
    if '--check' in sys.argv[1:]:
        with open(OUTPUT, encoding='ascii') as existing:
            if existing.read() != wanted:
                sys.exit(f'{OUTPUT} differs from what scripts/make_code_page_tables.py writes')
    else:
        with open(OUTPUT, 'w', encoding='ascii') as out:
            out.write(wanted)
