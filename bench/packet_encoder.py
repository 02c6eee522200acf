#!/usr/bin/env python3
"""The sign packet encoder written plainly in an interpreted language, as the yardstick of the
compiled one: the same rules, the same flat file, the same packet bytes.

    packet_encoder.py FLAT_FILE PACKET_FILE

Prints the seconds the conversion took (reading, encoding, writing), without the interpreter's
start, so that only the encoding is compared.
"""
import os
import sys
import time

HEADER = b"\x00\x02\x00\x03\x42"
MODE = b"\x1b\x00\x02\x04"
END = b"\x04"


def lines_of(content):
    """Lines end at CR; a LF right behind the CR belongs to it; a last line may have no end."""
    at = 0
    size = len(content)
    while at < size:
        cr = content.find(b"\r", at)
        if cr < 0:
            yield content[at:]
            return
        yield content[at:cr]
        at = cr + 1
        if at < size and content[at] == 0x0A:
            at += 1


def encode(flat_path, packet_path):
    with open(flat_path, "rb") as flat:
        content = flat.read()
    temporary = packet_path + ".~py"
    with open(temporary, "wb") as packets:
        for line in lines_of(content):
            if len(line) < 4:
                continue
            total = sum(line)
            if total > 32767:
                break  # the overflow of the 16-bit sum ends the conversion at this line
            folded = total - 255 if total > 255 else total
            packets.write(b'"' + HEADER + MODE + line + END + b" %d" % (folded + 4) + b'"\r\n')
    os.replace(temporary, packet_path)


def main():
    start = time.perf_counter()
    encode(sys.argv[1], sys.argv[2])
    print(time.perf_counter() - start)


if __name__ == "__main__":
    main()
