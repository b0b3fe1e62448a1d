"""The executable follows the conventions a Windows user and Explorer rely on: it is a 32-bit GUI
program that loads only system DLLs, carries version information, a manifest (runs as the
invoker, DPI-aware, knows the Windows versions it supports) and an icon with the usual sizes.
Read from the file itself (the imports through objdump, the resources with the small PE reader
below); Wine is not needed.

Environment: RECORTE_EXE (default build/win32/recorte.exe), OBJDUMP (default
i686-w64-mingw32-objdump).
"""

import os
import re
import struct
import subprocess
import unittest
import xml.etree.ElementTree as ET

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXE = os.environ.get("RECORTE_EXE", os.path.join(REPO, "build", "win32", "recorte.exe"))
OBJDUMP = os.environ.get("OBJDUMP", "i686-w64-mingw32-objdump")

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2

# The DLLs the program loads at start: all part of every Windows since XP. (winmm is loaded
# later, by full path from the system directory, so it is not among them.) Another name here,
# a MinGW runtime DLL above all, would stop the program on a machine without it.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "msvcrt.dll"}

# supportedOS identifiers: without Windows 8.1's and 10's the system lies about its version and
# applies compatibility shims.
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Windows Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


def project_version():
    """The version in the top CMakeLists.txt's project() call, as a tuple of four numbers."""
    with open(os.path.join(REPO, "CMakeLists.txt")) as f:
        found = re.search(r"project\(\s*\w+\s+VERSION\s+([0-9.]+)", f.read())
    parts = [int(p) for p in found.group(1).split(".")]
    return tuple(parts + [0] * (4 - len(parts)))


class PeFile:
    """The headers and the resource tree of a 32-bit PE executable."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an MZ executable")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from(
            "<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        if magic != 0x10B:
            raise ValueError("not a 32-bit (PE32) optional header: magic %#x" % magic)
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = struct.unpack_from("<I", data, optional + 92)[0]
        # Data directory 2 is the resource table.
        self.resource_rva, self.resource_size = (
            struct.unpack_from("<II", data, optional + 96 + 2 * 8) if directories > 2 else (0, 0))
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, virtual_size, rva, raw_size, raw_offset = struct.unpack_from(
                "<8sIIII", data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0"), rva, max(virtual_size, raw_size), raw_offset))
        self.resources = self._read_resources() if self.resource_rva else {}

    def offset_of(self, rva):
        """The file offset of a relative virtual address."""
        for _, start, size, raw_offset in self.sections:
            if start <= rva < start + size:
                return raw_offset + rva - start
        raise ValueError("address %#x is in no section" % rva)

    def _read_resources(self):
        """{type: {name: {language: bytes}}}, names and types being numbers or strings, in the
        order the directory lists them."""
        base = self.offset_of(self.resource_rva)

        def directory(offset, depth):
            named, numbered = struct.unpack_from("<HH", self.data, base + offset + 12)
            entries = {}
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, base + offset + 16 + 8 * i)
                if name & 0x80000000:
                    length = struct.unpack_from("<H", self.data, base + (name & 0x7FFFFFFF))[0]
                    start = base + (name & 0x7FFFFFFF) + 2
                    key = self.data[start:start + 2 * length].decode("utf-16-le")
                else:
                    key = name
                if target & 0x80000000:
                    if depth >= 2:
                        raise ValueError("resource tree deeper than type/name/language")
                    entries[key] = directory(target & 0x7FFFFFFF, depth + 1)
                else:
                    rva, size = struct.unpack_from("<II", self.data, base + target)
                    start = self.offset_of(rva)
                    entries[key] = self.data[start:start + size]
            return entries

        return directory(0, 0)

    def resource(self, kind, name):
        """The data of one resource (its only or first language), or None."""
        languages = self.resources.get(kind, {}).get(name)
        return next(iter(languages.values())) if languages else None


def version_node(data, offset=0):
    """One node of a VS_VERSIONINFO tree: (key, value bytes, children, length)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + 6
    while data[end:end + 2] != b"\0\0":
        end += 2
    key = data[offset + 6:end].decode("utf-16-le")
    pos = (end + 2 + 3) & ~3
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = data[pos:pos + value_bytes]
    pos = (pos + value_bytes + 3) & ~3
    children = []
    while pos < offset + length:
        child = version_node(data, pos)
        children.append(child)
        pos = (pos + child[3] + 3) & ~3
    return key, value, children, length


def text(value):
    return value.decode("utf-16-le").split("\0")[0]


