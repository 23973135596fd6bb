// Real-to-complex and complex-to-real transforms of one length, planned once (FFTW3) and
// executed from any number of threads on buffers made by MakeRealBuffer/MakeComplexBuffer.
// A plan or a buffer that cannot be allocated throws std::bad_alloc.
#pragma once

#include <complex>
#include <memory>

namespace grova::solver {

class RealFft {
 public:
  explicit RealFft(int length);  // length: a power of two >= 2
  ~RealFft();
  RealFft(const RealFft&) = delete;
  RealFft& operator=(const RealFft&) = delete;

  int length() const { return length_; }
  int spectrumSize() const { return length_ / 2 + 1; }

  struct FreeBuffer {
    void operator()(void* p) const;
  };
  using RealBuffer = std::unique_ptr<double[], FreeBuffer>;
  using ComplexBuffer = std::unique_ptr<std::complex<double>[], FreeBuffer>;
  RealBuffer MakeRealBuffer() const;
  ComplexBuffer MakeComplexBuffer() const;

  // X[k] = sum_n x[n] exp(-2 pi i k n / N), k = 0..N/2. Keeps `in`.
  void Forward(double* in, std::complex<double>* out) const;
  // x[n] = sum_k X[k] exp(+2 pi i k n / N) over the full Hermitian spectrum (not divided by N).
  // Overwrites `in`.
  void Inverse(std::complex<double>* in, double* out) const;

 private:
  int length_;
  void* forward_ = nullptr;
  void* inverse_ = nullptr;
};

// The complex-to-real transform of RealFft in single precision, for the iteration's search of
// the largest strain only: it takes half the time of the double transform, and its rounding
// (some 1e-7 to 1e-6 of the peak) is far below any tolerance the iteration stops by. Results
// that are written stay double precision.
class SingleInverseFft {
 public:
  explicit SingleInverseFft(int length);  // length: a power of two >= 2
  ~SingleInverseFft();
  SingleInverseFft(const SingleInverseFft&) = delete;
  SingleInverseFft& operator=(const SingleInverseFft&) = delete;

  int length() const { return length_; }
  int spectrumSize() const { return length_ / 2 + 1; }

  struct FreeBuffer {
    void operator()(void* p) const;
  };
  using RealBuffer = std::unique_ptr<float[], FreeBuffer>;
  using ComplexBuffer = std::unique_ptr<std::complex<float>[], FreeBuffer>;
  RealBuffer MakeRealBuffer() const;
  ComplexBuffer MakeComplexBuffer() const;

  // As RealFft::Inverse (not divided by N). Overwrites `in`.
  void Inverse(std::complex<float>* in, float* out) const;

 private:
  int length_;
  void* inverse_ = nullptr;
};

}  // namespace grova::solver
