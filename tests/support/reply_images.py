"""Images of the two reply forms, for the scripts that write replies to files:
samples/make_samples.py and fuzz/make_seeds.py.

The same layouts as reply_builders.h beside this file, and the same names in
snake case: the 146-byte block a ZKR text reply carries (big-endian fields,
sent as hex digit pairs around a 64-character plain-text name), and the first
251 bytes of a binary status packet. Each setter is named after a field of the
reply and returns the image, so that calls chain:

    ZkrImage().status_code(4028).alert_bits(0x0001).name("Office").encode()

The raw setters (byte, be16, ...) are for a script that means one byte.
"""

ZKR_PREFIX = b"@ZKR STATUS CODE="
NAME_LENGTH = 64
MAX_ITEMS_C = 6


class _ByteImage:
    """A fixed-size byte image; every setter checks its bytes lie inside."""

    SIZE = 0

    def __init__(self):
        self.data = bytearray(self.SIZE)

    def byte(self, offset, value):
        if not 0 <= offset < self.SIZE:
            raise IndexError(f"offset {offset} outside the {self.SIZE}-byte image")
        self.data[offset] = value
        return self

    def run(self, offset, width, values):
        """Consecutive bytes from `offset`, at most `width` of them."""
        if len(values) > width:
            raise ValueError(f"{len(values)} values for a field of {width}")
        for i, value in enumerate(values):
            self.byte(offset + i, value)
        return self

    def be16(self, offset, value):
        return self.run(offset, 2, value.to_bytes(2, "big"))

    def be32(self, offset, value):
        return self.run(offset, 4, value.to_bytes(4, "big"))

    def le16(self, offset, value):
        return self.run(offset, 2, value.to_bytes(2, "little"))

    def text(self, offset, width, text):
        """Text of `width` characters: cut to fit, padded with blanks."""
        if isinstance(text, str):
            text = text.encode("ascii")
        return self.run(offset, width, text[:width].ljust(width, b" "))

    def last_first(self, offset, levels):
        """Array A's four levels, element 0 first, stored last element first."""
        if len(levels) != 4:
            raise ValueError("array A has four levels")
        return self.run(offset, 4, bytes(reversed(levels)))


class ZkrImage(_ByteImage):
    """The 146 bytes a ZKR reply carries, before hex encoding. Some runs
    overlap: array B's levels run on through the single levels, and the code2
    run's elements 4 and 5 are the flag word's high byte and the first code1."""

    SIZE = 146
    KIND = 0
    PRINTER_STATE = 1
    STATUS_CODE = 2  # 16-bit
    FLAGS_LOW = 4
    DETAIL_CODE = 5
    DETAIL_BITS = 10  # 32-bit
    DETAIL_VALUE1 = 14  # 16-bit
    DETAIL_VALUE2 = 16  # 16-bit
    NAME = 20  # 64 characters, sent as plain text
    SECOND_RUN = 84  # the second run of digit pairs starts here
    COUNTER1 = 85  # 16-bit
    COUNTER2 = 88  # 16-bit
    ALERT_BITS = 90  # 16-bit
    LEVELS_A = 92  # 4 levels, last element first
    LEVELS_B = 96  # one level per element, up to 50
    LEVEL1 = 97
    LEVEL2 = 98
    CODES2 = 100
    FLAGS_HIGH = 104
    CODES1 = 105
    STATES_A = 113
    SUB_STATUS = 127  # 16-bit
    RAW_VALUES = 135

    def __init__(self):
        """Reply kind 0x51, status code 1000, a blank name, all else zero."""
        super().__init__()
        self.kind(0x51).status_code(1000).name("")

    def kind(self, value):
        return self.byte(self.KIND, value)

    def printer_state(self, value):
        return self.byte(self.PRINTER_STATE, value)

    def status_code(self, value):
        return self.be16(self.STATUS_CODE, value)

    def status_flags(self, value):
        """The flag word: low byte at 4, high byte at 104."""
        return self.byte(self.FLAGS_LOW, value & 0xFF).byte(self.FLAGS_HIGH, value >> 8)

    def detail_code(self, value):
        return self.byte(self.DETAIL_CODE, value)

    def detail_bits(self, value):
        return self.be32(self.DETAIL_BITS, value)

    def detail_value1(self, value):
        return self.be16(self.DETAIL_VALUE1, value)

    def detail_value2(self, value):
        return self.be16(self.DETAIL_VALUE2, value)

    def name(self, text):
        return self.text(self.NAME, NAME_LENGTH, text)

    def counter1(self, value):
        return self.be16(self.COUNTER1, value)

    def counter2(self, value):
        return self.be16(self.COUNTER2, value)

    def alert_bits(self, value):
        return self.be16(self.ALERT_BITS, value)

    def levels_a(self, levels):
        return self.last_first(self.LEVELS_A, levels)

    def states_a(self, packed):
        return self.byte(self.STATES_A, packed)

    def levels_b(self, levels):
        return self.run(self.LEVELS_B, self.SIZE - self.LEVELS_B, levels)

    def level1(self, value):
        return self.byte(self.LEVEL1, value)

    def level2(self, value):
        return self.byte(self.LEVEL2, value)

    def codes2(self, codes):
        return self.run(self.CODES2, MAX_ITEMS_C, codes)

    def codes1(self, codes):
        return self.run(self.CODES1, MAX_ITEMS_C, codes)

    def raw_values(self, values):
        return self.run(self.RAW_VALUES, MAX_ITEMS_C, values)

    def sub_status(self, value):
        return self.be16(self.SUB_STATUS, value)

    def encode(self, prefix=ZKR_PREFIX, lower=False):
        """The 245-byte reply: prefix, 20 pairs, 64 name bytes, 62 pairs."""
        def pairs(run):
            text = bytes(run).hex()
            return (text if lower else text.upper()).encode()

        block = self.data
        return (prefix + pairs(block[:self.NAME]) + bytes(block[self.NAME:self.SECOND_RUN])
                + pairs(block[self.SECOND_RUN:]))


