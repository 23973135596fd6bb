#include "solver/core/RealFft.h"

#include <fftw3.h>

#include <cstring>
#include <mutex>

namespace grova::solver {
namespace {
// FFTW's planner is not thread-safe; executing a plan is.
std::mutex& PlannerMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

void RealFft::FreeBuffer::operator()(void* p) const {
  fftw_free(p);
}

RealFft::RealFft(int length) : length_(length) {
  std::lock_guard<std::mutex> lock(PlannerMutex());
  double* real = fftw_alloc_real(static_cast<std::size_t>(length));
  fftw_complex* spectrum = fftw_alloc_complex(static_cast<std::size_t>(length / 2 + 1));
  // FFTW_ESTIMATE leaves the buffers untouched and plans in microseconds; measured plans
  // gain little at these lengths and would cost more than a typical run.
  forward_ = fftw_plan_dft_r2c_1d(length, real, spectrum, FFTW_ESTIMATE);
  inverse_ = fftw_plan_dft_c2r_1d(length, spectrum, real, FFTW_ESTIMATE);
  fftw_free(real);
  fftw_free(spectrum);
}

RealFft::~RealFft() {
  std::lock_guard<std::mutex> lock(PlannerMutex());
  fftw_destroy_plan(static_cast<fftw_plan>(forward_));
  fftw_destroy_plan(static_cast<fftw_plan>(inverse_));
}

RealFft::RealBuffer RealFft::MakeRealBuffer() const {
  double* p = fftw_alloc_real(static_cast<std::size_t>(length_));
  std::memset(p, 0, sizeof(double) * static_cast<std::size_t>(length_));
  return RealBuffer(p);
}

RealFft::ComplexBuffer RealFft::MakeComplexBuffer() const {
  auto* p = reinterpret_cast<std::complex<double>*>(
      fftw_alloc_complex(static_cast<std::size_t>(spectrumSize())));
  std::memset(static_cast<void*>(p), 0, sizeof(std::complex<double>) * spectrumSize());
  return ComplexBuffer(p);
}

void RealFft::Forward(double* in, std::complex<double>* out) const {
  fftw_execute_dft_r2c(static_cast<fftw_plan>(forward_), in, reinterpret_cast<fftw_complex*>(out));
}

void RealFft::Inverse(std::complex<double>* in, double* out) const {
  fftw_execute_dft_c2r(static_cast<fftw_plan>(inverse_), reinterpret_cast<fftw_complex*>(in), out);
}

void SingleInverseFft::FreeBuffer::operator()(void* p) const {
  fftwf_free(p);
}

SingleInverseFft::SingleInverseFft(int length) : length_(length) {
  std::lock_guard<std::mutex> lock(PlannerMutex());
  float* real = fftwf_alloc_real(static_cast<std::size_t>(length));
  fftwf_complex* spectrum = fftwf_alloc_complex(static_cast<std::size_t>(length / 2 + 1));
  // FFTW_ESTIMATE, as for RealFft: the same plan, hence the same bits, on every run.
  inverse_ = fftwf_plan_dft_c2r_1d(length, spectrum, real, FFTW_ESTIMATE);
  fftwf_free(real);
  fftwf_free(spectrum);
}

SingleInverseFft::~SingleInverseFft() {
  std::lock_guard<std::mutex> lock(PlannerMutex());
  fftwf_destroy_plan(static_cast<fftwf_plan>(inverse_));
}

SingleInverseFft::RealBuffer SingleInverseFft::MakeRealBuffer() const {
  float* p = fftwf_alloc_real(static_cast<std::size_t>(length_));
  std::memset(p, 0, sizeof(float) * static_cast<std::size_t>(length_));
  return RealBuffer(p);
}

SingleInverseFft::ComplexBuffer SingleInverseFft::MakeComplexBuffer() const {
  auto* p = reinterpret_cast<std::complex<float>*>(
      fftwf_alloc_complex(static_cast<std::size_t>(spectrumSize())));
  std::memset(static_cast<void*>(p), 0, sizeof(std::complex<float>) * spectrumSize());
  return ComplexBuffer(p);
}

void SingleInverseFft::Inverse(std::complex<float>* in, float* out) const {
  fftwf_execute_dft_c2r(
      static_cast<fftwf_plan>(inverse_), reinterpret_cast<fftwf_complex*>(in), out);
}

}  // namespace grova::solver
