#!/usr/bin/env python3
"""Writes a GROMACS full-precision trajectory (.trr) for benchmarks and fuzz seeds.
Usage: mktrr.py FRAMES [GRO] > file.trr
The atoms are those of the first structure of the .gro file (positions in nm), else one water
molecule; each frame moves them a little. A frame, big-endian: magic 1993, 13, 12, the 12 bytes
"GMX_trn_file", the sizes in bytes of its blocks (input record, energies, box, virial, pressure,
topology, symbols, positions, velocities, forces), the atom count, the step, the energy count,
the time and lambda; then its blocks: here the 3x3 box and the positions, as 4-byte reals."""
import math
import struct
import sys


def gro_atoms(path):
    lines = open(path).read().split("\n")
    count = int(lines[1])
    # Positions stand in the fixed columns 21-44 (three fields of 8 characters).
    return [tuple(float(l[20 + 8 * k:28 + 8 * k]) for k in range(3)) for l in lines[2:2 + count]]


frames = int(sys.argv[1])
atoms = gro_atoms(sys.argv[2]) if len(sys.argv) > 2 else [(0.75, 0.75, 0.75), (0.8457, 0.75, 0.75),
                                                           (0.726, 0.8427, 0.75)]
n = len(atoms)
head = struct.pack(">iii12s", 1993, 13, 12, b"GMX_trn_file")
box = struct.pack(">9f", 1.5, 0, 0, 0, 1.5, 0, 0, 0, 1.5)
out = sys.stdout.buffer
for k in range(frames):
    shift = 0.01 * math.sin(k)
    out.write(head)
    out.write(struct.pack(">13i", 0, 0, 36, 0, 0, 0, 0, 12 * n, 0, 0, n, 100 * k, 0))
    out.write(struct.pack(">ff", 0.2 * k, 0.0))
    out.write(box)
    out.write(b"".join(struct.pack(">3f", x + shift, y, z - shift) for x, y, z in atoms))
