#pragma once
// Loudness and peak measurement of interleaved float audio (mono or stereo, any rate):
//   integrated loudness in LUFS: K-weighting (a high shelf for the head and a high-pass) and
//   gating of 400 ms blocks at 100 ms steps, an absolute gate at -70 LUFS and a relative one
//   10 LU under the loudness of the blocks above it;
//   true peak in dBTP: the largest magnitude of the signal 4x oversampled by a windowed-sinc
//   interpolator, so the peaks between samples that a converter would reproduce are counted;
//   spectrum shares: the part of the energy below and above given frequencies.
// Shared by the generator (which masters with it) and the checking tool.
#include <cstddef>
#include <vector>

namespace Loudness {

/// Integrated loudness in LUFS; -inf when every block is gated out (silence). A sound shorter
/// than one block is measured as one block padded with silence.
double IntegratedLoudness(const float* interleaved, size_t frames, int channels, int sampleRate);
/// True peak in dBTP (0 dBTP = full scale); -inf for silence.
double TruePeak(const float* interleaved, size_t frames, int channels);
/// Largest sample magnitude in dBFS; -inf for silence.
double SamplePeak(const float* interleaved, size_t frames, int channels);

/// Shares (0..1) of the energy of the channels' mean below `lowHz` and above `highHz`, from
/// Hann-windowed spectra of 4096-frame blocks.
struct SpectrumShares {
    double below = 0.0;
    double above = 0.0;
};
SpectrumShares EnergyShares(const float* interleaved, size_t frames, int channels, int sampleRate, double lowHz,
                            double highHz);

/// Gain in dB that brings a measured loudness to target; 0 for silence.
double GainToTarget(double measuredLufs, double targetLufs);

}  // namespace Loudness
