#!/usr/bin/env python3
"""Writes a small XTC trajectory of one water molecule (coordinates in nm) for the fuzz seeds.
Usage: mkxtc.py FRAMES > file.xtc
Each frame: magic 1995, atom count, step, time, a 3x3 box, the atom count again and, for nine
atoms or fewer, the coordinates as plain big-endian floats (no compression)."""
import math
import struct
import sys

frames = int(sys.argv[1])
water = [(0.0, 0.0, 0.0), (0.0957, 0.0, 0.0), (-0.024, 0.0927, 0.0)]
out = sys.stdout.buffer
for k in range(frames):
    shift = 0.01 * math.sin(k)
    out.write(struct.pack(">iiif", 1995, len(water), 100 * k, 0.2 * k))
    out.write(struct.pack(">9f", 1.5, 0, 0, 0, 1.5, 0, 0, 0, 1.5))
    out.write(struct.pack(">i", len(water)))
    for x, y, z in water:
        out.write(struct.pack(">3f", 0.75 + x + shift, 0.75 + y, 0.75 + z - shift))
