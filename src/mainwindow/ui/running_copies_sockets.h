#pragma once
// Running copies over local sockets: every copy listens on a socket named from the user and its
// process id in one folder ($QV_COPIES_DIR, else the runtime folder), and finds the others by
// listing that folder. One request per line ("1726 0 3"), one answer per line.
#include <string>

class TCopiesTransport;
class TMolecule;

// Starts this copy's socket; the other copies are answered about mol. Later calls only change
// the molecule answered about.
void InstallRunningCopies(const TMolecule& mol);
// The transport to the other copies that the readers of mainwindow/running_copies.h are given;
// null before InstallRunningCopies or when the socket could not start.
TCopiesTransport* RunningCopies();
// Nothing is answered about mol any more (its window goes).
void StopAnsweringAbout(const TMolecule& mol);
// The address of this copy's socket (empty before InstallRunningCopies).
std::string OwnCopyAddress();
// The folder of the sockets and the start of their names ("quorvanta-copy-UID-").
std::string CopiesFolder();
std::string CopySocketPrefix();