class Conventions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(EXE, "rb") as f:
            cls.pe = PeFile(f.read())

    def test_a_32_bit_gui_program_loading_only_system_dlls(self):
        self.assertEqual(self.pe.machine, 0x14C, "an i386 executable")
        self.assertEqual(self.pe.subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI, "no console window")
        dump = subprocess.run([OBJDUMP, "-p", EXE], check=True, stdout=subprocess.PIPE,
                              universal_newlines=True).stdout
        # Both the import and the delay-import tables name their DLLs this way.
        dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)}
        self.assertIn("kernel32.dll", dlls, "the import table was read")
        self.assertEqual(sorted(dlls - SYSTEM_DLLS), [], "DLLs that are not system DLLs")

    def test_version_information(self):
        data = self.pe.resource(RT_VERSION, 1)
        self.assertIsNotNone(data, "no version resource")
        key, fixed, children, _ = version_node(data)
        self.assertEqual(key, "VS_VERSION_INFO")
        signature, _, ms, ls, product_ms, product_ls = struct.unpack_from("<IIIIII", fixed)
        self.assertEqual(signature, 0xFEEF04BD)
        version = project_version()
        numbers = lambda high, low: (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)
        self.assertEqual(numbers(ms, ls), version, "file version is the project's")
        self.assertEqual(numbers(product_ms, product_ls), version,
                         "product version is the project's")

        blocks = {child[0]: child for child in children}
        self.assertIn("StringFileInfo", blocks)
        self.assertIn("VarFileInfo", blocks)
        tables = {table[0].upper(): {s[0]: text(s[1]) for s in table[2]}
                  for table in blocks["StringFileInfo"][2]}
        translation = [child[1] for child in blocks["VarFileInfo"][2] if child[0] == "Translation"]
        self.assertEqual(len(translation), 1, "one Translation entry")
        language, codepage = struct.unpack_from("<HH", translation[0])
        # Explorer shows the string table that the translation names.
        strings = tables.get("%04X%04X" % (language, codepage))
        self.assertIsNotNone(strings, "no string table for translation %04X %04X in %s"
                             % (language, codepage, sorted(tables)))
        dotted = ".".join(str(n) for n in version)
        for name, expected in (("ProductName", "Recorte"), ("OriginalFilename", "recorte.exe"),
                               ("FileVersion", dotted), ("ProductVersion", dotted)):
            self.assertEqual(strings.get(name), expected, name)
        self.assertTrue(strings.get("FileDescription", "").strip(), "a file description")

    def test_manifest(self):
        # Resource 1 is the manifest the loader reads for an executable.
        data = self.pe.resource(RT_MANIFEST, 1)
        self.assertIsNotNone(data, "no manifest with id 1")
        try:
            root = ET.fromstring(data)
        except ET.ParseError as e:
            self.fail("malformed manifest (the program would not start): %s" % e)

        def find(local_name):
            return [e for e in root.iter() if e.tag.rsplit("}", 1)[-1] == local_name]

        levels = find("requestedExecutionLevel")
        self.assertEqual([(e.get("level"), e.get("uiAccess", "false")) for e in levels],
                         [("asInvoker", "false")])
        aware = [e.text.strip().lower() for e in find("dpiAware")]
        awareness = [e.text.replace(" ", "").lower().split(",") for e in find("dpiAwareness")]
        self.assertIn("true", aware, "dpiAware true (Windows 7 to 10 1511)")
        self.assertEqual([a[0] for a in awareness], ["permonitorv2"],
                         "dpiAwareness PerMonitorV2 first (Windows 10 1607 on)")
        declared = {e.get("Id", "").lower() for e in find("supportedOS")}
        missing = [name for guid, name in SUPPORTED_OS.items() if guid not in declared]
        self.assertEqual(missing, [], "supportedOS entries missing")

    def test_main_icon(self):
        groups = list(self.pe.resources.get(RT_GROUP_ICON, {}))
        # Explorer shows the first icon group of the file.
        self.assertEqual(groups[:1], ["MAINICON"], "MAINICON is the first icon group")
        group = self.pe.resource(RT_GROUP_ICON, "MAINICON")
        reserved, kind, count = struct.unpack_from("<HHH", group)
        self.assertEqual((reserved, kind), (0, 1), "an icon group")
        depths = {}
        for i in range(count):
            width, height, _, _, _, bits, size, image_id = struct.unpack_from(
                "<BBBBHHIH", group, 6 + 14 * i)
            width, height = width or 256, height or 256
            depths[width] = bits
            with self.subTest(size=width):
                self.assertEqual(height, width, "square")
                image = self.pe.resource(RT_ICON, image_id)
                self.assertIsNotNone(image, "the image the group names is there")
                self.assertEqual(len(image), size)
                header_size, image_width, image_height, _, image_bits = struct.unpack_from(
                    "<IiiHH", image)
                self.assertEqual((header_size, image_width, image_height, image_bits),
                                 (40, width, 2 * width, bits), "a DIB of the size the group says")
                # The colour rows, then the 1-bit mask rows (set: see-through), both padded to
                # 4 bytes; for 32-bit images the alpha channel decides instead of the mask.
                stride, mask_stride = (width * bits // 8 + 3) // 4 * 4, (width + 31) // 32 * 4
                self.assertEqual(len(image), 40 + (stride + mask_stride) * width, "image size")
                if bits == 32:
                    alpha = image[40 + 3:40 + stride * width:4]
                    clear, opaque = alpha.count(0), alpha.count(255)
                else:
                    mask = image[40 + stride * width:]
                    see_through = sum((mask[row * mask_stride + x // 8] >> (7 - x % 8)) & 1
                                      for row in range(width) for x in range(width))
                    clear, opaque = see_through, width * width - see_through
                # The notches are see-through and the tile is drawn: an all-clear image (a
                # 32-bit one with its alpha left at zero, say) shows as nothing in Explorer.
                self.assertGreater(clear, 0, "see-through pixels")
                self.assertGreater(opaque, width * width // 2, "drawn pixels")
        # The selector's own 53-pixel artwork keeps its 24-bit colours (with a mask); the small
        # sizes are 32-bit, with soft edges.
        self.assertEqual(depths, {16: 32, 32: 32, 48: 32, 53: 24})


if __name__ == "__main__":
    unittest.main()
