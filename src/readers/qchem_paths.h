#pragma once
// The paths of Q-Chem runs: the reaction path of a "jobtype = rpath" run (its points
// in both directions from the transition structure) and the nodes of the string of a
// freezing-string run ("JOBTYPE fsm").
class TParserList;

// A freezing-string run may go on to refine the string's highest node into a transition
// structure: the first line of that refinement within from..to, a calculation of its own;
// -1 when the run holds none. The SCFs at displaced structures that build its first
// Hessian, printed before its first cycle, are neither the string's nor the refinement's.
int QChemRefinementAfterString(const TParserList& list, int from, int to);