class PacketImage(_ByteImage):
    """The first 251 bytes of a binary status packet. The 16-bit fields up to
    the name are little-endian, those after it big-endian."""

    SIZE = 251
    SIGNATURE = {0: 0xFF, 3: 0xF7, 16: 0xC2}  # byte 3: 0xF7 or above
    DETAIL_CODE = 2
    DETAIL_STATE = 17
    STATUS_CODE = 18  # 16-bit LE
    DETAIL_VALUE1 = 20  # 16-bit LE
    DETAIL_VALUE2 = 22  # 16-bit LE
    DETAIL_EXTRA = 36
    PRINTER_STATE = 38
    STATUS_FLAGS = 41  # 16-bit LE
    NAME = 45  # 64 characters
    COUNTER1 = 109  # 32-bit BE
    COUNTER2 = 113  # 32-bit BE
    ALERT_BITS = 117  # 16-bit BE
    LEVELS_A = 119  # 4 levels, last element first
    LEVEL_B = 125
    LEVEL1 = 126
    LEVEL2 = 127
    CODES2 = 129
    CODES1 = 135
    STATES_A = 144
    SUB_STATUS = 149  # 16-bit BE
    RAW_VALUES = 161

    def __init__(self):
        """Valid signature, status code 1000, a blank name, all else zero."""
        super().__init__()
        for offset, value in self.SIGNATURE.items():
            self.byte(offset, value)
        self.status_code(1000).name("")

    def detail_code(self, value):
        return self.byte(self.DETAIL_CODE, value)

    def detail_state(self, value):
        return self.byte(self.DETAIL_STATE, value)

    def status_code(self, value):
        return self.le16(self.STATUS_CODE, value)

    def detail_value1(self, value):
        return self.le16(self.DETAIL_VALUE1, value)

    def detail_value2(self, value):
        return self.le16(self.DETAIL_VALUE2, value)

    def detail_extra(self, value):
        return self.byte(self.DETAIL_EXTRA, value)

    def printer_state(self, value):
        return self.byte(self.PRINTER_STATE, value)

    def status_flags(self, value):
        return self.le16(self.STATUS_FLAGS, value)

    def name(self, text):
        return self.text(self.NAME, NAME_LENGTH, text)

    def counter1(self, value):
        return self.be32(self.COUNTER1, value)

    def counter2(self, value):
        return self.be32(self.COUNTER2, value)

    def alert_bits(self, value):
        return self.be16(self.ALERT_BITS, value)

    def levels_a(self, levels):
        return self.last_first(self.LEVELS_A, levels)

    def states_a(self, packed):
        return self.byte(self.STATES_A, packed)

    def level_b(self, value):
        return self.byte(self.LEVEL_B, value)

    def level1(self, value):
        return self.byte(self.LEVEL1, value)

    def level2(self, value):
        return self.byte(self.LEVEL2, value)

    def codes2(self, codes):
        return self.run(self.CODES2, MAX_ITEMS_C, codes)

    def codes1(self, codes):
        return self.run(self.CODES1, MAX_ITEMS_C, codes)

    def raw_values(self, values):
        return self.run(self.RAW_VALUES, MAX_ITEMS_C, values)

    def sub_status(self, value):
        return self.be16(self.SUB_STATUS, value)

    def encode(self, length=SIZE):
        """The packet cut to `length` bytes, or padded with zeros to it."""
        return bytes(self.data[:length]).ljust(length, b"\0")
