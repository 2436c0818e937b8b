#pragma once
// What the frequency tools hand to the spectrum and text windows: stick spectra
// of a job's modes and the modes in which chosen atoms move most.
#include <string>
#include <vector>

class TJobData;

// x: the wavenumbers of every mode; y: IR intensities or Raman activities.
void GetVibrSpectrumData(const TJobData& job, bool irintens, std::vector<double>& x, std::vector<double>& y);
// Raman activity S (A^4/amu) of a mode at wavenumber nu as the differential
// scattering cross-section in 1e-38 m^2/sr, for a laser of nu0 (cm-1) at t (K).
double RamanIntensityOfActivity(double s, double nu, double nu0, double t);
void GetRamanIntensitiesData(const TJobData& job, double temperature, double laser, std::vector<double>& x,
                             std::vector<double>& y);
// One line per mode, the modes where `atoms` (0-based) move most first, at most 26.
std::vector<std::string> FreqsWithAtomsLines(const TJobData& job, const std::vector<int>& atoms);
