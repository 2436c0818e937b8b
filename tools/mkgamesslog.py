#!/usr/bin/env python3
"""Writes a synthetic GAMESS-US-style geometry optimisation log for benchmarks.
Usage: mkgamesslog.py ATOMS STEPS > file.log
(200x1100 is about 43 MB and 200x21000 about 820 MB, the sizes of the Gaussian generator's logs.)
Every step prints the unique and all-atom coordinates, the SCF energy and the gradient."""
import math
import random
import sys

N, S = int(sys.argv[1]), int(sys.argv[2])
random.seed(1)
Z = [6 if i % 3 else 1 for i in range(N)]
sym = {1: "H", 6: "C"}
base = [(1.4 * math.cos(i * .7) + .15 * i, 1.4 * math.sin(i * .7), .3 * i) for i in range(N)]
out = sys.stdout
w = out.write

w("          ******************************************************\n"
  "          *         GAMESS VERSION = 30 SEP 2018 (R3)         *\n"
  "          *             FROM IOWA STATE UNIVERSITY             *\n"
  "          ******************************************************\n\n"
  " EXECUTION OF GAMESS BEGUN Mon Aug  5 12:54:31 2019\n\n"
  "            ECHO OF THE FIRST FEW INPUT CARDS -\n"
  " INPUT CARD> $CONTRL UNITS=ANGS RUNTYP=OPTIMIZE SCFTYP=RHF DFTTYP=B3LYP $END\n"
  " INPUT CARD> $STATPT OPTTOL=1.0E-4 NSTEP=%d $END\n"
  " INPUT CARD> $BASIS  GBASIS=N31 NGAUSS=6 $END\n"
  " INPUT CARD> $DATA\n"
  " INPUT CARD>synthetic chain\n"
  " INPUT CARD>C1\n" % max(S, 20))
for i in range(N):
    x, y, z = base[i]
    w(" INPUT CARD>%-2s %4.1f %15.10f %15.10f %15.10f\n" % (sym[Z[i]], Z[i], x, y, z))
w(" INPUT CARD>$END\n    1000000 WORDS OF MEMORY AVAILABLE\n\n"
  "     RUN TITLE\n     ---------\n synthetic chain\n\n"
  " THE POINT GROUP OF THE MOLECULE IS C1\n THE ORDER OF THE PRINCIPAL AXIS IS     0\n\n"
  " ATOM      ATOMIC                      COORDINATES (BOHR)\n"
  "           CHARGE         X                   Y                   Z\n")
for i in range(N):
    x, y, z = (v / 0.52917721092 for v in base[i])
    w(" %-8s %6.1f %17.10f %19.10f %19.10f\n" % (sym[Z[i]], Z[i], x, y, z))
w("\n     $CONTRL OPTIONS\n     ---------------\n"
  " SCFTYP=RHF          RUNTYP=OPTIMIZE     EXETYP=RUN     \n"
  " MPLEVL=       0     CITYP =NONE         CCTYP =NONE         VBTYP =NONE    \n"
  " DFTTYP=B3LYP        TDDFT =NONE    \n"
  " MULT  =       1     ICHARG=       0     NZVAR =       0     COORD =UNIQUE  \n\n")

DASH = " " + "-" * 60 + "\n"


def coords(c):
    w(" COORDINATES OF SYMMETRY UNIQUE ATOMS (ANGS)\n   ATOM   CHARGE       X              Y              Z\n" + DASH)
    for i, (x, y, z) in enumerate(c):
        w(" %-8s %6.1f %14.10f %14.10f %14.10f\n" % (sym[Z[i]], Z[i], x, y, z))
    w(" COORDINATES OF ALL ATOMS ARE (ANGS)\n   ATOM   CHARGE       X              Y              Z\n" + DASH)
    for i, (x, y, z) in enumerate(c):
        w(" %-8s %6.1f %14.10f %14.10f %14.10f\n" % (sym[Z[i]], Z[i], x, y, z))
    w("\n")


for s in range(S):
    f = .02 * math.exp(-s / 10.)

    def u():
        return f * random.uniform(-1, 1)
    c = [(x + u(), y + u(), z + u()) for x, y, z in base]
    e = -40. * N - .01 * (1 - math.exp(-s / 5.))
    w("\n BEGINNING GEOMETRY SEARCH POINT NSERCH=%4d ...\n\n" % s)
    coords(c)
    w("          -----------------\n          DENSITY CONVERGED\n          -----------------\n\n"
      " FINAL R-B3LYP ENERGY IS %19.10f AFTER  11 ITERATIONS\n"
      " ...... END OF RHF CALCULATION ......\n\n"
      "          NSERCH=%3d     ENERGY=%16.7f\n\n"
      "                                 -----------------------\n"
      "                                 GRADIENT (HARTREE/BOHR)\n"
      "                                 -----------------------\n"
      "        ATOM     ZNUC       DE/DX         DE/DY         DE/DZ\n" % (e, s, e))
    w(" " + "-" * 62 + "\n")
    for i in range(N):
        w(" %4d  %-8s %6.1f %13.7f %13.7f %13.7f\n" % (i + 1, sym[Z[i]], Z[i], f * .1, -f * .1, f * .05))
    w("\n          MAXIMUM GRADIENT = %9.7f    RMS GRADIENT = %9.7f\n\n"
      " NSERCH:%4d  E= %19.10f  GRAD. MAX= %9.7f  R.M.S.= %9.7f\n" % (f * .1, f * .05, s, e, f * .1, f * .05))
    if s == S - 1:
        w("\n\n      ***** EQUILIBRIUM GEOMETRY LOCATED *****\n")
        coords(c)
        w(" ......END OF GEOMETRY SEARCH......\n")
w(" EXECUTION OF GAMESS TERMINATED NORMALLY Mon Aug  5 12:55:16 2019\n")
