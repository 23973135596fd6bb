#include "solver/core/RealFft.h"

#include <fftw3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace grova::solver {
namespace {
// FFTW's planner is not thread-safe; executing a plan is.
std::mutex& PlannerMutex() {
  static std::mutex mutex;
  return mutex;
}

// FFTW returns NULL for a buffer or a plan it could not allocate: that is the program's low
// memory, reported as std::bad_alloc like every other allocation.
template <class T>
T* Checked(T* p) {
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

// FFTW's planner does not return NULL when its own tables cannot be allocated: it aborts the
// program. Planning therefore starts only when well more room than a plan of this length takes
// (its twiddle tables, some 16 bytes per point, and the plan records) can be allocated.
void EnsureRoomForPlan(int length) {
  const std::size_t room =
      (std::size_t{4} << 20) + std::size_t{64} * static_cast<std::size_t>(length);
  void* probe = std::malloc(room);
  if (probe == nullptr) throw std::bad_alloc();
  std::free(probe);
}
}  // namespace

void RealFft::FreeBuffer::operator()(void* p) const {
  fftw_free(p);
}

RealFft::RealFft(int length) : length_(length) {
  std::lock_guard<std::mutex> lock(PlannerMutex());
  EnsureRoomForPlan(length);
  const RealBuffer real(Checked(fftw_alloc_real(static_cast<std::size_t>(length))));
  const ComplexBuffer spectrum(reinterpret_cast<std::complex<double>*>(
      Checked(fftw_alloc_complex(static_cast<std::size_t>(length / 2 + 1)))));
  auto* bins = reinterpret_cast<fftw_complex*>(spectrum.get());
  // FFTW_ESTIMATE leaves the buffers untouched and plans in microseconds; measured plans
  // gain little at these lengths and would cost more than a typical run.
  forward_ = Checked(fftw_plan_dft_r2c_1d(length, real.get(), bins, FFTW_ESTIMATE));
  inverse_ = fftw_plan_dft_c2r_1d(length, bins, real.get(), FFTW_ESTIMATE);
  if (inverse_ == nullptr) {
    fftw_destroy_plan(static_cast<fftw_plan>(forward_));
    throw std::bad_alloc();
  }
}

RealFft::~RealFft() {
  std::lock_guard<std::mutex> lock(PlannerMutex());
  fftw_destroy_plan(static_cast<fftw_plan>(forward_));
  fftw_destroy_plan(static_cast<fftw_plan>(inverse_));
}

RealFft::RealBuffer RealFft::MakeRealBuffer() const {
  double* p = Checked(fftw_alloc_real(static_cast<std::size_t>(length_)));
  std::memset(p, 0, sizeof(double) * static_cast<std::size_t>(length_));
  return RealBuffer(p);
}

RealFft::ComplexBuffer RealFft::MakeComplexBuffer() const {
  auto* p = reinterpret_cast<std::complex<double>*>(
      Checked(fftw_alloc_complex(static_cast<std::size_t>(spectrumSize()))));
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
  EnsureRoomForPlan(length);
  const RealBuffer real(Checked(fftwf_alloc_real(static_cast<std::size_t>(length))));
  const ComplexBuffer spectrum(reinterpret_cast<std::complex<float>*>(
      Checked(fftwf_alloc_complex(static_cast<std::size_t>(length / 2 + 1)))));
  // FFTW_ESTIMATE, as for RealFft: the same plan, hence the same bits, on every run.
  inverse_ = Checked(fftwf_plan_dft_c2r_1d(
      length, reinterpret_cast<fftwf_complex*>(spectrum.get()), real.get(), FFTW_ESTIMATE));
}

SingleInverseFft::~SingleInverseFft() {
  std::lock_guard<std::mutex> lock(PlannerMutex());
  fftwf_destroy_plan(static_cast<fftwf_plan>(inverse_));
}

SingleInverseFft::RealBuffer SingleInverseFft::MakeRealBuffer() const {
  float* p = Checked(fftwf_alloc_real(static_cast<std::size_t>(length_)));
  std::memset(p, 0, sizeof(float) * static_cast<std::size_t>(length_));
  return RealBuffer(p);
}

SingleInverseFft::ComplexBuffer SingleInverseFft::MakeComplexBuffer() const {
  auto* p = reinterpret_cast<std::complex<float>*>(
      Checked(fftwf_alloc_complex(static_cast<std::size_t>(spectrumSize()))));
  std::memset(static_cast<void*>(p), 0, sizeof(std::complex<float>) * spectrumSize());
  return ComplexBuffer(p);
}

void SingleInverseFft::Inverse(std::complex<float>* in, float* out) const {
  fftwf_execute_dft_c2r(
      static_cast<fftwf_plan>(inverse_), reinterpret_cast<fftwf_complex*>(in), out);
}

}  // namespace grova::solver
